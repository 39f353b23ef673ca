#pragma once

// ConnectionBox: the top of the main window's left column. The "Communication" group holds
// Connect/Disconnect and Synch ON/OFF; the "Trimming" group Start/Stop Trimming, Save Trimming,
// the (hidden) Trimming Tranfser button and, below them, the progress bar in which the main
// window's robot procedures show how far they are. The box reports its buttons by command id,
// enables them by the enabling rules and shows their run-time captions.

#include <QWidget>

#include "core/shell/main_commands.h"
#include "ui/widgets/command_buttons.h"

class QProgressBar;
class QPushButton;

namespace zqx {

class ConnectionBox : public QWidget {
    Q_OBJECT

public:
    explicit ConnectionBox(QWidget* parent = nullptr);

    // Enabled states and the captions Connect/Disconnect, Synch ON/OFF, Start/Stop Trimming.
    void ApplyEnabling(const EnabledControls& enabled);
    // The progress bar (0..100; 0 when idle).
    QProgressBar* Progress() const { return m_progress; }

signals:
    void CommandTriggered(Command command);

private:
    CommandButtons m_buttons;
    QPushButton* m_connect;
    QPushButton* m_synch;
    QPushButton* m_trim;
    QProgressBar* m_progress;
};

}  // namespace zqx
