#include "core/shell/item_save.h"

#include "core/base/captions.h"
#include "core/model/motion_file.h"
#include "core/model/pose_file.h"
#include "core/model/scenario_file.h"

namespace zqx {

int ItemFileFilterCaption(SavedItemKind kind) {
    switch (kind) {
        case SavedItemKind::Pose:
            return caption::kPoseFileFilter;
        case SavedItemKind::Motion:
            return caption::kMotionFileFilter;
        case SavedItemKind::Scenario:
            break;
    }
    return caption::kScenarioFileFilter;
}

std::filesystem::path ItemSaveFolder(const CProjectData& project, SavedItemKind kind) {
    switch (kind) {
        case SavedItemKind::Pose:
            return project.PoseFolder();
        case SavedItemKind::Motion:
            return project.MotionFolder();
        case SavedItemKind::Scenario:
            break;
    }
    return project.ScenarioFolder();
}

void MoveNameToEnd(CFileListData& list, std::string_view name) {
    for (std::int32_t id = list.IdOfName(name); id != CFileListData::kNone;
         id = list.IdOfName(name)) {
        list.Remove(id);
    }
    list.Add(name);
}

namespace {

std::string NameOf(const std::filesystem::path& path) {
    return FileNameOfPath(path.string());
}

}  // namespace

ItemSaveStatus SavePoseItem(const std::filesystem::path& path, const CPoseData& pose, int slot,
                            CProjectData& project, MainState& state, const std::string& date) {
    if (!project.HasProjectFolder()) {
        return ItemSaveStatus::NoProjectFolder;
    }
    if (SavePose(path, pose, date) != PoseStatus::Ok) {
        return ItemSaveStatus::SavePoseFailed;
    }
    MoveNameToEnd(project.PoseList, NameOf(path));
    state.ClearMark(PoseSlotMark(slot));
    return ItemSaveStatus::Ok;
}

ItemSaveStatus SaveMotionItem(const std::filesystem::path& path, const CMotionData& motion,
                              CProjectData& project, MainState& state, const std::string& date) {
    if (!project.HasProjectFolder()) {
        return ItemSaveStatus::NoProjectFolder;
    }
    if (SaveMotion(path, motion, date) != MotionFileStatus::Ok) {
        return ItemSaveStatus::SaveMotionFailed;
    }
    MoveNameToEnd(project.MotionList, NameOf(path));
    state.ClearMark(kMarkMotion);
    return ItemSaveStatus::Ok;
}

ItemSaveStatus SaveScenarioItem(const std::filesystem::path& path, const CScenarioData& scenario,
                                CProjectData& project, MainState& state, const std::string& date) {
    if (!project.HasProjectFolder()) {
        return ItemSaveStatus::NoProjectFolder;
    }
    if (SaveScenario(path, scenario, date) != ScenarioFileStatus::Ok) {
        return ItemSaveStatus::SaveScenarioFailed;
    }
    MoveNameToEnd(project.ScenarioList, NameOf(path));
    state.ClearMark(kMarkScenario);
    return ItemSaveStatus::Ok;
}

}  // namespace zqx
