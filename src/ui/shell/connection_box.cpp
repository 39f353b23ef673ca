/*
 * Builds the communication and trimming group boxes and a progress bar under them. The push
 * buttons are registered in m_buttons with their command and caption. Clicks reach
 * CommandTriggered through m_buttons. ApplyEnabling enables the buttons by the rules and changes
 * the texts of the connect, synch and trimming buttons when the rules supply a caption.
 */
#include "ui/shell/connection_box.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

ConnectionBox::ConnectionBox(QWidget* parent) : QWidget(parent) {
    using namespace caption;
    auto* commGroup = new QGroupBox(Caption(kCommunicationGroup));
    m_connect = m_buttons.AddPush({Command::Connect, kConnect});
    m_synch = m_buttons.AddPush({Command::Synch, kSynchOn});
    auto* commLayout = new QHBoxLayout(commGroup);
    commLayout->addWidget(m_connect);
    commLayout->addWidget(m_synch);

    auto* trimGroup = new QGroupBox(Caption(kTrimmingGroup));
    m_trim = m_buttons.AddPush({Command::Trimming, kStartTrimming});
    QPushButton* saveTrim = m_buttons.AddPush({Command::SaveTrimming, kSaveTrimming});
    QPushButton* trimTransfer = m_buttons.AddPush({Command::TrimmingTransfer, kTrimmingTransfer});
    // The trimming transfer button is created, registered and laid out, but stays hidden.
    trimTransfer->setVisible(false);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setTextVisible(false);
    // A range of 0..100 with no text shows a share of a procedure's progress. A value of 0 leaves
    // the bar empty until a procedure moves it.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    auto* trimLayout = new QGridLayout(trimGroup);
    trimLayout->addWidget(m_trim, 0, 0);
    trimLayout->addWidget(saveTrim, 0, 1);
    // The transfer button and the progress bar each span both columns, under the Start and Save
    // buttons.
    trimLayout->addWidget(trimTransfer, 1, 0, 1, 2);
    trimLayout->addWidget(m_progress, 2, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    // With zero margins, the group boxes reach the edges of this widget in its parent's layout.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(commGroup);
    layout->addWidget(trimGroup);

    m_buttons.Connect(this, [this](Command command) { emit CommandTriggered(command); });
}

void ConnectionBox::ApplyEnabling(const EnabledControls& enabled) {
    m_buttons.ApplyEnabling(enabled);
    // A caption of 0 leaves the button's current text, so the last caption shown stays until the
    // rules give a new one.
    if (enabled.connectCaption != 0) {
        m_connect->setText(Caption(enabled.connectCaption));
    }
    if (enabled.synchCaption != 0) {
        m_synch->setText(Caption(enabled.synchCaption));
    }
    if (enabled.trimmingCaption != 0) {
        m_trim->setText(Caption(enabled.trimmingCaption));
    }
}

}  // namespace zqx
