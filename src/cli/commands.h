#pragma once

// Entry of the zqx70 command-line tool: parses the arguments and runs one command over the
// core library. Kept apart from main() so that tests drive it with their own streams.

#include <ostream>
#include <string>
#include <vector>

namespace zqx::cli {

// Exit status of a usage error (wrong or missing arguments).
constexpr int kUsageError = 64;
// Exit status when resave cannot write its output.
constexpr int kCannotWrite = 73;

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zqx::cli
