#include "core/editors/timeline_context.h"

#include <algorithm>
#include <cmath>

namespace zqx {

namespace {

// Truncation toward zero of a / b, computed in floating point from integer operands.
int TruncDiv(double a, double b) {
    return static_cast<int>(std::trunc(a / b));
}

// The scale of a canvas of the context's client width at its zoom. A pane narrower than 96
// pixels would give a base of 0 (or below) and so no pixel per unit: the base is held at 1, and
// the right margin at its smallest normal value, so that the whole timeline stays reachable
// through the scroll bar.
void Rescale(TimelineContext& context) {
    const int width = std::max(0, context.clientWidth);
    context.base = std::max(1, (width - 2 * kTimelineOrigin) / kTimelineUnits);
    context.pixelsPerUnit = context.zoom * context.base;
    context.rightMargin =
        std::max(kTimelineOrigin, width - (context.base * kTimelineUnits + kTimelineOrigin));
    context.totalWidth =
        kTimelineUnits * context.pixelsPerUnit + context.rightMargin + kTimelineOrigin;
}

// The scroll at the same relative place of a timeline that changed from oldTotal to the
// context's total width.
void KeepRelativeScroll(TimelineContext& context, int oldTotal) {
    if (context.scroll > 0 && oldTotal > 0) {
        context.scroll = static_cast<int>(
            std::trunc(static_cast<double>(context.totalWidth) * context.scroll / oldTotal));
    }
}

bool ZoomTo(TimelineContext& context, int zoom) {
    if (zoom < kTimelineZoomMin || zoom > kTimelineZoomMax || zoom == context.zoom) {
        return false;
    }
    const int oldTotal = context.totalWidth;
    context.zoom = zoom;
    Rescale(context);
    KeepRelativeScroll(context, oldTotal);
    return true;
}

}  // namespace

TimelineContext TimelineContext::Make(TimelineMode mode, int clientWidth, int clientHeight) {
    TimelineContext context;
    context.mode = mode;
    context.zoom = mode == TimelineMode::Motion ? 6 : 10;
    context.clientWidth = std::max(0, clientWidth);
    context.clientHeight = std::max(0, clientHeight);
    Rescale(context);
    return context;
}

int TimelineContext::XOfTime(int time) const {
    return TruncDiv(static_cast<double>(time) * pixelsPerUnit, TicksPerUnit()) + kTimelineOrigin;
}

int TimelineContext::PixelLength(int length) const {
    return TruncDiv(static_cast<double>(length) * pixelsPerUnit, TicksPerUnit());
}

int TimelineContext::TimeOfX(int x) const {
    return TruncDiv(static_cast<double>(x - kTimelineOrigin) * TicksPerUnit(), pixelsPerUnit);
}

int TimelineContext::XEnd() const {
    return kTimelineUnits * pixelsPerUnit + kTimelineOrigin;
}

bool TimelineContext::ZoomIn() {
    return ZoomTo(*this, zoom + 1);
}

bool TimelineContext::ZoomOut() {
    return ZoomTo(*this, zoom - 1);
}

void TimelineContext::Resize(int newClientWidth, int newClientHeight) {
    const int oldTotal = totalWidth;
    clientWidth = std::max(0, newClientWidth);
    clientHeight = std::max(0, newClientHeight);
    Rescale(*this);
    KeepRelativeScroll(*this, oldTotal);
    ClampScroll();
}

void TimelineContext::ClampScroll() {
    if (totalWidth < scroll + VisibleWidth()) {
        scroll = totalWidth - VisibleWidth();
    }
    scroll = std::max(0, scroll);
}

int ScrollBarState::Limit() const {
    return std::max(minimum, maximum - page);
}

ScrollBarState ScrollBarFor(const TimelineContext& context, int barWidth) {
    ScrollBarState bar;
    bar.minimum = 0;
    bar.maximum = context.totalWidth;
    bar.page = std::max(0, barWidth);
    bar.position = context.scroll;
    bar.arrowsEnabled = context.zoom != kTimelineZoomMin;
    return bar;
}

int Scroll(const ScrollBarState& bar, ScrollRequest request, int trackPosition) {
    constexpr int kLine = 100;
    const int current = bar.position;
    const int limit = bar.Limit();
    int position = current;
    switch (request) {
        case ScrollRequest::LineLeft:
            if (current > bar.minimum) {
                position = current - kLine;
            }
            break;
        case ScrollRequest::LineRight:
            if (current < limit) {
                position = current + kLine;
            }
            break;
        case ScrollRequest::PageLeft:
            position = std::max(bar.minimum, current - bar.page);
            break;
        case ScrollRequest::PageRight:
            position = std::min(limit, current + bar.page);
            break;
        case ScrollRequest::Track:
            position = trackPosition;
            break;
        case ScrollRequest::Leftmost:
            position = bar.minimum;
            break;
        case ScrollRequest::Rightmost:
            position = limit;
            break;
    }
    return std::clamp(position, bar.minimum, limit);
}

TimelineGridLines GridLinesFor(const TimelineContext& context, int height) {
    // Motion canvas: a major line every 10 units (100 ticks); scenario canvas: every 6 units
    // (600 ticks).
    const int unitsPerMajor = context.mode == TimelineMode::Motion ? 10 : 6;
    const int p = context.pixelsPerUnit;
    TimelineGridLines lines;
    for (int i = 1; i < kTimelineUnits / unitsPerMajor; ++i) {
        lines.major.push_back(p * i * unitsPerMajor + kTimelineOrigin);
    }
    lines.majorBottom = height - lines.majorTop;
    for (int j = 1; j < kTimelineUnits; ++j) {
        lines.minor.push_back(p * j + kTimelineOrigin);
    }
    lines.minorBottom = height - lines.minorTop;
    lines.centreY = height / 2;
    lines.ends = {kTimelineOrigin, context.XEnd()};
    lines.endBottom = height - lines.endTop;
    return lines;
}

}  // namespace zqx
