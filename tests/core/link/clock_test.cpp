/*
 * Checks that RealClock hands back one shared clock whose millisecond counter advances across a
 * sleep.
 */
#include "core/link/clock.h"

#include <gtest/gtest.h>

namespace zqx {
namespace {

TEST(RealClockTest, SleepMovesTheMillisecondCounter) {
    Clock& clock = RealClock();
    const std::uint64_t start = clock.NowMs();
    clock.SleepMs(20);
    EXPECT_GE(clock.NowMs() - start, 20u);
    EXPECT_EQ(&clock, &RealClock());
}

}  // namespace
}  // namespace zqx
