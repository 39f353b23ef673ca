#include "ui/editors/motion_editor_pane.h"

#include "core/base/captions.h"
#include "ui/editors/motion_canvas.h"

namespace zqx {

namespace {

TimelinePaneLayout MotionLayout() {
    using namespace caption;
    TimelinePaneLayout layout;
    layout.name = "motionEditorPane";
    layout.title = kMotionEditorGroup;
    layout.canvasName = "motionCanvas";
    layout.zoom = {{Command::MotionZoomIn, kZoomIn, kTipMotionZoomIn},
                   {Command::MotionZoomOut, kZoomOut, kTipMotionZoomOut}};
    layout.buttons = {{Command::AddPose, kAddPose, kTipAddPose},
                      {Command::DeletePose, kDeletePose, kTipDeletePose},
                      {Command::AddOption, kAddOption, kTipAddOption},
                      {Command::DeleteOption, kDeleteOption, kTipDeleteOption},
                      {Command::MakePose, kMakePose, kTipMakePose},
                      {Command::RunMotion, kRunMotion, kTipRunMotion},
                      {Command::SaveMotion, kSaveMotion, kTipSaveMotion},
                      {Command::LoadMotion, kLoadMotion, kTipLoadMotion}};
    layout.checkCaption = kMovePosesAltogether;
    layout.checkName = "movePosesCheck";
    layout.pick = {kInfoPose, "poseCombo"};
    layout.fields = {{kInfoTime, "motionTimeField", true},
                     {kInfoTotalTime, "motionTotalTimeField"},
                     {kInfoOption, "optionField"},
                     {kInfoLength, "lengthField", true}};
    return layout;
}

}  // namespace

MotionEditorPane::MotionEditorPane(MessageSink& messages, QWidget* parent)
    : TimelinePane(MotionLayout(), parent),
      m_canvas(new CDrawZaziraDavaro(MoveAltogether(), messages)) {
    PlaceCanvas(m_canvas);
}

void MotionEditorPane::ShowInfo(const MotionInfo& info) {
    ShowPick(info.poseName);
    ShowField(kTimeField, info.time);
    ShowField(kTotalTimeField, info.totalTime);
    ShowField(kOptionField, info.option);
    ShowField(kLengthField, info.length);
}

}  // namespace zqx
