#pragma once

// Saving one pose, motion or scenario of the open project into a file the user chose: what the
// save questions' "Yes" does for the poses (43, 44, 45), the motion (47) and the scenario (48),
// and what the Save Pose, Save Motion and Save Scenario commands do after their save dialog.
//
// One flow for the three kinds (SaveItemFlow): a save needs a project folder (message 79, asked
// before any dialog). The save dialog starts in the project folder's Pose, Motion or Scenario
// sub-folder, titled and filtered for the kind; the caller shows it (ItemPathChooser), so the
// flow runs in tests without a screen. The item is written with its file writer (failure:
// message 10, 11 or 18; the old file stays); its file name is then moved to the end of the
// project's pose, motion or scenario list (added when missing) and the item's change mark is
// cleared.
//
// A file name the project file cannot hold in its lists is refused before anything is written
// (CheckItemFileName): a comma or a line break would split the list's line, a '\' or '/' would
// make the list name another file than the one written (the list keeps the text after the last
// separator), and the list holds at most 255 bytes a name. The refusal is shown with a caption
// text of its own (ItemSaveRefusalCaption).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/message_numbers.h"
#include "core/model/file_io.h"
#include "core/model/file_list_data.h"
#include "core/model/motion_data.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/scenario_data.h"
#include "core/shell/main_state.h"

namespace zqx {

enum class SavedItemKind { Pose, Motion, Scenario };

// Outcome of a save; the positive numbers are the message texts to show.
enum class ItemSaveStatus : int {
    Ok = 0,
    Cancelled = -1,      // the user cancelled the save dialog: nothing written, nothing shown
    NothingToSave = -2,  // the item is not there (no pose in the slot, no motion, no scenario)
    SavePoseFailed = kMsgSavePoseFailed,
    SaveMotionFailed = kMsgSaveMotionFailed,
    SaveScenarioFailed = kMsgSaveScenarioFailed,
    NoProjectFolder = kMsgNoDataPath,
    NameCharacters = -3,  // the file name holds a comma, CR, LF, '\\' or '/', or is "." or ".."
    NameTooLong = -4,     // the file name is longer than a project list holds
};

// Ok when the project's lists can hold `name` as the name of a file, else NameCharacters or
// NameTooLong.
ItemSaveStatus CheckItemFileName(std::string_view name);
// The caption number (captions.h) of the message shown for a refused file name; 0 for any other
// status.
int ItemSaveRefusalCaption(ItemSaveStatus status);

// One pose with its slot, the motion or the scenario: what a save writes.
struct SavedItem {
    SavedItemKind kind = SavedItemKind::Pose;
    const CPoseData* pose = nullptr;  // kind Pose
    int slot = 0;                     // kind Pose: the slot whose change mark the save clears
    const CMotionData* motion = nullptr;
    const CScenarioData* scenario = nullptr;

    static SavedItem Pose(const CPoseData* pose, int slot);
    static SavedItem Motion(const CMotionData* motion);
    static SavedItem Scenario(const CScenarioData* scenario);
    // The object of its kind is there.
    bool Present() const;
};

// The caption number of the save dialog's filter for the item (captions.h).
int ItemFileFilterCaption(SavedItemKind kind);
// The save dialog's folder: project folder / Pose, Motion or Scenario.
std::filesystem::path ItemSaveFolder(const CProjectData& project, SavedItemKind kind);

// What the save dialog of a kind shows: its start folder, title and filter (caption numbers).
struct ItemSaveDialog {
    std::filesystem::path folder;
    int titleCaption = 0;   // Save Pose, Save Motion, Save Scenario
    int filterCaption = 0;  // ItemFileFilterCaption

    bool operator==(const ItemSaveDialog&) const = default;
};
ItemSaveDialog ItemSaveDialogOf(const CProjectData& project, SavedItemKind kind);

// Shows the save dialog; the chosen file, or nothing when the user cancels.
using ItemPathChooser =
    std::function<std::optional<std::filesystem::path>(const ItemSaveDialog& dialog)>;

// Writes the item to `path` with the save of its kind below.
ItemSaveStatus WriteItem(const std::filesystem::path& path, const SavedItem& item,
                         CProjectData& project, MainState& state,
                         const std::string& date = TodayYYYYMMDD());

// The save flow of every kind: NothingToSave when the item is not there, NoProjectFolder when the
// project has no folder (neither asks for a file); else the file is chosen (Cancelled when
// none) and the item written with WriteItem.
ItemSaveStatus SaveItemFlow(const SavedItem& item, CProjectData& project, MainState& state,
                            const ItemPathChooser& choosePath,
                            const std::string& date = TodayYYYYMMDD());

// Moves `name` to the end of the list (adds it when it is not there).
void MoveNameToEnd(CFileListData& list, std::string_view name);

// Writes the pose of `slot` to `path`, moves its file name to the end of the pose list and
// clears the slot's change mark.
ItemSaveStatus SavePoseItem(const std::filesystem::path& path, const CPoseData& pose, int slot,
                            CProjectData& project, MainState& state,
                            const std::string& date = TodayYYYYMMDD());
// Writes the motion, moves its name to the end of the motion list, clears mark 0x20.
ItemSaveStatus SaveMotionItem(const std::filesystem::path& path, const CMotionData& motion,
                              CProjectData& project, MainState& state,
                              const std::string& date = TodayYYYYMMDD());
// Writes the scenario, moves its name to the end of the scenario list, clears mark 0x40.
ItemSaveStatus SaveScenarioItem(const std::filesystem::path& path, const CScenarioData& scenario,
                                CProjectData& project, MainState& state,
                                const std::string& date = TodayYYYYMMDD());

}  // namespace zqx
