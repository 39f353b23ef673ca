/*
 * Checks the queue that holds the board's answers until they are due. Push takes bytes and the
 * time they were made, NextDueMs tells when the earliest one waits, and TakeDue hands over, joined
 * in order, every byte due by the given time. The line faults decide delay, silence and lost
 * bytes.
 */
#include "sim/link/answer_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/sim_test_support.h"

namespace zqx::sim {
namespace {

using test::Bytes;

TEST(AnswerQueueTest, WithoutFaultsAnswersLeaveAtOnceInOrder) {
    AnswerQueue queue;
    queue.Push({0x07}, 100);
    queue.Push({1, 2, 3}, 100);
    queue.Push({}, 100);
    // An empty answer adds no bytes, and with no delay each answer is due at its own push time.
    EXPECT_EQ(queue.NextDueMs(), 100u);
    EXPECT_EQ(queue.TakeDue(100), (Bytes{0x07, 1, 2, 3}));
    EXPECT_EQ(queue.NextDueMs(), std::nullopt);
}

TEST(AnswerQueueTest, LateAnswersWaitTheirDelay) {
    LineFaults faults;
    faults.lateMs = 300;
    AnswerQueue queue(faults);
    queue.Push({0x07}, 1000);
    queue.Push({0x08}, 1100);
    // Each answer waits lateMs after its own push: 1000 + 300 = 1300, and 1100 + 300 = 1400.
    EXPECT_EQ(queue.NextDueMs(), 1300u);
    EXPECT_TRUE(queue.TakeDue(1299).empty());
    EXPECT_EQ(queue.TakeDue(1300), (Bytes{0x07}));
    EXPECT_EQ(queue.NextDueMs(), 1400u);
    EXPECT_EQ(queue.TakeDue(5000), (Bytes{0x08}));
}

TEST(AnswerQueueTest, NoAnswerSendsNothingEver) {
    LineFaults faults;
    faults.noAnswer = true;
    AnswerQueue queue(faults);
    queue.Push({0x07}, 0);
    EXPECT_EQ(queue.NextDueMs(), std::nullopt);
    EXPECT_TRUE(queue.TakeDue(100000).empty());
}

TEST(AnswerQueueTest, DropLosesEveryNthByteAcrossAnswers) {
    LineFaults faults;
    faults.dropEvery = 3;
    AnswerQueue queue(faults);
    queue.Push({1, 2, 3, 4}, 0);
    queue.Push({5, 6, 7}, 0);
    queue.Push({8}, 0);
    // Bytes are counted across answers, so with dropEvery 3 the third and sixth bytes, the values
    // 3 and 6, are lost.
    EXPECT_EQ(queue.TakeDue(0), (Bytes{1, 2, 4, 5, 7, 8}));

    queue.Push({9}, 0);  // byte 9 of the connection
    EXPECT_TRUE(queue.TakeDue(0).empty());
    queue.Push({10, 11}, 0);
    queue.Clear();  // a new connection counts from 1 again
    queue.Push({1, 2, 3, 4}, 0);
    // Clear also discards the unsent 10 and 11, so only the new answer comes out, again losing its
    // third byte.
    EXPECT_EQ(queue.TakeDue(0), (Bytes{1, 2, 4}));
}

}  // namespace
}  // namespace zqx::sim
