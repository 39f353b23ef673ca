/*
 * Tests the robot serial-port helpers against a ScriptedPort fake that hands out bytes at set
 * times on a ManualClock, so timing is checked without real waits. Each test builds its own clock
 * and port, schedules arrivals, calls one helper, then checks the returned count, the bytes
 * delivered, how far the clock moved and what the fake recorded. Empty handles and unknown port
 * names must return at once without moving the clock, while reads and drains advance it by polling
 * until done or timed out.
 */
#include "core/link/robot_port.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "support/scripted_port.h"

namespace zqx {
namespace {

using test::B;
using test::Bytes;
using test::ScriptedPort;

TEST(RobotPortEmptyHandle, TouchesNothingAndReturnsZero) {
    ManualClock clock;
    const std::uint64_t start = clock.NowMs();
    std::uint8_t buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(WritePort(nullptr, buffer, 4), 0);
    EXPECT_EQ(ReadPort(nullptr, buffer, 4, 1000, clock), 0);
    EXPECT_EQ(DrainPort(nullptr, 1000, clock), 0);
    std::unique_ptr<SerialPort> none;
    // Closing an empty handle still reports success, the same result as closing a real port.
    EXPECT_EQ(CloseRobotPort(none), 1);
    EXPECT_EQ(clock.NowMs(), start);  // no waiting at all
    EXPECT_EQ(buffer[0], 9);
}

TEST(RobotPortClose, EmptiesTheHandle) {
    std::unique_ptr<SerialPort> port = std::make_unique<ScriptedPort>();
    EXPECT_EQ(CloseRobotPort(port), 1);
    EXPECT_EQ(port, nullptr);
}

TEST(RobotPortOpen, NameOfNoPortGivesNothingWithoutWaiting) {
    ManualClock clock;
    const std::uint64_t start = clock.NowMs();
    const PortNameMap ports;
    // The map is empty, so none of these names resolves and each open must fail before any
    // waiting.
    for (const char* name : {"", "----------", "COM0", "COM65", "serial"}) {
        EXPECT_EQ(OpenRobotPort(name, 115200, 8, 0, ports, clock), nullptr) << name;
    }
    EXPECT_EQ(clock.NowMs(), start);
}

TEST(RobotPortWrite, ReportsWhatThePortAccepted) {
    ScriptedPort port;
    // Going by the results below, the first write is accepted whole and the second only 3 of its 5
    // bytes.
    port.LimitWrite(2, 3);
    const Bytes block = B({1, 2, 3, 4, 5});
    EXPECT_EQ(WritePort(&port, block.data(), 5), 5);
    EXPECT_EQ(WritePort(&port, block.data(), 5), 3);
    EXPECT_EQ(WritePort(&port, block.data(), 0), 0);
    ASSERT_EQ(port.Writes().size(), 2u);  // an empty block is not written
    EXPECT_EQ(port.Writes()[0].bytes, block);
}

// ---- ReadPort --------------------------------------------------------------------------------

TEST(RobotPortRead, AssemblesPiecesInOrderAndReturnsWhenComplete) {
    ManualClock clock;
    ScriptedPort port(&clock);
    const std::uint64_t start = clock.NowMs();
    // Pieces of 3, 1 and 5 bytes arrive at 10, 40 and 70 ms; the count of 8 is reached at 70 ms,
    // leaving the trailing 99 unread.
    port.FeedAt(start + 10, B({1, 2, 3}));
    port.FeedAt(start + 40, B({4}));
    port.FeedAt(start + 70, B({5, 6, 7, 8, 99}));

    std::vector<std::uint8_t> dest(8, 0);
    EXPECT_EQ(ReadPort(&port, dest.data(), 8, 1000, clock), 8);
    EXPECT_EQ(dest, B({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(clock.NowMs(), start + 70);  // no wait for the deadline once complete
    EXPECT_EQ(port.UnreadCount(), 1u);     // never reads past the count
    // Each single request must stay within the bytes still wanted, which is how the surplus byte
    // is left behind.
    for (const int asked : port.ReadRequests()) {
        EXPECT_LE(asked, 8);
    }
}

TEST(RobotPortRead, ReturnsThePartReceivedOnceTheTimeOutHasPassed) {
    struct Case {
        std::vector<int> arrivals;  // ms after the start, one byte each
        int expected;
    };
    // Each arrival is one byte and the time-out is 100 ms; arrivals at exactly 0 ms fill all 4
    // bytes at once.
    const Case cases[] = {
        {{}, 0},
        {{5, 6, 7}, 3},
        {{10, 100}, 2},    // a byte at the time-out itself still counts
        {{10, 150}, 1},    // a byte after the time-out does not
        {{0, 0, 0, 0}, 4}  // complete
    };
    for (const Case& c : cases) {
        ManualClock clock;
        ScriptedPort port(&clock);
        const std::uint64_t start = clock.NowMs();
        for (const int at : c.arrivals) {
            port.FeedAt(start + static_cast<std::uint64_t>(at), B({0x55}));
        }
        std::uint8_t dest[4] = {};
        EXPECT_EQ(ReadPort(&port, dest, 4, 100, clock), c.expected);
        // A complete read returns early, so only the timed-out cases check the elapsed time.
        if (c.expected < 4) {
            // The time-out ends at the first poll that finds more than 100 ms elapsed.
            EXPECT_EQ(clock.NowMs() - start, 101u);
        }
    }
}

// ---- DrainPort -------------------------------------------------------------------------------

TEST(RobotPortDrain, TakesTheFullDurationEvenWhenNothingArrives) {
    ManualClock clock;
    ScriptedPort port(&clock);
    const std::uint64_t start = clock.NowMs();
    // Draining succeeds even when nothing arrives.
    EXPECT_EQ(DrainPort(&port, 500, clock), 1);
    EXPECT_EQ(clock.NowMs() - start, 501u);
}

TEST(RobotPortDrain, DiscardsAContinuousStreamForTheWholeDuration) {
    ManualClock clock;
    ScriptedPort port(&clock);
    const std::uint64_t start = clock.NowMs();
    // 100 bytes arrive every 5 ms from 0 to 795 ms.
    for (int t = 0; t < 800; t += 5) {
        port.FeedAt(start + static_cast<std::uint64_t>(t), Bytes(100, 0xAA));
    }
    EXPECT_EQ(DrainPort(&port, 500, clock), 1);
    EXPECT_EQ(clock.NowMs() - start, 501u);
    // Everything that arrived until the end of the drain is gone; the rest is still there.
    EXPECT_EQ(port.UnreadCount(), static_cast<std::size_t>((800 - 505) / 5 * 100));
}

TEST(RobotPortDrain, TakesALargeBacklogInChunksOfAtMost4095) {
    ManualClock clock;
    ScriptedPort port(&clock);
    // 10000 bytes split as 4095 + 4095 + 1810, all already waiting before the drain starts.
    port.Feed(Bytes(10000, 0x33));
    EXPECT_EQ(DrainPort(&port, 200, clock), 1);
    EXPECT_EQ(port.UnreadCount(), 0u);
    EXPECT_EQ(port.ReadRequests(), (std::vector<int>{4095, 4095, 1810}));
}

}  // namespace
}  // namespace zqx
