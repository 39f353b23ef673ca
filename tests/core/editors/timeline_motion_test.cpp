/*
 * Exercises MotionTimeline, a model with a cursor in row 0, poses in row 1 and three option-bar
 * kinds in rows 2 to 4, all on a timeline of ticks 0 to 600. Editing calls return a TimelineResult
 * that is either a value, a told refusal carrying a message number and arguments, or an empty
 * result for a silent refusal. Every refusal shown leaves the model equal to a copy taken before
 * it. Mouse tests follow Press, then Move calls, then FinishDrag. Move may place marks anywhere,
 * including onto each other; only FinishDrag sorts, normalises and checks, and it restores the
 * whole model when it refuses.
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

// 636 pixels wide at zoom 6: 6 pixels a tick, time t at screen x 6 t + 18.
constexpr int kWidth = 636;
constexpr int kHeight = 120;

// A motion canvas with poses at the given times (ids 0, 1, ... in that order).
MotionTimeline WithPoses(const std::vector<int>& times) {
    MotionTimeline model(kWidth, kHeight);
    for (int time : times) {
        EXPECT_FALSE(model.AddPoseAt(time).Refused()) << time;
    }
    // Each add selects the mark it created, so the selection is cleared to let tests start with
    // nothing selected.
    model.ClearSelection();
    return model;
}

// The first pose goes to 0 whatever the cursor says, because the pose row keeps its first pose at
// 0. Later poses go to the cursor, and the row stays sorted by time. So the third pose, id 2 at
// 100, lands at index 1, between 0 and 250.
TEST(MotionTimelineTest, FirstPoseLandsAtZeroAndLaterOnesAtTheCursor) {
    MotionTimeline model(kWidth, kHeight);
    model.SetCursorTime(250);
    const TimelineResult first = model.AddPoseAtCursor();
    EXPECT_EQ(first.value, 0);
    EXPECT_EQ(model.PoseTime(0), 0);

    EXPECT_EQ(model.AddPoseAtCursor().value, 1);
    EXPECT_EQ(model.PoseTime(1), 250);
    model.SetCursorTime(100);
    EXPECT_EQ(model.AddPoseAtCursor().value, 2);
    EXPECT_EQ(Times(model, 1), (std::vector<int>{0, 100, 250}));
    EXPECT_EQ(model.SelectedRow(), 1);
    EXPECT_EQ(model.SelectedIndex(1), 1);  // the new pose, after sorting
    EXPECT_EQ(model.SelectedPoseId(), 2);

    // A pose already at the cursor: refused with its time, nothing changes.
    const MotionTimeline before = model;
    EXPECT_EQ(model.AddPoseAtCursor(), TimelineResult::Told(kMsgPoseOverlaps, {100}));
    EXPECT_EQ(model, before);
}

TEST(MotionTimelineTest, AddPoseAtRefusals) {
    MotionTimeline model = WithPoses({0, 50});
    const MotionTimeline before = model;
    struct Case {
        int time;
        TimelineResult expected;
    };
    // Times run from 0 to 600 inclusive. Both -1 and 601 are told with kMsgTimelineNoAddition and
    // the time, and a taken time is told with kMsgPoseOverlaps. 600 itself is accepted below and
    // gets the next id, 2.
    const std::vector<Case> cases = {
        {-1, TimelineResult::Told(kMsgTimelineNoAddition, {-1})},
        {601, TimelineResult::Told(kMsgTimelineNoAddition, {601})},
        {50, TimelineResult::Told(kMsgPoseOverlaps, {50})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model.AddPoseAt(c.time), c.expected) << c.time;
        EXPECT_EQ(model, before) << c.time;
    }
    EXPECT_EQ(model.AddPoseAt(600).value, 2);
}

// Poses and option bars share one limit of 20; the limit refuses without a message.
TEST(MotionTimelineTest, TwentyMarksInAllRefuseSilently) {
    MotionTimeline model(kWidth, kHeight);
    // Twelve poses at 0, 10, ..., 110 and eight bars of length 10 make the 20 marks. The bars
    // cycle through kinds 0, 1 and 2 at 0, 20, ..., 140, so bars of one kind never overlap.
    for (int i = 0; i < 12; ++i) {
        ASSERT_FALSE(model.AddPoseAt(i * 10).Refused());
    }
    for (int i = 0; i < 8; ++i) {
        ASSERT_FALSE(model.AddOptionAt(i % 3, i * 20, 10).Refused());
    }
    ASSERT_EQ(model.MarkTotal(), 20);
    model.SetCursorTime(500);
    const MotionTimeline atCursor = model;
    // At the limit every add, whether by cursor or by time and for either row, returns an empty
    // result rather than a told refusal.
    EXPECT_EQ(model.AddPoseAtCursor(), TimelineResult{});
    EXPECT_EQ(model.AddOptionAtCursor(0, 10), TimelineResult{});
    EXPECT_EQ(model.AddPoseAt(500), TimelineResult{});
    EXPECT_EQ(model.AddOptionAt(2, 500, 10), TimelineResult{});
    EXPECT_EQ(model, atCursor);

    // Deleting one frees a place; ids are not handed out again.
    ASSERT_EQ(model.DeletePoseAt(11), 0);
    // Id 12 comes after the last id handed out, 11, even though the pose at index 11, id 11, was
    // just deleted.
    EXPECT_EQ(model.AddPoseAtCursor().value, 12);
}

TEST(MotionTimelineTest, OptionBarsEndOnTheTimelineAndMayTouchButNotOverlap) {
    MotionTimeline model(kWidth, kHeight);
    model.SetCursorTime(550);
    // At cursor 550 a bar of 51 ticks would end at 601, so the cursor add tells
    // kMsgTimelineAddOvertime with the excess, 1. A bar of 50 ticks ends exactly at 600, is
    // accepted, and its length is kept in Context().pendingLength.
    EXPECT_EQ(model.AddOptionAtCursor(0, 51), TimelineResult::Told(kMsgTimelineAddOvertime, {1}));
    const TimelineResult ending = model.AddOptionAtCursor(0, 50);
    EXPECT_EQ(ending.value, 0);
    EXPECT_EQ(model.OptionStart(0, 0), 550);
    EXPECT_EQ(model.Context().pendingLength, 50);
    EXPECT_EQ(model.SelectedRow(), MotionTimeline::OptionRow(0));
    EXPECT_EQ(model.SelectedOptionId(0), 0);
    EXPECT_EQ(model.SelectedPoseId(), -1);

    model.SetCursorTime(500);
    // The bar 500..551 meets the bar 550..600, and the refusal reports their shared span,
    // 550..551, as OverlapOf computes it.
    EXPECT_EQ(model.AddOptionAtCursor(0, 51), TimelineResult::Told(kMsgOptionOverlaps, {550, 551}));
    EXPECT_EQ(model.AddOptionAtCursor(0, 50).value, 1);  // touches the next one
    // The new bar at 500 sorts before the one at 550, so it takes index 0 while keeping id 1.
    // OptionId returns -1 for an index past the row's end.
    EXPECT_EQ(model.SelectedIndex(2), 0);
    EXPECT_EQ(model.OptionId(0, 0), 1);
    EXPECT_EQ(model.OptionId(0, 1), 0);
    EXPECT_EQ(model.OptionId(0, 2), -1);
    EXPECT_EQ(model.AddOptionAtCursor(1, 50).value, 0);  // another row, its own ids

    // Unlike the cursor add, AddOptionAt tells kMsgTimelineNoAddition with the start, both for a
    // start below 0 and for a bar that runs past 600, as 595 + 10 = 605 does.
    EXPECT_EQ(model.AddOptionAt(2, -1, 10), TimelineResult::Told(kMsgTimelineNoAddition, {-1}));
    EXPECT_EQ(model.AddOptionAt(2, 595, 10), TimelineResult::Told(kMsgTimelineNoAddition, {595}));
    // The bar 540..560 overlaps both 500..550 and 550..600, but only the overlap with the earlier
    // bar, 540..550, is reported.
    EXPECT_EQ(model.AddOptionAt(0, 540, 20), TimelineResult::Told(kMsgOptionOverlaps, {540, 550}));
    EXPECT_EQ(model.AddOptionAt(3, 0, 10), TimelineResult{});   // no such kind
    EXPECT_EQ(model.AddOptionAt(2, 0, -10), TimelineResult{});  // no such length
}

// Lengths from a damaged motion file or a stray mouse position far off the canvas: refused or
// held without an integer overflow.
TEST(MotionTimelineTest, HugeValuesAreRefusedWithoutOverflow) {
    // The excess is reported as kHuge - 600 and kHuge - 590: the length minus the room left after
    // start 0 or start 10. That value fits in an int, where start + length would not.
    constexpr int kHuge = std::numeric_limits<int>::max();
    MotionTimeline model(kWidth, kHeight);
    model.AddOptionAt(0, 10, 10);
    const MotionTimeline before = model;
    EXPECT_EQ(model.AddOptionAt(1, 10, kHuge), TimelineResult::Told(kMsgTimelineNoAddition, {10}));
    EXPECT_EQ(model.AddOptionAtCursor(1, kHuge),
              TimelineResult::Told(kMsgTimelineAddOvertime, {kHuge - 600}));
    EXPECT_EQ(model.SetOptionLength(0, 0, kHuge),
              TimelineResult::Told(kMsgTimelineSetOvertime, {kHuge - 590}));
    EXPECT_EQ(model, before);

    // The press lands one pixel inside the bar's left edge. Moving to the extreme x values then
    // clamps the start to 0 and to 600 - 10 = 590 instead of wrapping round.
    const int x = ScreenX(model, 10) + 1;
    ASSERT_TRUE(model.Press(x, BarY(0)));
    model.Move(std::numeric_limits<int>::min(), false);
    EXPECT_EQ(model.OptionStart(0, 0), 0);
    model.Move(kHuge, false);
    EXPECT_EQ(model.OptionStart(0, 0), 590);
    EXPECT_EQ(model.FinishDrag(), Posted(2, false, 0));
}

TEST(MotionTimelineTest, OverlapRuleReportsTheRangeOfTheFirstCase) {
    struct Case {
        int s1, e1, s2, e2;
        std::optional<TimeRange> expected;
    };
    // OverlapOf gives the span from the later start to the earlier end; for example, 10..40
    // against 0..30 gives 10..30. When that span is empty, as for spans that only touch at 30, it
    // gives nullopt.
    const std::vector<Case> cases = {
        {10, 20, 0, 30, TimeRange{10, 20}},  // inside
        {0, 30, 10, 20, TimeRange{10, 20}},  // encloses
        {10, 40, 0, 30, TimeRange{10, 30}},  // start inside
        {0, 20, 10, 30, TimeRange{10, 20}},  // end inside
        {29, 40, 0, 30, TimeRange{29, 30}},  // one step
        {0, 31, 30, 40, TimeRange{30, 31}}, {10, 20, 10, 20, TimeRange{10, 20}},
        {30, 40, 0, 30, std::nullopt},  // touching
        {0, 10, 10, 20, std::nullopt},      {0, 10, 50, 60, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OverlapOf(c.s1, c.e1, c.s2, c.e2), c.expected)
            << c.s1 << "-" << c.e1 << " against " << c.s2 << "-" << c.e2;
    }
}

TEST(MotionTimelineTest, DeletingPosesNormalisesAndClearsTheSelection) {
    MotionTimeline model = WithPoses({0, 30, 80});
    ASSERT_TRUE(model.Press(ScreenX(model, 0), kPoseY));
    // A press on the pose at 0 selects it, and FinishDrag with no move in between ends the
    // capture.
    model.FinishDrag();
    ASSERT_EQ(model.SelectedPoseId(), 0);
    // Deleting the pose at 0 leaves 30 and 80. Both shift by -30 together, so the first lies at 0
    // again and the 50-tick gap between them is kept.
    EXPECT_TRUE(model.DeleteSelectedPose());
    EXPECT_EQ(Times(model, 1), (std::vector<int>{0, 50}));  // the new first pose lies at 0
    EXPECT_EQ(Ids(model, 1), (std::vector<int>{1, 2}));
    EXPECT_EQ(model.SelectedRow(), -1);
    EXPECT_EQ(model.SelectedIndex(1), -1);
    EXPECT_FALSE(model.DeleteSelectedPose());

    // DeletePoseAt takes an index; 2 is past the two poses left and -1 is negative, so both calls
    // return -1.
    EXPECT_EQ(model.DeletePoseAt(2), -1);
    EXPECT_EQ(model.DeletePoseAt(-1), -1);
    while (model.PoseCount() > 0) {
        ASSERT_EQ(model.DeletePoseAt(0), 0);
    }
    EXPECT_EQ(model.AddPoseAt(10).value, 3);  // ids go on after an emptied row
}

TEST(MotionTimelineTest, DeletingOptionsClearsTheSelectionWithoutNormalising) {
    MotionTimeline model(kWidth, kHeight);
    model.AddPoseAt(0);
    // Each AddOptionAt selects its new bar, so afterwards bar id 1 of kind 1 is selected and no
    // pose is.
    model.AddOptionAt(1, 100, 20);
    model.AddOptionAt(1, 200, 20);
    EXPECT_FALSE(model.DeleteSelectedPose());  // the option is selected, not a pose
    ASSERT_EQ(model.SelectedOptionId(1), 1);
    EXPECT_TRUE(model.DeleteSelectedOption());
    // Row 3 holds kind 1. Its remaining bar stays at 100, because option rows are not shifted to
    // start at 0 the way the pose row is.
    EXPECT_EQ(Times(model, 3), (std::vector<int>{100}));
    EXPECT_EQ(model.SelectedRow(), -1);
    EXPECT_FALSE(model.DeleteSelectedOption());
    // DeleteOptionAt takes a kind and an index. Index 1 no longer exists and 5 is no kind, so both
    // return -1; index 0 then removes the last kind 1 bar, and the pose is left alone.
    EXPECT_EQ(model.DeleteOptionAt(1, 1), -1);
    EXPECT_EQ(model.DeleteOptionAt(5, 0), -1);
    EXPECT_EQ(model.DeleteOptionAt(1, 0), 0);
    EXPECT_EQ(model.OptionCount(1), 0);
    EXPECT_EQ(model.PoseCount(), 1);
}

TEST(MotionTimelineTest, SetPoseTime) {
    struct Case {
        std::string what;
        int id;
        int time;
        bool altogether;
        TimelineResult expected;
        std::vector<int> times;  // of the poses after it, by index
        std::vector<int> ids;
    };
    const std::vector<int> start{0, 10, 20, 30};
    const std::vector<int> ids{0, 1, 2, 3};
    // Each case starts from poses 0, 10, 20, 30, whose ids equal their indexes. A clash with
    // another pose is told with kMsgTimelineCannotSet, like an out-of-range time. With altogether
    // set, the pose and every later pose shift by the same amount: moving id 2 to 595 would put id
    // 3 at 605, and 605 is the time the refusal reports. Moving the first pose, alone or with all
    // the others, shifts the row back to start at 0, so moving all of them by 100 ends where it
    // began.
    const std::vector<Case> cases = {
        {"after the end", 1, 601, false, TimelineResult::Told(kMsgTimelineCannotSet, {601}), start,
         ids},
        {"before 0", 1, -1, false, TimelineResult::Told(kMsgTimelineCannotSet, {-1}), start, ids},
        {"unknown id", 9, 50, false, {}, start, ids},
        {"onto another pose", 1, 20, false, TimelineResult::Told(kMsgTimelineCannotSet, {20}),
         start, ids},
        {"past another pose", 1, 25, false, TimelineResult::Done(0), {0, 20, 25, 30}, {0, 2, 1, 3}},
        {"its own time", 1, 10, false, TimelineResult::Done(0), start, ids},
        {"the first one later: normalised",
         0,
         5,
         false,
         TimelineResult::Done(0),
         {0, 5, 15, 25},
         ids},
        {"with the later ones to the end",
         2,
         590,
         true,
         TimelineResult::Done(0),
         {0, 10, 590, 600},
         ids},
        {"a later one past the end", 2, 595, true,
         TimelineResult::Told(kMsgTimelineCannotSet, {605}), start, ids},
        {"back between earlier ones",
         2,
         5,
         true,
         TimelineResult::Done(0),
         {0, 5, 10, 15},
         {0, 2, 1, 3}},
        {"a moved one onto an earlier one", 2, 10, true,
         TimelineResult::Told(kMsgTimelineCannotSet, {10}), start, ids},
        {"the first with all: normalised back", 0, 100, true, TimelineResult::Done(0), start, ids},
    };
    for (const Case& c : cases) {
        MotionTimeline model = WithPoses(start);
        EXPECT_EQ(model.SetPoseTime(c.id, c.time, c.altogether), c.expected) << c.what;
        EXPECT_EQ(Times(model, 1), c.times) << c.what;
        EXPECT_EQ(Ids(model, 1), c.ids) << c.what;
    }
}

TEST(MotionTimelineTest, SetPoseTimeKeepsTheSelectionOnItsPose) {
    MotionTimeline model = WithPoses({0, 10, 20, 30});
    ASSERT_TRUE(model.Press(ScreenX(model, 10), kPoseY));
    model.FinishDrag();
    ASSERT_EQ(model.SelectedPoseId(), 1);
    // Id 1 moves from 10 to 25, past id 2 at 20, so it sorts to index 2. The selection follows the
    // id rather than staying at index 1.
    ASSERT_EQ(model.SetPoseTime(1, 25, false).value, 0);
    EXPECT_EQ(model.SelectedIndex(1), 2);
    EXPECT_EQ(model.SelectedPoseId(), 1);
}

TEST(MotionTimelineTest, SetOptionLength) {
    struct Case {
        std::string what;
        int kind;
        int id;
        int length;
        TimelineResult expected;
        int lengthAfter;  // of the bar with that id in kind 0, or -1
    };
    // Kind 0: id 0 at 0..10, id 1 at 20..30, id 2 at 560..580.
    const std::vector<Case> cases = {
        {"up to the next bar", 0, 0, 20, TimelineResult::Done(0), 20},
        {"one step into the next", 0, 0, 21, TimelineResult::Told(kMsgOptionOverlaps, {20, 21}),
         10},
        {"over the whole next bar", 0, 0, 40, TimelineResult::Told(kMsgOptionOverlaps, {20, 30}),
         10},
        {"the last to the end", 0, 2, 40, TimelineResult::Done(0), 40},
        {"the last past the end", 0, 2, 41, TimelineResult::Told(kMsgTimelineSetOvertime, {1}), 20},
        {"shorter", 0, 1, 5, TimelineResult::Done(0), 5},
        {"to nothing", 0, 1, 0, TimelineResult::Done(0), 0},
        {"below nothing", 0, 1, -1, {}, 10},
        {"unknown id", 0, 7, 5, {}, -1},
        {"an id of another row", 1, 0, 5, {}, 10},
    };
    // A bar may grow until it touches the next bar or the end at 600. An overlap reports the
    // shared span, so 0..21 against 20..30 gives 20..21. Overtime reports the excess: 560 + 41 -
    // 600 = 1. Negative lengths, unknown ids and ids looked up in a row that lacks them are
    // refused silently, while a length of 0 is kept.
    for (const Case& c : cases) {
        MotionTimeline model(kWidth, kHeight);
        model.AddOptionAt(0, 0, 10);
        model.AddOptionAt(0, 20, 10);
        model.AddOptionAt(0, 560, 20);
        EXPECT_EQ(model.SetOptionLength(c.kind, c.id, c.length), c.expected) << c.what;
        // OptionLength returns -1 for an id that is not in the row, and the unknown-id case relies
        // on this.
        EXPECT_EQ(model.OptionLength(0, c.id), c.lengthAfter) << c.what;
    }
}

// ---- The mouse
// ----------------------------------------------------------------------------------

TEST(MotionTimelineTest, HitAreasAndTheirOrder) {
    MotionTimeline model(kWidth, kHeight);
    model.AddPoseAt(0);
    model.AddPoseAt(4);  // 24 pixels on: the two markers' areas overlap
    model.AddOptionAt(0, 100, 10);
    model.AddOptionAt(2, 100, 10);
    model.SetCursorTime(100);
    model.ClearSelection();
    const int bar = ScreenX(model, 100);  // 618
    struct Case {
        int x, y;
        int row;    // -1: a miss
        int index;  // in that row
    };
    // These cases pin the edges of each area. A pose at pixel p spans p - 16 to p + 17 and y 61 to
    // 87, and the later pose wins where two areas meet. The cursor at 618 spans 610 to 627 and
    // takes precedence over the bar below it at y 27. The kind 0 bar spans its 10 ticks, 618 to
    // 678, down to y 40. Row 3 has no bar, and the kind 2 bar in row 4 spans OptionBarTop(2) to 13
    // pixels below it.
    const std::vector<Case> cases = {
        {ScreenX(model, 0) + 10, kPoseY, 1, 1},  // the later pose wins where both are
        {ScreenX(model, 0) - 16, 61, 1, 0},
        {ScreenX(model, 0) - 17, 61, -1, 0},
        {ScreenX(model, 4) + 17, 87, 1, 1},
        {ScreenX(model, 4) + 18, 87, -1, 0},
        {ScreenX(model, 0), 60, -1, 0},
        {ScreenX(model, 0), 88, -1, 0},
        {bar - 8, 1, 0, 0},  // the cursor, over the bars' rows
        {bar + 9, 27, 0, 0},
        {bar + 10, 27, 2, 0},
        {bar - 9, 27, -1, 0},
        {bar, 28, 2, 0},
        {bar + 60, 40, 2, 0},  // its last pixel
        {bar + 61, 40, -1, 0},
        {bar + 30, 41, -1, 0},  // the gap under the first option row
        {bar + 30, OptionBarTop(1) + 5, -1, 0},
        {bar + 30, OptionBarTop(2), 4, 0},
        {bar + 30, OptionBarTop(2) + 13, 4, 0},
        {bar + 30, 0, -1, 0},
    };
    for (const Case& c : cases) {
        // Each case presses on its own copy, so a selection made by one case does not carry into
        // the next.
        MotionTimeline m = model;
        EXPECT_EQ(m.Press(c.x, c.y), c.row >= 0) << c.x << "," << c.y;
        EXPECT_EQ(m.SelectedRow(), c.row) << c.x << "," << c.y;
        if (c.row >= 0) {
            EXPECT_EQ(m.SelectedIndex(c.row), c.index) << c.x << "," << c.y;
        }
        m.FinishDrag();
    }
}

TEST(MotionTimelineTest, HitAreasFollowTheScroll) {
    MotionTimeline model = WithPoses({0, 300});
    // Without scrolling, the pose at 300 sits at 6 * 300 + 18 = 1818. Scrolling by 1500 moves it
    // to screen x 318, and hit tests use that scrolled position.
    model.Context().scroll = 1500;
    EXPECT_FALSE(model.Press(1818, kPoseY));
    EXPECT_TRUE(model.Press(1818 - 1500, kPoseY));
    EXPECT_EQ(model.SelectedIndex(1), 1);
}

TEST(MotionTimelineTest, AClickWithoutAMovePostsItsRowUnchanged) {
    MotionTimeline model = WithPoses({0, 10, 20});
    model.AddOptionAt(1, 100, 10);
    struct Case {
        int x, y;
        TimelineNotice notice;
    };
    // Each press lands on the edge of an area: 16 pixels left of the pose at 10, the cursor at its
    // starting time 0, and one pixel into the kind 1 bar in row 3.
    const std::vector<Case> cases = {
        {ScreenX(model, 10) - 16, kPoseY, {1, true, 1}},
        {ScreenX(model, 0), kCursorY, {0, true, 0}},
        {ScreenX(model, 100) + 1, BarY(1), {3, true, 0}},
    };
    for (const Case& c : cases) {
        MotionTimeline m = model;
        ASSERT_TRUE(m.Press(c.x, c.y));
        EXPECT_EQ(m.Move(c.x, false), std::nullopt);  // no move: the same x
        const DropResult drop = m.FinishDrag();
        EXPECT_EQ(drop.notice, c.notice);
        // When nothing moved, First() packs the row together with kTimelineUnchangedBit.
        EXPECT_EQ(drop.notice->First(), c.notice.row | kTimelineUnchangedBit);
        EXPECT_EQ(drop.message, std::nullopt);
        EXPECT_EQ(Times(m, 1), Times(model, 1));
    }
}

TEST(MotionTimelineTest, APressOnEmptySpaceClearsTheSelection) {
    MotionTimeline model = WithPoses({0, 10});
    ASSERT_TRUE(model.Press(ScreenX(model, 10), kPoseY));
    model.FinishDrag();
    // x 400 is about tick 63.7, far from both poses, so the press misses, clears the selection and
    // starts no capture. After that, Move returns nullopt and FinishDrag returns an empty
    // DropResult.
    EXPECT_FALSE(model.Press(400, kPoseY));
    EXPECT_EQ(model.SelectedRow(), -1);
    EXPECT_EQ(model.SelectedIndex(1), -1);
    EXPECT_FALSE(model.Capturing());
    EXPECT_EQ(model.Move(500, false), std::nullopt);
    EXPECT_EQ(model.FinishDrag(), DropResult{});
}

TEST(MotionTimelineTest, DraggingTheCursorPinsItToTheEndsAndPostsEachMove) {
    MotionTimeline model(kWidth, kHeight);
    model.SetCursorTime(100);
    const int x = ScreenX(model, 100);
    ASSERT_TRUE(model.Press(x, kCursorY));
    // 150 pixels at 6 pixels a tick move the cursor 25 ticks to 125, and every Move posts a notice
    // for row 0.
    EXPECT_EQ(model.Move(x + 6 * 25, false), (TimelineNotice{0, false, 0}));
    EXPECT_EQ(model.Drag(), DragMode::Cursor);
    EXPECT_EQ(model.GetCursorTime(), 125);
    // Moves far to either side clamp the cursor, first to 600 and then to 0.
    EXPECT_EQ(model.Move(x + 6 * 25 + 5000, false), (TimelineNotice{0, false, 0}));
    EXPECT_EQ(model.GetCursorTime(), 600);
    EXPECT_EQ(model.Move(-3000, false), (TimelineNotice{0, false, 0}));
    EXPECT_EQ(model.GetCursorTime(), 0);
    // Steps count from the last mouse x, not from where the pinned cursor stands.
    EXPECT_EQ(model.Move(-3000 + 600, false), (TimelineNotice{0, true, 0}));  // back at 100
    EXPECT_EQ(model.GetCursorTime(), 100);
    EXPECT_EQ(model.Move(-3000 + 600 + 82, false), (TimelineNotice{0, false, 0}));
    // The unchanged flag at 100 marks a return to the time the drag began at. FinishDrag then
    // posts row 0 as changed and writes the final time into Context().cursorTime as well.
    EXPECT_EQ(model.FinishDrag(), (Posted(0, false, 0)));
    EXPECT_EQ(model.GetCursorTime(), 113);  // 82 pixels: 13 ticks and a part
    EXPECT_EQ(model.Context().cursorTime, 113);
    EXPECT_FALSE(model.Capturing());
    EXPECT_EQ(model.Drag(), DragMode::None);
}

TEST(MotionTimelineTest, SetCursorTimeRange) {
    MotionTimeline model(kWidth, kHeight);
    // SetCursorTime returns 0 on success and -1 for a time outside 0..600, and the cursor then
    // stays where it was.
    EXPECT_EQ(model.SetCursorTime(601), -1);
    EXPECT_EQ(model.SetCursorTime(-1), -1);
    EXPECT_EQ(model.GetCursorTime(), 0);
    EXPECT_EQ(model.SetCursorTime(600), 0);
    EXPECT_EQ(model.GetCursorTime(), 600);
}

TEST(MotionTimelineTest, DroppingAPoseOnAnotherRestoresThePoseAndTheSelection) {
    MotionTimeline model = WithPoses({0, 10, 20});
    model.AddOptionAt(0, 100, 10);  // the bar is selected before the press
    const MotionTimeline before = model;
    // The press at the pose's left edge selects it. A move of 60 pixels, 10 ticks, puts it on 20
    // while dragging, because overlaps are only checked at the drop.
    ASSERT_TRUE(model.Press(ScreenX(model, 10) - 16, kPoseY));
    model.Move(ScreenX(model, 10) - 16 + 6 * 10, false);
    EXPECT_EQ(model.Drag(), DragMode::One);
    EXPECT_EQ(Times(model, 1), (std::vector<int>{0, 20, 20}));
    const DropResult drop = model.FinishDrag();
    EXPECT_EQ(drop, (RefusedDrop(kMsgPoseOverlaps, {20})));
    // The refusal restores the copy taken before the press, selection included, so row 2 with bar
    // id 0 is selected again.
    EXPECT_EQ(model, before);
    EXPECT_EQ(model.SelectedRow(), 2);
    EXPECT_EQ(model.SelectedOptionId(0), 0);
}

TEST(MotionTimelineTest, MovingTheFirstPoseLaterNormalisesAndReportsIndexZero) {
    MotionTimeline model = WithPoses({0, 10, 20});
    // Dragging by 90 pixels moves the first pose from 0 to 15. After sorting, 10, 15 and 20 shift
    // by -10 to 0, 5 and 10. The notice gives index 0 even though the dragged pose, id 0, now sits
    // at index 1.
    const DropResult drop = Drag(model, ScreenX(model, 0), kPoseY, 6 * 15);
    EXPECT_EQ(drop, (Posted(1, false, 0)));
    EXPECT_EQ(drop.notice->First(), 1);
    EXPECT_EQ(Times(model, 1), (std::vector<int>{0, 5, 10}));
    EXPECT_EQ(Ids(model, 1), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(model.SelectedPoseId(), 0);  // the dragged pose stays selected

    // A pose dragged back onto its own time posts it unchanged.
    const int x = ScreenX(model, 5) - 16;
    // Moving 30 pixels away and back within one drag still counts as unchanged, and this notice
    // gives the pose's index, 1.
    ASSERT_TRUE(model.Press(x, kPoseY));
    model.Move(x + 30, false);
    model.Move(x, false);
    EXPECT_EQ(model.FinishDrag().notice, (TimelineNotice{1, true, 1}));
}

TEST(MotionTimelineTest, DraggingWithFollowersMovesTheLaterPoses) {
    struct Case {
        std::string what;
        int from;  // time of the pressed pose
        int dx;
        DropResult drop;
        std::vector<int> times;
    };
    // Poses are at 0, 10, 20, 30. The shift is limited so that no moved pose leaves 0..600: from
    // 20 the last pose can go only 570 further, to 600. Moving left, the pressed pose stops at 0,
    // where it meets the first pose and is refused. Passing the pose at 10 is allowed, and the
    // notice then gives the pressed pose's new index.
    const std::vector<Case> cases = {
        {"right", 10, 6 * 10, Posted(1, false, 1), {0, 20, 30, 40}},
        {"right, held by the last at the end",
         20,
         6 * 1000,
         Posted(1, false, 2),
         {0, 10, 590, 600}},
        {"left past an earlier one", 20, -6 * 15, Posted(1, false, 1), {0, 5, 10, 15}},
        {"left onto an earlier one",
         20,
         -6 * 10,
         RefusedDrop(kMsgPoseOverlaps, {10}),
         {0, 10, 20, 30}},
        {"left, held at 0 by the selected one",
         20,
         -6 * 1000,
         RefusedDrop(kMsgPoseOverlaps, {0}),
         {0, 10, 20, 30}},
    };
    for (const Case& c : cases) {
        MotionTimeline model = WithPoses({0, 10, 20, 30});
        const int x = ScreenX(model, c.from) - 16;
        ASSERT_TRUE(model.Press(x, kPoseY)) << c.what;
        // Passing true as Move's second argument switches the drag to the WithFollowers mode.
        model.Move(x + c.dx, true);
        EXPECT_EQ(model.Drag(), DragMode::WithFollowers) << c.what;
        EXPECT_EQ(model.FinishDrag(), c.drop) << c.what;
        EXPECT_EQ(Times(model, 1), c.times) << c.what;
    }
}

// At 1.2 pixels a tick, poses 10 and 11 lie on neighbouring pixels; moved 6 pixels left with
// their leader, both land on the pixel of tick 5. The drop refuses rather than keep two
// keyframes at one time.
TEST(MotionTimelineTest, FollowersSnappedOntoOneTimeAreRefused) {
    MotionTimeline model(156, kHeight);  // base 2: 12 pixels a unit at zoom 6
    for (int time : {0, 10, 11}) {
        model.AddPoseAt(time);
    }
    model.ClearSelection();
    const MotionTimeline before = model;
    const int x = ScreenX(model, 10) - 16;
    ASSERT_TRUE(model.Press(x, kPoseY));
    ASSERT_EQ(model.SelectedIndex(1), 1);
    model.Move(x - 6, true);
    EXPECT_EQ(Times(model, 1), (std::vector<int>{0, 5, 5}));
    // The drop reports the shared time 5 and restores the copy taken before the press.
    EXPECT_EQ(model.FinishDrag(), (RefusedDrop(kMsgPoseOverlaps, {5})));
    EXPECT_EQ(model, before);
}

TEST(MotionTimelineTest, DraggingOptionBars) {
    struct Case {
        std::string what;
        int dx;
        DropResult drop;
        std::vector<int> starts;
    };
    // Kind 1: 100..150 and 200..250; the first one is dragged.
    const std::vector<Case> cases = {
        {"to touch the next", 6 * 50, Posted(3, false, 0), {150, 200}},
        {"one step into the next", 6 * 51, RefusedDrop(kMsgOptionOverlaps, {200, 201}), {100, 200}},
        {"past the next", 6 * 200, Posted(3, false, 1), {200, 300}},
        {"held at the end", 6 * 1000, Posted(3, false, 1), {200, 550}},
        {"held at 0", -6 * 1000, Posted(3, false, 0), {0, 200}},
    };
    for (const Case& c : cases) {
        MotionTimeline model(kWidth, kHeight);
        // Kind 1 bars lie at 100..150 and 200..250. The dragged bar is held so that it starts at 0
        // or later and ends by 600, which means a start of 550 at most. Passing the other bar
        // re-sorts the row, so the notice index becomes 1.
        model.AddOptionAt(1, 100, 50);
        model.AddOptionAt(1, 200, 50);
        const int x = ScreenX(model, 100) + 3;
        ASSERT_TRUE(model.Press(x, BarY(1))) << c.what;
        model.Move(x + c.dx, true);  // "altogether" is for poses only
        EXPECT_EQ(model.Drag(), DragMode::Bar3) << c.what;
        EXPECT_EQ(model.FinishDrag(), c.drop) << c.what;
        EXPECT_EQ(Times(model, 3), c.starts) << c.what;
    }
}

// At half a pixel a tick a bar of 1 tick is 0 pixels long, so its left edge reaches the end of
// the timeline; its start is held so that it still ends on the timeline.
TEST(MotionTimelineTest, ABarDraggedToTheEndStillEndsOnTheTimeline) {
    MotionTimeline model(336, kHeight);  // base 5
    // ZoomOut is called until it returns false, leaving the smallest zoom, at which the 1-tick bar
    // is drawn 0 pixels long.
    while (model.Context().ZoomOut()) {
    }
    model.AddOptionAt(0, 0, 1);
    const int x = ScreenX(model, 0);
    ASSERT_TRUE(model.Press(x, BarY(0)));
    model.Move(x + 10000, false);
    model.FinishDrag();
    // The start stops at 599, so 599 + 1 still ends at 600.
    EXPECT_EQ(model.OptionStart(0, 0), 599);
    EXPECT_LE(model.OptionStart(0, 0) + model.OptionLength(0, 0), 600);
}

TEST(MotionTimelineTest, TheModeFollowsTheCheckBoxAtEachMoveAndARefusalRestoresAll) {
    MotionTimeline model = WithPoses({0, 10, 20, 30});
    const MotionTimeline before = model;
    const int x = ScreenX(model, 10) - 16;
    ASSERT_TRUE(model.Press(x, kPoseY));
    model.Move(x + 6 * 5, true);    // 15, 25, 35
    model.Move(x + 6 * 15, false);  // the selected one alone onto 25
    EXPECT_EQ(model.Drag(), DragMode::One);
    EXPECT_EQ(Times(model, 1), (std::vector<int>{0, 25, 25, 35}));
    // The refusal undoes both moves. The followers shifted by the first Move return to 20 and 30
    // along with the pressed pose.
    EXPECT_EQ(model.FinishDrag(), (RefusedDrop(kMsgPoseOverlaps, {25})));
    EXPECT_EQ(model, before);
}

// A press or an edit that comes while a drag is open (its release went elsewhere, or a key was
// pressed with the button down) finds the drag finished as a release would have: the rows sorted
// and checked, the drop's refusal undone.
TEST(MotionTimelineTest, APressOrAnEditWhileDraggingFinishesTheDragFirst) {
    {
        MotionTimeline model = WithPoses({0, 10, 20});
        const int x = ScreenX(model, 10) - 16;
        ASSERT_TRUE(model.Press(x, kPoseY));
        model.Move(x + 6 * 15, false);  // past the pose at 20
        // The second press first finishes the open drag as a release would: the pose moved to 25
        // sorts after 20. The press then selects the cursor in row 0.
        ASSERT_TRUE(model.Press(ScreenX(model, 0), kCursorY));
        EXPECT_EQ(Times(model, 1), (std::vector<int>{0, 20, 25}));
        EXPECT_EQ(Ids(model, 1), (std::vector<int>{0, 2, 1}));
        EXPECT_EQ(model.SelectedRow(), 0);
    }
    {
        MotionTimeline model = WithPoses({0, 10, 20});
        const int x = ScreenX(model, 10) - 16;
        ASSERT_TRUE(model.Press(x, kPoseY));
        model.Move(x + 6 * 15, false);
        // AddPoseAt first finishes the drag, which keeps the pose at 25. It then adds 15 with the
        // next id, 3, and the capture has ended.
        EXPECT_EQ(model.AddPoseAt(15).value, 3);
        EXPECT_FALSE(model.Capturing());
        EXPECT_EQ(Times(model, 1), (std::vector<int>{0, 15, 20, 25}));
    }
    {
        MotionTimeline model = WithPoses({0, 10, 20});
        const int x = ScreenX(model, 10) - 16;
        ASSERT_TRUE(model.Press(x, kPoseY));
        model.Move(x + 6 * 10, false);  // onto the pose at 20: refused at the drop
        // The drag onto 20 is refused and undone before SetPoseTime runs. So id 2 moves from 20 to
        // 30 while id 1 is back at 10.
        EXPECT_EQ(model.SetPoseTime(2, 30, false), TimelineResult::Done(0));
        EXPECT_EQ(Times(model, 1), (std::vector<int>{0, 10, 30}));
    }
}

TEST(MotionTimelineTest, ModelsAreValues) {
    MotionTimeline a = WithPoses({0, 10});
    MotionTimeline b = a;
    EXPECT_EQ(a, b);
    // Adding to the copy leaves the original's option rows empty, so changing one value does not
    // change the other.
    b.AddOptionAt(0, 0, 10);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.OptionCount(0), 0);
}

}  // namespace
}  // namespace zqx
