#pragma once

// A SerialPort for tests. It records every Write call as its own block (so a test sees how a
// frame was split into writes, and when each write happened), and hands out input bytes that a
// test queued. Input can "arrive" at a given time of a ManualClock: it is queued only once the
// clock has reached that time. WaitReadable advances the clock by the wait, or only up to the
// next arrival, so the link's polling loops run through seconds of time in microseconds.
// Replies can also be tied to a write: "when write number k happens, these bytes arrive d ms
// later", which is how a test answers a request that drains stale input before it is sent.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <vector>

#include "core/link/clock.h"
#include "core/link/serial_port.h"

namespace zqx::test {

using Bytes = std::vector<std::uint8_t>;

struct WriteRecord {
    Bytes bytes;             // what the caller asked to write
    std::uint64_t atMs = 0;  // clock time of the call (0 without a clock)
};

class ScriptedPort : public SerialPort {
public:
    // Without a clock every queued byte is there at once and WaitReadable returns at once; a
    // polling loop with a deadline then needs a clock that moves by itself.
    explicit ScriptedPort(ManualClock* clock = nullptr) : m_clock(clock) {}

    // Forgets everything: input, recorded writes and reads, scripted replies and limits.
    void Reset() {
        m_input.clear();
        m_writes.clear();
        m_readRequests.clear();
        m_replies.clear();
        m_writeLimits.clear();
        m_onWrite = nullptr;
        m_lostAtWrite = kNever;
    }

    // ---- input ----

    // Bytes that are queued now.
    void Feed(const Bytes& bytes) { FeedAt(Now(), bytes); }
    // Bytes that are queued once the clock reaches atMs.
    void FeedAt(std::uint64_t atMs, const Bytes& bytes) {
        for (const std::uint8_t b : bytes) {
            m_input.push_back({atMs, b});
        }
        std::stable_sort(m_input.begin(), m_input.end(),
                         [](const Pending& a, const Pending& b) { return a.atMs < b.atMs; });
    }
    // Bytes that arrive delayMs after write number `writeNumber` (1 = the first Write call).
    void ReplyAfterWrite(int writeNumber, const Bytes& bytes, int delayMs = 0) {
        m_replies[writeNumber].push_back({delayMs, bytes});
    }
    // Called with each written block (after it is recorded), to answer requests in code.
    void OnWrite(std::function<void(ScriptedPort&, const Bytes&)> hook) {
        m_onWrite = std::move(hook);
    }

    // ---- output ----

    // Write number `writeNumber` accepts only `accepted` bytes (0: the write fails).
    void LimitWrite(int writeNumber, int accepted) { m_writeLimits[writeNumber] = accepted; }
    // The device goes away at write number `writeNumber`: that write and every later one fail
    // (they are still recorded), no input arrives any more, and Lost() is true from then on.
    void LoseAtWrite(int writeNumber) { m_lostAtWrite = writeNumber; }
    bool Lost() const override { return static_cast<int>(m_writes.size()) >= m_lostAtWrite; }

    const std::vector<WriteRecord>& Writes() const { return m_writes; }
    // The blocks of every write, as they were asked for.
    std::vector<Bytes> WrittenBlocks() const {
        std::vector<Bytes> blocks;
        for (const WriteRecord& w : m_writes) {
            blocks.push_back(w.bytes);
        }
        return blocks;
    }
    // Every written byte in order.
    Bytes AllWritten() const {
        Bytes all;
        for (const WriteRecord& w : m_writes) {
            all.insert(all.end(), w.bytes.begin(), w.bytes.end());
        }
        return all;
    }
    // The counts asked for by each ReadQueued call.
    const std::vector<int>& ReadRequests() const { return m_readRequests; }
    // Bytes queued or still to arrive that nobody has read.
    std::size_t UnreadCount() const { return m_input.size(); }

    // ---- SerialPort ----

    int Write(const std::uint8_t* data, int count) override {
        const int number = static_cast<int>(m_writes.size()) + 1;
        Bytes block(data, data + count);
        m_writes.push_back({block, Now()});
        if (Lost()) {
            m_input.clear();
            return 0;
        }
        const auto limit = m_writeLimits.find(number);
        const int accepted = limit == m_writeLimits.end() ? count : std::min(count, limit->second);
        const auto replies = m_replies.find(number);
        if (replies != m_replies.end()) {
            for (const Reply& r : replies->second) {
                FeedAt(Now() + static_cast<std::uint64_t>(std::max(r.delayMs, 0)), r.bytes);
            }
        }
        if (m_onWrite) {
            m_onWrite(*this, block);
        }
        return accepted;
    }

    int QueuedCount() override {
        const std::uint64_t now = Now();
        int n = 0;
        for (const Pending& p : m_input) {
            if (p.atMs > now) {
                break;
            }
            ++n;
        }
        return n;
    }

    int ReadQueued(std::uint8_t* dest, int count) override {
        m_readRequests.push_back(count);
        const int n = std::min(count, QueuedCount());
        for (int i = 0; i < n; ++i) {
            dest[i] = m_input.front().byte;
            m_input.pop_front();
        }
        return n;
    }

    void WaitReadable(int timeoutMs) override {
        if (m_clock == nullptr || QueuedCount() > 0) {
            return;
        }
        const std::uint64_t until = Now() + static_cast<std::uint64_t>(std::max(timeoutMs, 0));
        const std::uint64_t next =
            m_input.empty() ? std::numeric_limits<std::uint64_t>::max() : m_input.front().atMs;
        m_clock->Advance(static_cast<int>(std::min(until, next) - Now()));
    }

private:
    struct Pending {
        std::uint64_t atMs;
        std::uint8_t byte;
    };
    struct Reply {
        int delayMs;
        Bytes bytes;
    };

    std::uint64_t Now() const { return m_clock != nullptr ? m_clock->NowMs() : 0; }

    static constexpr int kNever = std::numeric_limits<int>::max();
    int m_lostAtWrite = kNever;

    ManualClock* m_clock;
    std::deque<Pending> m_input;
    std::vector<WriteRecord> m_writes;
    std::vector<int> m_readRequests;
    std::map<int, std::vector<Reply>> m_replies;
    std::map<int, int> m_writeLimits;
    std::function<void(ScriptedPort&, const Bytes&)> m_onWrite;
};

// Bytes from a list of values, for readable expectations: B({0x53, 0x0C}).
inline Bytes B(std::initializer_list<int> values) {
    Bytes out;
    for (const int v : values) {
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

// A servo packet with its checksum appended: the XOR of every byte from offset 2.
inline Bytes WithSum(Bytes packet) {
    std::uint8_t sum = 0;
    for (std::size_t i = 2; i < packet.size(); ++i) {
        sum ^= packet[i];
    }
    packet.push_back(sum);
    return packet;
}

}  // namespace zqx::test
