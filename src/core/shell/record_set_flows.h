#pragma once

// What the gyro, real-time analog motion and group windows hand back to the open project when
// they close with Update: the project's record set is replaced by the window's, and the
// project's change mark (0x01) is set when the set now differs, as every other project edit does.
// The group window also carries the pose editor's group torque flags over to the new group
// positions, so that a group keeps its flag wherever it moved.

#include <string>
#include <vector>

#include "core/editors/servo_list.h"
#include "core/model/project_data.h"
#include "core/shell/main_state.h"
#include "core/windows/analog_window.h"
#include "core/windows/group_window.h"
#include "core/windows/gyro_window.h"

namespace zqx {

// True, with mark 0x01 set, when the project's gyro settings changed.
bool ApplyGyroWindow(const GyroWindow& window, CProjectData& project, MainState& state);

// True, with mark 0x01 set, when the project's analog patterns changed.
bool ApplyAnalogWindow(const AnalogWindow& window, CProjectData& project, MainState& state);

// The project's groups rebuilt from the window's name list (RebuildGroups). The torque flag of
// a kept group moves with it; a new group's flag is on. True, with mark 0x01 set, when the
// groups changed.
bool ApplyGroupWindow(const std::vector<std::string>& names, CProjectData& project,
                      PoseEditorState& editor, MainState& state);

}  // namespace zqx
