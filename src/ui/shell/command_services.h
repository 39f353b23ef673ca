#pragma once

// What the main window's command objects (pose editor, capture, trimming, mirror pose, motion and
// scenario editors) work with: the window (parent of their dialogs, blocked while a procedure
// runs), its progress bar, the main state, the robot session, the message and choice interfaces,
// the open project with its four pose slots, the motion and the scenario, the pose editor's
// run-time state, the playback, and the window's two refreshes after
// a command: the pose editor's view (servo list, property fields, enabling) and the file tree.
// Everything is the window's and outlives the commands; the main window makes one for all of
// them.

#include <array>
#include <functional>
#include <memory>

#include "core/link/pose_send.h"
#include "core/shell/main_state.h"
#include "ui/widgets/procedure_runner.h"

class QProgressBar;
class QWidget;

namespace zqx {

class CMotionData;
class CPoseData;
class CProjectData;
class CScenarioData;
class PlaybackDriver;
class MessageSink;
class RobotSession;
class UserChoices;
struct PoseEditorState;

struct CommandServices {
    QWidget* window = nullptr;
    QProgressBar* progress = nullptr;
    MainState* state = nullptr;
    RobotSession* session = nullptr;
    MessageSink* messages = nullptr;
    UserChoices* choices = nullptr;
    std::unique_ptr<CProjectData>* project = nullptr;                         // the open project
    std::array<std::unique_ptr<CPoseData>, kPoseSlotCount>* poses = nullptr;  // slots 0..3
    PoseEditorState* editor = nullptr;                                        // torque flags, boxes
    std::unique_ptr<CMotionData>* motion = nullptr;      // the motion being edited
    std::unique_ptr<CScenarioData>* scenario = nullptr;  // the scenario being edited
    PlaybackDriver* playback = nullptr;                  // the two players and their timers
    std::function<void()> refresh;                       // servo list, property fields and enabling
    std::function<void()> rebuildTree;                   // the file tree made anew

    // Where a procedure of a command shows itself: the window and its progress bar.
    ProcedureView View() const { return {window, progress, nullptr}; }
    // The open project, or nullptr.
    CProjectData* Project() const;
    // The pose of slot 0..3, or nullptr.
    CPoseData* PoseSlot(int slot) const;
    // The motion and the scenario being edited, or nullptr.
    CMotionData* Motion() const;
    CScenarioData* Scenario() const;
    // The pose of the current slot (the editing mode's), or nullptr.
    CPoseData* CurrentPose() const;
};

// Sends `pose` whole as `kind` says, through the session on the UI thread (the send waits for no
// answer), with the project's servo table and servo time, the board's trims and the pose
// editor's torque flags; message 68 when it cannot go out, and the send's own messages. True
// when it was sent.
bool SendWholePose(const CommandServices& services, WholePoseKind kind, const CPoseData& pose);

}  // namespace zqx
