/*
 * Builds the "Control" box: a row with the two radio buttons, a player row with the play-time
 * field and four buttons carrying the style's media icons, and the "Background Color" check box.
 * The last play-time texts of the motion and of the scenario are kept apart, while the single
 * field shows whichever was set last. Button clicks go out as CommandTriggered with their command,
 * check box changes as BackgroundColorToggled. ApplyEnabling and CheckRadio set the buttons and
 * radio buttons from the enabling rules.
 */
#include "ui/editors/playback_controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "ui/widgets/modal_dialog.h"
#include "ui/widgets/pane_widgets.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

PlaybackControls::PlaybackControls(QWidget* parent)
    : InnerGroupBox(parent),
      m_motionPlayTime(MakePlayTimeText(0)),
      m_scenarioPlayTime(MakePlayTimeText(0)),
      m_motionRadio(new QRadioButton(Caption(caption::kMotionRadio))),
      m_scenarioRadio(new QRadioButton(Caption(caption::kScenarioRadio))),
      m_playTime(MakeInfoField()),
      m_backgroundColor(new QCheckBox(Caption(caption::kBackgroundColor))) {
    setObjectName(QStringLiteral("controlBox"));
    setTitle(Caption(caption::kControlGroup));
    m_motionRadio->setObjectName(QStringLiteral("motionRadio"));
    m_scenarioRadio->setObjectName(QStringLiteral("scenarioRadio"));
    m_playTime->setObjectName(QStringLiteral("playTimeField"));
    m_backgroundColor->setObjectName(QStringLiteral("backgroundColorCheck"));

    // The icons come from the application's style, so they follow the platform's look.
    QStyle* style = QApplication::style();
    auto* radios = new QHBoxLayout;
    radios->addWidget(m_motionRadio);
    radios->addWidget(m_scenarioRadio);
    radios->addStretch(1);
    auto* player = new QHBoxLayout;
    player->addWidget(m_playTime);
    player->addWidget(
        m_buttons.AddIcon({Command::ToTop}, style->standardIcon(QStyle::SP_MediaSkipBackward)));
    player->addWidget(
        m_buttons.AddIcon({Command::Play}, style->standardIcon(QStyle::SP_MediaPlay)));
    player->addWidget(
        m_buttons.AddIcon({Command::Stop}, style->standardIcon(QStyle::SP_MediaStop)));
    player->addWidget(
        m_buttons.AddIcon({Command::ToEnd}, style->standardIcon(QStyle::SP_MediaSkipForward)));
    player->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(radios);
    layout->addLayout(player);
    layout->addWidget(m_backgroundColor);

    // Enter in the play-time field moves the focus on.
    MoveFocusOnEnter(m_playTime);
    // Each button's click arrives with its Command and is emitted on unchanged.
    m_buttons.Connect(this, [this](Command command) { emit CommandTriggered(command); });
    connect(m_backgroundColor, &QCheckBox::toggled, this,
            &PlaybackControls::BackgroundColorToggled);
}

void PlaybackControls::ResetPlayTimes() {
    m_motionPlayTime = MakePlayTimeText(0);
    m_scenarioPlayTime = MakePlayTimeText(0);
    // After a reset the field shows the motion's time whichever radio button is checked.
    m_playTime->setText(QString::fromStdString(m_motionPlayTime.text));
}

void PlaybackControls::Reset() {
    m_motionRadio->setChecked(true);
    m_scenarioRadio->setChecked(false);
    // Shows the stored motion text rather than zero, so a time stored by a tick or by
    // ResetPlayTimes stays visible.
    m_playTime->setText(QString::fromStdString(m_motionPlayTime.text));
    m_backgroundColor->setChecked(false);
}

void PlaybackControls::ApplyEnabling(const EnabledControls& enabled) {
    m_buttons.ApplyEnabling(enabled);
    // The buttons are enabled first, then the radio button the rules pick is checked.
    CheckRadio(enabled.radio);
}

void PlaybackControls::CheckRadio(PlaybackRadio radio) {
    // Any value other than Motion or Scenario leaves both radio buttons as they are, which is how
    // the rules leave the choice alone.
    if (radio == PlaybackRadio::Motion) {
        m_motionRadio->setChecked(true);
    } else if (radio == PlaybackRadio::Scenario) {
        m_scenarioRadio->setChecked(true);
    }
}

bool PlaybackControls::ScenarioChecked() const {
    return m_scenarioRadio->isChecked();
}

void PlaybackControls::ShowMotionPlayTime(const PlayTimeText& time) {
    // Whichever player ticked last owns the field; a motion tick followed by a scenario tick shows
    // the scenario's time.
    m_motionPlayTime = time;
    m_playTime->setText(QString::fromStdString(time.text));
}

void PlaybackControls::ShowScenarioPlayTime(const PlayTimeText& time) {
    m_scenarioPlayTime = time;
    m_playTime->setText(QString::fromStdString(time.text));
}

}  // namespace zqx
