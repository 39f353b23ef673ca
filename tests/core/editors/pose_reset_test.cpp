/*
 * Checks that resetting a pose against a servo table keeps none of the old entries. Afterwards the
 * pose holds one entry per table row, in table order, each tagged with the row name, set to angle
 * zero, and given the row's torque and both slopes, while the pose's kind is unchanged.
 */
#include "core/editors/pose_reset.h"

#include <gtest/gtest.h>

#include "core/model/pose_data.h"
#include "core/model/servo_table.h"

namespace zqx {
namespace {

TEST(PoseReset, TakesEveryRowOfTheServoTableAndDropsWhatThePoseHad) {
    CServoTable servos;
    for (int id = 1; id <= 2; ++id) {
        CServoParamData row;
        row.Name = id == 1 ? "S001" : "S002";
        row.Id = id;
        row.Torq = 80 + id;
        row.Slo = 10 + id;
        row.RevSlo = 20 + id;
        servos.Append(row);
    }
    CPoseData pose;
    pose.Kind = PoseKind::Pose;
    // An entry for a servo that is not in the table, so the size of two checked below shows that
    // it was dropped.
    tagPOSEDATA stale;
    stale.Tag = "S009";
    stale.Angle.Set(45.0);
    pose.Append(stale);

    ResetPoseToServoTable(pose, servos);

    ASSERT_EQ(pose.Size(), 2);
    for (int row = 0; row < 2; ++row) {
        const tagPOSEDATA& e = *pose.Get(row);
        EXPECT_EQ(e.Tag, servos.Get(row)->Name);
        EXPECT_DOUBLE_EQ(e.Angle.Value(), 0.0);
        EXPECT_EQ(e.MaxTorque.Value(), 81 + row);
        EXPECT_EQ(e.ComplianceR.Value(), 11 + row);  // CW slope
        EXPECT_EQ(e.ComplianceL.Value(), 21 + row);  // CCW slope
    }
    EXPECT_EQ(pose.Kind, PoseKind::Pose);
}

}  // namespace
}  // namespace zqx
