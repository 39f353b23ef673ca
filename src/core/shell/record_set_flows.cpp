/*
 * Hands a closed window's record set back to the project: each Apply function copies the project's
 * current set, lets the window fill the copy, and Replace installs it and sets mark 0x01 only when
 * it differs. The group flow also moves the editor's torque flags to the new group positions.
 */
#include "core/shell/record_set_flows.h"

namespace zqx {

namespace {

// Replaces `set` by `replaced` and sets the project's mark when they differ.
template <typename Set>
bool Replace(Set& set, Set replaced, MainState& state) {
    // The equality check keeps an Update that changed nothing from marking the project as edited.
    if (set == replaced) {
        return false;
    }
    set = std::move(replaced);
    state.SetMark(kMarkProject);
    return true;
}

}  // namespace

bool ApplyGyroWindow(const GyroWindow& window, CProjectData& project, MainState& state) {
    CJyroData replaced = project.Jyros;
    window.StoreInto(replaced);
    return Replace(project.Jyros, std::move(replaced), state);
}

bool ApplyAnalogWindow(const AnalogWindow& window, CProjectData& project, MainState& state) {
    CAnalogData replaced = project.Analogs;
    window.StoreInto(replaced);
    return Replace(project.Analogs, std::move(replaced), state);
}

bool ApplyGroupWindow(const std::vector<std::string>& names, CProjectData& project,
                      PoseEditorState& editor, MainState& state) {
    // The flags are worked out before the groups are replaced, because the origins refer to the
    // old positions. A negative origin gets flag 1.
    std::vector<int> torque;
    for (const int origin : GroupOrigins(project.Groups, names)) {
        torque.push_back(origin < 0 || editor.GroupTorqueOn(origin) ? 1 : 0);
    }
    if (!Replace(project.Groups, RebuildGroups(project.Groups, names), state)) {
        return false;
    }
    editor.groupTorque = std::move(torque);
    return true;
}

}  // namespace zqx
