#include "core/editors/timeline_context.h"

#include <gtest/gtest.h>

namespace zqx {
namespace {

// A canvas 636 pixels wide: base 10, so the motion canvas shows 6 pixels a tick at its zoom 6
// and the scenario canvas 1 pixel a tick at its zoom 10.
constexpr int kWidth = 636;
constexpr int kHeight = 120;

TEST(TimelineContextTest, FreshCanvasesScaleFromTheirClientWidth) {
    const TimelineContext motion = TimelineContext::Make(TimelineMode::Motion, kWidth, kHeight);
    EXPECT_EQ(motion.zoom, 6);
    EXPECT_EQ(motion.base, 10);
    EXPECT_EQ(motion.pixelsPerUnit, 60);
    EXPECT_EQ(motion.rightMargin, 18);
    EXPECT_EQ(motion.totalWidth, 3636);
    EXPECT_EQ(motion.XEnd(), 3618);
    EXPECT_EQ(motion.scroll, 0);
    EXPECT_EQ(motion.cursorTime, 0);

    const TimelineContext scenario = TimelineContext::Make(TimelineMode::Scenario, kWidth, kHeight);
    EXPECT_EQ(scenario.zoom, 10);
    EXPECT_EQ(scenario.pixelsPerUnit, 100);
    EXPECT_EQ(scenario.totalWidth, 6036);
    EXPECT_EQ(scenario.XOfTime(6000), scenario.XEnd());
    EXPECT_EQ(scenario.TimeOfX(scenario.XEnd()), 6000);
}

// Conversions truncate toward zero, so a time maps back to the time of its pixel.
TEST(TimelineContextTest, ConversionsTruncateTowardZero) {
    TimelineContext c = TimelineContext::Make(TimelineMode::Motion, 336, kHeight);  // base 5
    c.ZoomOut();
    c.ZoomOut();
    c.ZoomOut();
    c.ZoomOut();
    c.ZoomOut();
    ASSERT_EQ(c.pixelsPerUnit, 5);  // half a pixel a tick
    EXPECT_EQ(c.XOfTime(0), 18);
    EXPECT_EQ(c.XOfTime(1), 18);
    EXPECT_EQ(c.XOfTime(3), 19);
    EXPECT_EQ(c.PixelLength(3), 1);
    EXPECT_EQ(c.TimeOfX(19), 2);
    EXPECT_EQ(c.TimeOfX(17), -2);  // before the origin
    EXPECT_EQ(c.XOfTime(600), c.XEnd());

    const TimelineContext m = TimelineContext::Make(TimelineMode::Motion, kWidth, kHeight);
    EXPECT_EQ(m.XOfTime(25), 168);
    EXPECT_EQ(m.PixelLength(25), 150);
    EXPECT_EQ(m.TimeOfX(23), 0);  // 5 pixels: less than a tick
    EXPECT_EQ(m.TimeOfX(13), 0);  // -5 pixels truncate toward zero
    EXPECT_EQ(m.TimeOfX(24), 1);
}

TEST(TimelineContextTest, ZoomKeepsTheRelativeScrollPlaceAndStopsAtItsBounds) {
    TimelineContext c = TimelineContext::Make(TimelineMode::Motion, kWidth, kHeight);
    c.scroll = 1000;
    ASSERT_TRUE(c.ZoomIn());
    EXPECT_EQ(c.zoom, 7);
    EXPECT_EQ(c.totalWidth, 4236);
    EXPECT_EQ(c.scroll, 1165);  // trunc(4236 * 1000 / 3636)

    while (c.ZoomIn()) {
    }
    EXPECT_EQ(c.zoom, 20);
    const TimelineContext atMost = c;
    EXPECT_FALSE(c.ZoomIn());
    EXPECT_EQ(c, atMost);

    while (c.ZoomOut()) {
    }
    EXPECT_EQ(c.zoom, 1);
    EXPECT_EQ(c.totalWidth, kWidth);  // the whole timeline fits the client width
    EXPECT_FALSE(c.ZoomOut());

    TimelineContext unscrolled = TimelineContext::Make(TimelineMode::Scenario, kWidth, kHeight);
    unscrolled.ZoomIn();
    EXPECT_EQ(unscrolled.scroll, 0);
}

TEST(TimelineContextTest, ResizeRescalesAndKeepsZoomAndRelativeScroll) {
    TimelineContext c = TimelineContext::Make(TimelineMode::Motion, kWidth, kHeight);
    c.scroll = 1000;
    c.Resize(1236, 200);
    EXPECT_EQ(c.zoom, 6);
    EXPECT_EQ(c.base, 20);
    EXPECT_EQ(c.pixelsPerUnit, 120);
    EXPECT_EQ(c.totalWidth, 7236);
    EXPECT_EQ(c.clientHeight, 200);
    EXPECT_EQ(c.scroll, 1990);  // trunc(7236 * 1000 / 3636)

    // Scrolled to the far end, a wider pane keeps the end in view.
    c.scroll = c.totalWidth - c.VisibleWidth();
    c.ZoomOut();
    c.ZoomOut();
    c.ZoomOut();
    c.ZoomOut();
    c.ZoomOut();
    c.Resize(2000, 200);
    EXPECT_LE(c.scroll + c.VisibleWidth(), c.totalWidth);
}

// A pane narrower than 96 pixels would have no pixel per unit (and a division by zero in every
// time of x): the base is held at 1 and the whole timeline stays reachable by scrolling.
TEST(TimelineContextTest, NarrowPaneKeepsAUsableScale) {
    for (int width : {0, 20, 35, 36, 95}) {
        TimelineContext c = TimelineContext::Make(TimelineMode::Motion, kWidth, kHeight);
        c.Resize(width, kHeight);
        EXPECT_EQ(c.base, 1) << width;
        EXPECT_EQ(c.pixelsPerUnit, 6) << width;
        EXPECT_EQ(c.TimeOfX(c.XEnd()), 600) << width;
        EXPECT_GE(c.totalWidth, c.XEnd() + 18) << width;
        EXPECT_GE(c.scroll, 0) << width;
    }
    EXPECT_EQ(TimelineContext::Make(TimelineMode::Scenario, -5, -5).clientWidth, 0);
}

TEST(TimelineContextTest, ClampScrollKeepsAFullWindow) {
    TimelineContext c = TimelineContext::Make(TimelineMode::Motion, kWidth, kHeight);
    c.scroll = 3500;
    c.ClampScroll();
    EXPECT_EQ(c.scroll, 3000);
    c.scroll = 2000;
    c.ClampScroll();
    EXPECT_EQ(c.scroll, 2000);
    c.ZoomOut();
    c.ZoomOut();
    c.ZoomOut();
    c.ZoomOut();
    c.ZoomOut();
    c.ClampScroll();
    EXPECT_EQ(c.scroll, 0);  // at zoom 1 the timeline is the window
}

TEST(TimelineContextTest, ScrollBarArithmetic) {
    TimelineContext c = TimelineContext::Make(TimelineMode::Motion, kWidth, kHeight);
    c.scroll = 1000;
    const ScrollBarState bar = ScrollBarFor(c, kWidth);
    EXPECT_EQ(bar.minimum, 0);
    EXPECT_EQ(bar.maximum, 3636);
    EXPECT_EQ(bar.page, kWidth);
    EXPECT_EQ(bar.position, 1000);
    EXPECT_EQ(bar.Limit(), 3000);
    EXPECT_TRUE(bar.arrowsEnabled);

    struct Case {
        int position;
        ScrollRequest request;
        int track;
        int expected;
    };
    const std::vector<Case> cases = {
        {1000, ScrollRequest::LineLeft, 0, 900},   {1000, ScrollRequest::LineRight, 0, 1100},
        {50, ScrollRequest::LineLeft, 0, 0},        // clamped to the minimum
        {0, ScrollRequest::LineLeft, 0, 0},         // already there
        {2950, ScrollRequest::LineRight, 0, 3000},  // clamped to the limit
        {3000, ScrollRequest::LineRight, 0, 3000}, {1000, ScrollRequest::PageLeft, 0, 364},
        {300, ScrollRequest::PageLeft, 0, 0},      {1000, ScrollRequest::PageRight, 0, 1636},
        {2800, ScrollRequest::PageRight, 0, 3000}, {1000, ScrollRequest::Track, 2500, 2500},
        {1000, ScrollRequest::Track, 5000, 3000},  {1000, ScrollRequest::Track, -7, 0},
        {1000, ScrollRequest::Leftmost, 0, 0},     {1000, ScrollRequest::Rightmost, 0, 3000},
    };
    for (const Case& k : cases) {
        ScrollBarState at = bar;
        at.position = k.position;
        EXPECT_EQ(Scroll(at, k.request, k.track), k.expected)
            << "from " << k.position << " request " << static_cast<int>(k.request);
    }

    while (c.ZoomOut()) {
    }
    c.ClampScroll();
    const ScrollBarState whole = ScrollBarFor(c, kWidth);
    EXPECT_FALSE(whole.arrowsEnabled);
    EXPECT_EQ(whole.Limit(), 0);
    EXPECT_EQ(Scroll(whole, ScrollRequest::PageRight), 0);
}

TEST(TimelineContextTest, GridLinesOfBothCanvases) {
    const TimelineContext motion = TimelineContext::Make(TimelineMode::Motion, kWidth, kHeight);
    const TimelineGridLines m = GridLinesFor(motion, kHeight);
    EXPECT_EQ(m.major, (std::vector<int>{618, 1218, 1818, 2418, 3018}));  // every 100 ticks
    ASSERT_EQ(m.minor.size(), 59u);
    EXPECT_EQ(m.minor.front(), 78);
    EXPECT_EQ(m.minor.back(), 3558);
    EXPECT_EQ(m.majorTop, 16);
    EXPECT_EQ(m.majorBottom, 104);
    EXPECT_EQ(m.minorTop, 30);
    EXPECT_EQ(m.minorBottom, 90);
    EXPECT_EQ(m.centreY, 60);
    EXPECT_EQ(m.ends, (std::array<int, 2>{18, 3618}));
    EXPECT_EQ(m.endTop, 10);
    EXPECT_EQ(m.endBottom, 110);

    const TimelineContext scenario = TimelineContext::Make(TimelineMode::Scenario, kWidth, kHeight);
    const TimelineGridLines s = GridLinesFor(scenario, 100);
    ASSERT_EQ(s.major.size(), 9u);  // every 600 ticks
    EXPECT_EQ(s.major.front(), 618);
    EXPECT_EQ(s.major.back(), 5418);
    EXPECT_EQ(scenario.TimeOfX(s.major.front()), 600);
    EXPECT_EQ(s.ends[1], 6018);
    EXPECT_EQ(s.centreY, 50);
}

}  // namespace
}  // namespace zqx
