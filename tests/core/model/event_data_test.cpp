/*
 * Tests for the event record and its list. The record's nine fields round-trip through a
 * fixed-order array, and the list's Find and Remove act on the first event with a given number.
 */
#include "core/model/event_data.h"

#include <gtest/gtest.h>

namespace zqx {
namespace {

TEST(EventDataTest, FieldsAreInFileOrder) {
    const tagEVENTDATA e{1, 10, 20, 30, 40, 50, 60, 700, 3};
    const std::array<std::int32_t, 9> fields{1, 10, 20, 30, 40, 50, 60, 700, 3};
    EXPECT_EQ(e.Fields(), fields);
    EXPECT_EQ(tagEVENTDATA::FromFields(fields), e);
    EXPECT_EQ(e.TimeMs, 700);
    EXPECT_EQ(e.Assignment, 3);
}

// Event 2 is added twice, with GxMin 1 and then 3. Add returns the new count. Removing event 2
// drops only the first one, so the next Find(2) reaches the one with GxMin 3, and position 0 now
// holds event 4.
TEST(EventDataTest, FindAndRemoveActOnTheFirstEventWithTheNumber) {
    CEventData events;
    EXPECT_EQ(events.Add(tagEVENTDATA{2, 1}), 1);
    EXPECT_EQ(events.Add(tagEVENTDATA{4, 2}), 2);
    EXPECT_EQ(events.Add(tagEVENTDATA{2, 3}), 3);

    ASSERT_NE(events.Find(2), nullptr);
    EXPECT_EQ(events.Find(2)->GxMin, 1);
    EXPECT_EQ(events.Find(0), nullptr);

    EXPECT_TRUE(events.Remove(2));
    EXPECT_EQ(events.Count(), 2);
    EXPECT_EQ(events.Find(2)->GxMin, 3);
    EXPECT_FALSE(events.Remove(0));
    EXPECT_EQ(events.Get(0)->Event, 4);
    EXPECT_EQ(events.Get(2), nullptr);

    events.Clear();
    EXPECT_EQ(events.Count(), 0);
    EXPECT_EQ(events.Find(4), nullptr);
}

}  // namespace
}  // namespace zqx
