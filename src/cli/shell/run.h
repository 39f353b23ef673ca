#pragma once

// Entry of the zqx70 command-line tool: parses the options before the command (--lang, --help)
// and hands the rest to the command's runner (model/file_commands, link/robot_command,
// link/image_command). Kept apart from main() so that tests drive it with their own streams.

#include <ostream>
#include <string>
#include <vector>

#include "cli/shell/exit_status.h"

namespace zqx::cli {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zqx::cli
