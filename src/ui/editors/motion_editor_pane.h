#pragma once

// MotionEditorPane: the "Motion Editor" pane of the main window. Its command buttons (zoom + and
// -, Add/Delete Pose, Add/Delete Option, Make Pose, Run Motion, Save/Load Motion) and the "Move
// Poses altogether" check box stand above the frame of the motion timeline canvas, the info
// controls (Pose, Time, Total Time, Option, Length) below it; everything it shares with the
// scenario editor pane is TimelinePane's. Selecting the pane selects the motion editor mode.
// The motion canvas in its frame is the pane's, made with the pane; the canvas shows its
// messages through the MessageSink given here.
//
// Under the canvas it holds the servo curve strip (ServoCurveStrip), shown while the "Curves"
// check box beside "Move Poses altogether" is checked (unchecked at start, so the pane looks as
// it always did). The pane keeps the strip on the canvas's time scale: whenever the canvas's view
// or marks change (ViewChanged), or the strip or the canvas move, it hands the strip the canvas's
// TimelineContext and where the canvas's left edge lies in the strip.

#include "core/shell/motion_edit_flows.h"
#include "ui/editors/timeline_pane.h"

class QCheckBox;

namespace zqx {

class CDrawZaziraDavaro;
class MessageSink;
class ServoCurveStrip;

class MotionEditorPane : public TimelinePane {
    Q_OBJECT

public:
    explicit MotionEditorPane(MessageSink& messages, QWidget* parent = nullptr);

    CDrawZaziraDavaro* MotionCanvas() const { return m_canvas; }
    ServoCurveStrip* CurveStrip() const { return m_curves; }
    QCheckBox* CurvesCheck() const { return m_curvesCheck; }

    // The info fields in their order (FieldEdited reports the editable Time and Length).
    static constexpr std::size_t kTimeField = 0;
    static constexpr std::size_t kTotalTimeField = 1;
    static constexpr std::size_t kOptionField = 2;
    static constexpr std::size_t kLengthField = 3;
    // The Pose combo box shows the selected pose's name (the first entry without one), and the
    // fields their texts. The combo box lists the pose names given with SetPickNames.
    void ShowInfo(const MotionInfo& info);

signals:
    // "Curves" was checked (the strip is shown) or unchecked.
    void CurvesToggled(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Hands the strip the canvas's time scale and the canvas's left edge in strip coordinates.
    void FollowCanvasView();

    CDrawZaziraDavaro* m_canvas;
    QCheckBox* m_curvesCheck;
    ServoCurveStrip* m_curves;
};

}  // namespace zqx
