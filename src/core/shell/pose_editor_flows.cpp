/*
 * File steps behind the pose editor's commands, each taking paths and data as arguments with no
 * UI. ReadEditorPose turns a read into a PoseFileRead; LoadPoseIntoProject checks the name first
 * and changes the pose list only after a read succeeds; SaveTempPose writes to the fixed temporary
 * path.
 */
#include "core/shell/pose_editor_flows.h"

#include <optional>
#include <system_error>
#include <utility>

#include "core/base/program_folder.h"
#include "core/editors/motion_player.h"
#include "core/model/pose_file.h"
#include "core/shell/item_save.h"

namespace zqx {

std::filesystem::path TempPosePath() {
    return WritableDataPath(kSystemSubFolder, kTempPoseFileName);
}

PoseFileRead ReadEditorPose(const std::filesystem::path& path) {
    PoseFileRead read;
    if (std::optional<CPoseData> pose = ReadPoseFile(path)) {
        read.pose = std::move(*pose);
    } else {
        read.message = kMsgLoadPoseFailed;
    }
    return read;
}

PoseFileRead LoadPoseIntoProject(const std::filesystem::path& path, CProjectData& project) {
    const std::string name = path.filename().string();
    // A name the pose list could not hold stops here, before the file is opened.
    const int refusal = ItemSaveRefusalCaption(CheckItemFileName(name));
    if (refusal != 0) {
        PoseFileRead refused;
        refused.refusalCaption = refusal;
        return refused;
    }
    PoseFileRead read = ReadEditorPose(path);
    if (read.Ok()) {
        // A failed read leaves the project's list as it was.
        MoveNameToEnd(project.PoseList, name);
    }
    return read;
}

int SaveTempPose(const CPoseData& pose, const std::string& date) {
    const std::filesystem::path path = TempPosePath();
    std::error_code error;
    // A failure here is not reported by itself; the returned value depends only on SavePose.
    std::filesystem::create_directories(path.parent_path(), error);
    return SavePose(path, pose, date) == PoseStatus::Ok ? 0 : kMsgSavePoseFailed;
}

}  // namespace zqx
