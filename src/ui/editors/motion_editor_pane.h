#pragma once

// MotionEditorPane: the "Motion Editor" pane of the main window. Its command buttons (zoom + and
// -, Add/Delete Pose, Add/Delete Option, Make Pose, Run Motion, Save/Load Motion) and the "Move
// Poses altogether" check box stand above the frame of the motion timeline canvas, the info
// controls (Pose, Time, Total Time, Option, Length) below it; everything it shares with the
// scenario editor pane is TimelinePane's. Selecting the pane selects the motion editor mode.
// The motion canvas in its frame is the pane's, made with the pane; the canvas shows its
// messages through the MessageSink given here.

#include "core/shell/motion_edit_flows.h"
#include "ui/editors/timeline_pane.h"

namespace zqx {

class CDrawZaziraDavaro;
class MessageSink;

class MotionEditorPane : public TimelinePane {
    Q_OBJECT

public:
    explicit MotionEditorPane(MessageSink& messages, QWidget* parent = nullptr);

    CDrawZaziraDavaro* MotionCanvas() const { return m_canvas; }

    // The info fields in their order (FieldEdited reports the editable Time and Length).
    static constexpr std::size_t kTimeField = 0;
    static constexpr std::size_t kTotalTimeField = 1;
    static constexpr std::size_t kOptionField = 2;
    static constexpr std::size_t kLengthField = 3;
    // The Pose combo box shows the selected pose's name (the first entry without one), and the
    // fields their texts. The combo box lists the pose names given with SetPickNames.
    void ShowInfo(const MotionInfo& info);

private:
    CDrawZaziraDavaro* m_canvas;
};

}  // namespace zqx
