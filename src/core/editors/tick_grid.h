#pragma once

// TickGrid: paces playback ticks on a fixed grid of 100 ms from the moment it starts, for a
// player that runs outside the editor's timers (`zqx70 robot play`). Every deadline is counted
// from the start (start + k x period), never from the end of the tick before, so the time one
// tick takes does not push the later ones back and the grid does not drift.
//
// One tick is one step of playback, as with the editor's timers: there is no catch-up. When a
// tick comes so late that the next grid point has passed too, the points passed are skipped (and
// counted), and the tick runs on the grid point it is in.
//
// The clock is injected (Clock), so a test runs a minute of ticks in no time; the lateness of a
// tick is the time from its deadline to the moment the wait returned, in the clock's
// milliseconds. PlaybackTiming gathers the figures of a run.

#include <cstdint>

#include "core/link/clock.h"

namespace zqx {

// One tick of playback, ms.
inline constexpr int kPlaybackTickMs = 100;

struct GridTick {
    std::int64_t index = 0;  // grid point: the deadline is start + index x period
    int latenessMs = 0;      // from the deadline to the return of Wait
    int skipped = 0;         // grid points passed over before this one
};

class TickGrid {
public:
    explicit TickGrid(Clock& clock, int periodMs = kPlaybackTickMs);

    // The grid starts now: the first tick is due at once.
    void Start();
    // Sleeps until the next tick is due and returns it.
    GridTick Wait();

private:
    Clock& m_clock;
    int m_periodMs;
    std::uint64_t m_startMs = 0;
    std::int64_t m_next = 0;
};

// The figures of a paced run: ticks, their lateness against the grid, the grid points skipped
// and the largest number of frames a tick sent.
struct PlaybackTiming {
    int ticks = 0;
    int maxLatenessMs = 0;
    std::int64_t totalLatenessMs = 0;
    int skipped = 0;
    int maxFrames = 0;
    int totalFrames = 0;

    void Add(const GridTick& tick, int frames);
    double MeanLatenessMs() const;
};

}  // namespace zqx
