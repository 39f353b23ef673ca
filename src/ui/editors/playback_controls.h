#pragma once

// PlaybackControls: the "Control" box inside the pose editor pane: the Motion and Scenario radio
// buttons, the play-time field, the four playback buttons (to top, play, stop, to end) and the
// "Background Color" check box. It keeps the play-time texts of the motion and of the scenario
// and shows the motion's, reports its buttons by command id and the check box's changes, and
// sets the radio buttons as the enabling rules say. Clicks on its background go on to the pane
// around it.

#include "core/editors/play_time_text.h"
#include "core/shell/main_commands.h"
#include "ui/widgets/command_buttons.h"
#include "ui/widgets/pane_box.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace zqx {

class PlaybackControls : public InnerGroupBox {
    Q_OBJECT

public:
    explicit PlaybackControls(QWidget* parent = nullptr);

    // Both play times back to 00:00:00, the motion's shown (a project was installed).
    void ResetPlayTimes();
    // Start-up: the Motion radio button checked, Background Color off, the play time shown.
    void Reset();
    // The radio button the rules choose (unless they leave it).
    void ApplyEnabling(const EnabledControls& enabled);
    // Checks the Motion or the Scenario radio button (Run Motion, Run Scenario).
    void CheckRadio(PlaybackRadio radio);
    // The Scenario radio button is checked: play, stop, to top and to end work on the scenario.
    bool ScenarioChecked() const;
    // A player's tick: keeps its play time and shows it in the play-time field.
    void ShowMotionPlayTime(const PlayTimeText& time);
    void ShowScenarioPlayTime(const PlayTimeText& time);

signals:
    void CommandTriggered(Command command);
    void BackgroundColorToggled(bool on);

private:
    CommandButtons m_buttons;
    PlayTimeText m_motionPlayTime;
    PlayTimeText m_scenarioPlayTime;
    QRadioButton* m_motionRadio;
    QRadioButton* m_scenarioRadio;
    QLineEdit* m_playTime;
    QCheckBox* m_backgroundColor;
};

}  // namespace zqx
