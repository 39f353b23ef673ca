#pragma once

// The simulator's frame log read back as frames ("<ms> <kind> <hex bytes>" per line, see
// SimProcess::LogLines), for the end-to-end tests (the built zqx70 is run by tool_process.h).
// Header-only, standard C++ plus POSIX.

#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/sim_process.h"
#include "support/tool_process.h"

namespace zqx::test {

// One line of the frame log.
struct LoggedFrame {
    std::string kind;
    std::vector<std::uint8_t> bytes;
};

inline std::vector<LoggedFrame> LoggedFrames(const std::vector<std::string>& lines) {
    std::vector<LoggedFrame> frames;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        long long ms = 0;
        LoggedFrame f;
        in >> ms >> f.kind;
        for (std::string hex; in >> hex;) {
            f.bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex, nullptr, 16)));
        }
        frames.push_back(std::move(f));
    }
    return frames;
}

// The number of frames of `kind` in the log lines ("<ms> <kind> <hex bytes>").
inline int CountOf(const std::vector<std::string>& lines, const std::string& kind) {
    int n = 0;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        long long ms = 0;
        std::string k;
        in >> ms >> k;
        n += k == kind ? 1 : 0;
    }
    return n;
}

// Stops `sim` once its log holds `count` frames of `kind` (or after 20 s), from a thread of its
// own; joined when it goes out of scope.
class StopWhenLogged {
public:
    StopWhenLogged(SimProcess& sim, std::string kind, int count)
        : m_thread([&sim, kind = std::move(kind), count] {
              sim.WaitForLog(
                  [&](const std::vector<std::string>& lines) {
                      return CountOf(lines, kind) >= count;
                  },
                  20000);
              sim.Stop();
          }) {}
    ~StopWhenLogged() { m_thread.join(); }
    StopWhenLogged(const StopWhenLogged&) = delete;
    StopWhenLogged& operator=(const StopWhenLogged&) = delete;

private:
    std::thread m_thread;
};

// How often `what` occurs in `text`.
inline std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

}  // namespace zqx::test
