/*
 * Supplies the one real Clock for the process: NowMs reads steady_clock in whole milliseconds, and
 * SleepMs blocks the calling thread, doing nothing for zero or negative durations.
 */
#include "core/link/clock.h"

#include <chrono>
#include <thread>

namespace zqx {
namespace {

class SteadyClock : public Clock {
public:
    std::uint64_t NowMs() override {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
    void SleepMs(int ms) override {
        if (ms > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
    }
};

}  // namespace

Clock& RealClock() {
    // A function-local static, so every caller of RealClock gets the same instance, built on first
    // use.
    static SteadyClock clock;
    return clock;
}

}  // namespace zqx
