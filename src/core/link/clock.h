#pragma once

// Time for the link and playback code: a millisecond tick and a sleep. Injected so that tests
// can run a ten-second sequence in milliseconds with a clock that only moves when told to.

#include <cstdint>

namespace zqx {

class Clock {
public:
    virtual ~Clock() = default;
    // Free-running millisecond counter; only differences between two readings mean anything.
    virtual std::uint64_t NowMs() = 0;
    virtual void SleepMs(int ms) = 0;
};

// The real clock: std::chrono::steady_clock and std::this_thread::sleep_for.
Clock& RealClock();

// A clock for tests: time stands still until SleepMs or Advance moves it.
class ManualClock : public Clock {
public:
    std::uint64_t NowMs() override { return m_now; }
    void SleepMs(int ms) override { Advance(ms); }
    void Advance(int ms) {
        if (ms > 0) {
            m_now += static_cast<std::uint64_t>(ms);
        }
    }

private:
    std::uint64_t m_now = 1000000;
};

}  // namespace zqx
