#pragma once

// `zqx70 robot keys PROJECT`: writes the project's controller key assignment into the board's
// key table, as the key assignment window's "Transfer" does when it is pressed right after the
// window opened: the window's choices as the stored assignments select them in the current
// language (core/windows/controller_keys.h), the table image of those choices, written with the
// attention byte and 28 acknowledged 16-byte blocks (WriteBoardTable). The project file is not
// changed. It prints what the write reports as it comes.

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/link/robot_procedures.h"

namespace zqx::cli {

inline constexpr std::string_view kKeysCommand = "keys";

// Runs the command with the words after "keys". Returns the exit status.
int RunKeysCommand(std::span<const std::string> args, const RobotProcedurePort& port,
                   std::ostream& out, std::ostream& err);

// The usage lines of the command.
std::string_view KeysUsageText();

}  // namespace zqx::cli
