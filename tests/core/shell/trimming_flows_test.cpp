/*
 * Tests the trimming steps on a small servo table built here: resetting the editor pose after
 * changes, filling a trim pose with each table row's trim, and saving a trim pose as a file under
 * Data/System. The test with the reset expects it for kMarkPose0 and not for kMarkProject |
 * kMarkPose1. The save test points the program folder at a scratch directory first and clears it
 * again at the end.
 */
#include "core/shell/trimming_flows.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/program_folder.h"
#include "core/model/pose_data.h"
#include "core/model/pose_file.h"
#include "core/model/servo_table.h"
#include "core/shell/main_state.h"
#include "support/scratch_dir.h"
#include "support/servo_rows.h"

namespace zqx {
namespace {

// Rows 1..n, each with torque 90, Slo 5 and RevSlo 6, so that a reset pose can be seen to take
// these values from the table as MaxTorque, ComplianceR and ComplianceL.
CServoTable Servos(int n) {
    CServoTable table;
    for (int id = 1; id <= n; ++id) {
        CServoParamData row = test::ServoRow(id);
        row.Torq = 90;
        row.Slo = 5;
        row.RevSlo = 6;
        table.Append(row);
    }
    return table;
}

TEST(TrimmingFlowsTest, TheEditorPoseIsResetOnlyWhenItCarriedChanges) {
    const CServoTable servos = Servos(2);
    CPoseData pose;
    ASSERT_EQ(pose.BuildFromServoTable(servos, PoseKind::Pose), PoseStatus::Ok);
    pose.Get(1)->Angle.Set(45.0);
    pose.Get(1)->MaxTorque.Set(10);

    // No kMarkPose0 among the marks: false comes back and the edited angle of 45 stays.
    EXPECT_FALSE(ResetEditorPoseForTrimming(kMarkProject | kMarkPose1, pose, servos));
    EXPECT_EQ(pose.Get(1)->Angle.Text(), "+045.0");

    // With kMarkPose0 the row gets angle zero and the table's values back, and the kind stays
    // Pose.
    EXPECT_TRUE(ResetEditorPoseForTrimming(kMarkPose0, pose, servos));
    EXPECT_EQ(pose.Get(1)->Angle.Text(), "+000.0");
    EXPECT_EQ(pose.Get(1)->MaxTorque.Value(), 90);
    EXPECT_EQ(pose.Get(1)->ComplianceR.Value(), 5);
    EXPECT_EQ(pose.Get(1)->ComplianceL.Value(), 6);
    EXPECT_EQ(pose.Kind, PoseKind::Pose);
}

TEST(TrimmingFlowsTest, TheTrimPoseShowsEveryRowsTrim) {
    const CServoTable servos = Servos(3);
    // A trim pose file of another robot: one stray servo, none of the table's third.
    CPoseData trimPose;
    trimPose.Kind = PoseKind::TrimSet;
    // S009 has no table row and servo 3 has no entry; afterwards the pose has three rows, the
    // third tagged S003.
    for (const char* tag : {"S001", "S009"}) {
        tagPOSEDATA e;
        e.Tag = tag;
        e.Angle.Set(5.0);
        trimPose.Append(e);
    }
    // Trims are tenths of a degree: -15 shows as -001.5 and 123 as +012.3, while row 1 keeps trim
    // 0 and shows +000.0.
    TrimTable trims{};
    trims[0] = -15;
    trims[2] = 123;
    ShowTrimsInTrimPose(trimPose, servos, trims);
    ASSERT_EQ(trimPose.Size(), 3);
    EXPECT_EQ(trimPose.Kind, PoseKind::TrimSet);
    EXPECT_EQ(trimPose.Get(0)->Angle.Text(), "-001.5");
    EXPECT_EQ(trimPose.Get(1)->Angle.Text(), "+000.0");
    EXPECT_EQ(trimPose.Get(2)->Tag, "S003");
    EXPECT_EQ(trimPose.Get(2)->Angle.Text(), "+012.3");
}

TEST(TrimmingFlowsTest, SaveTrimmingWritesATrimPoseFileIntoDataSystem) {
    test::ScratchDir dir;
    // Keeps the saved file inside the scratch directory.
    SetProgramFolder(dir.Path());
    const CServoTable servos = Servos(2);
    CPoseData trimPose;
    ASSERT_EQ(trimPose.BuildFromServoTable(servos, PoseKind::Pose), PoseStatus::Ok);
    trimPose.Get(0)->Angle.Set(-2.5);

    // The folder is made; the file is a trim set whatever kind the pose had.
    EXPECT_EQ(SaveTrimming(trimPose), ProjectFlowStatus::Ok);
    const std::filesystem::path saved = dir.Path() / "Data" / "System" / "trim0000.trm";
    CPoseData read;
    ASSERT_EQ(LoadPose(saved, read), PoseStatus::Ok);
    EXPECT_EQ(read.Kind, PoseKind::TrimSet);
    EXPECT_EQ(read.Get(0)->Angle.Text(), "-002.5");

    // A folder where the file should be: message 27.
    std::filesystem::remove(saved);
    std::filesystem::create_directory(saved);
    EXPECT_EQ(SaveTrimming(trimPose), ProjectFlowStatus::SaveTrimFailed);
    EXPECT_EQ(static_cast<int>(ProjectFlowStatus::SaveTrimFailed), 27);
    SetProgramFolder({});
}

}  // namespace
}  // namespace zqx
