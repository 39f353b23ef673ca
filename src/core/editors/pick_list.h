#pragma once

// The pick lists "Add Pose" and "Add Motion": the motion editor's Add Pose and the scenario
// editor's Add Motion open one to choose a name from the project's pose or motion file list.
// The list holds the names in the list's order with the first selected; with no project or an
// empty list nothing can be chosen and "OK" is disabled. OK gives the selected name; Cancel
// gives nothing and leaves the name chosen before as it was.

#include <optional>
#include <string>
#include <vector>

#include "core/model/project_data.h"

namespace zqx {

enum class PickListKind { Pose, Motion };

// What the window's list holds: the selected row, -1 for none.
struct PickListValues {
    int selected = 0;

    bool operator==(const PickListValues&) const = default;
};

// The names of the project's pose or motion file list, in its order; none without a project.
std::vector<std::string> PickListNames(const CProjectData* project, PickListKind kind);

// The list as it opens: the first name selected, -1 when there is none.
PickListValues OpenPickList(const std::vector<std::string>& names);

// OK: the name of the selected row; nothing when no row is selected.
std::optional<std::string> PickedName(const std::vector<std::string>& names,
                                      const PickListValues& values);

}  // namespace zqx
