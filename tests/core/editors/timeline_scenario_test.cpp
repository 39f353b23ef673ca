/*
 * Exercises ScenarioTimeline, with the cursor in row 0 and motion boxes in row 1; each box is a
 * start and a length that must end by tick 6000. Boxes follow the same rules as the motion
 * timeline's marks. A refusal carries a message number and leaves the model unchanged, and Press,
 * Move and FinishDrag check only at the drop. Unlike poses, boxes have lengths that may touch but
 * not overlap, and the row is never shifted to start at 0. Ids are handed out in order and never
 * reused, while indexes follow the sorted starts.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/editors/timeline_model.h"
#include "core/editors/timeline_test_support.h"

namespace zqx {
namespace {

using namespace timeline_test;

// 636 pixels wide at zoom 10: one pixel a tick, start s at screen x s + 18; boxes cover y 12..90.
constexpr int kWidth = 636;
constexpr int kHeight = 120;

// Boxes [start, start + length] in the given order (ids 0, 1, ...), none selected.
ScenarioTimeline WithBoxes(const std::vector<std::pair<int, int>>& boxes) {
    ScenarioTimeline model(kWidth, kHeight);
    for (const auto& [start, length] : boxes) {
        EXPECT_FALSE(model.AddMotionAt(start, length).Refused()) << start;
    }
    // Each add selects its box, so clearing the selection leaves none selected.
    model.ClearSelection();
    return model;
}

TEST(ScenarioTimelineTest, MotionsStartAtTheCursorAndAreNeverNormalised) {
    ScenarioTimeline model(kWidth, kHeight);
    // The box starts at the cursor, 1200, not at 0, and its length is kept in
    // Context().pendingLength.
    model.SetCursorTime(1200);
    EXPECT_EQ(model.AddMotionAtCursor(300).value, 0);
    EXPECT_EQ(model.MotionStart(0), 1200);
    EXPECT_EQ(model.MotionLength(0), 300);
    EXPECT_EQ(model.SelectedMotionId(), 0);
    EXPECT_EQ(model.Context().pendingLength, 300);

    model.SetCursorTime(5400);
    // The excess of 1 is how far 5400 + 601 runs past 6000. A length of 600 ends exactly at 6000
    // and is accepted.
    EXPECT_EQ(model.AddMotionAtCursor(601), TimelineResult::Told(kMsgTimelineAddOvertime, {1}));
    EXPECT_EQ(model.AddMotionAtCursor(600).value, 1);
    // The cursor itself may stand at 5401, where a 600-tick box can no longer fit; only the add is
    // refused.
    ASSERT_EQ(model.SetCursorTime(5401), 0);
    const ScenarioTimeline before = model;
    EXPECT_EQ(model.AddMotionAtCursor(600), TimelineResult::Told(kMsgTimelineAddOvertime, {1}));
    EXPECT_EQ(model, before);

    model.SetCursorTime(1000);
    // 1000..1300 meets the box 1200..1500 over 1200..1300, which is the span the refusal reports.
    // A length of 200 ends at 1200 and only touches it.
    EXPECT_EQ(model.AddMotionAtCursor(300), TimelineResult::Told(kMsgMotionOverlaps, {1200, 1300}));
    EXPECT_EQ(model.AddMotionAtCursor(200).value, 2);  // touches the one at 1200
    // Id 2 sorts to index 0 as the earliest box, and the selection follows it there.
    EXPECT_EQ(model.MotionIndex(2), 0);
    EXPECT_EQ(model.SelectedIndex(1), 0);

    // Deleting the first one leaves the others where they are.
    EXPECT_TRUE(model.DeleteSelectedMotion());
    EXPECT_EQ(Times(model, 1), (std::vector<int>{1200, 5400}));
    EXPECT_EQ(model.SelectedRow(), -1);
    EXPECT_FALSE(model.DeleteSelectedMotion());
}

TEST(ScenarioTimelineTest, AddMotionAtRefusals) {
    ScenarioTimeline model = WithBoxes({{1000, 500}});
    const ScenarioTimeline before = model;
    struct Case {
        int start, length;
        TimelineResult expected;
    };
    // 5901 is refused as a start because 5901 + 100 runs past 6000. An overlap reports the shared
    // span, so 0..2000 against 1000..1500 gives 1000..1500. A negative length is refused silently,
    // and a maximal length is refused by its start without overflowing.
    const std::vector<Case> cases = {
        {-1, 100, TimelineResult::Told(kMsgTimelineNoAddition, {-1})},
        {5901, 100, TimelineResult::Told(kMsgTimelineNoAddition, {5901})},
        {900, 200, TimelineResult::Told(kMsgMotionOverlaps, {1000, 1100})},
        {1100, 100, TimelineResult::Told(kMsgMotionOverlaps, {1100, 1200})},
        {0, 2000, TimelineResult::Told(kMsgMotionOverlaps, {1000, 1500})},
        {0, -5, {}},
        {100, std::numeric_limits<int>::max(), TimelineResult::Told(kMsgTimelineNoAddition, {100})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model.AddMotionAt(c.start, c.length), c.expected) << c.start;
        EXPECT_EQ(model, before) << c.start;
    }
    // 5900 + 100 ends exactly at 6000, and a box of length 0 is accepted.
    EXPECT_EQ(model.AddMotionAt(5900, 100).value, 1);
    EXPECT_EQ(model.AddMotionAt(2000, 0).value, 2);
}

TEST(ScenarioTimelineTest, FifteenBoxesRefuseSilently) {
    ScenarioTimeline model(kWidth, kHeight);
    // Boxes of 100 ticks placed end to end, with ids 0 upward, fill the limit.
    for (int i = 0; i < kScenarioTimelineMarkLimit; ++i) {
        ASSERT_EQ(model.AddMotionAt(i * 100, 100).value, i);
    }
    model.SetCursorTime(3000);
    const ScenarioTimeline full = model;
    EXPECT_EQ(model.AddMotionAtCursor(100), TimelineResult{});
    EXPECT_EQ(model.AddMotionAt(3000, 100), TimelineResult{});
    EXPECT_EQ(model, full);

    // DeleteMotion takes an id and DeleteMotionAt takes an index. Id 99 and index 15 do not exist.
    // Deleting id 4 leaves index 4 to id 5 at 500, and the next id is 15, not 4.
    EXPECT_EQ(model.DeleteMotion(99), -1);
    EXPECT_EQ(model.DeleteMotionAt(15), -1);
    EXPECT_EQ(model.DeleteMotion(4), 0);
    EXPECT_EQ(model.MotionIndex(4), -1);
    EXPECT_EQ(model.MotionId(4), 5);
    EXPECT_EQ(model.MotionStartAt(4), 500);
    EXPECT_EQ(model.MotionStartAt(14), -1);
    EXPECT_EQ(model.AddMotionAtCursor(100).value, 15);
}

TEST(ScenarioTimelineTest, HitAreas) {
    ScenarioTimeline model = WithBoxes({{100, 100}, {200, 100}});
    model.SetCursorTime(300);
    struct Case {
        int x, y;
        int row, index;
    };
    // Box 0 spans pixels 118..218 and box 1 spans 218..318, both for y 12 to 90; at the shared
    // pixel 218 the later box wins. The cursor at 300 is hit from pixel 310 to 327 near the top,
    // but at y 90 pixel 318 belongs to box 1.
    const std::vector<Case> cases = {
        {118, 12, 1, 0}, {218, 50, 1, 1},  // the later box wins where both are
        {318, 90, 1, 1}, {318, 91, -1, 0}, {118, 11, -1, 0}, {117, 50, -1, 0},
        {318, 5, 0, 0},  {310, 1, 0, 0},   {327, 27, 0, 0},  {328, 5, -1, 0},
    };
    for (const Case& c : cases) {
        ScenarioTimeline m = model;
        EXPECT_EQ(m.Press(c.x, c.y), c.row >= 0) << c.x << "," << c.y;
        EXPECT_EQ(m.SelectedRow(), c.row) << c.x << "," << c.y;
        if (c.row >= 0) {
            EXPECT_EQ(m.SelectedIndex(c.row), c.index) << c.x << "," << c.y;
        }
    }
}

TEST(ScenarioTimelineTest, DroppingABoxOnAnotherRestoresItAndTheSelection) {
    ScenarioTimeline model = WithBoxes({{0, 100}, {200, 100}});
    ASSERT_TRUE(model.Press(ScreenX(model, 0) + 5, kBoxY));
    model.FinishDrag();
    const ScenarioTimeline before = model;
    // Moved 150 ticks left to 50..150, the second box meets the first over 50..100. The refusal
    // restores the model, including the selection of box 0 made before the drag.
    const DropResult drop = Drag(model, ScreenX(model, 200) + 5, kBoxY, -150);
    EXPECT_EQ(drop, (RefusedDrop(kMsgMotionOverlaps, {50, 100})));
    EXPECT_EQ(model, before);
    EXPECT_EQ(model.SelectedMotionId(), 0);
}

TEST(ScenarioTimelineTest, DraggingBoxes) {
    struct Case {
        std::string what;
        int from;  // start of the pressed box
        int dx;
        bool altogether;
        DropResult drop;
        std::vector<int> starts;
        std::vector<int> ids;
    };
    // [0, 100], [200, 300], [400, 500]
    const std::vector<Case> cases = {
        {"to touch the next", 0, 100, false, Posted(1, false, 0), {100, 200, 400}, {0, 1, 2}},
        {"past the others to the end",
         0,
         9000,
         false,
         Posted(1, false, 2),
         {200, 400, 5900},
         {1, 2, 0}},
        {"with the later ones", 200, 300, true, Posted(1, false, 1), {0, 500, 700}, {0, 1, 2}},
        {"with the later ones, held by the last",
         200,
         9000,
         true,
         Posted(1, false, 1),
         {0, 5700, 5900},
         {0, 1, 2}},
        {"with the later ones into an earlier one",
         200,
         -150,
         true,
         RefusedDrop(kMsgMotionOverlaps, {50, 100}),
         {0, 200, 400},
         {0, 1, 2}},
        {"with the later ones, held at 0",
         400,
         -9000,
         true,
         RefusedDrop(kMsgMotionOverlaps, {0, 100}),
         {0, 200, 400},
         {0, 1, 2}},
        {"the first, all of them, no earlier one",
         0,
         50,
         true,
         Posted(1, false, 0),
         {50, 250, 450},
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        // Boxes lie at 0..100, 200..300 and 400..500, one pixel per tick. A single box may pass
        // the others; it is then re-sorted and its id ends up last. With followers, every later
        // box shifts by the same amount. The shift is held so the last box ends by 6000 and the
        // pressed box starts at 0 or later. A move that lands on an earlier box is refused with
        // the shared span.
        ScenarioTimeline model = WithBoxes({{0, 100}, {200, 100}, {400, 100}});
        const int x = ScreenX(model, c.from) + 5;
        ASSERT_TRUE(model.Press(x, kBoxY)) << c.what;
        model.Move(x + c.dx, c.altogether);
        EXPECT_EQ(model.Drag(), c.altogether ? DragMode::WithFollowers : DragMode::One) << c.what;
        EXPECT_EQ(model.FinishDrag(), c.drop) << c.what;
        EXPECT_EQ(Times(model, 1), c.starts) << c.what;
        EXPECT_EQ(Ids(model, 1), c.ids) << c.what;
    }
}

TEST(ScenarioTimelineTest, SetMotionStart) {
    struct Case {
        std::string what;
        int id;
        int start;
        bool altogether;
        TimelineResult expected;
        std::vector<int> starts;
        std::vector<int> ids;
    };
    // [0, 600], [1000, 1600], [3000, 3600]
    const std::vector<int> at{0, 1000, 3000};
    const std::vector<int> ids{0, 1, 2};
    // Boxes of 600 lie at 0, 1000 and 3000. When followers move, an overrun is reported with the
    // last box's new start: moving id 0 by 2500 puts id 2 at 5500, ending at 6100. An overlap
    // reports the span shared with the earlier box, and -1 is refused even with followers.
    const std::vector<Case> cases = {
        {"after the end", 1, 6001, false, TimelineResult::Told(kMsgTimelineCannotSet, {6001}), at,
         ids},
        {"before 0", 1, -1, true, TimelineResult::Told(kMsgTimelineCannotSet, {-1}), at, ids},
        {"unknown id", 7, 100, false, {}, at, ids},
        {"ending past the end", 2, 5401, false, TimelineResult::Told(kMsgTimelineCannotSet, {5401}),
         at, ids},
        {"ending at the end", 2, 5400, false, TimelineResult::Done(0), {0, 1000, 5400}, ids},
        {"into an earlier one", 1, 500, false, TimelineResult::Told(kMsgMotionOverlaps, {500, 600}),
         at, ids},
        {"before the first", 2, 400, false, TimelineResult::Told(kMsgMotionOverlaps, {400, 600}),
         at, ids},
        {"into the gap", 2, 1600, false, TimelineResult::Done(0), {0, 1000, 1600}, ids},
        {"all of them later", 0, 500, true, TimelineResult::Done(0), {500, 1500, 3500}, ids},
        {"all of them past the end", 0, 2500, true,
         TimelineResult::Told(kMsgTimelineCannotSet, {5500}), at, ids},
        {"the last alone past the end", 2, 5500, true,
         TimelineResult::Told(kMsgTimelineCannotSet, {5500}), at, ids},
        {"with the later ones, start inside an earlier one", 1, 300, true,
         TimelineResult::Told(kMsgMotionOverlaps, {300, 600}), at, ids},
        {"with the later ones, onto the first", 2, 0, true,
         TimelineResult::Told(kMsgMotionOverlaps, {0, 600}), at, ids},
        {"with the later ones, after the others",
         1,
         600,
         true,
         TimelineResult::Done(0),
         {0, 600, 2600},
         ids},
    };
    for (const Case& c : cases) {
        ScenarioTimeline model = WithBoxes({{0, 600}, {1000, 600}, {3000, 600}});
        EXPECT_EQ(model.SetMotionStart(c.id, c.start, c.altogether), c.expected) << c.what;
        EXPECT_EQ(Times(model, 1), c.starts) << c.what;
        EXPECT_EQ(Ids(model, 1), c.ids) << c.what;
    }
}

// Moved before the others, a box keeps its selection at its new index.
TEST(ScenarioTimelineTest, SetMotionStartKeepsTheSelectionOnItsBox) {
    ScenarioTimeline model = WithBoxes({{1000, 100}, {2000, 100}});
    ASSERT_TRUE(model.Press(ScreenX(model, 2000) + 1, kBoxY));
    model.FinishDrag();
    // Moving id 1 from 2000 to 0 sorts it before the box at 1000, and the selection follows it to
    // index 0.
    ASSERT_EQ(model.SetMotionStart(1, 0, false).value, 0);
    EXPECT_EQ(model.SelectedIndex(1), 0);
    EXPECT_EQ(model.SelectedMotionId(), 1);
    EXPECT_EQ(model.MotionStartAt(0), 0);
}

}  // namespace
}  // namespace zqx
