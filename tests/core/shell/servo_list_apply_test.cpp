/*
 * Tests how the servo list is refreshed from the project's servo table and the pose. The refresh
 * holds angles and torques to each servo's limits, builds the column texts and colours of each
 * row, and reports marks and a once-per-project notice. RefreshServoList only computes a view, and
 * RefreshAndApplyServoList also writes the corrected pose, marks and notice state back. Edit mode
 * and refresh cause decide whether a correction is made, marked or noticed at all.
 */
#include "core/shell/servo_list_apply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zqx {
namespace {

namespace col = servo_list_column;

// Builds a servo row whose name is the tag and whose part is "Part " plus the tag. Min and max are
// absolute angles and init is the initial angle; RevSlo is always 32 here.
CServoParamData Servo(const char* tag, int id, double min, double max, double init, int torq) {
    CServoParamData r;
    r.Id = id;
    r.Name = tag;
    r.Part = std::string("Part ") + tag;
    r.LRimit.Set(min);
    r.RLimit.Set(max);
    r.InitAngle.Set(init);
    r.Torq = torq;
    r.RevSlo = 32;
    return r;
}

// A project whose servo table has the given rows, and the pose built from it.
struct Fixture {
    CProjectData project;
    CPoseData pose;
    MainState state;
    PoseEditorState editor;

    // The rows are moved into the table before the pose is built from it, so the pose has one
    // entry per row in the same order. InstallProject starts a fresh project state, and
    // ResetTorque sets the torque flags from the table.
    explicit Fixture(std::vector<CServoParamData> rows) {
        CServoTable& table = project.EnsureServoTable();
        for (CServoParamData& r : rows) {
            table.Append(std::move(r));
        }
        pose.BuildFromServoTable(table, PoseKind::Pose);
        state.InstallProject();
        editor.ResetTorque(&table, 0);
    }

    ServoListView Refresh(RefreshCause cause = RefreshCause::Edit) {
        // Passes 0xF0E6E6 as the background for shaded rows, and the pose size as the row count
        // the list already has.
        return RefreshAndApplyServoList(project, pose, state, editor, 0xF0E6E6, pose.Size(), cause);
    }
};

TEST(ServoListTest, AnAngleBeyondTheLimitIsHeldMarkedAndNoticedOnce) {
    Fixture f({Servo("S001", 1, -150.0, 150.0, 0.0, 100)});
    f.pose.Get(0)->Angle.Set(200.0);

    // 200 is past the 150 limit, so it is held at +150.0 in both the view and the pose, pose 0 is
    // marked, and the notice is due.
    ServoListView view = f.Refresh();
    EXPECT_TRUE(view.clamped);
    EXPECT_TRUE(view.showCorrectedNotice);
    EXPECT_EQ(view.markSet, kMarkPose0);
    EXPECT_EQ(view.rows[0].columns[col::kAngle], "+150.0");
    EXPECT_EQ(f.pose.Get(0)->Angle.Text(), "+150.0");
    EXPECT_TRUE(f.state.HasMark(kMarkPose0));
    EXPECT_TRUE(f.state.CorrectedNoticeShown());

    // A second correction in the same project: marked, no message.
    f.state.ClearMarks();
    f.pose.Get(0)->Angle.Set(-151.0);
    view = f.Refresh();
    EXPECT_TRUE(view.clamped);
    EXPECT_FALSE(view.showCorrectedNotice);
    EXPECT_EQ(f.pose.Get(0)->Angle.Text(), "-150.0");
    EXPECT_TRUE(f.state.HasMark(kMarkPose0));

    // Nothing to correct: nothing marked.
    f.state.ClearMarks();
    view = f.Refresh();
    EXPECT_FALSE(view.clamped);
    EXPECT_EQ(view.markSet, 0u);
    EXPECT_EQ(f.state.Marks(), 0u);

    // A new project shows the notice again.
    f.state.InstallProject();
    f.pose.Get(0)->Angle.Set(300.0);
    EXPECT_TRUE(f.Refresh().showCorrectedNotice);
}

TEST(ServoListTest, TheRefreshItselfChangesNothing) {
    Fixture f({Servo("S001", 1, -150.0, 150.0, 0.0, 100)});
    f.pose.Get(0)->Angle.Set(200.0);
    // The state is passed in as a context copy, so the view can report a mark and a notice without
    // the state being touched.
    const ServoListView view = RefreshServoList(f.project, f.pose, ServoListContextOf(f.state),
                                                f.editor, 0, f.pose.Size(), RefreshCause::Edit);
    // The view shows and carries the corrected pose; the pose and the state stay as they were.
    ASSERT_TRUE(view.correctedPose.has_value());
    EXPECT_EQ(view.correctedPose->Get(0)->Angle.Text(), "+150.0");
    EXPECT_EQ(view.rows[0].columns[col::kAngle], "+150.0");
    EXPECT_EQ(view.markSet, kMarkPose0);
    EXPECT_TRUE(view.showCorrectedNotice);
    EXPECT_EQ(f.pose.Get(0)->Angle.Text(), "+200.0");
    EXPECT_EQ(f.state.Marks(), 0u);
    EXPECT_FALSE(f.state.CorrectedNoticeShown());
}

TEST(ServoListTest, LimitsAreRelativeToTheInitialAngle) {
    // Absolute range 10..100 with initial 40: pose angles -30..+60.
    Fixture f({Servo("S001", 1, 10.0, 100.0, 40.0, 100)});
    // Relative limits are 10-40 = -30 and 100-40 = +60, so -45 is held at -030.0.
    f.pose.Get(0)->Angle.Set(-45.0);
    const ServoListView view = f.Refresh();
    EXPECT_EQ(f.pose.Get(0)->Angle.Text(), "-030.0");
    EXPECT_EQ(view.rows[0].columns[col::kMaxAngle], "+060.0");
    EXPECT_EQ(view.rows[0].columns[col::kMinAngle], "-030.0");
}

TEST(ServoListTest, MaxTorqueIsHeldToTheServosOwnMaximum) {
    Fixture f({Servo("S001", 1, -150.0, 150.0, 0.0, 80)});
    // The pose asks for 120, but the servo's Torq is 80, so the pose is held to 80.
    f.pose.Get(0)->MaxTorque.Set(120);
    const ServoListView view = f.Refresh();
    EXPECT_TRUE(view.clamped);
    EXPECT_EQ(f.pose.Get(0)->MaxTorque.Value(), 80);
    EXPECT_EQ(view.rows[0].columns[col::kMaxTorque], " 80");
}

TEST(ServoListTest, PlaybackTicksCorrectWithoutMarkOrNotice) {
    Fixture f({Servo("S001", 1, -150.0, 150.0, 0.0, 100)});
    f.state.SetMode(EditMode::MotionPlaying);
    f.pose.Get(0)->Angle.Set(200.0);
    // Playback ticks still hold the angle, but they set no mark and use up no notice.
    const ServoListView view = f.Refresh(RefreshCause::PlaybackTick);
    EXPECT_TRUE(view.clamped);
    EXPECT_FALSE(view.showCorrectedNotice);
    EXPECT_EQ(view.markSet, 0u);
    EXPECT_EQ(f.state.Marks(), 0u);
    EXPECT_FALSE(f.state.CorrectedNoticeShown());
}

TEST(ServoListTest, TrimmingShowsTheTrimPoseWithoutCorrecting) {
    Fixture f({Servo("S001", 1, -10.0, 10.0, 0.0, 100)});
    f.state.SetMode(EditMode::Trimming);
    f.pose.Get(0)->Angle.Set(25.0);
    // In trimming mode, 25 stays past the ±10 limit unchanged, and the torque and slope columns
    // show dashes.
    const ServoListView view = f.Refresh();
    EXPECT_FALSE(view.clamped);
    EXPECT_EQ(view.rows[0].columns[col::kAngle], "+025.0");
    EXPECT_EQ(view.rows[0].columns[col::kMaxTorque], "---");
    EXPECT_EQ(view.rows[0].columns[col::kSlope], "---/---");
}

TEST(ServoListTest, LimitsStoredTheWrongWayRoundStillHold) {
    // Min 50 and max -50 are swapped; the range -50..50 still holds, so 70 becomes +050.0.
    Fixture f({Servo("S001", 1, 50.0, -50.0, 0.0, 100)});
    f.pose.Get(0)->Angle.Set(70.0);
    f.Refresh();
    EXPECT_EQ(f.pose.Get(0)->Angle.Text(), "+050.0");
}

TEST(ServoListTest, ColumnTextsOfARow) {
    CServoParamData reversed = Servo("S002", 7, -90.0, 90.0, 0.0, 100);
    reversed.Rotate = 1;
    CServoParamData unused = Servo("S003", 12, -90.0, 90.0, 0.0, 100);
    unused.UseServo = 0;
    unused.Rotate = 3;
    Fixture f({Servo("S001", 5, -90.0, 90.0, 0.0, 100), reversed, unused});
    // Groups: servo 7 is in "Arms" and "Left"; the last one names it.
    for (const char* name : {"Arms", "Left"}) {
        tagGROUPDATA g;
        g.Name = name;
        g.Members[7] = 1;
        f.project.Groups.Add(g);
    }
    f.pose.Get(1)->ComplianceR.Set(5);
    f.pose.Get(1)->ComplianceL.Set(123);
    // Turns off the torque of row 1 (servo 7) only, which shows as OFF in that row.
    f.editor.SetServoTorque(1, false);

    const ServoListView view = f.Refresh();
    ASSERT_EQ(view.rows.size(), 3u);
    // The row number is 1-based, and Rotate 1 shows as N; Rotate 0 shows as P and Rotate 3 as "-".
    // The group column names the last group that has the servo as a member.
    const ServoListTexts expected1{" 2", "Part S002", "  7",     "+000.0", "+090.0", "-090.0",
                                   "N",  "100",       "  5/123", "Left",   "OFF",    "o"};
    EXPECT_EQ(view.rows[1].columns, expected1);
    EXPECT_EQ(view.rows[0].columns[col::kDirection], "P");
    EXPECT_EQ(view.rows[0].columns[col::kGroup], " ");
    EXPECT_EQ(view.rows[0].columns[col::kTorque], "ON ");
    EXPECT_EQ(view.rows[2].columns[col::kDirection], "-");
    EXPECT_EQ(view.rows[2].columns[col::kUse], "x");
    EXPECT_EQ(view.rows[2].columns[col::kTorque], "OFF");  // not in use: torque off at start
}

TEST(ServoListTest, ColoursOfRows) {
    CServoParamData unused = Servo("S002", 2, -90.0, 90.0, 0.0, 100);
    unused.UseServo = 0;
    Fixture f(
        {Servo("S001", 1, -90.0, 90.0, 0.0, 100), unused, Servo("S003", 3, -90.0, 90.0, 0.0, 100)});
    ServoListView view = f.Refresh();
    // Rows of servos not in use get grey text. The shaded background, which is the colour passed
    // to the refresh, applies to those rows only once backgroundColor is set.
    EXPECT_EQ(view.rows[0].textColor, 0x000000u);
    EXPECT_EQ(view.rows[1].textColor, 0xA8A8A8u);
    for (const ServoListRow& row : view.rows) {
        EXPECT_EQ(row.background, 0xFFFFFFu);
    }
    f.editor.backgroundColor = true;
    view = f.Refresh();
    EXPECT_EQ(view.rows[0].background, 0xFFFFFFu);
    EXPECT_EQ(view.rows[1].background, 0xF0E6E6u);
    EXPECT_EQ(view.rows[2].background, 0xFFFFFFu);
}

TEST(ServoListTest, ARowCountChangeRebuildsAndSelectsTheFirstRow) {
    CServoParamData unused = Servo("S001", 1, -90.0, 90.0, 0.0, 100);
    unused.UseServo = 0;
    Fixture f({unused, Servo("S002", 2, -90.0, 90.0, 0.0, 100)});
    // Passing a row count of 0 for a list of two servos forces a rebuild, which selects row 0.
    // That row's servo is not in use, so it is not usable.
    ServoListView view = RefreshAndApplyServoList(f.project, f.pose, f.state, f.editor, 0, 0);
    EXPECT_TRUE(view.rebuilt);
    EXPECT_EQ(f.state.SelectedServoRow(), 0);
    EXPECT_FALSE(f.state.SelectedRowUsable());

    f.state.SelectServoRow(1, true);
    // The row count matches the table now, so the list is not rebuilt and the selection of row 1
    // stays.
    view = RefreshAndApplyServoList(f.project, f.pose, f.state, f.editor, 0, 2);
    EXPECT_FALSE(view.rebuilt);
    EXPECT_EQ(f.state.SelectedServoRow(), 1);
}

TEST(ServoListTest, CaptureThresholdText) {
    const std::vector<std::pair<int, std::string>> cases{
        {0, "+000.0"}, {10, "+001.0"}, {100, "+010.0"}, {1234, "+123.4"}, {-5, "-00.5"}};
    for (const auto& [tenths, text] : cases) {
        EXPECT_EQ(CaptureThresholdText(tenths), text) << tenths;
    }
    Fixture f({Servo("S001", 1, -90.0, 90.0, 0.0, 100)});
    f.project.CaptureSetting = 15;
    // The project's CaptureSetting of 15 tenths is shown as +001.5.
    EXPECT_EQ(f.Refresh().captureThreshold, "+001.5");
}

TEST(ServoListTest, TorqueFieldLimitComesFromTheCatalogue) {
    ServoCatalogue catalogue;
    ServoTypeEntry type;
    type.code = 4;
    // The limit for type code 4 is read from values[6] of its catalogue record.
    type.record.values[6] = 70;
    catalogue.Append(type);
    CServoParamData servo = Servo("S001", 1, -90.0, 90.0, 0.0, 100);
    servo.Type = 4;
    EXPECT_EQ(MaxTorqueFieldLimit(servo, catalogue), 70);
    servo.Type = 9;
    // A type code that is not in the catalogue gives 100 here.
    EXPECT_EQ(MaxTorqueFieldLimit(servo, catalogue), 100);
}

TEST(PoseEditorStateTest, TorqueFlagsFollowUseUntilSet) {
    PoseEditorState editor;
    CServoParamData used = Servo("S001", 1, -90.0, 90.0, 0.0, 100);
    CServoParamData unused = used;
    unused.UseServo = 0;
    EXPECT_EQ(editor.TorqueFlag(0, &used), 1);
    EXPECT_EQ(editor.TorqueFlag(0, &unused), 0);
    // Setting servo 2 grows the flag list to three entries; the two entries before it default to
    // on.
    editor.SetServoTorque(2, false);
    EXPECT_EQ(editor.torqueFlags, (std::vector<int>{1, 1, 0}));
    // Here the first count (4) gives four flags, all on, and group 1 reads as on.
    editor.SetAllTorque(true, 4, 2);
    EXPECT_EQ(editor.torqueFlags, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_TRUE(editor.GroupTorqueOn(1));
    editor.SetAllTorque(false, 4, 2);
    EXPECT_FALSE(editor.GroupTorqueOn(1));
    // A group index beyond the known groups reads as on.
    EXPECT_TRUE(editor.GroupTorqueOn(5));  // no such group yet: on
}

}  // namespace
}  // namespace zqx
