#pragma once

// ScenarioEditorPane: the "Scenario Editor" pane of the main window, laid out as the motion
// editor's: its command buttons (zoom + and -, Add/Delete Motion, Run Scenario, Save/Load
// Scenario) and the "Move Motions altogether" check box above the frame of the scenario timeline
// canvas, the info fields (Motion, Time, Start, Total Time, End) below it. It reports its buttons
// by command id, a left click on its background or its canvas frame (Clicked) and the keyboard
// focus entering one of its info controls (FocusEntered): both select the scenario editor mode.
// It applies its part of the enabling rules.

#include "core/shell/main_commands.h"
#include "ui/widgets/command_buttons.h"
#include "ui/widgets/pane_box.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;

namespace zqx {

class ScenarioEditorPane : public PaneBox {
    Q_OBJECT

public:
    explicit ScenarioEditorPane(QWidget* parent = nullptr);

    void ApplyEnabling(const EnabledControls& enabled);

signals:
    void CommandTriggered(Command command);
    void FocusEntered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CommandButtons m_buttons;
    QFrame* m_canvas;
    QCheckBox* m_moveMotions;
    QComboBox* m_motionCombo;
    QLineEdit* m_time;
    QLineEdit* m_start;
    QLineEdit* m_totalTime;
    QLineEdit* m_end;
};

}  // namespace zqx
