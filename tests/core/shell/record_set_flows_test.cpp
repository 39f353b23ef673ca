/*
 * Tests that applying the gyro, analog and group windows writes their edits into the project and
 * marks the project as changed only when something really changed. Each Apply call takes the
 * window, the project and the main state, and returns whether it changed anything.
 */
#include "core/shell/record_set_flows.h"

#include <gtest/gtest.h>

#include "support/ui_language.h"

namespace zqx {
namespace {

TEST(RecordSetFlowsTest, UpdateReplacesTheSetAndMarksOnlyAChange) {
    test::UILanguageScope scope(Language::English);
    CProjectData project;
    MainState state;

    // A project without gyro records gains the ten settings the window showed.
    GyroWindow gyro(project.Jyros);
    EXPECT_TRUE(ApplyGyroWindow(gyro, project, state));
    EXPECT_EQ(project.Jyros.Count(), kGyroSettingCount);
    EXPECT_TRUE(state.HasMark(kMarkProject));

    // Opened and confirmed unchanged: no mark.
    state.ClearMarks();
    // The window is built straight from the stored records, so applying it unchanged returns false
    // and sets no mark.
    EXPECT_FALSE(ApplyGyroWindow(GyroWindow(project.Jyros), project, state));
    AnalogWindow analog(project.Analogs);
    ASSERT_TRUE(ApplyAnalogWindow(analog, project, state));
    state.ClearMarks();
    EXPECT_FALSE(ApplyAnalogWindow(AnalogWindow(project.Analogs), project, state));
    EXPECT_FALSE(state.HasMark(kMarkProject));

    AnalogWindow edited(project.Analogs);
    // The text "10" for record 3 ends up stored as 100 in Up[0].
    edited.Register(3, 0, {"10", "0", "0", "0"}, kAnalogUnknownTypeRange);
    EXPECT_TRUE(ApplyAnalogWindow(edited, project, state));
    EXPECT_EQ(project.Analogs.Get(3)->Up[0], 100);
    EXPECT_TRUE(state.HasMark(kMarkProject));
}

TEST(RecordSetFlowsTest, GroupTorqueFlagsMoveWithTheirGroups) {
    CProjectData project;
    for (const std::string name : {"Arms", "Legs", "Head"}) {
        tagGROUPDATA g;
        g.Name = name;
        g.Present = 1;
        g.GroupValue = project.Groups.Count();
        project.Groups.Add(g);
    }
    PoseEditorState editor;
    editor.groupTorque = {1, 1, 0};  // Head off
    MainState state;

    EXPECT_FALSE(ApplyGroupWindow({"Arms", "Legs", "Head"}, project, editor, state));
    EXPECT_FALSE(state.HasMark(kMarkProject));

    // Old flags Arms=1, Legs=1, Head=0 follow their names: Head keeps 0, the new Tail gets 1 and
    // Arms keeps 1, giving {0,1,1}. Legs is dropped, and GroupValue is renumbered by position, so
    // the group at index 2 gets 2.
    ASSERT_TRUE(ApplyGroupWindow({"Head", "Tail", "Arms"}, project, editor, state));
    EXPECT_TRUE(state.HasMark(kMarkProject));
    EXPECT_EQ(editor.groupTorque, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(project.Groups.Get(0)->Name, "Head");
    EXPECT_EQ(project.Groups.Get(2)->GroupValue, 2);
}

}  // namespace
}  // namespace zqx
