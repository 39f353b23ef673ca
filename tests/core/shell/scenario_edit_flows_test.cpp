/*
 * Tests the scenario edit flows: adding, deleting and replacing motions, moving boxes by the time
 * field or by drag, and laying out a loaded scenario. Each flow takes the timeline canvas and the
 * scenario entries together and must leave them in step. The canvas refuses boxes that overlap or
 * run past ScenarioMaxFrame, which is 6000 ticks here. A refused flow returns messages and leaves
 * both the canvas and the entries unchanged.
 */
#include "core/shell/scenario_edit_flows.h"

#include <gtest/gtest.h>

#include "core/base/message_numbers.h"
#include "support/playback_data.h"
#include "support/scratch_dir.h"
#include "timeline_edit_support.h"

namespace zqx {
namespace {

using test::Drag;
using test::ExpectInStep;
using test::kBoxY;
using test::Msg;
using test::ScenarioCanvas;
using test::ShippedSettings;

// A project folder with the motions the scenario picks from: walk (120 ticks), turn (80),
// long (230), still (one pose at 0: no length) and lights (an LED option only).
class ScenarioEditFlowsTest : public ::testing::Test {
protected:
    // Writes every motion file into the scratch folder before any test runs, because AddMotion and
    // ChangeSelectedMotion read motions by name from the project folder.
    ScenarioEditFlowsTest() {
        project.SetProjectFolder(scratch.Path());
        const auto write = [&](const std::string& name, const CMotionData& motion) {
            EXPECT_TRUE(test::WriteMotionFile(scratch.Path(), name, motion));
        };
        write("walk.mtn", test::MakeMotion({{0, "a.pos"}, {120, "b.pos"}}));
        write("turn.mtn", test::MakeMotion({{0, "a.pos"}, {80, "b.pos"}}));
        write("long.mtn", test::MakeMotion({{0, "a.pos"}, {230, "b.pos"}}));
        write("still.mtn", test::MakeMotion({{0, "a.pos"}}));
        CMotionData lights;
        lights.AddLed(CLedData(1, 0, 0, 0, 30));
        write("lights.mtn", lights);
    }

    // walk at 0 and turn at 200.
    void AddTwo() {
        // A failed add stops the test here, because every later step relies on the two boxes.
        ASSERT_TRUE(AddMotion(timeline, scenario, project, "walk.mtn").changed);
        timeline.SetCursorTime(200);
        ASSERT_TRUE(AddMotion(timeline, scenario, project, "turn.mtn").changed);
    }

    void Select(int start) {
        // Presses 2 pixels right of the box's start at box height, so the press lands inside the
        // box that starts at that tick.
        ASSERT_TRUE(timeline.Press(timeline.Context().XOfTime(start) + 2, kBoxY));
        timeline.FinishDrag();
    }

    std::vector<std::pair<int, std::string>> Entries() const {
        std::vector<std::pair<int, std::string>> entries;
        for (const tagSCENARIODATA& e : scenario.Entries()) {
            entries.emplace_back(e.StartTime, e.MotionName);
        }
        return entries;
    }

    test::ScratchDir scratch;
    CProjectData project;
    ScenarioTimeline timeline = ScenarioCanvas();
    CScenarioData scenario;
};

TEST_F(ScenarioEditFlowsTest, AddMotionReadsTheMotionAndPlacesABoxOfItsLength) {
    AddTwo();
    ExpectInStep(timeline, scenario);
    ASSERT_EQ(scenario.Size(), 2);
    EXPECT_EQ(scenario.Get(1)->PlayTime, 80);
    EXPECT_EQ(scenario.Get(1)->MotionName, "turn.mtn");
    EXPECT_EQ(scenario.Get(1)->ID, timeline.MotionId(1));

    struct Case {
        const char* name;
        int cursor;
        std::vector<TimelineMessage> messages;
        std::optional<TimelineMessage> canvas;
    };
    const Case cases[] = {
        {"missing.mtn", 400, {Msg(kMsgLoadMotionFailed)}, std::nullopt},
        {"still.mtn", 400, {Msg(kMsgNoPlayableMotionToAdd)}, std::nullopt},
        {"lights.mtn", 400, {Msg(kMsgMotionWithoutPose)}, std::nullopt},
        {"walk.mtn", 5990, {Msg(kMsgSetMotionInScenarioFailed)}, Msg(101, {110})},
        {"walk.mtn", 250, {Msg(kMsgSetMotionInScenarioFailed)}, Msg(106, {250, 280})},
    };
    // These copies let each refused case check that the canvas row and the entries are exactly as
    // before.
    const ScenarioTimeline before = timeline;
    const CScenarioData entries = scenario;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Walk is 120 ticks. At 5990 it would end at 6110, which is 110 past the 6000-tick limit
        // (message 101 with 110). At 250 it would overlap turn, which runs from 200 to 280
        // (message 106).
        timeline.SetCursorTime(c.cursor);
        const TimelineEdit edit = AddMotion(timeline, scenario, project, c.name);
        EXPECT_EQ(edit.messages, c.messages);
        EXPECT_EQ(edit.canvas.message, c.canvas);
        EXPECT_FALSE(edit.changed);
        EXPECT_EQ(timeline.Row(1), before.Row(1));
        EXPECT_EQ(scenario, entries);
    }

    // A project with no folder set is refused with kMsgNoDataPath before any file is read.
    CProjectData noFolder;
    EXPECT_EQ(AddMotion(timeline, scenario, noFolder, "walk.mtn").messages,
              std::vector{Msg(kMsgNoDataPath)});
}

TEST_F(ScenarioEditFlowsTest, DeleteMotionNeedsASelectedBox) {
    AddTwo();
    timeline.ClearSelection();
    EXPECT_EQ(DeleteMotion(timeline, scenario).messages, std::vector{Msg(kMsgNoMotionSelected)});
    EXPECT_EQ(scenario.Size(), 2);
    Select(0);
    EXPECT_TRUE(DeleteMotion(timeline, scenario).changed);
    EXPECT_EQ(Entries(), (std::vector<std::pair<int, std::string>>{{200, "turn.mtn"}}));
    ExpectInStep(timeline, scenario);
}

TEST_F(ScenarioEditFlowsTest, TheComboBoxReplacesTheMotionWhenItFitsBeforeTheNextBox) {
    AddTwo();
    Select(0);
    const CScenarioData before = scenario;
    // long is 230 ticks: 30 more than the gap before turn at 200.
    TimelineEdit edit =
        ChangeSelectedMotion(timeline, scenario, project, ShippedSettings(), "long.mtn");
    EXPECT_EQ(edit.messages, std::vector{Msg(kMsgMotionsOverlapping, {30})});
    EXPECT_TRUE(edit.restoreField);
    edit = ChangeSelectedMotion(timeline, scenario, project, ShippedSettings(), "missing.mtn");
    EXPECT_EQ(edit.messages, std::vector{Msg(kMsgLoadMotionFailed)});
    EXPECT_EQ(scenario, before);
    // Choosing the motion the box already has changes nothing.
    EXPECT_FALSE(
        ChangeSelectedMotion(timeline, scenario, project, ShippedSettings(), "walk.mtn").changed);

    // The last box is limited by ScenarioMaxFrame only.
    Select(200);
    // Replacing a motion gives its box a new ID, so the old ID is kept for comparison.
    const int oldId = timeline.SelectedMotionId();
    edit = ChangeSelectedMotion(timeline, scenario, project, ShippedSettings(), "long.mtn");
    EXPECT_TRUE(edit.changed);
    EXPECT_NE(timeline.SelectedMotionId(), oldId);
    EXPECT_EQ(timeline.MotionStart(timeline.SelectedMotionId()), 200);
    EXPECT_EQ(Entries(),
              (std::vector<std::pair<int, std::string>>{{0, "walk.mtn"}, {200, "long.mtn"}}));
    ExpectInStep(timeline, scenario);

    edit = ChangeSelectedMotion(timeline, scenario, project, ShippedSettings(), "turn.mtn");
    EXPECT_TRUE(edit.changed);
    // The field text is read with one decimal, times ten in ticks: 580.0 puts turn at 5800. Long
    // would then end at 5800+230 = 6030.
    ASSERT_TRUE(
        SetSelectedMotionStart(timeline, scenario, ShippedSettings(), "580.0", false).changed);
    edit = ChangeSelectedMotion(timeline, scenario, project, ShippedSettings(), "long.mtn");
    EXPECT_EQ(edit.messages, std::vector{Msg(kMsgMotionsOverlapping, {30})});  // 6030 - 6000
}

TEST_F(ScenarioEditFlowsTest, TheTimeFieldMovesTheSelectedBoxOrShowsItsStartAgain) {
    struct Case {
        const char* text;
        bool moveAltogether;
        int select;
        bool accepted;
        std::optional<TimelineMessage> canvas;
        std::vector<int> starts;
    };
    const Case cases[] = {
        {"600.1", false, 200, false, std::nullopt, {0, 200}},  // above ScenarioMaxFrame
        {"-0.1", false, 200, false, std::nullopt, {0, 200}},
        {"1.0", false, 200, false, Msg(106, {10, 90}), {0, 200}},
        {"25.0", false, 200, true, std::nullopt, {0, 250}},
        {"1.0", true, 0, true, std::nullopt, {10, 210}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from a fresh canvas and empty entries, so an earlier case cannot leave
        // a box behind.
        timeline = ScenarioCanvas();
        scenario = CScenarioData();
        AddTwo();
        Select(c.select);
        const TimelineEdit edit =
            SetSelectedMotionStart(timeline, scenario, ShippedSettings(), c.text, c.moveAltogether);
        EXPECT_EQ(edit.changed, c.accepted);
        EXPECT_EQ(edit.restoreField, !c.accepted);
        EXPECT_EQ(edit.canvas.message, c.canvas);
        std::vector<int> starts;
        for (const tagSCENARIODATA& e : scenario.Entries()) {
            starts.push_back(e.StartTime);
        }
        EXPECT_EQ(starts, c.starts);
        ExpectInStep(timeline, scenario);
    }
}

TEST_F(ScenarioEditFlowsTest, DraggedBoxesCarryTheirEntriesAlong) {
    AddTwo();
    // Dragging turn by 50 ticks only produces a notice on the canvas; ScenarioNotice is what
    // carries that move into the entries.
    DropResult drop = Drag(timeline, 200, kBoxY, 50);
    ASSERT_TRUE(drop.notice.has_value());
    EXPECT_TRUE(ScenarioNotice(timeline, scenario, *drop.notice).changed);
    EXPECT_EQ(Entries(),
              (std::vector<std::pair<int, std::string>>{{0, "walk.mtn"}, {250, "turn.mtn"}}));
    // With "Move Motions altogether" the later box moves by the same step.
    drop = Drag(timeline, 0, kBoxY, 100, true);
    ASSERT_TRUE(drop.notice.has_value());
    ScenarioNotice(timeline, scenario, *drop.notice);
    EXPECT_EQ(Entries(),
              (std::vector<std::pair<int, std::string>>{{100, "walk.mtn"}, {350, "turn.mtn"}}));
    ExpectInStep(timeline, scenario);

    // After the moves, walk starts at 100, ends at 100+120 = 220 and turn ends at 350+80 = 430; as
    // text at one decimal these are 10.0, 22.0 and 43.0.
    const ScenarioInfo info = ScenarioInfoOf(timeline, scenario);
    EXPECT_EQ(info.motionName, "walk.mtn");
    EXPECT_EQ(info.time, "10.0");
    EXPECT_EQ(info.end, "22.0");
    EXPECT_EQ(info.start, "10.0");
    EXPECT_EQ(info.totalTime, "43.0");

    timeline.SetCursorTime(1234);
    // With this notice, the seek result equals the cursor time, 1234.
    EXPECT_EQ(ScenarioNotice(timeline, scenario, TimelineNotice{0, false, 0}).seek, 1234);
}

// A scenario file whose entries overlap: the lay-out stops at the first refusal (106, then 23);
// the entries without a box keep their place under IDs no box has.
TEST_F(ScenarioEditFlowsTest, LayOutStopsAtTheFirstRefusalAndKeepsTheRestOutOfReach) {
    // The second entry starts at 100 while the first runs until 120. Its refusal stops the
    // lay-out, so the third entry at 300 also gets no box.
    scenario.Append({7, 0, 120, "walk.mtn"});
    scenario.Append({8, 100, 80, "turn.mtn"});
    scenario.Append({9, 300, 80, "turn.mtn"});
    timeline.SetCursorTime(500);
    EXPECT_EQ(LayOutScenario(timeline, scenario),
              (std::vector{Msg(106, {100, 120}), Msg(kMsgSetMotionInScenarioFailed)}));
    EXPECT_EQ(timeline.GetCursorTime(), 0);
    EXPECT_EQ(timeline.MotionCount(), 1);
    // Unplaced entries get distinct negative IDs, so no canvas edit can match them.
    EXPECT_LT(scenario.Get(1)->ID, 0);
    EXPECT_LT(scenario.Get(2)->ID, 0);
    EXPECT_NE(scenario.Get(1)->ID, scenario.Get(2)->ID);
    ExpectInStep(timeline, scenario);
    Select(0);
    // Deleting the only box removes entry 7 alone; the unplaced entries stay in their order.
    EXPECT_TRUE(DeleteMotion(timeline, scenario).changed);
    EXPECT_EQ(Entries(),
              (std::vector<std::pair<int, std::string>>{{100, "turn.mtn"}, {300, "turn.mtn"}}));
}

}  // namespace
}  // namespace zqx
