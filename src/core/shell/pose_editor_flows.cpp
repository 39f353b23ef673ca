#include "core/shell/pose_editor_flows.h"

#include <system_error>

#include "core/base/program_folder.h"
#include "core/model/pose_file.h"
#include "core/shell/item_save.h"

namespace zqx {

std::filesystem::path TempPosePath() {
    return ProgramPath(kTempPoseFolder, kTempPoseFileName);
}

PoseFileRead ReadEditorPose(const std::filesystem::path& path) {
    PoseFileRead read;
    if (LoadPose(path, read.pose) != PoseStatus::Ok) {
        read.pose.Clear();
        read.message = kMsgLoadPoseFailed;
    }
    return read;
}

PoseFileRead LoadPoseIntoProject(const std::filesystem::path& path, CProjectData& project) {
    const std::string name = path.filename().string();
    const int refusal = ItemSaveRefusalCaption(CheckItemFileName(name));
    if (refusal != 0) {
        PoseFileRead refused;
        refused.refusalCaption = refusal;
        return refused;
    }
    PoseFileRead read = ReadEditorPose(path);
    if (read.Ok()) {
        MoveNameToEnd(project.PoseList, name);
    }
    return read;
}

int SaveTempPose(const CPoseData& pose, const std::string& date) {
    const std::filesystem::path path = TempPosePath();
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    return SavePose(path, pose, date) == PoseStatus::Ok ? 0 : kMsgSavePoseFailed;
}

}  // namespace zqx
