/*
 * Builds the servo list refresh's view of the main state, runs the refresh, and writes what it
 * decided back into the pose and the main state. RefreshServoList only reads the context it is
 * given. ApplyServoListView is the step that changes anything, so it must run after the refresh.
 * The corrected pose then replaces the pose the refresh was computed from.
 */
#include "core/shell/servo_list_apply.h"

namespace zqx {

ServoListContext ServoListContextOf(const MainState& state) {
    ServoListContext context;
    context.trimming = state.Trimming();
    context.poseMark = state.CurrentPoseMark();
    context.correctedNoticeShown = state.CorrectedNoticeShown();
    return context;
}

void ApplyServoListView(const ServoListView& view, CPoseData& pose, MainState& state) {
    if (view.correctedPose.has_value()) {
        pose = *view.correctedPose;
    }
    if (view.rebuilt) {
        state.SelectServoRow(view.selectRow, view.selectRowUsable);
    }
    // A markSet of 0 means the refresh set no mark, so SetMark is not called.
    if (view.markSet != 0) {
        state.SetMark(view.markSet);
    }
    if (view.showCorrectedNotice) {
        state.SetCorrectedNoticeShown(true);
    }
}

ServoListView RefreshAndApplyServoList(const CProjectData& project, CPoseData& pose,
                                       MainState& state, const PoseEditorState& editor,
                                       std::uint32_t listColor, int shownRows, RefreshCause cause) {
    ServoListView view = RefreshServoList(project, pose, ServoListContextOf(state), editor,
                                          listColor, shownRows, cause);
    ApplyServoListView(view, pose, state);
    return view;
}

}  // namespace zqx
