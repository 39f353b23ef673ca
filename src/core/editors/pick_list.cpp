/*
 * Supplies the data of the pose and motion pick lists: the names of a project's file list in its
 * order, the selection the list opens with, and the name OK returns for a selection.
 */
#include "core/editors/pick_list.h"

namespace zqx {

std::vector<std::string> PickListNames(const CProjectData* project, PickListKind kind) {
    std::vector<std::string> names;
    if (project == nullptr) {
        return names;
    }
    const CFileListData& list =
        kind == PickListKind::Pose ? project->PoseList : project->MotionList;
    for (const tagFILELISTDATA& record : list.Records()) {
        names.push_back(record.Name);
    }
    return names;
}

PickListValues OpenPickList(const std::vector<std::string>& names) {
    return PickListValues{names.empty() ? -1 : 0};
}

std::optional<std::string> PickedName(const std::vector<std::string>& names,
                                      const PickListValues& values) {
    if (values.selected < 0 || values.selected >= static_cast<int>(names.size())) {
        return std::nullopt;
    }
    return names[static_cast<std::size_t>(values.selected)];
}

}  // namespace zqx
