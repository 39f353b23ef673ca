#include "core/shell/model_view_rules.h"

#include <gtest/gtest.h>

#include "core/shell/main_commands.h"

namespace zqx {
namespace {

// The display setting written at close follows the window, except 2, which the program never
// changes; only 1 shows the window with a project.
TEST(ModelViewRulesTest, DisplaySettingAtCloseAndAtOpen) {
    struct Case {
        int stored;
        bool shown;
        int atClose;
    };
    const Case cases[] = {
        {0, true, 1},
        {0, false, 0},
        {1, true, 1},
        {1, false, 0},
        {kNo3DWindow, false, kNo3DWindow},
        {kNo3DWindow, true, kNo3DWindow},
        {7, true, 1},  // a value the file should not hold is written as the window is
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Display3DAtClose(c.stored, c.shown), c.atClose) << c.stored << " " << c.shown;
    }
    EXPECT_FALSE(Shows3DWindowWithProject(0));
    EXPECT_TRUE(Shows3DWindowWithProject(1));
    EXPECT_FALSE(Shows3DWindowWithProject(kNo3DWindow));
}

// Timer 100 poses the model while a pose (not the trim pose), a motion or a scenario is edited;
// while the setting window is open it poses in every mode with a project, never without one.
TEST(ModelViewRulesTest, TimerPosesTheModelInTheEditingModes) {
    struct Case {
        EditMode mode;
        bool poses;
    };
    const Case cases[] = {
        {EditMode::PoseEditor, true},     {EditMode::Trimming, false},
        {EditMode::MotionEditor, true},   {EditMode::ScenarioEditor, true},
        {EditMode::MotionPlaying, false}, {EditMode::ScenarioPlaying, false},
    };
    for (const Case& c : cases) {
        MainState state;
        state.InstallProject();
        state.SetMode(c.mode);
        EXPECT_EQ(TickPoses3DModel(state, false), c.poses) << static_cast<int>(c.mode);
        EXPECT_TRUE(TickPoses3DModel(state, true)) << static_cast<int>(c.mode);
        // After the setting window every pose but the trim pose is shown again, playback's too.
        EXPECT_EQ(PosesAfterSettingWindow(state), c.mode != EditMode::Trimming)
            << static_cast<int>(c.mode);
    }
    const MainState none;
    EXPECT_FALSE(TickPoses3DModel(none, false));
    EXPECT_FALSE(TickPoses3DModel(none, true));
    EXPECT_FALSE(PosesAfterSettingWindow(none));
}

}  // namespace
}  // namespace zqx
