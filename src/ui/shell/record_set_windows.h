#pragma once

// The gyro, real-time analog motion and group windows as the configuration commands open them:
// each opens on the open project, and on Update hands its result to the project
// (core/shell/record_set_flows.h) and refreshes what shows it. None of them talks to the robot.

#include "ui/shell/configuration_commands.h"

namespace zqx {

// The gyro window (Command::JyroSetting).
void RunGyroWindow(ConfigurationContext& context);
// The real-time analog motion window (Command::AnalogMotion).
void RunAnalogWindow(ConfigurationContext& context);
// The group window (Command::GroupSetting); after a change the pose editor's group list and
// the servo's group are shown anew.
void RunGroupWindow(ConfigurationContext& context);

}  // namespace zqx
