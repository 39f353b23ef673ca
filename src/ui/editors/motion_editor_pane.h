#pragma once

// MotionEditorPane: the "Motion Editor" pane of the main window. Its command buttons (zoom + and
// -, Add/Delete Pose, Add/Delete Option, Make Pose, Run Motion, Save/Load Motion) and the "Move
// Poses altogether" check box stand above the frame of the motion timeline canvas, the info
// controls (Pose, Time, Total Time, Option, Length) below it; everything it shares with the
// scenario editor pane is TimelinePane's. Selecting the pane selects the motion editor mode.
// The motion canvas in its frame is the pane's, made with the pane; the canvas shows its
// messages through the MessageSink given here.

#include "ui/editors/timeline_pane.h"

namespace zqx {

class CDrawZaziraDavaro;
class MessageSink;

class MotionEditorPane : public TimelinePane {
    Q_OBJECT

public:
    explicit MotionEditorPane(MessageSink& messages, QWidget* parent = nullptr);

    CDrawZaziraDavaro* MotionCanvas() const { return m_canvas; }

private:
    CDrawZaziraDavaro* m_canvas;
};

}  // namespace zqx
