#pragma once

// The robot commands of the servo parameter window, each sending exactly the frames of the
// window's button:
//   servos check PROJECT [--only ID]   Servo ID Check (all rows, or the row with that ID)
//   servos search [PROJECT]            Search Servo (IDs 1..127)
//   servos update PROJECT ID [...]     Servo ID Check of the row, then Update with the row's
//                                      read values changed by the options
// They run the core's procedures (core/windows/servo_parameter_procedures) and print what they
// report and find.

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/link/procedure_support.h"

namespace zqx::cli {

inline constexpr std::string_view kServosCommand = "servos";

// True when `sub` (the word after "servos") is one of the commands above.
bool IsServoParameterCommand(std::string_view sub);

// Runs the servos command `sub` with its arguments (the words after it). Returns the exit status.
int RunServoParameterCommand(std::string_view sub, std::span<const std::string> args,
                             const RobotProcedurePort& port, std::ostream& out, std::ostream& err);

// The usage lines of the commands.
std::string_view ServoParameterUsageText();

}  // namespace zqx::cli
