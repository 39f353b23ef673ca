#pragma once

// The main window's rules for the 3D window: when it is shown with a project, what the 3D
// display setting becomes at close, and when timer 100 poses the model.

#include "core/shell/main_state.h"

namespace zqx {

// 3D display setting (CInitData's 3DDisplay): 0 the window stays hidden when a project opens,
// 1 it is shown then, 2 there is no 3D window at all (the program never changes 2).
inline constexpr int k3DWindowHidden = 0;
inline constexpr int k3DWindowShown = 1;

// Whether opening or creating a project shows the 3D window.
bool Shows3DWindowWithProject(int display3D);

// The 3D display setting written at close: 1 when the window is visible, 0 when not, and 2
// kept as it is.
int Display3DAtClose(int display3D, bool windowShown);

// Whether a timer-100 tick poses the model from the current pose: while a pose, a motion or a
// scenario is edited (MainState::Updates3DModel), and while the 3D model setting window is open
// with a project (its preview angles do not depend on the mode).
bool TickPoses3DModel(const MainState& state, bool settingWindowOpen);

// Whether the model takes the current pose when the setting window has closed (its model was
// loaded again with the initial angles): with a project, unless the pose is the trim pose.
bool PosesAfterSettingWindow(const MainState& state);

}  // namespace zqx
