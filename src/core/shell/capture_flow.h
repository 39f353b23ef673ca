#pragma once

// What the main window's Capture and Select Capture commands decide without a screen: whether
// they may run, the inputs of the capture procedure (core/link/capture) taken from the open
// project, the current pose and the pose editor's state, and what the captured pose does to the
// main window's state.
//
// The commands themselves (ui/shell/capture_commands) ask the save question of slot 0, run the
// ping and the reads through the robot session, open the capture selection window for Select
// Capture and then apply the result here, on the window's thread.

#include <optional>
#include <vector>

#include "core/editors/servo_list.h"
#include "core/link/capture.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/servo_catalogue.h"
#include "core/model/trim_table.h"
#include "core/shell/main_state.h"

namespace zqx {

// Capture runs in the pose editor on slot 0 with the robot connected (the rule that enables its
// buttons), with a project and a pose to capture into.
bool CaptureAllowed(const MainState& state, const CProjectData* project, const CPoseData* pose);

// The capture's inputs: the project's servo table and capture setting, the catalogue, the
// board's trims, the current pose, the threshold check box and, for Select Capture, the
// selection flags by row.
CaptureInputs MakeCaptureInputs(const CProjectData& project, const CPoseData& pose,
                                const PoseEditorState& editor, const ServoCatalogue& catalogue,
                                const TrimTable& trims, std::optional<std::vector<bool>> selection);

// The captured pose replaces the current slot's pose and sets the slot's change mark.
void ApplyCapturedPose(CaptureResult&& result, CPoseData& pose, MainState& state);

}  // namespace zqx
