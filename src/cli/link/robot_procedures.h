#pragma once

// The robot commands that run a whole board procedure over a project: `info` (the robot
// information), `connect PROJECT` (the connect sequence, then a disconnect), `format PROJECT`
// (the format sequence), `send-pose PROJECT POSE` (the Transmission send of a pose) and
// `events PROJECT` (the G-sensor window's Transfer, event_table_command.h). They
// open the port themselves and print the procedure's progress, status lines and numbered
// messages as they come, so the output shows what the editor would show.

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/link/procedure_support.h"

namespace zqx::cli {

// True when `command` is one of the procedure commands above.
bool IsRobotProcedure(std::string_view command);

// Runs the procedure command with its arguments (the words after the command). Returns the exit
// status (the RobotExit values, plus those documented in the usage text).
int RunRobotProcedure(std::string_view command, std::span<const std::string> args,
                      const RobotProcedurePort& port, std::ostream& out, std::ostream& err);

// The usage lines of the procedure commands.
std::string_view RobotProcedureUsageText();

}  // namespace zqx::cli
