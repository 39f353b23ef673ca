#pragma once

// The file side of the pose editor's commands: Load Pose and Load TC read a pose file, Temp. Save
// and Temp. Load keep one pose in the program folder, Init Pose resets the pose. The commands
// themselves (questions, dialogs, sends) run in the main window's pose editor commands; what they
// decide about files and the project's lists is here, so that a test checks it without a screen.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/message_numbers.h"
#include "core/model/file_io.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"

namespace zqx {

// The temporary pose's file name in the program folder's system folder (kSystemSubFolder).
inline constexpr std::string_view kTempPoseFileName = "temp0000.pos";

// <written data folder> / Data / System / temp0000.pos (see WritableDataPath).
std::filesystem::path TempPosePath();

// A pose read for the pose editor: the pose, or what to show instead (a message number, or the
// caption of a refused file name).
struct PoseFileRead {
    int message = 0;         // kMsgLoadPoseFailed when the file cannot be read
    int refusalCaption = 0;  // the file's name cannot stand in the project's pose list
    CPoseData pose;          // complete when Ok()

    bool Ok() const { return message == 0 && refusalCaption == 0; }
};

// Reads a pose file into a new pose (message 9 when it cannot be read).
PoseFileRead ReadEditorPose(const std::filesystem::path& path);

// Load Pose after its dialog: the file's name must be one the pose list can hold (else the
// refusal's caption and nothing is read); the pose is read, and only then is the name moved to
// (or added at) the end of the project's pose list.
PoseFileRead LoadPoseIntoProject(const std::filesystem::path& path, CProjectData& project);

// Temp. Save: writes the pose to TempPosePath(), making its folder when it is missing. 0, or
// kMsgSavePoseFailed.
int SaveTempPose(const CPoseData& pose, const std::string& date = TodayYYYYMMDD());

}  // namespace zqx
