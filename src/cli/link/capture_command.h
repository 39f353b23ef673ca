#pragma once

// `zqx70 robot capture PROJECT [--only IDS] [--threshold DEG] [--from POSE] [--out POSE.pos]`:
// the pose editor's Capture (all servos) and Select Capture (--only) from the command line. It
// opens the port, pings the board (no answer: message 67), reads the board's working trims (as
// the editor holds them after connecting), then runs the editor's angle reads (CaptureAngles,
// core/link/capture) over the project's servo table, starting from the servo table's initial
// pose (every angle 0.0) or from the pose --from names. It prints what the procedure reports as
// it comes, then the captured pose, one line per servo; --out writes it as a pose file instead.

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/link/robot_procedures.h"

namespace zqx::cli {

inline constexpr std::string_view kCaptureCommand = "capture";

// Runs the command with the words after "capture". Returns the exit status.
int RunCaptureCommand(std::span<const std::string> args, const RobotProcedurePort& port,
                      std::ostream& out, std::ostream& err);

// The usage lines of the command.
std::string_view CaptureUsageText();

}  // namespace zqx::cli
