/*
 * Tests CaptureSelection, which keeps one selection flag per servo row, and CaptureSelectionRows,
 * which builds the display rows of the capture selection list. Apply replaces every flag at once,
 * and positions without a flag are dropped. Each built row has text columns for the row number,
 * part name, servo ID, pose angle, group and torque, plus a selected mark taken from the
 * selection.
 */
#include "core/editors/capture_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/servo_rows.h"

namespace zqx {
namespace {

TEST(CaptureSelectionTest, ApplyReplacesTheWholeSelection) {
    CaptureSelection selection;
    EXPECT_TRUE(selection.SelectedRows().empty()) << "nothing is selected at start";

    selection.Apply(std::vector<int>{0, 5, 47});
    EXPECT_EQ(selection.SelectedRows(), (std::vector<int>{0, 5, 47}));

    // Apply is not cumulative: each call clears the earlier flags before setting the new ones.
    selection.Apply(std::vector<int>{3});
    EXPECT_EQ(selection.SelectedRows(), std::vector<int>{3}) << "the earlier flags are cleared";

    selection.Apply({});
    EXPECT_TRUE(selection.SelectedRows().empty());
}

TEST(CaptureSelectionTest, PositionsWithoutAFlagAreNeverSelected) {
    CaptureSelection selection;
    // Only 0 through 47 have a flag: 47 is kept in the first test, while -1, 48 and beyond are
    // dropped without error. RowFlags(50) still returns 50 entries, with false past the last flag.
    selection.Apply(std::vector<int>{-1, 2, 48, 49, 1000});

    EXPECT_EQ(selection.SelectedRows(), std::vector<int>{2});
    EXPECT_FALSE(selection.IsSelected(48));
    EXPECT_FALSE(selection.IsSelected(-1));
    const std::vector<bool> flags = selection.RowFlags(50);
    ASSERT_EQ(flags.size(), 50u);
    EXPECT_TRUE(flags[2]);
    EXPECT_FALSE(flags[48]);
    EXPECT_FALSE(flags[49]);
}

TEST(CaptureSelectionTest, RowsShowTheServosWithThePoseAnglesGroupsAndTorque) {
    CProjectData project;
    CServoTable& servos = project.EnsureServoTable();
    // Rows follow the servo table's order of 3, 12 and 7, not the ID order.
    for (int id : {3, 12, 7}) {
        CServoParamData row = test::ServoRow(id);
        row.Part = "Servo " + std::to_string(id);
        row.UseServo = 1;
        servos.Append(row);
    }
    // Servo 12 is in both groups: the later one is shown.
    tagGROUPDATA arms;
    arms.Name = "Arms";
    arms.Members[12] = 1;
    arms.Members[3] = 1;
    tagGROUPDATA legs;
    legs.Name = "Legs";
    legs.Members[12] = 1;
    project.Groups.Add(arms);
    project.Groups.Add(legs);
    CPoseData pose;
    // The pose has only two entries, so the third servo's angle column is empty.
    pose.Append({});
    pose.Append({});
    pose.Entries()[0].Angle.Set(-12.5);
    pose.Entries()[1].Angle.Set(90.0);
    PoseEditorState editor;
    editor.torqueFlags = {1, 0};  // row 2 has no flag: on, as it is in use
    CaptureSelection selection;
    selection.Apply(std::vector<int>{1});

    const std::vector<CaptureSelectionRow> rows =
        CaptureSelectionRows(project, &pose, editor, selection);

    ASSERT_EQ(rows.size(), 3u);
    using Columns = std::array<std::string, capture_selection_column::kCount>;
    // The angle is shown with a sign, three integer digits and one decimal: -12.5 becomes
    // "-012.5". A servo in no group shows " ", and torque is "ON " or "OFF", both three characters
    // wide.
    EXPECT_EQ(rows[0].columns, (Columns{" 1", "Servo 3", "  3", "-012.5", "Arms", "ON "}));
    EXPECT_EQ(rows[1].columns, (Columns{" 2", "Servo 12", " 12", "+090.0", "Legs", "OFF"}));
    EXPECT_EQ(rows[2].columns, (Columns{" 3", "Servo 7", "  7", "", " ", "ON "}));
    EXPECT_FALSE(rows[0].selected);
    EXPECT_TRUE(rows[1].selected);
    EXPECT_FALSE(rows[2].selected);
}

}  // namespace
}  // namespace zqx
