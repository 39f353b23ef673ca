/*
 * Tests CPoseData's construction from a CServoTable and its lookups. BuildFromServoTable turns
 * each table row into one tagPOSEDATA entry, in row order. Each entry gets the angle +000.0,
 * Reserved 0000, the row's torque, and the row's RevSlo in both compliance fields, with every
 * value held to its four-character width. A build is refused when the pose already has entries, so
 * Clear must come before a rebuild. Find matches a tag on its first four characters, and Get
 * returns null for an index out of range.
 */
#include "core/model/pose_data.h"

#include <gtest/gtest.h>

#include "core/model/servo_table.h"

namespace zqx {
namespace {

// The two rows differ in torque, RevSlo and Slo, so a test can tell which column fed each entry
// field; row b leaves Slo at its default.
CServoTable TwoServos() {
    CServoTable t;
    CServoParamData a;
    a.Name = "S001";
    a.Torq = 1200;
    a.RevSlo = 3;
    a.Slo = 7;
    t.Append(a);
    CServoParamData b;
    b.Name = "S002";
    b.Torq = 800;
    b.RevSlo = 5;
    t.Append(b);
    return t;
}

TEST(PoseDataTest, BuildFromServoTableMakesOneEntryPerRowInOrder) {
    CPoseData pose;
    ASSERT_EQ(pose.BuildFromServoTable(TwoServos(), PoseKind::Pose), PoseStatus::Ok);
    EXPECT_EQ(pose.Kind, PoseKind::Pose);
    ASSERT_EQ(pose.Size(), 2);
    const tagPOSEDATA& e = *pose.Get(0);
    EXPECT_EQ(e.Tag, "S001");
    EXPECT_EQ(e.Angle.Text(), "+000.0");
    EXPECT_TRUE(e.Angle.Valid());
    EXPECT_EQ(e.Reserved.Text(), "0000");
    EXPECT_EQ(e.MaxTorque.Value(), 1200);
    EXPECT_EQ(e.MaxTorque.Text(), "1200");
    EXPECT_EQ(e.ComplianceR.Value(), 3);  // both from RevSlo, not Slo
    EXPECT_EQ(e.ComplianceL.Value(), 3);
    EXPECT_EQ(pose.Get(1)->Tag, "S002");
    EXPECT_EQ(pose.Get(1)->ComplianceL.Text(), "0005");
}

TEST(PoseDataTest, BuildIsRefusedWithCode6WhenThePoseHasEntries) {
    CPoseData pose;
    ASSERT_EQ(pose.BuildFromServoTable(TwoServos(), PoseKind::Pose), PoseStatus::Ok);
    pose.Get(0)->Angle.Set(30.0);
    // The copy is taken after one angle has been edited, so the equality check below covers both
    // Kind and the entries' values.
    const CPoseData before = pose;

    const PoseStatus status = pose.BuildFromServoTable(TwoServos(), PoseKind::TrimSet);
    EXPECT_EQ(status, PoseStatus::NotEmpty);
    // The check pins NotEmpty to the number 6 as well as to the enumerator.
    EXPECT_EQ(static_cast<int>(status), 6);
    EXPECT_EQ(pose, before);  // kind and entries untouched
}

TEST(PoseDataTest, BuildATrimSetAndFromAnEmptyTable) {
    CPoseData trim;
    EXPECT_EQ(trim.BuildFromServoTable(TwoServos(), PoseKind::TrimSet), PoseStatus::Ok);
    EXPECT_EQ(trim.Kind, PoseKind::TrimSet);
    EXPECT_EQ(static_cast<int>(trim.Kind), 1);

    CPoseData none;
    // An empty table still counts as a successful build and gives an empty pose.
    EXPECT_EQ(none.BuildFromServoTable(CServoTable(), PoseKind::Pose), PoseStatus::Ok);
    EXPECT_TRUE(none.Empty());
}

TEST(PoseDataTest, BuildKeepsEveryValueInsideItsFixedWidth) {
    CServoTable t;
    CServoParamData r;
    // The name is too long, the torque has five digits and RevSlo is negative. The build cuts the
    // tag to S001, caps 12000 at 9999 and turns -4 into 0000.
    r.Name = "S001long";
    r.Torq = 12000;
    r.RevSlo = -4;
    t.Append(r);
    CPoseData pose;
    ASSERT_EQ(pose.BuildFromServoTable(t, PoseKind::Pose), PoseStatus::Ok);
    EXPECT_EQ(pose.Get(0)->Tag, "S001");
    EXPECT_EQ(pose.Get(0)->MaxTorque.Text(), "9999");
    EXPECT_EQ(pose.Get(0)->ComplianceR.Text(), "0000");
}

TEST(PoseDataTest, LookupsByTagAndIndex) {
    CPoseData pose;
    ASSERT_EQ(pose.BuildFromServoTable(TwoServos(), PoseKind::Pose), PoseStatus::Ok);
    ASSERT_NE(pose.Find("S002"), nullptr);
    EXPECT_EQ(pose.Find("S002")->MaxTorque.Value(), 800);
    EXPECT_EQ(pose.Find("S002xx"), pose.Find("S002"));  // compared over 4 characters
    // A key shorter than four characters matches nothing; it is not treated as a prefix.
    EXPECT_EQ(pose.Find("S00"), nullptr);
    EXPECT_EQ(pose.Find("S003"), nullptr);
    EXPECT_EQ(pose.Get(-1), nullptr);
    EXPECT_EQ(pose.Get(2), nullptr);

    // After Clear the pose counts as empty again, so the rebuild at the end returns Ok rather than
    // NotEmpty.
    pose.Clear();
    EXPECT_EQ(pose.Size(), 0);
    EXPECT_EQ(pose.Find("S001"), nullptr);
    EXPECT_EQ(pose.BuildFromServoTable(TwoServos(), PoseKind::Pose), PoseStatus::Ok);
}

}  // namespace
}  // namespace zqx
