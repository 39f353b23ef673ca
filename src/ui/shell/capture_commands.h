#pragma once

// The pose editor's Capture and Select Capture commands. The main window owns one for the whole
// run, constructed with what the commands work on, and routes the two commands here; the capture
// selection flags live in it, so the selection window offers the previous choice again.
//
// How a capture goes: the save question of slot 0 (message 43; Yes saves the pose, Cancel ends);
// BoardPing through the robot session (no answer: message 67, end); for Select Capture the
// "Caputure Selection Setting" window with the current pose (Cancel: end); the reads through the
// robot session on its worker thread while the window paints its progress bar and takes no input;
// then, on this thread, the captured pose replaces the current slot's pose and marks it, the
// list, the property fields and the enabling are refreshed, and the messages of the reads (71,
// 72) are shown. The rules are the core's (core/shell/capture_flow, core/link/capture).

#include <functional>

#include "core/editors/capture_selection.h"
#include "core/editors/servo_list.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/servo_catalogue.h"
#include "core/shell/main_commands.h"
#include "core/shell/main_state.h"
#include "core/shell/project_flows.h"
#include "ui/shell/command_services.h"
#include "ui/widgets/procedure_runner.h"

class QWidget;

namespace zqx {

class MessageSink;
class RobotSession;
class UserChoices;

// What the commands work on: the main window's objects, which outlive them.
struct CaptureContext {
    CommandServices services;  // the window is the selection window's parent
    const ServoCatalogue* catalogue = nullptr;
    SaveItem savePose;  // the save question's Yes
};

class CaptureCommands {
public:
    explicit CaptureCommands(CaptureContext context);

    // Runs Capture or Select Capture; false, doing nothing, for any other command.
    bool Run(Command command);

    const CaptureSelection& Selection() const { return m_selection; }

private:
    void RunCapture(bool select);
    void ShowMessages(const std::vector<LinkMessage>& messages);

    CaptureContext m_context;
    CaptureSelection m_selection;
};

}  // namespace zqx
