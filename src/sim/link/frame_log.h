#pragma once

// The log of every frame the simulated board received, for tests and for people watching the
// editor talk. One line per frame, flushed at once:
//   <ms> <kind> <bytes>
// ms is the time since the simulator started (steady clock), kind the word of FrameKindName
// ("ping", "write-memory", ..., "dropped" for bytes that made no frame) and bytes the frame in
// upper-case hex pairs separated by single spaces, e.g. "1523 ping 41 00".

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "sim/link/frame_parser.h"

namespace zqx::sim {

std::string FormatFrameLogLine(std::uint64_t ms, const BoardFrame& frame);

class FrameLog {
public:
    // Creates (or empties) the file; false when it cannot be opened.
    bool Open(const std::filesystem::path& path);
    bool IsOpen() const { return m_out.is_open(); }
    void Write(std::uint64_t ms, const BoardFrame& frame);

private:
    std::ofstream m_out;
};

}  // namespace zqx::sim
