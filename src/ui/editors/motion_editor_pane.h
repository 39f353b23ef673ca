#pragma once

// MotionEditorPane: the "Motion Editor" pane of the main window. Its command buttons (zoom + and
// -, Add/Delete Pose, Add/Delete Option, Make Pose, Run Motion, Save/Load Motion) and the "Move
// Poses altogether" check box stand above the frame of the motion timeline canvas, the info
// fields (Pose, Time, Total Time, Option, Length) below it. It reports its buttons by command id,
// a left click on its background or its canvas frame (Clicked) and the keyboard focus entering
// one of its info controls (FocusEntered): both select the motion editor mode. It applies its
// part of the enabling rules.

#include "core/shell/main_commands.h"
#include "ui/widgets/command_buttons.h"
#include "ui/widgets/pane_box.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;

namespace zqx {

class MotionEditorPane : public PaneBox {
    Q_OBJECT

public:
    explicit MotionEditorPane(QWidget* parent = nullptr);

    void ApplyEnabling(const EnabledControls& enabled);

signals:
    void CommandTriggered(Command command);
    void FocusEntered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CommandButtons m_buttons;
    QFrame* m_canvas;
    QCheckBox* m_movePoses;
    QComboBox* m_poseCombo;
    QLineEdit* m_time;
    QLineEdit* m_totalTime;
    QLineEdit* m_option;
    QLineEdit* m_length;
};

}  // namespace zqx
