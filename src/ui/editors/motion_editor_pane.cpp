/*
 * Builds the Motion Editor pane from a TimelinePaneLayout (zoom and command buttons, the move
 * check box, the pose combo box and four info fields), then adds the motion canvas, a "Curves"
 * check box and the servo curve strip under the canvas. The strip stays hidden until "Curves" is
 * checked; while it is visible, FollowCanvasView hands it the canvas's TimelineContext and
 * horizontal offset each time the canvas's view changes or the canvas or strip is resized or
 * moved. ShowInfo fills the info controls from a MotionInfo.
 */
#include "ui/editors/motion_editor_pane.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>

#include "core/base/captions.h"
#include "ui/editors/motion_canvas.h"
#include "ui/editors/servo_curve_strip.h"
#include "ui/widgets/qt_text.h"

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
    // The order of the fields matches the kTimeField..kLengthField indices that ShowInfo uses.
    layout.fields = {{kInfoTime, "motionTimeField", true},
                     {kInfoTotalTime, "motionTotalTimeField"},
                     {kInfoOption, "optionField"},
                     {kInfoLength, "lengthField", true}};
    return layout;
}

}  // namespace

MotionEditorPane::MotionEditorPane(MessageSink& messages, QWidget* parent)
    : TimelinePane(MotionLayout(), parent),
      m_canvas(new CDrawZaziraDavaro(MoveAltogether(), messages)),
      m_curvesCheck(new QCheckBox(Caption(caption::kCurvesCheck))),
      m_curves(new ServoCurveStrip) {
    PlaceCanvas(m_canvas);
    m_curvesCheck->setObjectName("curvesCheck");
    m_curvesCheck->setToolTip(Caption(caption::kTipCurves));
    AddBeforeCheck(m_curvesCheck);
    AddUnderCanvas(m_curves);
    // Hidden at start to match the unchecked "Curves" box.
    m_curves->setVisible(false);

    connect(m_curvesCheck, &QCheckBox::toggled, this, [this](bool on) {
        m_curves->setVisible(on);
        // Called after setVisible because FollowCanvasView does nothing while the strip is hidden;
        // on unchecking it returns at once.
        FollowCanvasView();
        emit CurvesToggled(on);
    });
    // The strip follows the canvas's time scale, scroll, marks and cursor, and its place.
    connect(m_canvas, &CDrawZaziraDavaro::ViewChanged, this, &MotionEditorPane::FollowCanvasView);
    Canvas()->installEventFilter(this);
    m_curves->installEventFilter(this);
}

bool MotionEditorPane::eventFilter(QObject* watched, QEvent* event) {
    // A resize or move of either widget can change their relative x, so the offset is worked out
    // again.
    if ((watched == Canvas() || watched == m_curves) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        FollowCanvasView();
    }
    // Passed on so the base class's own filtering of these objects still happens.
    return TimelinePane::eventFilter(watched, event);
}

void MotionEditorPane::FollowCanvasView() {
    if (!m_curves->isVisible()) {
        return;
    }
    // The canvas's left edge minus the strip's, both in pane coordinates; a canvas at x 12 and a
    // strip at x 4 give an offset of 8.
    const int offset = m_canvas->mapTo(this, QPoint()).x() - m_curves->mapTo(this, QPoint()).x();
    m_curves->SetView(m_canvas->Model().Context(), offset);
}

void MotionEditorPane::ShowInfo(const MotionInfo& info) {
    ShowPick(info.poseName);
    ShowField(kTimeField, info.time);
    ShowField(kTotalTimeField, info.totalTime);
    ShowField(kOptionField, info.option);
    ShowField(kLengthField, info.length);
}

}  // namespace zqx
