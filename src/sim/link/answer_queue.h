#pragma once

// The board's answers on their way back to the PC, with the line faults a test can switch on:
// no answer at all, every answer late by a fixed time, and every N-th byte lost. The server
// pushes each answer as the board produces it and writes out what TakeDue() returns.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace zqx::sim {

struct LineFaults {
    bool noAnswer = false;  // nothing is ever sent back
    int lateMs = 0;         // every answer leaves this many milliseconds late
    int dropEvery = 0;      // every N-th byte sent back is lost (0: none)
};

class AnswerQueue {
public:
    explicit AnswerQueue(const LineFaults& faults = {}) : m_faults(faults) {}

    void Push(const std::vector<std::uint8_t>& answer, std::uint64_t nowMs);
    // The time the next queued answer is due, if any.
    std::optional<std::uint64_t> NextDueMs() const;
    // The bytes of every answer due at nowMs, in order.
    std::vector<std::uint8_t> TakeDue(std::uint64_t nowMs);
    // Forgets queued answers and restarts the byte count of the drop fault (a new connection).
    void Clear();

private:
    struct Pending {
        std::uint64_t dueMs;
        std::vector<std::uint8_t> bytes;
    };

    LineFaults m_faults;
    std::deque<Pending> m_pending;
    std::uint64_t m_bytesOffered = 0;
};

}  // namespace zqx::sim
