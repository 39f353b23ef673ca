#pragma once

// The Project menu's "Parameter of Servo": opens the servo parameter window on the open
// project's servo table (the window works on its own copy) with the robot session, and when the
// window has closed writes the project's servo table to Data/System/init0000.prm.

#include "ui/shell/configuration_commands.h"

namespace zqx {

// Runs the command; does nothing without an open project that has a servo table.
void OpenServoParameterWindow(const ConfigurationContext& context);

}  // namespace zqx
