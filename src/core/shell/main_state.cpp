/*
 * Implements MainState's transitions and the enabling rules. SetMode is the one place the mode
 * changes, and InstallProject, ReleaseProject and the pane handlers all go through it, so the pose
 * slot and the player stop requests always move with the mode. ComputeEnabling builds a new
 * EnabledControls from the state on every call, reading the mode, pose slot, connection, selection
 * and undo histories.
 */
#include "core/shell/main_state.h"

#include "core/base/captions.h"

namespace zqx {

// The trim slot is matched through kTrimPoseSlot. Any other slot returns 0, so HasMark, SetMark
// and ClearMark with that result touch no bit.
std::uint32_t PoseSlotMark(int slot) {
    switch (slot) {
        case 0:
            return kMarkPose0;
        case 1:
            return kMarkPose1;
        case 2:
            return kMarkPose2;
        case kTrimPoseSlot:
            return kMarkTrimPose;
        default:
            return 0;
    }
}

// For example, MotionPlaying gives slot 1, the motion editor's slot, so playback shows the
// motion's pose. Going from MotionEditor to None leaves the slot at 1.
int PoseSlotOfMode(EditMode mode, int current) {
    switch (mode) {
        case EditMode::PoseEditor:
            return 0;
        case EditMode::Trimming:
            return kTrimPoseSlot;
        case EditMode::MotionEditor:
        case EditMode::MotionPlaying:
            return 1;
        case EditMode::ScenarioEditor:
        case EditMode::ScenarioPlaying:
            return 2;
        case EditMode::None:
            break;
    }
    return current;
}

// Asking for the current mode returns an all-false ModeChange, so repeated clicks on the same pane
// cause no refresh. The stop flags are read from the old mode before m_mode is overwritten. For
// example, MotionPlaying to ScenarioEditor gives changed and stopMotionPlayer, with slot 2.
ModeChange MainState::SetMode(EditMode mode) {
    ModeChange change;
    if (mode == m_mode) {
        return change;
    }
    change.changed = true;
    change.stopMotionPlayer = m_mode == EditMode::MotionPlaying;
    change.stopScenarioPlayer = m_mode == EditMode::ScenarioPlaying;
    m_mode = mode;
    m_poseSlot = PoseSlotOfMode(mode, m_poseSlot);
    return change;
}

// The marks, both histories and the notice flag are reset before SetMode. If the mode was already
// PoseEditor, the result has changed false even though a new project is installed.
ModeChange MainState::InstallProject() {
    m_hasProject = true;
    m_marks = 0;
    m_motionUndo = {};
    m_scenarioUndo = {};
    m_correctedNoticeShown = false;
    return SetMode(EditMode::PoseEditor);
}

// Unlike InstallProject, this leaves the corrected-pose notice flag as it is; the next
// InstallProject resets it. Mode None keeps the current pose slot.
ModeChange MainState::ReleaseProject() {
    m_hasProject = false;
    m_marks = 0;
    m_motionUndo = {};
    m_scenarioUndo = {};
    return SetMode(EditMode::None);
}

std::optional<EditedDocument> EditedDocumentOf(EditMode mode) {
    switch (mode) {
        case EditMode::MotionEditor:
        case EditMode::MotionPlaying:
            return EditedDocument::Motion;
        case EditMode::ScenarioEditor:
        case EditMode::ScenarioPlaying:
            return EditedDocument::Scenario;
        default:
            return std::nullopt;
    }
}

// The conditional yields a reference to one of the two members, so only that document's history is
// overwritten.
void MainState::SetUndoCaptions(EditedDocument document, UndoCaptions captions) {
    (document == EditedDocument::Motion ? m_motionUndo : m_scenarioUndo) = captions;
}

UndoCaptions MainState::UndoCaptionsOf(EditedDocument document) const {
    return document == EditedDocument::Motion ? m_motionUndo : m_scenarioUndo;
}

// The guards run in order. First, without a project or in mode None, the result is empty. Next,
// while trimming, only a click reports message 80. Only after that is the pane's mode set. A click
// during playback goes through SetMode, so it also returns the player's stop request.
PaneResult MainState::SelectPane(Pane pane, bool click) {
    PaneResult result;
    if (!m_hasProject || m_mode == EditMode::None) {
        return result;
    }
    if (m_mode == EditMode::Trimming) {
        if (click) {
            result.message = MainMessage::NoEditInTrimming;
        }
        return result;
    }
    switch (pane) {
        case Pane::PoseEditor:
            result.change = SetMode(EditMode::PoseEditor);
            break;
        case Pane::MotionEditor:
            result.change = SetMode(EditMode::MotionEditor);
            result.passToCanvas = click;
            break;
        case Pane::ScenarioEditor:
            result.change = SetMode(EditMode::ScenarioEditor);
            result.passToCanvas = click;
            break;
    }
    return result;
}

PaneResult MainState::PaneClick(Pane pane) {
    return SelectPane(pane, true);
}

PaneResult MainState::PaneFocus(Pane pane) {
    return SelectPane(pane, false);
}

// The playing modes and trimming never pose the 3D model from here.
bool MainState::Updates3DModel() const {
    if (!m_hasProject) {
        return false;
    }
    return (m_mode == EditMode::PoseEditor && m_poseSlot != kTrimPoseSlot) ||
           m_mode == EditMode::MotionEditor || m_mode == EditMode::ScenarioEditor;
}

// Any negative row is stored as -1, so every cleared selection counts as usable. The usable flag
// is still stored then, but SelectedRowUsable ignores it.
void MainState::SelectServoRow(int row, bool usable) {
    m_selectedRow = row < 0 ? -1 : row;
    m_selectedRowUsable = usable;
}

// poseEditing needs both the PoseEditor mode and slot 0. For example, trimming while connected
// (slot 3) gives synch false, saveTrimming true, capture and transmission false, trimFileItems
// false, and servoAngle true only for a usable row.
EnabledControls ComputeEnabling(const MainState& state) {
    const EditMode mode = state.Mode();
    const int slot = state.PoseSlot();
    const bool connected = state.Connected();
    const bool usable = state.SelectedRowUsable();
    const bool poseEditing = mode == EditMode::PoseEditor && slot == 0;
    const bool project = state.HasProject();

    EnabledControls c;
    c.connect = mode != EditMode::None && mode != EditMode::MotionPlaying &&
                mode != EditMode::ScenarioPlaying && slot != kTrimPoseSlot;
    c.synch = connected && slot != kTrimPoseSlot;
    c.trimming = connected;
    c.saveTrimming = slot == kTrimPoseSlot;
    c.capture = poseEditing && connected;
    c.transmission = mode != EditMode::Trimming && connected;
    c.poseFileCommands = poseEditing;
    c.torqueButtons = connected;
    c.servoAngle = (poseEditing || slot == kTrimPoseSlot) && usable;
    c.servoTorqueFields = poseEditing && usable;
    c.groupControls = poseEditing;
    // Each canvas zooms only while its pane is the one being edited.
    c.motionZoom = mode == EditMode::MotionEditor;
    c.motionCommands = mode == EditMode::MotionEditor;
    c.runMotion = mode == EditMode::MotionEditor && connected;
    c.scenarioZoom = mode == EditMode::ScenarioEditor;
    c.scenarioCommands = mode == EditMode::ScenarioEditor;
    c.runScenario = mode == EditMode::ScenarioEditor && connected;
    c.deleteFilename =
        mode == EditMode::MotionEditor || mode == EditMode::ScenarioEditor || poseEditing;
    c.fileTree = mode != EditMode::Trimming;
    // Outside the motion and scenario modes, undo and redo stay false with captions 0, so
    // CommandCaption shows the plain captions.
    if (const std::optional<EditedDocument> document = EditedDocumentOf(mode)) {
        const UndoCaptions history = state.UndoCaptionsOf(*document);
        c.undoCaption = history.undo;
        c.redoCaption = history.redo;
        c.undo = history.undo != 0;
        c.redo = history.redo != 0;
    }

    c.projectMenus = project;
    c.saveProject = project;
    c.robotProperty = project;
    c.dataTransfer = project;
    // Not while trimming: both reload the board's trims, and the robot would then add them to
    // the raw angles the trim pose sends.
    c.trimFileItems = connected && mode != EditMode::Trimming;

    // Every other mode leaves radio Unchanged, so the playback radio buttons keep their last
    // setting while playing, trimming or editing poses.
    if (mode == EditMode::MotionEditor) {
        c.radio = PlaybackRadio::Motion;
    } else if (mode == EditMode::ScenarioEditor) {
        c.radio = PlaybackRadio::Scenario;
    }

    c.connectCaption = connected ? caption::kDisconnect : caption::kConnect;
    c.synchCaption = state.Synchronised() ? caption::kSynchOff : caption::kSynchOn;
    c.trimmingCaption =
        mode == EditMode::Trimming ? caption::kStopTrimming : caption::kStartTrimming;
    return c;
}

}  // namespace zqx
