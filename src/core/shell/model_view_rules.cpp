/*
 * Pure decisions about the 3D window, each worked out only from the values passed in: whether it
 * opens with a project, which display setting is stored at close, and when a timer tick or the
 * closing setting window poses the model.
 */
#include "core/shell/model_view_rules.h"

#include "core/shell/main_commands.h"

namespace zqx {

bool Shows3DWindowWithProject(int display3D) {
    return display3D == k3DWindowShown;
}

int Display3DAtClose(int display3D, bool windowShown) {
    // The no-window setting is returned unchanged whatever the visibility, so closing never turns
    // it into shown or hidden.
    if (display3D == kNo3DWindow) {
        return display3D;
    }
    return windowShown ? k3DWindowShown : k3DWindowHidden;
}

bool TickPoses3DModel(const MainState& state, bool settingWindowOpen) {
    if (!state.HasProject()) {
        return false;
    }
    return settingWindowOpen || state.Updates3DModel();
}

bool PosesAfterSettingWindow(const MainState& state) {
    return state.HasProject() && state.PoseSlot() != kTrimPoseSlot;
}

}  // namespace zqx
