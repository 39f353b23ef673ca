#pragma once

// The main window's state apart from the objects it owns: whether a project is open, the
// editing mode and the pose slot that follows it, the change marks that drive the save
// questions, the connection flags, the servo list selection and the corrected-pose notice. (What
// the board sent, such as its trims, is kept by the editor's owner of the robot link.) The main
// window owns one MainState for the whole run, changes it only through the operations below and
// asks ComputeEnabling for the state of every control after each change.
//
// How it works: the editing mode decides the current pose slot (pose editor -> slot 0,
// trimming -> slot 3, motion editing and playing -> slot 1, scenario editing and playing ->
// slot 2; mode None keeps the slot). SetMode reports what leaving a mode requires: leaving
// motion playing sets the motion player's stop request, leaving scenario playing the scenario
// player's. Pane clicks and focus changes select the mode of their pane; without a project they
// do nothing, and while trimming a click is refused with message 80 (a focus change silently).
//
// Nothing here talks to the robot, shows a message or touches a file: callers turn the results
// into player calls, message boxes and widget states.

#include <array>
#include <cstdint>
#include <optional>

#include "core/base/message_numbers.h"

namespace zqx {

// Editing modes; the numbers are the ones the main window has always used.
enum class EditMode : int {
    None = 0,  // no project
    PoseEditor = 1,
    Trimming = 2,
    MotionEditor = 3,
    ScenarioEditor = 4,
    MotionPlaying = 5,
    ScenarioPlaying = 6,
};

// Change marks (a bit set): what holds unsaved changes.
inline constexpr std::uint32_t kMarkProject = 0x01;
inline constexpr std::uint32_t kMarkPose0 = 0x02;  // pose of the pose editor (slot 0)
inline constexpr std::uint32_t kMarkPose1 = 0x04;  // pose shown while editing a motion (slot 1)
inline constexpr std::uint32_t kMarkPose2 = 0x08;  // pose shown while editing a scenario (slot 2)
inline constexpr std::uint32_t kMarkTrimPose = 0x10;  // trim pose (slot 3)
inline constexpr std::uint32_t kMarkMotion = 0x20;
inline constexpr std::uint32_t kMarkScenario = 0x40;
inline constexpr std::uint32_t kAllMarks = 0x7F;

// Pose slots: 0 pose editor, 1 motion editor, 2 scenario editor, 3 trim pose.
inline constexpr int kPoseSlotCount = 4;
inline constexpr int kTrimPoseSlot = 3;

// The change mark of a pose slot (0 -> 0x02, 1 -> 0x04, 2 -> 0x08, 3 -> 0x10); 0 for any other
// slot.
std::uint32_t PoseSlotMark(int slot);

// The pose slot a mode selects; mode None keeps `current`.
int PoseSlotOfMode(EditMode mode, int current);

// The three panes of the main window that select an editing mode.
enum class Pane { PoseEditor, MotionEditor, ScenarioEditor };

// The documents whose edits can be undone: the motion (modes 3 and 5) and the scenario (4, 6).
enum class EditedDocument { Motion, Scenario };

// The document whose edits Undo and Redo take in a mode: the motion in modes 3 and 5, the
// scenario in 4 and 6; none in the others.
std::optional<EditedDocument> EditedDocumentOf(EditMode mode);

// The edits that undo would take back and redo would make again in one document: the caption
// numbers of their names (captions.h), 0 when there is none.
struct UndoCaptions {
    int undo = 0;
    int redo = 0;

    bool operator==(const UndoCaptions&) const = default;
};

// Message numbers that MainState asks its caller to show (0: none).
enum class MainMessage : int {
    None = 0,
    NoEditInTrimming = kMsgNoEditInTrimming,
};

// What a mode change requires of the caller.
struct ModeChange {
    bool changed = false;             // the mode is different now: refresh list and enabling
    bool stopMotionPlayer = false;    // motion playing was left: set the motion player's stop
    bool stopScenarioPlayer = false;  // scenario playing was left: set the scenario player's

    bool operator==(const ModeChange&) const = default;
};

// Result of a click or focus change in a pane.
struct PaneResult {
    ModeChange change;
    MainMessage message = MainMessage::None;
    bool passToCanvas = false;  // the click goes on to the pane's timeline canvas

    bool operator==(const PaneResult&) const = default;
};

class MainState {
public:
    // State after start-up: no project, mode None, slot 0, no marks, not connected, not
    // synchronised, no selected row, notice not shown.
    MainState() = default;

    // --- Project ---
    bool HasProject() const { return m_hasProject; }
    // A new or loaded project has been installed: project open, every change mark cleared, the
    // corrected-pose notice reset, mode PoseEditor.
    ModeChange InstallProject();
    // The project has been released (shutdown): no project, mode None, marks cleared.
    ModeChange ReleaseProject();

    // --- Mode and pose slot ---
    EditMode Mode() const { return m_mode; }
    int PoseSlot() const { return m_poseSlot; }
    bool Trimming() const { return m_mode == EditMode::Trimming; }
    ModeChange SetMode(EditMode mode);

    // A left click inside a pane: PoseEditor -> mode 1, MotionEditor -> 3 and ScenarioEditor
    // -> 4, the motion and scenario clicks going on to their canvas. No effect without a
    // project; while trimming, message 80 and no effect.
    PaneResult PaneClick(Pane pane);
    // The keyboard focus entered a control of a pane: the same mode selection, without a message
    // and without passing anything on. No effect without a project or while trimming.
    PaneResult PaneFocus(Pane pane);

    // True when timer 100 poses the 3D model from the current pose: a project is open and the
    // mode is the pose editor (not on the trim slot), motion editing or scenario editing.
    bool Updates3DModel() const;

    // --- Change marks ---
    std::uint32_t Marks() const { return m_marks; }
    bool HasMark(std::uint32_t mark) const { return (m_marks & mark) != 0; }
    void SetMark(std::uint32_t mark) { m_marks |= (mark & kAllMarks); }
    void ClearMark(std::uint32_t mark) { m_marks &= ~mark; }
    void ClearMarks() { m_marks = 0; }
    // The mark of the current pose slot.
    std::uint32_t CurrentPoseMark() const { return PoseSlotMark(m_poseSlot); }

    // --- Undo and redo ---
    // The editors report their histories here after every edit, undo, redo and load; a project
    // installed or released has none.
    void SetUndoCaptions(EditedDocument document, UndoCaptions captions);
    UndoCaptions UndoCaptionsOf(EditedDocument document) const;

    // --- Connection ---
    bool Connected() const { return m_connected; }
    // Losing the robot also switches synchronise off: nothing can follow the edits without it,
    // and after the next connect the robot gets the whole pose only from "Synch ON".
    void SetConnected(bool connected) {
        m_connected = connected;
        m_synchronised = m_synchronised && connected;
    }
    bool Synchronised() const { return m_synchronised; }
    void SetSynchronised(bool synchronised) { m_synchronised = synchronised; }
    // The connect sequence found another project id on the board.
    bool ProjectMismatch() const { return m_projectMismatch; }
    void SetProjectMismatch(bool mismatch) { m_projectMismatch = mismatch; }

    // --- Servo list selection ---
    int SelectedServoRow() const { return m_selectedRow; }
    // True when the selected row's servo is marked "use", or no row is selected.
    bool SelectedRowUsable() const { return m_selectedRow < 0 || m_selectedRowUsable; }
    // row -1 clears the selection; `usable` is the row's "use" mark.
    void SelectServoRow(int row, bool usable);

    // --- Corrected-pose notice (message 95, once per loaded project) ---
    bool CorrectedNoticeShown() const { return m_correctedNoticeShown; }
    void SetCorrectedNoticeShown(bool shown) { m_correctedNoticeShown = shown; }

private:
    PaneResult SelectPane(Pane pane, bool click);

    bool m_hasProject = false;
    EditMode m_mode = EditMode::None;
    int m_poseSlot = 0;
    std::uint32_t m_marks = 0;
    bool m_connected = false;
    bool m_synchronised = false;
    bool m_projectMismatch = false;
    int m_selectedRow = -1;
    bool m_selectedRowUsable = true;
    bool m_correctedNoticeShown = false;
    UndoCaptions m_motionUndo;
    UndoCaptions m_scenarioUndo;
};

// How the radio buttons of the playback box are to be set.
enum class PlaybackRadio { Unchanged, Motion, Scenario };

// The enabled state of every control group of the main window, and the run-time captions.
struct EnabledControls {
    // Buttons and fields.
    bool connect = false;            // Connect/Disconnect
    bool synch = false;              // Synch ON/OFF
    bool trimming = false;           // Start/Stop Trimming
    bool saveTrimming = false;       // Save Trimming and Trimming Tranfser
    bool capture = false;            // Capture, Select Capture, Capture Threshold box and field
    bool transmission = false;       // Transmission
    bool poseFileCommands = false;   // Init Pose, Save/Load Pose, Temp. Save/Load, Load TC
    bool torqueButtons = false;      // Torque-off, Torque-on
    bool servoAngle = false;         // servo angle field and its spin
    bool servoTorqueFields = false;  // max torque, compliance R/L with spins, torque check box
    bool groupControls = false;      // group combo box, group list
    bool motionZoom = false;         // motion canvas zoom + and -
    bool motionCommands = false;     // Add/Delete Pose, Add/Delete Option, Make Pose, Save/Load
    bool runMotion = false;          // Run Motion
    bool scenarioZoom = false;       // scenario canvas zoom + and -
    bool scenarioCommands = false;   // Add/Delete Motion, Save/Load Scenario
    bool runScenario = false;        // Run Scenario
    bool deleteFilename = false;
    bool fileTree = false;  // the file tree (disabled while trimming)
    // Edit > Undo and Redo, for the document of the mode (the motion in modes 3 and 5, the
    // scenario in 4 and 6), with the caption numbers of the edits' names (0: none).
    bool undo = false;
    bool redo = false;
    int undoCaption = 0;
    int redoCaption = 0;

    // Menus.
    bool projectMenus = false;   // the Project, Windows and Setting menus
    bool saveProject = false;    // File > Save Project
    bool robotProperty = false;  // File > Robot Propaty
    bool dataTransfer = false;   // Windows > Data Transfer
    bool trimFileItems = false;  // Project > Transfer Trim Data from File / Save Trim Data to File

    PlaybackRadio radio = PlaybackRadio::Unchanged;

    // Caption numbers (captions.h) of the buttons whose caption follows the state.
    int connectCaption = 0;   // Connect while not connected, Disconnect while connected
    int synchCaption = 0;     // Synch ON while not synchronised, Synch OFF while synchronised
    int trimmingCaption = 0;  // Start Trimming, or Stop Trimming while trimming

    bool operator==(const EnabledControls&) const = default;
};

// The enabling rules, applied after every mode change, connect, disconnect and load.
EnabledControls ComputeEnabling(const MainState& state);

}  // namespace zqx
