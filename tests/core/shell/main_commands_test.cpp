#include "core/shell/main_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/captions.h"
#include "support/ui_language.h"

namespace zqx {
namespace {

std::vector<Command> AllCommands() {
    std::vector<Command> all;
    for (int i = 0; i < kCommandCount; ++i) {
        all.push_back(static_cast<Command>(i));
    }
    return all;
}

// A state with a project open in `mode` (None: no project).
MainState StateIn(EditMode mode, bool connected) {
    MainState state;
    if (mode != EditMode::None) {
        state.InstallProject();
        state.SetMode(mode);
    }
    state.SetConnected(connected);
    return state;
}

// The commands a user can run in `state`: a menu item of an enabled menu that is enabled
// itself, or an enabled button; the names, in command order.
std::vector<std::string> UsableCommands(const MainState& state) {
    const EnabledControls e = ComputeEnabling(state);
    std::vector<std::string> usable;
    for (const Command command : AllCommands()) {
        bool enabled = CommandEnabled(command, e).value_or(true);
        for (const MenuRow& row : MainMenuRows()) {
            if (row.command == command) {
                enabled = enabled && MenuEnabled(row.menu, e).value_or(true);
            }
        }
        if (enabled) {
            usable.emplace_back(CommandName(command));
        }
    }
    return usable;
}

TEST(MainCommandsTest, NamesAreDistinct) {
    std::set<std::string_view> names;
    for (const Command command : AllCommands()) {
        EXPECT_FALSE(CommandName(command).empty()) << static_cast<int>(command);
        EXPECT_TRUE(names.insert(CommandName(command)).second) << CommandName(command);
    }
    for (int m = 0; m < kMenuCount; ++m) {
        EXPECT_TRUE(names.insert(MenuName(static_cast<MenuId>(m))).second);
    }
}

// Menus are built in one pass: each menu's rows together, menus in bar order, no separator at
// the top of a menu, each command once, every caption a menu text of its own menu's block.
TEST(MainCommandsTest, TheMenuTableBuildsEachMenuInOnePass) {
    std::set<Command> seen;
    int previousMenu = -1;
    for (const MenuRow& row : MainMenuRows()) {
        const int menu = static_cast<int>(row.menu);
        ASSERT_GE(menu, previousMenu) << CommandName(row.command);
        if (menu != previousMenu) {
            EXPECT_FALSE(row.separatorBefore) << CommandName(row.command);
            EXPECT_EQ(menu, previousMenu + 1) << "a menu without items";
        }
        previousMenu = menu;
        EXPECT_TRUE(seen.insert(row.command).second) << CommandName(row.command);
        const int title = MenuTitleCaption(row.menu);
        EXPECT_GT(row.caption, title) << CommandName(row.command);
        EXPECT_LT(row.caption, title + 10) << CommandName(row.command);
        EXPECT_EQ(LoadCaption(row.caption, Language::English).find("not found"), std::string::npos)
            << row.caption;
    }
    EXPECT_EQ(previousMenu, kMenuCount - 1);
}

// Without a project only New Project, Load Project, Exit and the Help items are usable, with the
// playback buttons that no rule governs; a project opens the project menus, and each editing
// mode its own commands.
TEST(MainCommandsTest, UsableCommandsFollowTheEnablingRules) {
    using Names = std::vector<std::string>;
    const Names alwaysThere = {"newProject", "loadProject", "exit", "manual", "about",
                               "toTop",      "play",        "stop", "toEnd"};
    EXPECT_EQ(UsableCommands(StateIn(EditMode::None, false)), alwaysThere);

    const Names projectMenus = {
        "saveProject",  "robotProperty",  "projectSetting", "groupSetting", "servoParameter",
        "analogMotion", "jyroSetting",    "dataTransfer",   "controller",   "gSensor",
        "model3D",      "defaultSetting", "model3DSetting"};
    auto with = [&](Names more) {
        Names all = alwaysThere;
        all.insert(all.end(), projectMenus.begin(), projectMenus.end());
        all.insert(all.end(), more.begin(), more.end());
        return std::set<std::string>(all.begin(), all.end());
    };
    auto usable = [](EditMode mode, bool connected) {
        const Names names = UsableCommands(StateIn(mode, connected));
        return std::set<std::string>(names.begin(), names.end());
    };
    EXPECT_EQ(usable(EditMode::PoseEditor, false),
              with({"connect", "deleteFilename", "initPose", "mirrorPose", "savePose", "loadPose",
                    "loadTC", "tempSave", "tempLoad"}));
    EXPECT_EQ(usable(EditMode::MotionEditor, true),
              with({"connect", "synch", "trimming", "transmission", "torqueOff", "torqueOn",
                    "transferTrimFromFile", "saveTrimToFile", "deleteFilename", "motionZoomIn",
                    "motionZoomOut", "addPose", "deletePose", "addOption", "deleteOption",
                    "makePose", "saveMotion", "loadMotion", "runMotion"}));
    EXPECT_EQ(usable(EditMode::ScenarioEditor, false),
              with({"connect", "deleteFilename", "scenarioZoomIn", "scenarioZoomOut", "addMotion",
                    "deleteMotion", "saveScenario", "loadScenario"}));
    // The trim file commands reload the board's trims, which trimming has set to zero.
    EXPECT_EQ(usable(EditMode::Trimming, true),
              with({"trimming", "saveTrimming", "trimmingTransfer", "torqueOff", "torqueOn"}));
}

// Edit > Undo and Redo take the history of the mode's document, and name the edit they take.
TEST(MainCommandsTest, UndoAndRedoFollowTheHistoryOfTheModesDocument) {
    struct Case {
        EditMode mode;
        bool undo;
        bool redo;
        const char* undoText;
        const char* redoText;
    };
    const Case cases[] = {
        {EditMode::MotionEditor, true, false, "Undo Move Pose", "Redo"},
        {EditMode::MotionPlaying, true, false, "Undo Move Pose", "Redo"},
        {EditMode::ScenarioEditor, false, true, "Undo", "Redo Add Motion"},
        {EditMode::ScenarioPlaying, false, true, "Undo", "Redo Add Motion"},
        {EditMode::PoseEditor, false, false, "Undo", "Redo"},
        {EditMode::Trimming, false, false, "Undo", "Redo"},
    };
    const test::UILanguageScope english(Language::English);
    for (const Case& c : cases) {
        MainState state = StateIn(c.mode, true);
        state.SetUndoCaptions(EditedDocument::Motion, {caption::kEditMovePose, 0});
        state.SetUndoCaptions(EditedDocument::Scenario, {0, caption::kAddMotion});
        const EnabledControls e = ComputeEnabling(state);
        EXPECT_EQ(CommandEnabled(Command::Undo, e), c.undo) << static_cast<int>(c.mode);
        EXPECT_EQ(CommandEnabled(Command::Redo, e), c.redo) << static_cast<int>(c.mode);
        EXPECT_EQ(CommandCaption(Command::Undo, e), c.undoText);
        EXPECT_EQ(CommandCaption(Command::Redo, e), c.redoText);
    }
    MainState state = StateIn(EditMode::MotionEditor, false);
    state.SetUndoCaptions(EditedDocument::Motion, {caption::kEditMovePose, caption::kAddOption});
    {
        const test::UILanguageScope japanese(Language::Japanese);
        EXPECT_EQ(CommandCaption(Command::Undo, ComputeEnabling(state)), "元に戻す（ポーズ移動）");
        EXPECT_EQ(CommandCaption(Command::Redo, ComputeEnabling(state)),
                  "やり直し（オプション追加）");
    }
    // Another project starts without a history.
    state.InstallProject();
    state.SetMode(EditMode::MotionEditor);
    EXPECT_EQ(CommandEnabled(Command::Undo, ComputeEnabling(state)), false);
    EXPECT_EQ(CommandCaption(Command::SaveMotion, ComputeEnabling(state)), std::nullopt);
    EXPECT_EQ(CommandShortcut(Command::Undo), "Ctrl+Z");
    EXPECT_EQ(CommandShortcut(Command::Redo), "Ctrl+Shift+Z");
}

// The 3D display setting 2 (no 3D window) takes "3D Model" with its separator and "3D Model
// Setting" out of the menus; 0 and 1 keep every row. Only "3D Model" carries a check mark.
TEST(MainCommandsTest, TheThreeDItemsLeaveTheMenusWithoutA3DWindow) {
    std::vector<std::string> left;
    for (const int display3D : {0, 1, kNo3DWindow}) {
        for (const MenuRow& row : MainMenuRows()) {
            if (!MenuRowShown(row, display3D)) {
                left.push_back(std::to_string(display3D) + ":" +
                               std::string(CommandName(row.command)));
            }
        }
    }
    EXPECT_EQ(left, (std::vector<std::string>{"2:model3D", "2:model3DSetting"}));
    for (const MenuRow& row : MainMenuRows()) {
        if (row.command == Command::Model3D) {
            EXPECT_EQ(row.menu, MenuId::Windows);
            EXPECT_TRUE(row.separatorBefore);
        }
        if (row.command == Command::Model3DSetting) {
            EXPECT_EQ(row.menu, MenuId::Setting);
        }
    }
    for (const Command command : AllCommands()) {
        EXPECT_EQ(CommandCheckable(command), command == Command::Model3D) << CommandName(command);
    }
}

}  // namespace
}  // namespace zqx
