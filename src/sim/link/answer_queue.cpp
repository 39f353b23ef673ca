/*
 * Holds the board's answers until they are due and applies the test line faults on the way. Push
 * either discards an answer, thins it by dropping every N-th byte, or queues it with a due time of
 * nowMs plus the lateness. TakeDue then hands out, in queue order, every answer whose time has
 * come.
 */
#include "sim/link/answer_queue.h"

namespace zqx::sim {

void AnswerQueue::Push(const std::vector<std::uint8_t>& answer, std::uint64_t nowMs) {
    if (m_faults.noAnswer || answer.empty()) {
        return;
    }
    std::vector<std::uint8_t> kept;
    kept.reserve(answer.size());
    for (const std::uint8_t byte : answer) {
        // The count runs across answers until Clear. With dropEvery 3 and two bytes already
        // offered, a 4-byte answer counts as bytes 3 to 6, so its first and last bytes are lost.
        ++m_bytesOffered;
        if (m_faults.dropEvery > 0 &&
            m_bytesOffered % static_cast<std::uint64_t>(m_faults.dropEvery) == 0) {
            continue;
        }
        kept.push_back(byte);
    }
    // An answer whose bytes were all dropped is not queued, so it never counts as pending.
    if (kept.empty()) {
        return;
    }
    const std::uint64_t delay =
        m_faults.lateMs > 0 ? static_cast<std::uint64_t>(m_faults.lateMs) : 0;
    m_pending.push_back(Pending{nowMs + delay, std::move(kept)});
}

std::optional<std::uint64_t> AnswerQueue::NextDueMs() const {
    if (m_pending.empty()) {
        return std::nullopt;
    }
    return m_pending.front().dueMs;
}

std::vector<std::uint8_t> AnswerQueue::TakeDue(std::uint64_t nowMs) {
    std::vector<std::uint8_t> due;
    // Stops at the first answer not yet due, so a later answer never overtakes an earlier one.
    while (!m_pending.empty() && m_pending.front().dueMs <= nowMs) {
        const std::vector<std::uint8_t>& bytes = m_pending.front().bytes;
        due.insert(due.end(), bytes.begin(), bytes.end());
        m_pending.pop_front();
    }
    return due;
}

void AnswerQueue::Clear() {
    m_pending.clear();
    m_bytesOffered = 0;
}

}  // namespace zqx::sim
