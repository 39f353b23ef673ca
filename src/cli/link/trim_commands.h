#pragma once

// The robot commands of trimming, each sending exactly the frames of the editor's command:
//   trims load FILE                 Transfer Trim Data from File
//   trims start PROJECT             Start Trimming (prints the trims the board had)
//   trims stop                      Stop Trimming
//   trims transfer PROJECT TRIMSET  Trimming Tranfser of a saved trim pose file
// They run the core's trimming procedures (core/link/trimming) with their fixed time-outs and
// print what the procedures report, as the other procedure commands do.

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/link/procedure_support.h"

namespace zqx::cli {

// True when `sub` (the word after "trims") is one of the commands above.
bool IsTrimProcedure(std::string_view sub);

// Runs the trims command `sub` with its arguments (the words after it). Returns the exit status.
int RunTrimProcedure(std::string_view sub, std::span<const std::string> args,
                     const RobotProcedurePort& port, std::ostream& out, std::ostream& err);

// The usage lines of the commands.
std::string_view TrimProcedureUsageText();

}  // namespace zqx::cli
