/*
 * Tests for MainState, which holds the mode, connection, synchronise flag, pose slot and change
 * marks, and for ComputeEnabling, which turns that state into EnabledControls flags and captions.
 * StateIn installs a project before it sets a mode. Flags folds seventeen enabled flags into a
 * string of '0' and '1', so one table row per mode and connection can be compared in one line.
 * Other tests cover pane clicks and focus, mode changes that ask a player to stop, synchronise
 * being lost with the connection, and what installing a project resets.
 */
#include "core/shell/main_state.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/base/captions.h"

namespace zqx {
namespace {

// A state with a project open in `mode` (None: no project).
MainState StateIn(EditMode mode, bool connected = false) {
    MainState state;
    // SetMode is only called after InstallProject, which itself switches to PoseEditor.
    if (mode != EditMode::None) {
        state.InstallProject();
        state.SetMode(mode);
    }
    state.SetConnected(connected);
    return state;
}

// The enabled flags in a fixed order, as a string of '0' and '1'.
std::string Flags(const EnabledControls& c) {
    // This order must match the column comment above EnablingRulesByModeSlotAndConnection. Adding
    // a flag here means every expected string there grows by one character.
    const bool flags[] = {c.connect,          c.synch,
                          c.trimming,         c.saveTrimming,
                          c.capture,          c.transmission,
                          c.poseFileCommands, c.torqueButtons,
                          c.servoAngle,       c.servoTorqueFields,
                          c.groupControls,    c.motionCommands,
                          c.runMotion,        c.scenarioCommands,
                          c.runScenario,      c.deleteFilename,
                          c.fileTree};
    std::string s;
    for (bool f : flags) {
        s += f ? '1' : '0';
    }
    return s;
}

TEST(MainStateTest, PoseSlotFollowsTheMode) {
    MainState state;
    // Before any project is installed, the slot is 0.
    EXPECT_EQ(state.PoseSlot(), 0);
    state.InstallProject();
    // Trimming uses slot 3, the pose editor 0, motion 1 and scenario 2. Each playing mode shares
    // its editor's slot, and CurrentPoseMark always follows the slot.
    const std::vector<std::pair<EditMode, int>> steps{
        {EditMode::Trimming, 3},       {EditMode::PoseEditor, 0},    {EditMode::MotionEditor, 1},
        {EditMode::ScenarioEditor, 2}, {EditMode::MotionPlaying, 1}, {EditMode::ScenarioPlaying, 2},
        {EditMode::None, 2},  // mode None keeps the slot
    };
    for (const auto& [mode, slot] : steps) {
        state.SetMode(mode);
        EXPECT_EQ(state.PoseSlot(), slot) << static_cast<int>(mode);
        EXPECT_EQ(state.CurrentPoseMark(), PoseSlotMark(slot));
    }
    EXPECT_EQ(PoseSlotMark(0), kMarkPose0);
    EXPECT_EQ(PoseSlotMark(3), kMarkTrimPose);
    // A slot past the trim slot has no mark, so PoseSlotMark(4) is 0.
    EXPECT_EQ(PoseSlotMark(4), 0u);
}

TEST(MainStateTest, LeavingAPlayingModeAsksForThatPlayersStop) {
    MainState state = StateIn(EditMode::MotionPlaying);
    // Setting the current mode again reports no change. Traced from these cases, the second field
    // asks the motion player to stop and the third asks the scenario player to stop. Leaving
    // MotionPlaying gives {true,true,false}, leaving ScenarioPlaying gives {true,false,true}, and
    // leaving an editor gives {true,false,false}.
    EXPECT_EQ(state.SetMode(EditMode::MotionPlaying), ModeChange{});
    EXPECT_EQ(state.SetMode(EditMode::ScenarioPlaying), (ModeChange{true, true, false}));
    EXPECT_EQ(state.SetMode(EditMode::MotionEditor), (ModeChange{true, false, true}));
    EXPECT_EQ(state.SetMode(EditMode::PoseEditor), (ModeChange{true, false, false}));
}

// Columns: connect synch trimming saveTrimming capture transmission poseFile torque angle
// torqueFields group motion runMotion scenario runScenario deleteFilename tree.
TEST(MainStateTest, EnablingRulesByModeSlotAndConnection) {
    struct Case {
        EditMode mode;
        bool connected;
        std::string_view flags;
    };
    // For example, PoseEditor while connected, "11101111111000011", reads as follows: connect,
    // synch and trimming on; saveTrimming off; capture through group on; the motion and scenario
    // flags off; deleteFilename and tree on. Without a project, connecting turns on synch,
    // trimming, transmission and torque, but the connect flag stays off.
    const std::vector<Case> cases{
        {EditMode::None, false, "00000000000000001"},
        {EditMode::None, true, "01100101000000001"},
        {EditMode::PoseEditor, false, "10000010111000011"},
        {EditMode::PoseEditor, true, "11101111111000011"},
        {EditMode::Trimming, false, "00010000100000000"},
        {EditMode::Trimming, true, "00110001100000000"},
        {EditMode::MotionEditor, false, "10000000000100011"},
        {EditMode::MotionEditor, true, "11100101000110011"},
        {EditMode::ScenarioEditor, false, "10000000000001011"},
        {EditMode::ScenarioEditor, true, "11100101000001111"},
        {EditMode::MotionPlaying, false, "00000000000000001"},
        {EditMode::MotionPlaying, true, "01100101000000001"},
        {EditMode::ScenarioPlaying, false, "00000000000000001"},
        {EditMode::ScenarioPlaying, true, "01100101000000001"},
    };
    for (const Case& c : cases) {
        const MainState state = StateIn(c.mode, c.connected);
        EXPECT_EQ(Flags(ComputeEnabling(state)), c.flags)
            << "mode " << static_cast<int>(c.mode) << " connected " << c.connected;
    }
}

// The zoom buttons of both canvases go with their own pane's mode, whatever the connection, the
// selected row or the other pane's mode.
TEST(MainStateTest, EachCanvasZoomsOnlyInItsOwnEditingMode) {
    struct Case {
        EditMode mode;
        bool motionZoom;
        bool scenarioZoom;
    };
    const std::vector<Case> cases{
        {EditMode::None, false, false},
        {EditMode::PoseEditor, false, false},
        {EditMode::Trimming, false, false},
        {EditMode::MotionEditor, true, false},
        {EditMode::ScenarioEditor, false, true},
        {EditMode::MotionPlaying, false, false},
        {EditMode::ScenarioPlaying, false, false},
    };
    for (const Case& c : cases) {
        for (const bool connected : {false, true}) {
            MainState state = StateIn(c.mode, connected);
            // Every case selects row 1, which shows that the zoom flags do not depend on the
            // selected row.
            state.SelectServoRow(1, false);
            const EnabledControls e = ComputeEnabling(state);
            EXPECT_EQ(e.motionZoom, c.motionZoom) << static_cast<int>(c.mode) << connected;
            EXPECT_EQ(e.scenarioZoom, c.scenarioZoom) << static_cast<int>(c.mode) << connected;
            // A zoom button is never enabled while its pane's commands are not.
            EXPECT_EQ(e.motionZoom, e.motionCommands);
            EXPECT_EQ(e.scenarioZoom, e.scenarioCommands);
        }
    }
}

TEST(MainStateTest, ARowNotInUseDisablesTheServoFieldsOnly) {
    MainState state = StateIn(EditMode::PoseEditor, true);
    // Selecting row 2, a row not in use, turns off only the angle and torque fields; the group
    // controls and capture stay on.
    state.SelectServoRow(2, false);
    EnabledControls c = ComputeEnabling(state);
    EXPECT_FALSE(c.servoAngle);
    EXPECT_FALSE(c.servoTorqueFields);
    EXPECT_TRUE(c.groupControls);
    EXPECT_TRUE(c.capture);

    state.SetMode(EditMode::Trimming);
    EXPECT_FALSE(ComputeEnabling(state).servoAngle);

    state.SelectServoRow(-1, false);  // no selection counts as usable
    EXPECT_TRUE(ComputeEnabling(state).servoAngle);
}

TEST(MainStateTest, MenusRadioAndCaptions) {
    // A default state has no project: the project menus, save, robot property and data transfer
    // are off, and each caption shows its starting text.
    const EnabledControls none = ComputeEnabling(MainState());
    EXPECT_FALSE(none.projectMenus || none.saveProject || none.robotProperty || none.dataTransfer);
    EXPECT_EQ(none.connectCaption, caption::kConnect);
    EXPECT_EQ(none.synchCaption, caption::kSynchOn);
    EXPECT_EQ(none.trimmingCaption, caption::kStartTrimming);

    MainState state = StateIn(EditMode::MotionEditor, true);
    // With the robot connected and synchronise on, the captions change to disconnect and to
    // switching synchronise off.
    state.SetSynchronised(true);
    EnabledControls c = ComputeEnabling(state);
    EXPECT_TRUE(c.projectMenus && c.saveProject && c.robotProperty && c.dataTransfer);
    EXPECT_TRUE(c.trimFileItems);
    // The radio shows Motion in MotionEditor and Scenario in ScenarioEditor, and is left Unchanged
    // in ScenarioPlaying.
    EXPECT_EQ(c.radio, PlaybackRadio::Motion);
    EXPECT_EQ(c.connectCaption, caption::kDisconnect);
    EXPECT_EQ(c.synchCaption, caption::kSynchOff);

    state.SetMode(EditMode::ScenarioEditor);
    EXPECT_EQ(ComputeEnabling(state).radio, PlaybackRadio::Scenario);
    state.SetMode(EditMode::ScenarioPlaying);
    EXPECT_EQ(ComputeEnabling(state).radio, PlaybackRadio::Unchanged);
    state.SetMode(EditMode::Trimming);
    EXPECT_EQ(ComputeEnabling(state).trimmingCaption, caption::kStopTrimming);
    // The trim file commands reload the board's trims: not while it works with zero trims.
    EXPECT_FALSE(ComputeEnabling(state).trimFileItems);
    state.SetMode(EditMode::PoseEditor);
    EXPECT_TRUE(ComputeEnabling(state).trimFileItems);
    // The trim file items also need a connection, so disconnecting turns them off even in
    // PoseEditor.
    state.SetConnected(false);
    EXPECT_FALSE(ComputeEnabling(state).trimFileItems);
}

TEST(MainStateTest, LosingTheRobotSwitchesSynchroniseOff) {
    // Setting connected to true again keeps synchronise on.
    MainState state;
    state.SetConnected(true);
    state.SetSynchronised(true);
    state.SetConnected(true);  // still connected: synchronise stays
    EXPECT_TRUE(state.Synchronised());
    // Only the change to disconnected clears synchronise, and reconnecting does not turn it back
    // on.
    state.SetConnected(false);
    EXPECT_FALSE(state.Synchronised());
    state.SetConnected(true);  // a new connect does not bring it back
    EXPECT_FALSE(state.Synchronised());
}

TEST(MainStateTest, PaneClicksWithoutProjectDoNothing) {
    MainState state;
    for (Pane pane : {Pane::PoseEditor, Pane::MotionEditor, Pane::ScenarioEditor}) {
        // Without a project, neither a click nor focus changes the mode, and both return a default
        // PaneResult.
        EXPECT_EQ(state.PaneClick(pane), PaneResult{});
        EXPECT_EQ(state.PaneFocus(pane), PaneResult{});
        EXPECT_EQ(state.Mode(), EditMode::None);
    }
}

TEST(MainStateTest, PaneClicksInTrimmingShowMessage80AndKeepTheMode) {
    MainState state = StateIn(EditMode::Trimming);
    for (Pane pane : {Pane::PoseEditor, Pane::MotionEditor, Pane::ScenarioEditor}) {
        // In trimming, a click reports NoEditInTrimming, and the mode and the trim slot stay as
        // they were.
        const PaneResult click = state.PaneClick(pane);
        EXPECT_EQ(click.message, MainMessage::NoEditInTrimming);
        EXPECT_FALSE(click.change.changed);
        EXPECT_FALSE(click.passToCanvas);
        EXPECT_EQ(state.PaneFocus(pane), PaneResult{});  // focus: silently nothing
        EXPECT_EQ(state.Mode(), EditMode::Trimming);
        EXPECT_EQ(state.PoseSlot(), kTrimPoseSlot);
    }
}

TEST(MainStateTest, PaneClicksSelectTheirModeAndPassOnToTheCanvas) {
    MainState state = StateIn(EditMode::MotionPlaying);

    // Clicking the scenario pane from MotionPlaying switches the mode, asks the motion player to
    // stop, and passes the click on to the canvas.
    PaneResult r = state.PaneClick(Pane::ScenarioEditor);
    EXPECT_EQ(r.change, (ModeChange{true, true, false}));
    EXPECT_TRUE(r.passToCanvas);
    EXPECT_EQ(state.Mode(), EditMode::ScenarioEditor);

    r = state.PaneClick(Pane::ScenarioEditor);  // same pane: no change, still passed on
    EXPECT_FALSE(r.change.changed);
    EXPECT_TRUE(r.passToCanvas);

    // A click on the pose pane changes the mode but is not passed on, and the slot goes back to 0.
    r = state.PaneClick(Pane::PoseEditor);
    EXPECT_TRUE(r.change.changed);
    EXPECT_FALSE(r.passToCanvas);
    EXPECT_EQ(state.PoseSlot(), 0);

    // Focus changes the mode just as a click does, but it never passes on to the canvas and never
    // shows a message.
    r = state.PaneFocus(Pane::MotionEditor);
    EXPECT_TRUE(r.change.changed);
    EXPECT_FALSE(r.passToCanvas);
    EXPECT_EQ(r.message, MainMessage::None);
    EXPECT_EQ(state.Mode(), EditMode::MotionEditor);
}

TEST(MainStateTest, InstallingAProjectClearsEveryMarkAndTheNotice) {
    MainState state = StateIn(EditMode::ScenarioEditor);
    state.SetMark(kAllMarks);
    state.SetCorrectedNoticeShown(true);
    // InstallProject reports a change and lands in PoseEditor even from ScenarioEditor. It also
    // clears every mark and the corrected notice flag.
    const ModeChange change = state.InstallProject();
    EXPECT_TRUE(change.changed);
    EXPECT_EQ(state.Mode(), EditMode::PoseEditor);
    EXPECT_EQ(state.Marks(), 0u);
    EXPECT_FALSE(state.CorrectedNoticeShown());
}

TEST(MainStateTest, The3DModelFollowsEditingModesOnly) {
    // Only the three editing modes update the 3D model. No project, trimming and the two playing
    // modes do not.
    EXPECT_FALSE(MainState().Updates3DModel());
    for (EditMode mode : {EditMode::PoseEditor, EditMode::MotionEditor, EditMode::ScenarioEditor}) {
        EXPECT_TRUE(StateIn(mode).Updates3DModel()) << static_cast<int>(mode);
    }
    for (EditMode mode : {EditMode::Trimming, EditMode::MotionPlaying, EditMode::ScenarioPlaying}) {
        EXPECT_FALSE(StateIn(mode).Updates3DModel()) << static_cast<int>(mode);
    }
}

}  // namespace
}  // namespace zqx
