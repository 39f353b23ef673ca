#pragma once

// The robot information window ("Robot Propaty"): what the controller board reports about
// itself. It reads the board when it opens and at every "Update", through the editor's procedure
// runner (ReadRobotInformation: through the robot port while connected, else opening the
// project's port itself and closing it again), and shows the field texts and the peripheral list
// the core made of it. The status line shows message 81 in dark red when the connect sequence found
// a board of the wrong kind.

#include <string>

#include "core/link/board_info.h"
#include "core/link/link_procedure.h"
#include "ui/widgets/modal_dialog.h"
#include "ui/widgets/procedure_runner.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace zqx {

class MessageSink;

class RobotInfoDialog : public ModalDialog {
    Q_OBJECT

public:
    struct Values {
        BoardInfoTexts texts;
        std::string statusLine;

        bool operator==(const Values&) const = default;
    };

    // `runner`: the owner of the robot link; while it is connected the board is read through its
    // port, else the window opens the port with `open`. `wrongKind`: the connect sequence found
    // a board of the wrong kind.
    RobotInfoDialog(ProcedureRunner& runner, PortOpener open, bool wrongKind, MessageSink& messages,
                    QWidget* parent = nullptr);

    void setValues(const Values& values);
    Values values() const;

    // Reads the board and shows what it reported ("Update", and once when the window opens).
    void Refresh();
    // The blocks of the last successful read.
    const BoardInfoBlocks& Blocks() const { return m_blocks; }

    QPushButton* UpdateButton() const { return m_update; }
    QPushButton* CloseButton() const { return m_close; }
    QLabel* StatusLine() const { return m_status; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    ProcedureRunner& m_runner;
    PortOpener m_open;
    MessageSink& m_messages;
    Values m_values;
    BoardInfoBlocks m_blocks;
    bool m_readOnShow = true;

    QLabel* m_cpu;
    QLabel* m_family;
    QLabel* m_rom;
    QLabel* m_ram;
    QLabel* m_firmware;
    QLabel* m_format;
    QLabel* m_frame;
    QLabel* m_vendor;
    QListWidget* m_peripherals;
    QLabel* m_status;
    QPushButton* m_update;
    QPushButton* m_close;
};

}  // namespace zqx
