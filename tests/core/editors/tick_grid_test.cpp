#include "core/editors/tick_grid.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/link/clock.h"

namespace zqx {
namespace {

// Ticks of a run in which each tick takes the time given (ms) before the next wait: the
// deadlines stay on the grid from the start, late ticks do not push the later ones back, and a
// tick that overran whole grid points skips them instead of catching up.
TEST(TickGridTest, DeadlinesStayOnTheGridFromTheStart) {
    struct Case {
        const char* what;
        std::vector<int> work;  // ms each tick takes
        std::vector<std::int64_t> indices;
        std::vector<int> lateness;
        std::vector<int> skipped;
    };
    const Case cases[] = {
        {"quick ticks", {5, 5, 5}, {0, 1, 2}, {0, 0, 0}, {0, 0, 0}},
        {"a slow tick does not move the next deadline",
         {130, 5, 5},
         {0, 1, 2},
         {0, 30, 0},
         {0, 0, 0}},
        {"overran two grid points", {250, 5, 5}, {0, 2, 3}, {0, 50, 0}, {0, 1, 0}},
        {"exactly on a later grid point", {200, 0}, {0, 2}, {0, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        ManualClock clock;
        TickGrid grid(clock);
        grid.Start();
        const std::uint64_t start = clock.NowMs();
        for (std::size_t i = 0; i < c.work.size(); ++i) {
            const GridTick tick = grid.Wait();
            EXPECT_EQ(tick.index, c.indices[i]) << c.what << " tick " << i;
            EXPECT_EQ(tick.latenessMs, c.lateness[i]) << c.what << " tick " << i;
            EXPECT_EQ(tick.skipped, c.skipped[i]) << c.what << " tick " << i;
            EXPECT_EQ(clock.NowMs() - start,
                      static_cast<std::uint64_t>(tick.index * kPlaybackTickMs + tick.latenessMs))
                << c.what << " tick " << i;
            clock.Advance(c.work[i]);
        }
    }
}

TEST(TickGridTest, TimingGathersTheFiguresOfARun) {
    PlaybackTiming timing;
    EXPECT_EQ(timing.MeanLatenessMs(), 0.0);
    timing.Add({0, 0, 0}, 3);
    timing.Add({1, 4, 0}, 0);
    timing.Add({3, 2, 1}, 2);
    EXPECT_EQ(timing.ticks, 3);
    EXPECT_EQ(timing.maxLatenessMs, 4);
    EXPECT_EQ(timing.MeanLatenessMs(), 2.0);
    EXPECT_EQ(timing.skipped, 1);
    EXPECT_EQ(timing.maxFrames, 3);
    EXPECT_EQ(timing.totalFrames, 5);
}

}  // namespace
}  // namespace zqx
