/*
 * Paces ticks on a fixed grid of deadlines (start + index × period), sleeping on the injected
 * clock until each is due and reporting its lateness and the grid points skipped. PlaybackTiming
 * sums those figures over a run. Start must come before the first Wait, since every deadline
 * counts from the start time it records.
 */
#include "core/editors/tick_grid.h"

#include <algorithm>

namespace zqx {

TickGrid::TickGrid(Clock& clock, int periodMs)
    : m_clock(clock), m_periodMs(std::max(1, periodMs)) {}

void TickGrid::Start() {
    m_startMs = m_clock.NowMs();
    m_next = 0;
}

GridTick TickGrid::Wait() {
    const auto deadline = [this](std::int64_t index) {
        return static_cast<std::int64_t>(m_startMs) + index * m_periodMs;
    };
    std::int64_t now = static_cast<std::int64_t>(m_clock.NowMs());
    if (now < deadline(m_next)) {
        m_clock.SleepMs(static_cast<int>(deadline(m_next) - now));
        now = static_cast<std::int64_t>(m_clock.NowMs());
    }
    GridTick tick;
    // Grid points that have passed whole are not made up for: the tick runs on the last one.
    const std::int64_t passed = std::max<std::int64_t>(0, (now - deadline(m_next)) / m_periodMs);
    tick.skipped = static_cast<int>(passed);
    tick.index = m_next + passed;
    tick.latenessMs = static_cast<int>(std::max<std::int64_t>(0, now - deadline(tick.index)));
    m_next = tick.index + 1;
    return tick;
}

void PlaybackTiming::Add(const GridTick& tick, int frames) {
    ++ticks;
    maxLatenessMs = std::max(maxLatenessMs, tick.latenessMs);
    totalLatenessMs += tick.latenessMs;
    skipped += tick.skipped;
    maxFrames = std::max(maxFrames, frames);
    totalFrames += frames;
}

double PlaybackTiming::MeanLatenessMs() const {
    return ticks == 0 ? 0.0 : static_cast<double>(totalLatenessMs) / ticks;
}

}  // namespace zqx
