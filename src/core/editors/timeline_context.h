#pragma once

// TimelineContext: the scale, scroll and row bookkeeping of one timeline canvas (the motion
// canvas, mode Motion, and the scenario canvas, mode Scenario), as pure arithmetic. The ui
// canvases (CDrawZaziraDavaro, CDrawScenarioEditor) paint from it; the timeline models
// (timeline_model.h) own one each.
//
// Time is the editor's raw tick. The motion timeline spans 0..600, the scenario timeline
// 0..6000, both in 60 units (one unit = 10 ticks on the motion canvas, 100 on the scenario
// canvas). With P pixels per unit and U ticks per unit:
//   timeline x of time t   = trunc(t * P / U) + 18
//   pixel length of L      = trunc(L * P / U)
//   time of timeline x     = trunc((x - 18) * U / P)
//   screen x               = timeline x - scroll
// truncation toward zero. Time 0 lies at x 18, the end of the timeline at XEnd() = 60 P + 18, and
// the total width is 60 P + right margin + 18, which equals the client width at zoom 1.
//
// CDrawScrollBar's arithmetic (ScrollBarFor, Scroll) and the grid's lines (GridLinesFor) are
// here too, so that every number the canvases draw is tested without a screen.

#include <array>
#include <vector>

namespace zqx {

enum class TimelineMode : int { Motion = 0, Scenario = 1 };

inline constexpr int kTimelineOrigin = 18;           // timeline x of time 0
inline constexpr int kTimelineUnits = 60;            // units over the whole timeline
inline constexpr int kTimelineScrollBarHeight = 18;  // the canvas's bottom strip
inline constexpr int kTimelineZoomMin = 1;
inline constexpr int kTimelineZoomMax = 20;
inline constexpr int kMotionTimelineEnd = 600;
inline constexpr int kScenarioTimelineEnd = 6000;
inline constexpr int kTimelineMaxRows = 5;  // rows of the motion canvas; the scenario canvas has 2

struct TimelineContext {
    TimelineMode mode = TimelineMode::Motion;
    int zoom = 6;  // 1..20; starts at 6 (motion) or 10 (scenario)
    int clientWidth = 0;
    int clientHeight = 0;
    int base = 0;           // (client width - 36) / 60
    int pixelsPerUnit = 0;  // zoom * base
    int rightMargin = 0;    // client width - (base * 60 + 18)
    int totalWidth = 0;     // 60 * P + right margin + 18
    int scroll = 0;         // pixel offset of the visible window into the timeline
    int cursorTime = 0;
    std::array<int, kTimelineMaxRows> idCounters{};  // next id per row; never reset or reused
    int pendingLength = 0;                           // length of the next bar or box created

    // The context of a freshly initialised canvas of that client size.
    static TimelineContext Make(TimelineMode mode, int clientWidth, int clientHeight);

    int Rows() const { return mode == TimelineMode::Motion ? 5 : 2; }
    int TicksPerUnit() const { return mode == TimelineMode::Motion ? 10 : 100; }
    int EndTime() const { return mode == TimelineMode::Motion ? 600 : 6000; }

    int XOfTime(int time) const;
    int PixelLength(int length) const;
    int TimeOfX(int x) const;
    int XEnd() const;
    // The width the canvas shows of the timeline (the client width).
    int VisibleWidth() const { return clientWidth; }

    // Zoom by one step, keeping the relative scroll place; false (and nothing changed) at 20 or 1.
    bool ZoomIn();
    bool ZoomOut();
    // The pane changed the canvas's size: base, pixels per unit, right margin and total width
    // are recomputed for the new width; zoom is kept and the scroll keeps its relative place.
    void Resize(int clientWidth, int clientHeight);
    // As every paint does: when total width < scroll + visible width, scroll := total width -
    // visible width (not below 0).
    void ClampScroll();

    bool operator==(const TimelineContext&) const = default;
};

// CDrawScrollBar: range 0..total width, page = the bar's own width, position = scroll; both
// arrows disabled at zoom 1.
struct ScrollBarState {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
    bool arrowsEnabled = false;
    // The largest position at which a full page still fits.
    int Limit() const;
    bool operator==(const ScrollBarState&) const = default;
};

enum class ScrollRequest { LineLeft, LineRight, PageLeft, PageRight, Track, Leftmost, Rightmost };

ScrollBarState ScrollBarFor(const TimelineContext& context, int barWidth);
// The new position for a scroll request: line +-100 (only when not already at the minimum /
// limit), page +-page, track = trackPosition, leftmost/rightmost; clamped to [minimum, limit].
int Scroll(const ScrollBarState& bar, ScrollRequest request, int trackPosition = 0);

// The lines of TimelineGrid, in timeline x (not yet shifted by the scroll), for a grid image of
// total width x height.
struct TimelineGridLines {
    std::vector<int> major;  // x of the major lines, from majorTop to majorBottom
    int majorTop = 16;
    int majorBottom = 0;
    std::vector<int> minor;  // x of the 59 minor lines, from minorTop to minorBottom
    int minorTop = 30;
    int minorBottom = 0;
    int centreY = 0;            // horizontal centre line from x 18 to XEnd()
    std::array<int, 2> ends{};  // the 3-pixel end bars at x 18 and XEnd(), from endTop to endBottom
    int endTop = 10;
    int endBottom = 0;
};

TimelineGridLines GridLinesFor(const TimelineContext& context, int height);

}  // namespace zqx
