/*
 * Shows what ReadRobotInformation reports about the controller board, in read-only labels and a
 * peripheral list. The board is read once after the first show and again on each "Update", both
 * through the procedure runner. m_values holds the shown texts and the status line, and setValues
 * is the one path that pushes them into the widgets. A successful read also keeps the board
 * blocks. Messages from the run go to the message sink after the display has been updated.
 */
#include "ui/windows/robot_info_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

namespace {

// Value fields are sunken, framed labels that the user can select with the mouse to copy, but
// cannot edit.
QLabel* MakeValueLabel() {
    auto* label = new QLabel;
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

RobotInfoDialog::RobotInfoDialog(ProcedureRunner& runner, PortOpener open, bool wrongKind,
                                 MessageSink& messages, QWidget* parent)
    : ModalDialog(parent),
      m_runner(runner),
      m_open(std::move(open)),
      m_messages(messages),
      m_cpu(MakeValueLabel()),
      m_family(MakeValueLabel()),
      m_rom(MakeValueLabel()),
      m_ram(MakeValueLabel()),
      m_firmware(MakeValueLabel()),
      m_format(MakeValueLabel()),
      m_frame(MakeValueLabel()),
      m_vendor(MakeValueLabel()),
      m_peripherals(new QListWidget),
      m_status(new QLabel),
      m_update(new QPushButton(Caption(caption::kUpdate))),
      m_close(new QPushButton(Caption(caption::kClose))) {
    setWindowTitle(Caption(caption::kRobotInfoTitle));
    auto* fields = new QFormLayout;
    fields->addRow(Caption(caption::kInfoCpu), m_cpu);
    fields->addRow(Caption(caption::kInfoFamily), m_family);
    fields->addRow(Caption(caption::kInfoRom), m_rom);
    fields->addRow(Caption(caption::kInfoRam), m_ram);
    fields->addRow(Caption(caption::kInfoFirmware), m_firmware);
    fields->addRow(Caption(caption::kInfoFormat), m_format);
    fields->addRow(Caption(caption::kInfoFrame), m_frame);
    fields->addRow(Caption(caption::kInfoVendor), m_vendor);
    // Gives the peripheral list room for about 34 wide characters, so long peripheral lines are
    // not cut short.
    m_peripherals->setMinimumWidth(
        m_peripherals->fontMetrics().horizontalAdvance(QString(34, QChar('M'))));
    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addWidget(m_peripherals, 1);

    // The status line: dark red (168, 0, 0).
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, QColor(168, 0, 0));
    m_status->setPalette(palette);
    m_status->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_update);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(m_update, &QPushButton::clicked, this, &RobotInfoDialog::Refresh);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    // The status line is fixed here from wrongKind and the UI language. Refresh starts from a copy
    // of m_values, so later reads keep it.
    m_values.statusLine = BoardInfoStatusLine(wrongKind, UILanguage());
    setValues(m_values);
}

void RobotInfoDialog::setValues(const Values& values) {
    // Stored first so that values() returns exactly what the widgets show.
    m_values = values;
    const BoardInfoTexts& t = values.texts;
    m_cpu->setText(QString::fromStdString(t.Cpu));
    m_family->setText(QString::fromStdString(t.Family));
    m_rom->setText(QString::fromStdString(t.Rom));
    m_ram->setText(QString::fromStdString(t.Ram));
    m_firmware->setText(QString::fromStdString(t.Firmware));
    m_format->setText(QString::fromStdString(t.Format));
    m_frame->setText(QString::fromStdString(t.Frame));
    m_vendor->setText(QString::fromStdString(t.Vendor));
    // Cleared before refilling, so repeated reads do not pile up peripheral entries.
    m_peripherals->clear();
    for (const std::string& line : t.Peripherals) {
        m_peripherals->addItem(QString::fromStdString(line));
    }
    m_status->setText(QString::fromStdString(values.statusLine));
}

RobotInfoDialog::Values RobotInfoDialog::values() const {
    return m_values;
}

void RobotInfoDialog::showEvent(QShowEvent* event) {
    ModalDialog::showEvent(event);
    // The flag limits the automatic read to the first show; later show events after a hide do not
    // read again.
    if (m_readOnShow) {
        m_readOnShow = false;
        // Read once the window is on screen, so it shows "Unknown" while the board is asked.
        QTimer::singleShot(0, this, &RobotInfoDialog::Refresh);
    }
}

void RobotInfoDialog::Refresh() {
    // The worker lambda holds its own copy of the port opener. It resets progress to 0 before
    // reading, either through the connected robot port or through one that `open` provides.
    auto run = RunProcedure(m_runner, {this, nullptr, nullptr},
                            [open = m_open](SerialPort* port, LinkReporter& reporter) {
                                reporter.Progress(0);
                                return ReadRobotInformation(port, open, reporter);
                            });
    // When the runner produced no result, the shown values, the blocks and the messages all stay
    // untouched.
    if (!run.has_value()) {
        return;
    }
    const RobotInfoReading& reading = run->result;
    Values v = m_values;
    // Texts are replaced whatever the status, but blocks only on Ok. Blocks() therefore keeps the
    // last successful read even after a failed one.
    v.texts = reading.texts;
    if (reading.status == RobotInfoStatus::Ok) {
        m_blocks = reading.blocks;
    }
    setValues(v);
    // Messages are shown only after setValues, so the window already displays the new texts when
    // they appear.
    for (const LinkMessage& m : run->messages) {
        m_messages.Show(m.number, {}, m.extra);
    }
}

}  // namespace zqx
