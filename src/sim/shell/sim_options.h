#pragma once

// The command line of zqx70-sim: what board to simulate, on which link, with which faults.
// Every option is "--name VALUE" or "--name=VALUE"; kSimUsage lists them.

#include <filesystem>
#include <string>
#include <vector>

#include "sim/board/servo_bus.h"
#include "sim/board/sim_board.h"
#include "sim/link/answer_queue.h"

namespace zqx::sim {

// Exit status of a usage error (wrong or missing arguments).
inline constexpr int kSimUsageError = 64;

extern const char* const kSimUsage;

struct SimOptions {
    std::filesystem::path link;
    std::filesystem::path log;        // empty: no frame log
    std::filesystem::path flashIn;    // empty: the flash starts erased
    std::filesystem::path flashOut;   // empty: the flash is not written out
    std::filesystem::path memoryOut;  // empty: the board memory is not written out
    BoardSetup board;
    std::vector<ServoSetup> servos;  // in bus order (ascending ids)
    LineFaults line;
};

struct ParsedSimOptions {
    SimOptions options;
    bool help = false;
    std::string error;  // empty when the arguments are valid (or help was asked for)
};

ParsedSimOptions ParseSimOptions(const std::vector<std::string>& args);

}  // namespace zqx::sim
