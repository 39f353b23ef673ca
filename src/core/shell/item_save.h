#pragma once

// Saving one pose, motion or scenario of the open project into a file the user chose: what the
// save questions' "Yes" does for the poses (43, 44, 45), the motion (47) and the scenario (48),
// and what the Save Pose, Save Motion and Save Scenario commands do after their save dialog.
//
// A save needs a project folder (message 79). The save dialog starts in the project folder's
// Pose, Motion or Scenario sub-folder. The item is written with its file writer (failure:
// message 10, 11 or 18; the old file stays); its file name is then moved to the end of the
// project's pose, motion or scenario list (added when missing) and the item's change mark is
// cleared.

#include <cstdint>
#include <filesystem>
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

// Outcome of a save; the numbers are the message texts to show.
enum class ItemSaveStatus : int {
    Ok = 0,
    SavePoseFailed = kMsgSavePoseFailed,
    SaveMotionFailed = kMsgSaveMotionFailed,
    SaveScenarioFailed = kMsgSaveScenarioFailed,
    NoProjectFolder = kMsgNoDataPath,
};

// The caption number of the save dialog's filter for the item (captions.h).
int ItemFileFilterCaption(SavedItemKind kind);
// The save dialog's folder: project folder / Pose, Motion or Scenario.
std::filesystem::path ItemSaveFolder(const CProjectData& project, SavedItemKind kind);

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
