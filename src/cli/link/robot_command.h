#pragma once

// `zqx70 robot`: every operation of the robot command protocol from the command line.
//
//   zqx70 robot --port PORT [--baud N] [--settings INI] [--timeout MS] [--reversed LIST]
//               COMMAND ARGS...
//
// RunRobot parses the whole command line first (a usage error never touches the port), then
// opens the port through OpenRobotPort (the port name mapped by the [PORTS] section of the
// settings file), runs exactly one protocol operation (or the short sequence one command needs,
// such as read-change-write of the servo parameters) and closes the port again. Results go to
// `out`; a failure is one line on `err` that carries the numbered message text the editor shows
// for it (in the language chosen with --lang), and the exit status tells the kind of failure.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/shell/exit_status.h"

namespace zqx::cli {

// Exit statuses of `zqx70 robot`.
enum class RobotExit : int {
    Ok = 0,
    Failed = 1,                  // not carried out: a frame could not be written, the board did not
                                 // acknowledge the ping, no valid angle came back, an id is in use
    TimedOut = 2,                // no (complete) answer within the time-out
    BadAnswer = 3,               // an answer with a bad checksum, or a byte other than ACK
    AngleUnavailable = 4,        // the servo reports that it has no angle (5555)
    PortFailed = 5,              // the port names no device or cannot be opened
    DeviceLost = 8,              // the serial device went away while the command ran
    Usage = kUsageError,         // wrong or missing arguments
    CannotRead = kCannotRead,    // the settings or trimming file cannot be read, or is not one
    CannotWrite = kCannotWrite,  // the trimming file cannot be written
};

// How long a command holds the port open after its last frame that waits for no answer: nothing
// tells when the board has taken such a frame, and a pseudo-terminal forgets what its other side
// has not read yet when it is hung up.
inline constexpr int kCloseSettleMs = 100;

// The usage lines of the robot commands (also part of the tool's usage text).
std::string_view RobotUsageText();

// Runs `zqx70 robot` with the arguments that follow the word "robot".
int RunRobot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zqx::cli
