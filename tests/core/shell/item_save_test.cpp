/*
 * Tests for saving a pose, motion or scenario into the project. The low-level Save*Item calls
 * write the file, move its name to the end of the kind's list and clear that kind's change mark.
 * SaveItemFlow comes first in use: it checks the item and the project folder, asks a chooser for a
 * path in the kind's sub-folder, checks the chosen name, and then saves. The failure cases check
 * that nothing changes: no list entry, no cleared mark, and no file or folder in the scratch
 * directory. The expectations for each kind come from kFlowCases, and the items to save come from
 * the Items fixture.
 */
#include "core/shell/item_save.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/base/captions.h"
#include "core/model/motion_file.h"
#include "core/model/pose_file.h"
#include "core/model/scenario_file.h"
#include "support/pose_lists.h"
#include "support/scratch_dir.h"

namespace zqx {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDate = "20240315";

// A pose with two entries tagged S001 and S002. It is not empty, so it writes, whereas an empty
// CPoseData fails to save.
CPoseData TwoServoPose() {
    return test::PoseOfTags({"S001", "S002"});
}

using test::ListNames;

TEST(ItemSaveTest, MoveNameToEndMovesOrAdds) {
    CFileListData list;
    list.Add("a.pos");
    list.Add("b.pos");
    list.Add("c.pos");
    // An existing name is taken out and appended, and a new name is appended. A name already at
    // the end stays where it is, so the list never holds a duplicate: three names, then four after
    // "new.pos", and still four after "new.pos" is added again.
    MoveNameToEnd(list, "a.pos");
    EXPECT_EQ(ListNames(list), (std::vector<std::string>{"b.pos", "c.pos", "a.pos"}));
    MoveNameToEnd(list, "new.pos");
    EXPECT_EQ(ListNames(list), (std::vector<std::string>{"b.pos", "c.pos", "a.pos", "new.pos"}));
    MoveNameToEnd(list, "new.pos");
    EXPECT_EQ(list.Size(), 4);
}

TEST(ItemSaveTest, PoseIsWrittenListedAndItsSlotMarkCleared) {
    test::ScratchDir dir;
    CProjectData project;
    project.SetProjectFolder(dir.Path());
    project.PoseList.Add("stand.pos");
    project.PoseList.Add("other.pos");
    MainState state;
    // Saving with slot 1 clears only kMarkPose1, which leaves kMarkPose0 | kMarkProject set.
    state.SetMark(kMarkPose1 | kMarkPose0 | kMarkProject);
    EXPECT_EQ(ItemSaveFolder(project, SavedItemKind::Pose), dir.Path() / "Pose");
    fs::create_directories(dir.Path() / "Pose");
    const fs::path path = dir.Path() / "Pose" / "stand.pos";
    EXPECT_EQ(SavePoseItem(path, TwoServoPose(), 1, project, state, kDate), ItemSaveStatus::Ok);
    // "stand.pos" was already listed, so it moves behind "other.pos" instead of appearing twice.
    EXPECT_EQ(ListNames(project.PoseList), (std::vector<std::string>{"other.pos", "stand.pos"}));
    EXPECT_EQ(state.Marks(), kMarkPose0 | kMarkProject);
    CPoseData read;
    EXPECT_EQ(LoadPose(path, read), PoseStatus::Ok);
    EXPECT_EQ(read.Size(), 2);
}

TEST(ItemSaveTest, FailuresChangeNothing) {
    test::ScratchDir dir;
    MainState state;
    state.SetMark(kMarkPose0 | kMarkMotion | kMarkScenario);
    CProjectData noFolder;
    // Without a project folder the save is refused before any file is written.
    EXPECT_EQ(SavePoseItem(dir.Path() / "x.pos", TwoServoPose(), 0, noFolder, state, kDate),
              ItemSaveStatus::NoProjectFolder);
    EXPECT_FALSE(fs::exists(dir.Path() / "x.pos"));

    CProjectData project;
    project.SetProjectFolder(dir.Path());
    // A folder that does not exist, an empty pose, a motion without keyframes.
    EXPECT_EQ(SavePoseItem(dir.Path() / "no" / "x.pos", TwoServoPose(), 0, project, state, kDate),
              ItemSaveStatus::SavePoseFailed);
    EXPECT_EQ(SavePoseItem(dir.Path() / "x.pos", CPoseData(), 0, project, state, kDate),
              ItemSaveStatus::SavePoseFailed);
    EXPECT_EQ(SaveMotionItem(dir.Path() / "m.mtn", CMotionData(), project, state, kDate),
              ItemSaveStatus::SaveMotionFailed);
    EXPECT_EQ(SaveScenarioItem(dir.Path() / "no" / "s.sce", CScenarioData(), project, state, kDate),
              ItemSaveStatus::SaveScenarioFailed);
    // Every failure above leaves the three lists empty and all three marks set, so a failed save
    // never looks like a saved item.
    EXPECT_TRUE(project.PoseList.Empty());
    EXPECT_TRUE(project.MotionList.Empty());
    EXPECT_TRUE(project.ScenarioList.Empty());
    EXPECT_EQ(state.Marks(), kMarkPose0 | kMarkMotion | kMarkScenario);
}

TEST(ItemSaveTest, ScenarioIsWrittenAndItsMarkCleared) {
    test::ScratchDir dir;
    CProjectData project;
    project.SetProjectFolder(dir.Path());
    MainState state;
    state.SetMark(kMarkScenario | kMarkMotion);
    CScenarioData scenario;
    scenario.Append({0, 0, 30, "greet.mtn"});
    const fs::path path = dir.Path() / "show.sce";
    EXPECT_EQ(SaveScenarioItem(path, scenario, project, state, kDate), ItemSaveStatus::Ok);
    EXPECT_EQ(ListNames(project.ScenarioList), std::vector<std::string>{"show.sce"});
    // Only the scenario mark is cleared; the motion mark stays set.
    EXPECT_EQ(state.Marks(), kMarkMotion);
    EXPECT_TRUE(fs::exists(path));
}

// The save flow of the three kinds, each with a pose, motion or scenario that writes.
struct FlowCase {
    SavedItemKind kind;
    const char* folder;  // the kind's sub-folder of the project folder
    const char* file;
    int titleCaption;
    int filterCaption;
    std::uint32_t mark;  // the change mark a save clears
    ItemSaveStatus writeFailure;
};

// The pose case expects kMarkPose2 because Items puts its pose in slot 2. Each writeFailure is the
// status that kind reports when its file cannot be written.
const std::vector<FlowCase> kFlowCases{
    {SavedItemKind::Pose, "Pose", "stand.pos", caption::kSavePose, caption::kPoseFileFilter,
     kMarkPose2, ItemSaveStatus::SavePoseFailed},
    {SavedItemKind::Motion, "Motion", "walk.mtn", caption::kSaveMotion, caption::kMotionFileFilter,
     kMarkMotion, ItemSaveStatus::SaveMotionFailed},
    {SavedItemKind::Scenario, "Scenario", "show.sce", caption::kSaveScenario,
     caption::kScenarioFileFilter, kMarkScenario, ItemSaveStatus::SaveScenarioFailed},
};

// One item of every kind; the pose stands in slot 2.
struct Items {
    CPoseData pose = TwoServoPose();
    CMotionData motion;
    CScenarioData scenario;

    // The motion is loaded from a fixture file, so it has keyframes and writes, unlike an empty
    // CMotionData. The scenario's entry names that same walk.mtn.
    Items() {
        EXPECT_EQ(LoadMotion(fs::path(ZQX_FIXTURES_DIR) / "model" / "walk.mtn", motion),
                  MotionFileStatus::Ok);
        scenario.Append({0, 0, 30, "walk.mtn"});
    }
    // SavedItem::Pose also carries the slot, 2, whose mark a successful save clears.
    SavedItem Of(SavedItemKind kind) const {
        switch (kind) {
            case SavedItemKind::Pose:
                return SavedItem::Pose(&pose, 2);
            case SavedItemKind::Motion:
                return SavedItem::Motion(&motion);
            case SavedItemKind::Scenario:
                // Scenario falls out of the switch, so the function returns on every path, even
                // for a value outside the enum.
                break;
        }
        return SavedItem::Scenario(&scenario);
    }
};

// Returns the project's list for a kind, which is the list a successful save adds to.
const CFileListData& ListOf(const CProjectData& project, SavedItemKind kind) {
    switch (kind) {
        case SavedItemKind::Pose:
            return project.PoseList;
        case SavedItemKind::Motion:
            return project.MotionList;
        case SavedItemKind::Scenario:
            break;
    }
    return project.ScenarioList;
}

TEST(ItemSaveFlowTest, AsksInTheKindsFolderWritesListsAndClearsTheMark) {
    const Items items;
    for (const FlowCase& c : kFlowCases) {
        SCOPED_TRACE(c.file);
        test::ScratchDir dir;
        CProjectData project;
        project.SetProjectFolder(dir.Path());
        fs::create_directories(dir.Path() / c.folder);
        MainState state;
        // Setting every mark first shows that a save clears exactly its own kind's mark and no
        // other.
        state.SetMark(kAllMarks);
        std::vector<ItemSaveDialog> asked;
        const fs::path path = dir.Path() / c.folder / c.file;
        // The chooser records each dialog it is shown and answers with the file in the kind's
        // sub-folder, as a user picking that file would.
        const ItemSaveStatus status = SaveItemFlow(
            items.Of(c.kind), project, state,
            [&](const ItemSaveDialog& dialog) -> std::optional<fs::path> {
                asked.push_back(dialog);
                return path;
            },
            kDate);
        EXPECT_EQ(status, ItemSaveStatus::Ok);
        // Exactly one dialog is expected, opened in the kind's sub-folder with that kind's title
        // and filter captions.
        EXPECT_EQ(asked, (std::vector<ItemSaveDialog>{
                             {dir.Path() / c.folder, c.titleCaption, c.filterCaption}}));
        EXPECT_TRUE(fs::exists(path));
        EXPECT_EQ(ListNames(ListOf(project, c.kind)), std::vector<std::string>{c.file});
        EXPECT_EQ(state.Marks(), kAllMarks & ~c.mark);
    }
}

TEST(ItemSaveFlowTest, NothingIsAskedOrWrittenWithoutItemOrFolderOrChoice) {
    const Items items;
    for (const FlowCase& c : kFlowCases) {
        SCOPED_TRACE(c.file);
        test::ScratchDir dir;
        MainState state;
        state.SetMark(kAllMarks);
        int asks = 0;
        const ItemPathChooser cancel = [&](const ItemSaveDialog&) -> std::optional<fs::path> {
            ++asks;
            return std::nullopt;
        };
        // A missing folder and a missing item are both refused before the chooser is asked, so
        // asks stays 0. On the third call the chooser cancels, which gives Cancelled and asks
        // once.
        CProjectData noFolder;
        EXPECT_EQ(SaveItemFlow(items.Of(c.kind), noFolder, state, cancel, kDate),
                  ItemSaveStatus::NoProjectFolder);
        CProjectData project;
        project.SetProjectFolder(dir.Path());
        SavedItem missing = items.Of(c.kind);
        // Clearing all three pointers empties the item, whatever its kind.
        missing.pose = nullptr;
        missing.motion = nullptr;
        missing.scenario = nullptr;
        EXPECT_EQ(SaveItemFlow(missing, project, state, cancel, kDate),
                  ItemSaveStatus::NothingToSave);
        EXPECT_EQ(asks, 0);
        EXPECT_EQ(SaveItemFlow(items.Of(c.kind), project, state, cancel, kDate),
                  ItemSaveStatus::Cancelled);
        EXPECT_EQ(asks, 1);
        // A file in a folder that does not exist: the kind's own failure.
        EXPECT_EQ(
            SaveItemFlow(
                items.Of(c.kind), project, state,
                [&](const ItemSaveDialog&) { return std::optional(dir.Path() / "no" / c.file); },
                kDate),
            c.writeFailure);
        EXPECT_TRUE(ListOf(project, c.kind).Empty());
        EXPECT_EQ(state.Marks(), kAllMarks);
        // After all four refusals the scratch folder is still empty: no file was written and no
        // "no" sub-folder was created.
        EXPECT_TRUE(fs::is_empty(dir.Path()));
    }
}

TEST(ItemSaveFlowTest, NamesTheListsCannotHoldAreRefusedBeforeAnythingIsWritten) {
    struct NameCase {
        std::string name;
        ItemSaveStatus status;
    };
    const std::vector<NameCase> names{
        {"a,b", ItemSaveStatus::NameCharacters},
        {"a\rb", ItemSaveStatus::NameCharacters},
        {"a\nb", ItemSaveStatus::NameCharacters},
        // A backslash is a plain character in a file name here, but the lists keep only the
        // text after it and would name another file.
        {"sub\\b", ItemSaveStatus::NameCharacters},
        {std::string(252, 'x'), ItemSaveStatus::NameTooLong},  // 256 bytes with the extension
    };
    const Items items;
    for (const FlowCase& c : kFlowCases) {
        for (const NameCase& n : names) {
            // The test name is given the kind's extension. For example, 252 'x' characters plus
            // ".pos" make 256 bytes, which is NameTooLong, while 251 plus 4 make 255, which is
            // taken.
            const std::string file = n.name + fs::path(c.file).extension().string();
            SCOPED_TRACE(std::string(c.file) + " as " + file.substr(0, 20));
            test::ScratchDir dir;
            CProjectData project;
            project.SetProjectFolder(dir.Path());
            MainState state;
            state.SetMark(kAllMarks);
            const ItemSaveStatus status = SaveItemFlow(
                items.Of(c.kind), project, state,
                [&](const ItemSaveDialog&) { return std::optional(dir.Path() / file); }, kDate);
            EXPECT_EQ(status, n.status);
            // Both refusal statuses map to a nonzero caption, while a write failure such as
            // SavePoseFailed maps to 0.
            EXPECT_NE(ItemSaveRefusalCaption(status), 0);
            EXPECT_TRUE(ListOf(project, c.kind).Empty());
            EXPECT_EQ(state.Marks(), kAllMarks);
            // The name is checked before writing, so the refused file is never created.
            EXPECT_TRUE(fs::is_empty(dir.Path()));
        }
    }
    // The longest name a list holds is taken.
    EXPECT_EQ(CheckItemFileName(std::string(251, 'x') + ".pos"), ItemSaveStatus::Ok);
    // A listed name is a plain file name (IsPlainFileName): no folder of its own, and not the
    // folder itself or its parent.
    for (const char* name : {"..", ".", "../x.pos", "/tmp/x.pos", "a/b.pos"}) {
        // These names are refused, while "..x.pos" is accepted: leading dots inside a plain name
        // are allowed.
        EXPECT_EQ(CheckItemFileName(name), ItemSaveStatus::NameCharacters) << name;
    }
    EXPECT_EQ(CheckItemFileName("..x.pos"), ItemSaveStatus::Ok);
    EXPECT_EQ(ItemSaveRefusalCaption(ItemSaveStatus::SavePoseFailed), 0);
    // Both refusals say what is wrong, in both languages.
    for (const Language language : {Language::English, Language::Japanese}) {
        // The check looks for ',' and "255" instead of exact text, so one test serves both
        // languages and still shows that each refusal names its rule.
        EXPECT_NE(LoadCaption(caption::kFileNameCharacters, language).find(','), std::string::npos);
        EXPECT_NE(LoadCaption(caption::kFileNameTooLong, language).find("255"), std::string::npos);
    }
}

TEST(ItemSaveTest, FiltersPerKind) {
    // Each filter caption gives a description and its pattern, then an All files pair, all
    // separated by '|' and ended by a double '|'.
    EXPECT_EQ(LoadCaption(ItemFileFilterCaption(SavedItemKind::Pose), Language::English),
              "Pose Data File (*.pos)|*.pos|All files (*.*)|*.*||");
    EXPECT_EQ(LoadCaption(ItemFileFilterCaption(SavedItemKind::Motion), Language::English),
              "Motion Data File (*.mtn)|*.mtn|All files (*.*)|*.*||");
    EXPECT_EQ(LoadCaption(ItemFileFilterCaption(SavedItemKind::Scenario), Language::English),
              "Scenario Data File (*.sce)|*.sce|All files (*.*)|*.*||");
}

}  // namespace
}  // namespace zqx
