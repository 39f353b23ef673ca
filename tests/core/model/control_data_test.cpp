/*
 * Checks CControlData, a list of key and text entries with Value, Expo and Revision kept beside
 * it. Get returns null outside 0..Count()-1, a repeated key keeps each entry, lookup returns the
 * first match, and a set reaches every match.
 */
#include "core/model/control_data.h"

#include <gtest/gtest.h>

namespace zqx {
namespace {

TEST(ControlDataTest, AddReturnsTheNewCount) {
    CControlData c;
    EXPECT_EQ(c.Add(0, "M01"), 1);
    EXPECT_EQ(c.Add(1, "M02"), 2);
    EXPECT_EQ(c.Count(), 2);
    ASSERT_NE(c.Get(1), nullptr);
    EXPECT_EQ(c.Get(1)->Text, "M02");
    EXPECT_EQ(c.Get(2), nullptr);
    EXPECT_EQ(c.Get(-1), nullptr);
}

TEST(ControlDataTest, TextOfKeyIsTheFirstMatchAndSetReachesEveryMatch) {
    CControlData c;
    c.Add(3, "first");
    c.Add(4, "other");
    c.Add(3, "second");
    ASSERT_NE(c.TextOfKey(3), nullptr);
    EXPECT_EQ(*c.TextOfKey(3), "first");
    EXPECT_EQ(c.TextOfKey(9), nullptr);

    // The return value counts the entries changed: two carry key 3. A key that is absent changes
    // nothing and returns 0.
    EXPECT_EQ(c.SetTextOfKey(3, "S01"), 2);
    EXPECT_EQ(c.Get(0)->Text, "S01");
    EXPECT_EQ(c.Get(1)->Text, "other");
    EXPECT_EQ(c.Get(2)->Text, "S01");
    EXPECT_EQ(c.SetTextOfKey(9, "x"), 0);
    EXPECT_EQ(c.Count(), 3);
}

TEST(ControlDataTest, ClearKeepsThresholdExpoAndRevision) {
    CControlData c;
    c.Value = 64;
    c.Expo = 10;
    c.Revision = 2;
    c.Add(0, "M01");
    // Clear empties only the entries; the three scalar settings keep their values.
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.TextOfKey(0), nullptr);
    EXPECT_EQ(c.Value, 64);
    EXPECT_EQ(c.Expo, 10);
    EXPECT_EQ(c.Revision, 2);
}

}  // namespace
}  // namespace zqx
