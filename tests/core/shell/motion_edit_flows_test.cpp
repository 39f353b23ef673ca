#include "core/shell/motion_edit_flows.h"

#include <gtest/gtest.h>

#include "core/base/message_numbers.h"
#include "core/editors/timeline_history.h"
#include "timeline_edit_support.h"

namespace zqx {
namespace {

using test::BarY;
using test::Drag;
using test::ExpectInStep;
using test::kPoseY;
using test::MotionCanvas;
using test::Msg;
using test::ShippedSettings;

// Poses at 0, 20 and 50 (the cursor put there for each) and a bar of each option kind.
struct Built {
    MotionTimeline timeline = MotionCanvas();
    CMotionData motion;

    Built() {
        for (const auto& [time, name] :
             {std::pair{0, "stand.pos"}, std::pair{20, "bow.pos"}, std::pair{50, "crouch.pos"}}) {
            timeline.SetCursorTime(time);
            EXPECT_TRUE(AddPose(timeline, motion, name).changed);
        }
        timeline.SetCursorTime(10);
        EXPECT_TRUE(AddOption(timeline, motion, 0, 15).changed);
        EXPECT_TRUE(AddOption(timeline, motion, 1, 40).changed);
        timeline.SetCursorTime(30);
        EXPECT_TRUE(AddOption(timeline, motion, 2, 5).changed);
    }
};

TEST(MotionEditFlowsTest, BuildingAMotionAddsEntriesKeyedByTheMarksIds) {
    Built b;
    ExpectInStep(b.timeline, b.motion);
    ASSERT_EQ(b.motion.KeyframeCount(), 5);  // 0, 10, 20, 30, 50
    const tagMOTIONDATA& at10 = *b.motion.FindKeyframe(10);
    ASSERT_EQ(at10.Leds.size(), 2u);
    EXPECT_EQ(at10.Leds[0].Text(), "LD00000000001000000015");
    EXPECT_EQ(at10.Leds[1].Text(), "LD01000000001000000040");
    ASSERT_EQ(b.motion.FindKeyframe(30)->Buzzers.size(), 1u);
    EXPECT_EQ(b.motion.FindKeyframe(30)->Buzzers[0].Text(), "BZ000000003000000005");
    EXPECT_EQ(b.motion.FindKeyframe(20)->Poses[0].Name(), "bow.pos");
    EXPECT_EQ(b.motion.MotionLength(), 50);

    // The first pose of an empty motion lands at 0 wherever the cursor stands.
    MotionTimeline timeline = MotionCanvas();
    CMotionData motion;
    timeline.SetCursorTime(120);
    ASSERT_TRUE(AddPose(timeline, motion, "stand.pos").changed);
    EXPECT_NE(motion.FindKeyframe(0), nullptr);
    ExpectInStep(timeline, motion);
}

TEST(MotionEditFlowsTest, RefusedAddsShowTheCanvasMessageThen17AndChangeNothing) {
    Built b;
    const MotionTimeline timeline = b.timeline;
    const CMotionData motion = b.motion;

    b.timeline.SetCursorTime(20);  // a pose stands there
    MotionTimeline before = b.timeline;
    TimelineEdit edit = AddPose(b.timeline, b.motion, "wave_a.pos");
    EXPECT_EQ(edit.canvas.message, Msg(104, {20}));
    EXPECT_EQ(edit.messages, std::vector{Msg(kMsgSetPoseInMotionFailed)});
    EXPECT_FALSE(edit.changed);
    EXPECT_EQ(b.timeline, before);
    EXPECT_EQ(b.motion, motion);

    // A bar overlapping the LED 1 bar at 10..25, and one past the end of the timeline.
    b.timeline.SetCursorTime(20);
    edit = AddOption(b.timeline, b.motion, 0, 10);
    EXPECT_EQ(edit.canvas.message, Msg(105, {20, 25}));
    EXPECT_EQ(edit.messages, std::vector{Msg(kMsgSetPoseInMotionFailed)});
    b.timeline.SetCursorTime(590);
    edit = AddOption(b.timeline, b.motion, 2, 11);
    EXPECT_EQ(edit.canvas.message, Msg(101, {1}));
    EXPECT_EQ(edit.messages, std::vector{Msg(kMsgSetPoseInMotionFailed)});
    EXPECT_EQ(b.motion, motion);
    EXPECT_EQ(b.timeline.Row(4), timeline.Row(4));
}

TEST(MotionEditFlowsTest, DeletesNeedASelectionAndRemoveTheEntryOfTheMark) {
    Built b;
    b.timeline.ClearSelection();
    const CMotionData motion = b.motion;
    EXPECT_EQ(DeletePose(b.timeline, b.motion).messages, std::vector{Msg(kMsgNoPoseSelected)});
    EXPECT_EQ(DeleteOption(b.timeline, b.motion).messages, std::vector{Msg(kMsgNoOptionSelected)});
    EXPECT_EQ(b.motion, motion);

    // The LED 2 bar: its option goes, the LED 1 option of the same keyframe stays.
    ASSERT_TRUE(b.timeline.Press(b.timeline.Context().XOfTime(10) + 3, BarY(1)));
    b.timeline.FinishDrag();
    ASSERT_EQ(SelectedOptionKind(b.timeline), 1);
    TimelineEdit edit = DeleteOption(b.timeline, b.motion);
    EXPECT_TRUE(edit.changed);
    EXPECT_EQ(b.motion.FindKeyframe(10)->Leds.size(), 1u);
    EXPECT_EQ(b.motion.FindKeyframe(10)->Leds[0].Channel(), 0);
    ExpectInStep(b.timeline, b.motion);

    // Deleting the first pose shifts the others so that the new first lies at 0; the references
    // follow.
    ASSERT_TRUE(b.timeline.Press(b.timeline.Context().XOfTime(0), kPoseY));
    b.timeline.FinishDrag();
    edit = DeletePose(b.timeline, b.motion);
    EXPECT_TRUE(edit.changed);
    EXPECT_EQ(b.motion.FindKeyframe(0)->Poses[0].Name(), "bow.pos");
    EXPECT_EQ(b.motion.FindKeyframe(30)->Poses[0].Name(), "crouch.pos");
    EXPECT_EQ(b.motion.PoseNameCount(), 2);
    ExpectInStep(b.timeline, b.motion);
}

TEST(MotionEditFlowsTest, DraggedMarksCarryTheirEntriesAlong) {
    Built b;
    // The pose at 20 dragged to 40 (6 pixels a tick).
    DropResult drop = Drag(b.timeline, 20, kPoseY, 120);
    ASSERT_TRUE(drop.notice.has_value());
    NoticeAction action = MotionNotice(b.timeline, b.motion, *drop.notice);
    EXPECT_TRUE(action.changed);
    EXPECT_EQ(b.motion.FindKeyframe(40)->Poses[0].Name(), "bow.pos");
    ExpectInStep(b.timeline, b.motion);

    // The first pose dragged later: the poses are normalised, every reference shifts.
    drop = Drag(b.timeline, 0, kPoseY, 30);
    ASSERT_TRUE(drop.notice.has_value());
    EXPECT_EQ(drop.notice->index, 0);
    EXPECT_FALSE(drop.notice->unchanged);
    MotionNotice(b.timeline, b.motion, *drop.notice);
    ExpectInStep(b.timeline, b.motion);
    EXPECT_EQ(b.motion.FindKeyframe(0)->Poses[0].Name(), "stand.pos");

    // A bar dragged, with its length kept; then a click without a move only refreshes.
    drop = Drag(b.timeline, 30, BarY(2), 60);
    ASSERT_TRUE(drop.notice.has_value());
    EXPECT_TRUE(MotionNotice(b.timeline, b.motion, *drop.notice).changed);
    ExpectInStep(b.timeline, b.motion);
    const CMotionData motion = b.motion;
    drop = Drag(b.timeline, 40, BarY(2), 0);
    ASSERT_TRUE(drop.notice.has_value());
    action = MotionNotice(b.timeline, b.motion, *drop.notice);
    EXPECT_EQ(action, (NoticeAction{std::nullopt, false, true}));
    EXPECT_EQ(b.motion, motion);

    // The cursor moved: seek there.
    b.timeline.SetCursorTime(33);
    EXPECT_EQ(MotionNotice(b.timeline, b.motion, TimelineNotice{0, false, 0}).seek, 33);
    EXPECT_EQ(MotionNotice(b.timeline, b.motion, TimelineNotice{0, true, 0}).seek, std::nullopt);
}

TEST(MotionEditFlowsTest, TheTimeFieldMovesTheSelectedPoseOrShowsItsTimeAgain) {
    struct Case {
        const char* text;
        bool moveAltogether;
        bool accepted;
        std::optional<TimelineMessage> canvasMessage;
        std::vector<int> poseTimes;  // after the edit
    };
    const Case cases[] = {
        {"61.0", false, false, std::nullopt, {0, 20, 50}},  // 610 > MotionMaxFrame 600
        {"-1", false, false, std::nullopt, {0, 20, 50}},
        {"5.0", false, false, Msg(102, {50}), {0, 20, 50}},  // another pose stands there
        {"3.1", false, true, std::nullopt, {0, 31, 50}},     // 31, not 30
        {"3.1", true, true, std::nullopt, {0, 31, 61}},      // the later poses move along
        {"58.1", true, false, Msg(102, {611}), {0, 20, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Built b;
        ASSERT_TRUE(b.timeline.Press(b.timeline.Context().XOfTime(20), kPoseY));
        b.timeline.FinishDrag();
        const CMotionData before = b.motion;
        const TimelineEdit edit =
            SetSelectedPoseTime(b.timeline, b.motion, ShippedSettings(), c.text, c.moveAltogether);
        EXPECT_EQ(edit.changed, c.accepted);
        EXPECT_EQ(edit.restoreField, !c.accepted);
        EXPECT_EQ(edit.canvas.message, c.canvasMessage);
        std::vector<int> times;
        for (const TimelineMark& pose : b.timeline.Row(1)) {
            times.push_back(pose.time);
        }
        EXPECT_EQ(times, c.poseTimes);
        ExpectInStep(b.timeline, b.motion);
        if (!c.accepted) {
            EXPECT_EQ(b.motion, before);
        }
    }
}

// Leaving a field without changing it (the focus passing through) is no edit and no message.
TEST(MotionEditFlowsTest, FieldsLeftUnchangedAreNoEdit) {
    for (const bool together : {false, true}) {
        Built b;
        ASSERT_TRUE(b.timeline.Press(b.timeline.Context().XOfTime(20), kPoseY));
        b.timeline.FinishDrag();
        const MotionTimeline timeline = b.timeline;
        TimelineEdit edit =
            SetSelectedPoseTime(b.timeline, b.motion, ShippedSettings(), "2.0", together);
        EXPECT_EQ(edit, DoneEdit(false));
        EXPECT_EQ(b.timeline, timeline);
    }
    Built b;
    ASSERT_TRUE(b.timeline.Press(b.timeline.Context().XOfTime(30) + 2, BarY(2)));
    b.timeline.FinishDrag();
    EXPECT_EQ(SetSelectedOptionLength(b.timeline, b.motion, ShippedSettings(), "0.5"),
              DoneEdit(false));
}

TEST(MotionEditFlowsTest, TheLengthFieldSetsTheSelectedOptionsDuration) {
    Built b;
    // The LED 1 bar at 10 (length 15) and another LED 1 bar at 40.
    b.timeline.SetCursorTime(40);
    ASSERT_TRUE(AddOption(b.timeline, b.motion, 0, 10).changed);
    ASSERT_TRUE(b.timeline.Press(b.timeline.Context().XOfTime(10) + 3, BarY(0)));
    b.timeline.FinishDrag();
    const CMotionData before = b.motion;

    TimelineEdit edit = SetSelectedOptionLength(b.timeline, b.motion, ShippedSettings(), "0.05");
    EXPECT_TRUE(edit.restoreField);  // 0 ticks, below MotionMinFrame 1
    edit = SetSelectedOptionLength(b.timeline, b.motion, ShippedSettings(), "3.1");
    EXPECT_TRUE(edit.restoreField);  // would reach into the bar at 40
    EXPECT_EQ(edit.canvas.message, Msg(105, {40, 41}));
    EXPECT_EQ(b.motion, before);

    edit = SetSelectedOptionLength(b.timeline, b.motion, ShippedSettings(), "2.5");
    EXPECT_TRUE(edit.changed);
    EXPECT_EQ(b.motion.FindLed(b.timeline.SelectedOptionId(0), 0)->Duration(), 25);
    ExpectInStep(b.timeline, b.motion);
    const MotionInfo info = MotionInfoOf(b.timeline, b.motion, ShippedSettings());
    EXPECT_EQ(info.option, "LED1");
    EXPECT_EQ(info.length, "2.5");
    EXPECT_EQ(info.totalTime, "5.0");
    EXPECT_FALSE(info.poseSelected);
    EXPECT_EQ(info.time, "");
}

TEST(MotionEditFlowsTest, TheComboBoxRenamesTheSelectedPose) {
    Built b;
    EXPECT_FALSE(RenameSelectedPose(b.timeline, b.motion, "x.pos").changed);  // bar selected
    ASSERT_TRUE(b.timeline.Press(b.timeline.Context().XOfTime(50), kPoseY));
    b.timeline.FinishDrag();
    EXPECT_FALSE(RenameSelectedPose(b.timeline, b.motion, "crouch.pos").changed);
    EXPECT_TRUE(RenameSelectedPose(b.timeline, b.motion, "wave_b.pos").changed);
    const MotionInfo info = MotionInfoOf(b.timeline, b.motion, ShippedSettings());
    EXPECT_EQ(info.poseName, "wave_b.pos");
    EXPECT_EQ(info.time, "5.0");
    EXPECT_EQ(info.option, "");
    ExpectInStep(b.timeline, b.motion);
}

TEST(MotionEditFlowsTest, LayOutGivesEveryEntryTheIdOfItsMark) {
    Built b;
    CMotionData loaded = b.motion;  // as read from a file: ids are 0
    for (int k = 0; k < loaded.KeyframeCount(); ++k) {
        for (CPoseNameData& pose : loaded.GetKeyframe(k)->Poses) {
            pose.SetId(0);
        }
        for (CLedData& led : loaded.GetKeyframe(k)->Leds) {
            led.SetId(0);
        }
    }
    MotionTimeline timeline = b.timeline;  // marks of another motion are cleared first
    timeline.SetCursorTime(300);
    EXPECT_TRUE(LayOutMotion(timeline, loaded).empty());
    EXPECT_EQ(timeline.GetCursorTime(), 0);
    EXPECT_EQ(timeline.SelectedRow(), -1);
    EXPECT_EQ(timeline.PoseCount(), 3);
    ExpectInStep(timeline, loaded);
}

// A motion the canvas cannot show whole (21 poses; two overlapping LED bars): the lay-out stops
// at the first refusal with the canvas's message and 17; the entries it did not place keep their
// place in the motion under ids no mark has, so a delete never reaches them.
TEST(MotionEditFlowsTest, LayOutStopsAtTheFirstRefusalAndKeepsTheRestOutOfReach) {
    CMotionData many;  // as read from a file: every id is 0
    for (int i = 0; i < 21; ++i) {
        tagMOTIONDATA keyframe(i * 10);
        keyframe.Poses.emplace_back(0, i * 10, "stand.pos");
        many.AddKeyframe(std::move(keyframe));
    }
    MotionTimeline timeline = MotionCanvas();
    EXPECT_EQ(LayOutMotion(timeline, many), std::vector{Msg(kMsgSetPoseInMotionFailed)});
    EXPECT_EQ(timeline.PoseCount(), 20);
    EXPECT_EQ(many.PoseNameCount(), 21);
    EXPECT_LT(many.FindKeyframe(200)->Poses[0].Id(), 0);
    ExpectInStep(timeline, many);

    CMotionData overlapping;
    overlapping.AddPoseName(CPoseNameData(0, 0, "stand.pos"));
    overlapping.AddLed(CLedData(0, 0, 0, 10, 30));
    overlapping.AddLed(CLedData(1, 0, 0, 20, 30));
    overlapping.AddBuzzer(CBuzzerData(0, 0, 50, 5));
    timeline = MotionCanvas();
    EXPECT_EQ(LayOutMotion(timeline, overlapping),
              (std::vector{Msg(105, {20, 40}), Msg(kMsgSetPoseInMotionFailed)}));
    ExpectInStep(timeline, overlapping);
    EXPECT_EQ(timeline.OptionCount(0), 1);
    EXPECT_EQ(timeline.OptionCount(2), 0);
    // Deleting the placed bar removes its option only.
    ASSERT_TRUE(timeline.Press(timeline.Context().XOfTime(10) + 3, BarY(0)));
    timeline.FinishDrag();
    EXPECT_TRUE(DeleteOption(timeline, overlapping).changed);
    EXPECT_EQ(overlapping.FindKeyframe(20)->Leds.size(), 1u);
    EXPECT_EQ(overlapping.FindKeyframe(50)->Buzzers.size(), 1u);
    EXPECT_EQ(overlapping.FindKeyframe(10), nullptr);
}

// The history of a motion document: every edit is one step, undo takes the marks, the selection
// and the motion back exactly, redo makes them again, and the clean mark follows the save.
TEST(MotionEditFlowsTest, UndoAndRedoTakeWholeSequencesBackAndForth) {
    using History = TimelineHistory<MotionTimeline, CMotionData>;
    MotionTimeline timeline = MotionCanvas();
    CMotionData motion;
    History history({timeline, motion}, [&](const History::Snapshot& s) {
        timeline = s.timeline;
        motion = s.document;
    });
    // The state before and after each step.
    std::vector<History::Snapshot> before;
    std::vector<History::Snapshot> after;
    // Runs a command as the editor does: the state before, the command, one record.
    const auto edit = [&](int caption, const std::function<TimelineEdit()>& command) {
        const History::Snapshot from{timeline, motion};
        const TimelineEdit e = command();
        if (e.changed) {
            history.Record(caption, from, {timeline, motion});
            before.push_back(from);
            after.push_back({timeline, motion});
        }
        return e.changed;
    };
    ASSERT_TRUE(edit(1, [&] { return AddPose(timeline, motion, "stand.pos"); }));
    timeline.SetCursorTime(30);
    ASSERT_TRUE(edit(2, [&] { return AddPose(timeline, motion, "bow.pos"); }));
    ASSERT_TRUE(edit(3, [&] { return AddOption(timeline, motion, 2, 20); }));
    // A refused edit records nothing.
    EXPECT_FALSE(edit(9, [&] { return AddOption(timeline, motion, 2, 5); }));
    history.MarkClean();  // saved here, after 3 steps
    // A drag, recorded against the state kept after the last edit.
    before.push_back(history.Kept());
    const DropResult drop = Drag(timeline, 30, kPoseY, 60);
    ASSERT_TRUE(drop.notice.has_value());
    ASSERT_TRUE(MotionNotice(timeline, motion, *drop.notice).changed);
    history.RecordFromKept(4, {timeline, motion});
    after.push_back({timeline, motion});
    ASSERT_TRUE(edit(5, [&] { return DeletePose(timeline, motion); }));
    EXPECT_FALSE(history.IsClean());

    for (std::size_t i = before.size(); i-- > 0;) {
        EXPECT_EQ(history.UndoCaption(), static_cast<int>(i + 1));
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(timeline, before[i].timeline) << i;
        EXPECT_EQ(motion, before[i].document) << i;
        EXPECT_EQ(history.IsClean(), i == 3) << i;
    }
    EXPECT_FALSE(history.Undo());
    EXPECT_EQ(motion, CMotionData());
    for (std::size_t i = 0; i < after.size(); ++i) {
        ASSERT_TRUE(history.Redo());
        EXPECT_EQ(timeline, after[i].timeline) << i;
        EXPECT_EQ(motion, after[i].document) << i;
        ExpectInStep(timeline, motion);
    }
    EXPECT_EQ(history.RedoCaption(), 0);

    // A new edit after an undo drops what could have been redone; a reset forgets everything.
    ASSERT_TRUE(history.Undo());
    timeline = history.Kept().timeline;
    timeline.SetCursorTime(100);
    ASSERT_TRUE(edit(6, [&] { return AddOption(timeline, motion, 0, 10); }));
    EXPECT_EQ(history.RedoCaption(), 0);
    EXPECT_EQ(history.UndoCaption(), 6);
    history.Reset({timeline, motion});
    EXPECT_EQ(history.UndoCaption(), 0);
    EXPECT_TRUE(history.IsClean());
}

}  // namespace
}  // namespace zqx
