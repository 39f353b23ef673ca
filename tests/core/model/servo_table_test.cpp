/*
 * Checks the servo table model: the defaults of a new row, lookups by name, id and index, merging
 * one table into another with Assign, clearing, and how the motion slot count follows the number
 * of rows. Each test builds a fresh CServoTable through Append.
 */
#include "core/model/servo_table.h"

#include <gtest/gtest.h>

namespace zqx {
namespace {

// Sets only Id, Name and Part, so every other field keeps the defaults checked in NewRowDefaults.
CServoParamData Row(int id, const char* name, const char* part = "") {
    CServoParamData r;
    r.Id = id;
    r.Name = name;
    r.Part = part;
    return r;
}

TEST(ServoTableTest, NewRowDefaults) {
    CServoParamData r;
    EXPECT_EQ(r.UseServo, 1);
    EXPECT_FALSE(r.InitAngle.Valid());
    EXPECT_TRUE(r.RLimit.Valid());
}

TEST(ServoTableTest, FindByNameComparesFourCharacters) {
    CServoTable t;
    t.Append(Row(1, "S001"));
    t.Append(Row(2, "S002"));
    ASSERT_NE(t.FindByName("S002"), nullptr);
    EXPECT_EQ(t.FindByName("S002")->Id, 2);
    // Only the first four characters are compared, so "S001-extra" finds the row named "S001",
    // while the three-character "S00" finds nothing.
    ASSERT_NE(t.FindByName("S001-extra"), nullptr);
    EXPECT_EQ(t.FindByName("S001-extra")->Id, 1);
    EXPECT_EQ(t.FindByName("S00"), nullptr);
    EXPECT_EQ(t.FindByName("S003"), nullptr);
    EXPECT_EQ(t.IndexOfName("S002"), 1);
    EXPECT_EQ(t.IndexOfName("X"), -1);
}

TEST(ServoTableTest, FindByIdOutsideTheBusRangeIsNone) {
    CServoTable t;
    t.Append(Row(0, "S001"));
    t.Append(Row(127, "S002"));
    // Ids 128 and -1 are stored but never found: lookups outside 0 to 127 return null even when a
    // row carries that id.
    t.Append(Row(128, "S003"));
    t.Append(Row(-1, "S004"));
    ASSERT_NE(t.FindById(0), nullptr);
    ASSERT_NE(t.FindById(127), nullptr);
    EXPECT_EQ(t.FindById(127)->Name, "S002");
    EXPECT_EQ(t.FindById(128), nullptr);
    EXPECT_EQ(t.FindById(-1), nullptr);
    EXPECT_EQ(t.FindById(5), nullptr);
}

TEST(ServoTableTest, GetOutOfRangeIsNone) {
    CServoTable t;
    t.Append(Row(1, "S001"));
    EXPECT_NE(t.Get(0), nullptr);
    EXPECT_EQ(t.Get(1), nullptr);
    EXPECT_EQ(t.Get(-1), nullptr);
}

TEST(ServoTableTest, AssignMergesByNameKeepsUseServoAndAppendsNewRows) {
    CServoTable target;
    target.Revision = 7;
    target.Count = 1;
    target.Header = "old";
    CServoParamData kept = Row(1, "S001", "arm");
    kept.UseServo = 0;
    target.Append(kept);

    CServoTable source;
    source.Revision = 1000;
    source.Count = 2;
    source.Header = "ZQX7PRAMTX000120240101";
    CServoParamData changed = Row(9, "S001", "left arm");
    changed.Torq = 300;
    changed.Loaded = 1;
    changed.UseServo = 1;
    changed.InitAngle.Set(12.5);
    source.Append(changed);
    CServoParamData added = Row(10, "S002", "leg");
    added.UseServo = 0;
    source.Append(added);

    // Count, Header and the fields of rows matched by name come from the source, but a matched row
    // keeps the target's UseServo, and Revision is left alone. A source row with no matching name
    // is appended.
    target.Assign(source);

    EXPECT_EQ(target.Count, 2);
    EXPECT_EQ(target.Header, "ZQX7PRAMTX000120240101");
    EXPECT_EQ(target.Revision, 7);  // not part of an assignment
    ASSERT_EQ(target.Size(), 2u);
    const CServoParamData& first = target.Rows()[0];
    EXPECT_EQ(first.Id, 9);
    EXPECT_EQ(first.Part, "left arm");
    EXPECT_EQ(first.Torq, 300);
    EXPECT_EQ(first.Loaded, 1);
    EXPECT_EQ(first.InitAngle.Text(), "+012.5");
    EXPECT_EQ(first.UseServo, 0);
    const CServoParamData& second = target.Rows()[1];
    EXPECT_EQ(second.Name, "S002");
    EXPECT_EQ(second.Part, "leg");
    EXPECT_EQ(second.UseServo, 1);  // a new row keeps 1
}

TEST(ServoTableTest, AssignFromItselfChangesNothing) {
    CServoTable t;
    t.Count = 1;
    t.Append(Row(1, "S001"));
    // Taking a copy first lets the check show that assigning a table from itself leaves its rows
    // and fields unchanged.
    const CServoTable before = t;
    t.Assign(t);
    EXPECT_EQ(t, before);
}

TEST(ServoTableTest, ClearEmptiesRowsAndCount) {
    CServoTable t;
    t.Count = 1;
    t.Append(Row(1, "S001"));
    t.Clear();
    EXPECT_EQ(t.Size(), 0u);
    EXPECT_EQ(t.Count, 0);
}

TEST(ServoTableTest, MotionSlotsFollowTheServoCount) {
    const struct {
        int servos;
        int slots;
    } cases[] = {{20, 22}, {8, 44}, {2, 60}, {0, 60}, {48, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(MotionSlotsForServoCount(c.servos), c.slots) << c.servos;
        CServoTable t;
        for (int i = 0; i < c.servos; ++i) {
            t.Append(Row(i, "S000"));
        }
        EXPECT_EQ(t.MotionSlotCount(), c.slots) << c.servos;
    }
    EXPECT_EQ(CServoTable().ScenarioSlotCount(), 10);
}

}  // namespace
}  // namespace zqx
