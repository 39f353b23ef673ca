#pragma once

// The main window's side of the servo list refresh: the refresh (core/editors/servo_list) only
// computes; this applies what it decided to the open pose and the main state, in one place.

#include <cstdint>

#include "core/editors/servo_list.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/shell/main_state.h"

namespace zqx {

// The refresh's view of the main state: trimming, the current slot's mark, the notice flag.
ServoListContext ServoListContextOf(const MainState& state);

// Applies a refresh: the corrected pose replaces `pose`, a rebuilt list selects its row, the
// change mark is set and the notice is recorded as shown.
void ApplyServoListView(const ServoListView& view, CPoseData& pose, MainState& state);

// Refreshes the list of `pose` (the current slot's pose) and applies the result.
ServoListView RefreshAndApplyServoList(const CProjectData& project, CPoseData& pose,
                                       MainState& state, const PoseEditorState& editor,
                                       std::uint32_t listColor, int shownRows,
                                       RefreshCause cause = RefreshCause::Edit);

}  // namespace zqx
