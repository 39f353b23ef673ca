#pragma once

// The G-sensor command of the configuration menu: opens the G-sensor window (CEventDlg1) on the
// open project with the robot session, so that Transfer writes through the session while a robot
// is connected. When the window stored events that differ from the project's, the project is
// marked changed (the save questions ask about it) and the main window refreshes its enabling.
// Nothing happens without an open project.

namespace zqx {

struct ConfigurationContext;

void OpenGSensorWindow(const ConfigurationContext& context);

}  // namespace zqx
