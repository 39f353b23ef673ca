/*
 * Tests for the capture flow: when a capture may run, how its inputs are gathered, and how a
 * captured result is written back. CaptureAllowed needs a project, a pose and a connected robot in
 * the pose editor. MakeCaptureInputs gathers the servos, pose, trims, threshold and selection from
 * the project, pose and editor. ApplyCapturedPose writes a result back only when its status is
 * Captured. Each test starts from Open, which holds a project with one servo row and a one-entry
 * pose, installed and connected, so each case varies only the condition it tests.
 */
#include "core/shell/capture_flow.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/servo_rows.h"

namespace zqx {
namespace {

struct Open {
    CProjectData project;
    CPoseData pose;
    MainState state;

    Open() {
        project.EnsureServoTable().Append(test::ServoRow(1));
        pose.Append({});
        state.InstallProject();
        state.SetConnected(true);
    }
};

TEST(CaptureFlowTest, CaptureRunsOnlyInThePoseEditorWithTheRobotConnected) {
    Open o;
    EXPECT_TRUE(CaptureAllowed(o.state, &o.project, &o.pose));
    EXPECT_FALSE(CaptureAllowed(o.state, nullptr, &o.pose));
    EXPECT_FALSE(CaptureAllowed(o.state, &o.project, nullptr));
    for (EditMode mode : {EditMode::Trimming, EditMode::MotionEditor, EditMode::ScenarioEditor,
                          EditMode::MotionPlaying}) {
        // Each mode is tried on a copy of the fixture state, so one case's mode change cannot
        // carry over into the next.
        MainState state = o.state;
        state.SetMode(mode);
        EXPECT_FALSE(CaptureAllowed(state, &o.project, &o.pose)) << static_cast<int>(mode);
    }
    MainState offline = o.state;
    offline.SetConnected(false);
    EXPECT_FALSE(CaptureAllowed(offline, &o.project, &o.pose));
}

TEST(CaptureFlowTest, InputsCarryTheThresholdTrimsAndSelection) {
    Open o;
    o.project.CaptureSetting = 15;
    o.pose.Entries()[0].Angle.Set(12.3);
    PoseEditorState editor;
    editor.captureThresholdOn = false;
    TrimTable trims{};
    trims[0] = -4;

    // The threshold switch comes from the editor state and the threshold tenths from the project's
    // CaptureSetting, here 15. The trims, pose and selection pass through as given.
    const CaptureInputs inputs = MakeCaptureInputs(o.project, o.pose, editor, ServoCatalogue(),
                                                   trims, std::vector<bool>{true});

    EXPECT_EQ(inputs.servos.Size(), 1u);
    EXPECT_EQ(inputs.pose, o.pose);
    EXPECT_EQ(inputs.trims[0], -4);
    EXPECT_FALSE(inputs.thresholdOn);
    EXPECT_EQ(inputs.thresholdTenths, 15);
    EXPECT_EQ(inputs.selection, std::vector<bool>{true});
}

TEST(CaptureFlowTest, CapturedPoseReplacesTheSlotPoseAndMarksIt) {
    Open o;
    CaptureResult failed;
    failed.status = CaptureStatus::NoAnswer;
    // A status other than Captured leaves both the pose and the marks as they were. A Captured
    // result replaces the pose and sets the mark of slot 0, the pose editor's slot that
    // InstallProject selects.
    ApplyCapturedPose(std::move(failed), o.pose, o.state);
    EXPECT_EQ(o.state.Marks(), 0u) << "nothing captured, nothing marked";
    EXPECT_EQ(o.pose.Size(), 1);

    CaptureResult captured;
    captured.status = CaptureStatus::Captured;
    captured.pose = o.pose;
    captured.pose.Entries()[0].Angle.Set(-7.5);
    ApplyCapturedPose(std::move(captured), o.pose, o.state);
    EXPECT_FLOAT_EQ(o.pose.Entries()[0].Angle.Value(), -7.5f);
    EXPECT_EQ(o.state.Marks(), kMarkPose0);
}

}  // namespace
}  // namespace zqx
