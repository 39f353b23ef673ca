#pragma once

// The "Controller" command: opens the key assignment window (CControlDlg1) on the open project.
// "Update" (no robot connected) stores the window into the project's key assignment set and
// closes it; "Transfer" (connected) stores it, then writes the board's key table through the
// robot session with the window's own progress bar, shows message 56 (warning) or 55 and leaves
// the window open. Storing marks the project changed. The controller model chosen in the window
// is the program's controller type, kept for the run (and saved with the project file).

#include "core/model/project_data.h"
#include "ui/shell/command_services.h"

namespace zqx {

class CControlDlg1;

// Runs the window modally through services.choices; `program` keeps the controller model.
void RunControllerWindow(const CommandServices& services, ProgramState& program);

// What "Update"/"Transfer" does with the open window (services.session tells which).
void ConfirmControllerWindow(const CommandServices& services, CControlDlg1& dialog);

}  // namespace zqx
