/*
 * Gives the capture commands their gate, their inputs and their result handling. CaptureAllowed is
 * meant to be checked before MakeCaptureInputs runs. ApplyCapturedPose changes the pose and the
 * marks only for a Captured result.
 */
#include "core/shell/capture_flow.h"

#include <utility>

namespace zqx {

bool CaptureAllowed(const MainState& state, const CProjectData* project, const CPoseData* pose) {
    return project != nullptr && project->ServoTable() != nullptr && pose != nullptr &&
           state.Mode() == EditMode::PoseEditor && state.PoseSlot() == 0 && state.Connected();
}

CaptureInputs MakeCaptureInputs(const CProjectData& project, const CPoseData& pose,
                                const PoseEditorState& editor, const ServoCatalogue& catalogue,
                                const TrimTable& trims,
                                std::optional<std::vector<bool>> selection) {
    CaptureInputs inputs;
    // Without a servo table, servos keep their default value; CaptureAllowed already refuses that
    // case.
    if (const CServoTable* servos = project.ServoTable()) {
        inputs.servos = *servos;
    }
    inputs.catalogue = catalogue;
    inputs.trims = trims;
    inputs.pose = pose;
    inputs.selection = std::move(selection);
    inputs.thresholdOn = editor.captureThresholdOn;
    inputs.thresholdTenths = project.CaptureSetting;
    return inputs;
}

void ApplyCapturedPose(CaptureResult&& result, CPoseData& pose, MainState& state) {
    // Any other status leaves both the pose and the change marks untouched.
    if (result.status != CaptureStatus::Captured) {
        return;
    }
    pose = std::move(result.pose);
    // The mark is taken from the state's current pose slot, after the pose has been replaced.
    state.SetMark(state.CurrentPoseMark());
}

}  // namespace zqx
