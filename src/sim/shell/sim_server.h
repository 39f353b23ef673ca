#pragma once

// The zqx70-sim program: the simulated board served on a pseudo-terminal until a signal.
//
// One thread and one poll() loop. It sleeps until the client sends bytes, an answer delayed by
// the late-answer fault falls due, the terminal can take more output, or SIGINT/SIGTERM/SIGHUP
// arrives. The client's bytes go to SimBoard; its answers go through AnswerQueue (the line
// faults) to the terminal.
//
// Clients come and go: a pseudo-terminal shows no open, but it shows a hang-up (POLLHUP, reads
// failing with EIO) while no process holds the slave side. On a hang-up the board forgets a
// partly received frame, queued answers are dropped and every byte still queued in the terminal
// is discarded, so the next client starts on a clean line. While nobody holds the slave side the
// master would report the hang-up without end, so the loop then leaves it out of poll() and looks
// again every kNoClientRecheckMs; a client's first bytes wait in the terminal until then.
//
// The flash of the board's boot loader is written to --flash-out at start, whenever the boot
// loader hands the line back to the board (so the file is complete before the programmer hears
// that it may go) and at exit; each time as a whole new file that replaces the old one.

#include <ostream>
#include <string>
#include <vector>

#include "sim/shell/sim_options.h"

namespace zqx::sim {

inline constexpr int kNoClientRecheckMs = 50;

// Serves until a signal; returns the exit status (0, or 1 when the terminal, the link, the log,
// the flash image to load or the flash file to write cannot be set up, or the flash cannot be
// written at exit).
int RunSimulator(const SimOptions& options, std::ostream& out, std::ostream& err);

// The whole program: parses args (usage errors: status 64), then RunSimulator.
int SimMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zqx::sim
