/*
 * Wraps a ServoParameterWindow, which holds the working servo data, in a servo list, a per-line
 * parameter table of line edits and the robot buttons. RebuildList rebuilds the list from the
 * window, and SelectRow and ShowRow refresh the fields from it. When an editable field finishes
 * editing it commits into m_fields: the ID through the window's CommitIdField, other lines by
 * clamping. Check, Search and Update run through RunProcedure with the progress bar. Each then
 * applies its result to the window, rebuilds the list, reselects the row and shows the link
 * messages. m_fields is what values() reports, and every row selection replaces it.
 */
#include "ui/windows/servo_parameter_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "core/base/message_numbers.h"
#include "core/link/robot_port.h"
#include "core/windows/servo_parameter_procedures.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

namespace {

// Object names of the parameter table's value fields, by line.
constexpr std::array<const char*, kServoParamLineCount> kFieldNames = {
    "typeField",     "versionField",  "idField",       "baudField",
    "maxAngleField", "minAngleField", "marginCwField", "marginCcwField",
    "slopeCwField",  "slopeCcwField", "punchField"};

// The object name comes from Latin-1 text, so widgets can be found by these fixed names.
QPushButton* MakeButton(int captionNumber, const char* name) {
    auto* button = new QPushButton(Caption(captionNumber));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The value a field of the table shows for the dialog's values (nullptr: a line it only shows).
int* ValueOfLine(ServoParameterValues& v, ServoParamLine line) {
    using V = ServoParameterValues;
    // Indexed in ServoParamLine order. The null entries at positions 0, 1 and 3 (type, version and
    // baud in kFieldNames) have no value in ServoParameterValues.
    static constexpr std::array<int V::*, kServoParamLineCount> kMembers = {
        nullptr,      nullptr,       &V::id,      nullptr,      &V::maxAngle, &V::minAngle,
        &V::marginCw, &V::marginCcw, &V::slopeCw, &V::slopeCcw, &V::punch};
    // For example, the line at position 2 gives &V::id, and the pointer returned points into the
    // caller's v, so writing through it changes that struct.
    int V::*member = kMembers[static_cast<std::size_t>(line)];
    return member != nullptr ? &(v.*member) : nullptr;
}

bool IsAngle(ServoParamLine line) {
    return line == ServoParamLine::MaxAngle || line == ServoParamLine::MinAngle;
}

// The text a field shows for its value.
QString FieldText(ServoParamLine line, int value) {
    // Angle lines go through ServoParamAngleText; all other lines are plain decimal, so 32 becomes
    // "32".
    return QString::fromStdString(IsAngle(line) ? ServoParamAngleText(value)
                                                : std::to_string(value));
}

}  // namespace

ServoParameterDialog::ServoParameterDialog(const CServoTable& servos,
                                           const ServoCatalogue& catalogue, ProcedureRunner& runner,
                                           MessageSink& messages, QWidget* parent)
    : ModalDialog(parent),
      m_window(servos, catalogue),
      m_runner(runner),
      m_messages(messages),
      m_list(new QTreeWidget),
      m_onlySelected(new QCheckBox(Caption(caption::kConfirmOnlySelectedServo))),
      m_progress(new QProgressBar),
      m_check(MakeButton(caption::kServoIdCheck, "servoIdCheck")),
      m_search(MakeButton(caption::kSearchServo, "searchServo")),
      m_update(MakeButton(runner.Connected() ? caption::kTransfer : caption::kUpdate, "update")),
      m_close(MakeButton(caption::kClose, "close")),
      m_speed(MakeButton(caption::kServoParamSpeed, "speed")),
      m_changeName(MakeButton(caption::kServoParamChangeName, "changeName")),
      m_name(new QLineEdit) {
    setWindowTitle(Caption(caption::kServoParamTitle));
    m_list->setObjectName(QStringLiteral("servoList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        {Caption(caption::kServoParamColumnId), Caption(caption::kServoParamColumnStatus),
         Caption(caption::kServoParamColumnSystemName), Caption(caption::kServoParamColumnName),
         Caption(caption::kServoParamColumnType)});
    // Gives the list room for about 48 wide characters across its five columns.
    m_list->setMinimumWidth(m_list->fontMetrics().horizontalAdvance(QString(48, QChar('M'))));
    m_onlySelected->setObjectName(QStringLiteral("onlySelected"));
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);

    // The parameter table: name, value, unit per line.
    auto* table = new QGridLayout;
    table->addWidget(new QLabel(Caption(caption::kServoParamColumnParameter)), 0, 0);
    table->addWidget(new QLabel(Caption(caption::kServoParamColumnValue)), 0, 1);
    table->addWidget(new QLabel(Caption(caption::kServoParamColumnUnit)), 0, 2);
    // The table is built with no read only to get captions, units and editability. Field texts are
    // filled in later by ShowRow.
    const auto lines = ServoParamTable(std::nullopt);
    for (int k = 0; k < kServoParamLineCount; ++k) {
        const ServoParamLineText& line = lines[static_cast<std::size_t>(k)];
        auto* field = new QLineEdit;
        // kFieldNames follows the same line order as the table, so each field gets the name of its
        // own line.
        field->setObjectName(QString::fromLatin1(kFieldNames[static_cast<std::size_t>(k)]));
        field->setReadOnly(!line.editable);
        field->setAlignment(Qt::AlignRight);
        m_values[static_cast<std::size_t>(k)] = field;
        table->addWidget(new QLabel(Caption(line.caption)), k + 1, 0);
        table->addWidget(field, k + 1, 1);
        table->addWidget(new QLabel(Caption(line.unitCaption)), k + 1, 2);
        // Read-only lines get no Enter handling and no commit handler.
        if (!line.editable) {
            continue;
        }
        MoveFocusOnEnter(field);
        const auto which = static_cast<ServoParamLine>(k);
        // The ID goes through the window's ID commit, which can report an overlap. Other lines are
        // clamped in LeaveField.
        connect(field, &QLineEdit::editingFinished, this, [this, which] {
            if (which == ServoParamLine::Id) {
                LeaveId();
            } else {
                LeaveField(which);
            }
        });
    }

    // The hidden controls: no function the user can reach.
    m_speed->hide();
    m_changeName->hide();
    m_name->setObjectName(QStringLiteral("nameField"));
    m_name->hide();

    auto* right = new QVBoxLayout;
    right->addLayout(table);
    right->addWidget(m_onlySelected);
    right->addWidget(m_check);
    right->addWidget(m_search);
    right->addWidget(m_update);
    right->addWidget(m_speed);
    right->addWidget(m_changeName);
    right->addWidget(m_name);
    right->addStretch(1);
    right->addWidget(m_close);
    auto* top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_progress);

    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this] { SelectRow(m_list->indexOfTopLevelItem(m_list->currentItem())); });
    connect(m_check, &QPushButton::clicked, this, &ServoParameterDialog::CheckServos);
    connect(m_search, &QPushButton::clicked, this, &ServoParameterDialog::SearchServos);
    connect(m_update, &QPushButton::clicked, this, &ServoParameterDialog::Update);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    // The list must exist before the first selection. It starts on row 0, or on -1 when the table
    // has no servos.
    RebuildList();
    SelectRow(m_window.RowCount() > 0 ? 0 : -1);
}

void ServoParameterDialog::setValues(const Values& values) {
    m_onlySelected->setChecked(values.onlySelected);
    // The check box is set before SelectRow so the window's Select sees the new flag. SelectRow
    // then replaces m_fields, which the given values overwrite, except for selectedRow: that is
    // forced to the row the window actually accepted.
    SelectRow(values.selectedRow);
    const bool selected = m_window.Selected() >= 0;
    m_fields = values;
    m_fields.selectedRow = m_window.Selected();
    for (int k = 0; k < kServoParamLineCount; ++k) {
        const auto line = static_cast<ServoParamLine>(k);
        // Only lines with a value member are rewritten, and only while a row is selected. The
        // other fields keep the texts that ShowRow put there.
        if (const int* value = ValueOfLine(m_fields, line); value != nullptr && selected) {
            m_values[static_cast<std::size_t>(k)]->setText(FieldText(line, *value));
        }
    }
}

ServoParameterDialog::Values ServoParameterDialog::values() const {
    Values v = m_fields;
    // The flag is read from the check box rather than from m_fields, so an unchecked or checked
    // box always wins.
    v.onlySelected = m_onlySelected->isChecked();
    return v;
}

void ServoParameterDialog::RebuildList() {
    // Signals are blocked so that clearing and refilling does not fire currentItemChanged and run
    // SelectRow in the middle of the rebuild.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (int row = 0; row < m_window.RowCount(); ++row) {
        QStringList columns;
        for (const std::string& text : m_window.ListTexts(row)) {
            columns << FromBytes(text);
        }
        m_list->addTopLevelItem(new QTreeWidgetItem(columns));
    }
    if (m_window.Selected() >= 0) {
        m_list->setCurrentItem(m_list->topLevelItem(m_window.Selected()));
    }
}

void ServoParameterDialog::SelectRow(int row) {
    // The window decides the fields for the row. The blocker keeps setCurrentItem from re-entering
    // SelectRow through the currentItemChanged handler.
    m_fields = m_window.Select(row, m_onlySelected->isChecked());
    {
        const QSignalBlocker blocker(m_list);
        m_list->setCurrentItem(row >= 0 ? m_list->topLevelItem(row) : nullptr);
    }
    ShowRow();
}

// The selected row's name and ID, and the parameter table of its read (cleared without one).
void ServoParameterDialog::ShowRow() {
    const bool connected = m_runner.Connected();
    // Which read is shown depends on the connection. The ID field is then overwritten with
    // m_fields.id, so an edited ID shows in place of the read one.
    const auto lines = ServoParamTable(m_window.ShownRead(connected));
    for (int k = 0; k < kServoParamLineCount; ++k) {
        m_values[static_cast<std::size_t>(k)]->setText(
            QString::fromStdString(lines[static_cast<std::size_t>(k)].value));
    }
    // When Get gives no servo, both the name and the ID field are cleared.
    const CServoParamData* servo = m_window.Servos().Get(m_window.Selected());
    m_name->setText(servo != nullptr ? FromBytes(servo->Name) : QString());
    m_values[static_cast<std::size_t>(ServoParamLine::Id)]->setText(
        servo != nullptr ? QString::number(m_fields.id) : QString());
    ApplyEnabling();
}

void ServoParameterDialog::ApplyEnabling() {
    const bool connected = m_runner.Connected();
    m_check->setEnabled(connected);
    m_search->setEnabled(connected);
    // Check and Search need only a connection, while the window decides whether Update is allowed.
    m_update->setEnabled(m_window.UpdateEnabled(connected));
}

void ServoParameterDialog::LeaveId() {
    QLineEdit* field = Field(ServoParamLine::Id);
    // With no row selected, the typed text is left in the field and nothing is committed.
    if (m_window.Selected() < 0) {
        return;
    }
    const ServoIdFieldResult result = m_window.CommitIdField(ToBytes(field->text()), m_fields.id);
    m_fields.id = result.shown;
    // The field is reset to the value the window kept, so rejected text reverts before any overlap
    // message appears.
    field->setText(QString::number(result.shown));
    if (result.overlap) {
        m_messages.Show(kMsgIdOverlap);
    }
}

void ServoParameterDialog::LeaveField(ServoParamLine line) {
    int* value = ValueOfLine(m_fields, line);
    QLineEdit* field = Field(line);
    // Read-only lines and an emptied field leave m_fields unchanged, and the empty field stays
    // empty.
    if (value == nullptr || field->text().isEmpty()) {
        return;
    }
    const std::string text = ToBytes(field->text());
    // Each kind of line has its own clamping function. The field then shows the clamped value,
    // formatted as FieldText does.
    switch (line) {
        case ServoParamLine::MaxAngle:
        case ServoParamLine::MinAngle:
            *value = ClampServoParamAngle(text);
            break;
        case ServoParamLine::Punch:
            *value = ClampServoParamPunch(text);
            break;
        default:
            *value = ClampServoParamByte(text);
            break;
    }
    field->setText(FieldText(line, *value));
}

ProcedureView ServoParameterDialog::View() {
    // The progress bar is the only progress widget handed to the runner; the third slot is left
    // null.
    return {this, m_progress, nullptr};
}

namespace {

void ShowAll(MessageSink& sink, const std::vector<LinkMessage>& messages) {
    for (const LinkMessage& m : messages) {
        // Message arguments are copied into TextArg form for the sink.
        sink.Show(m.number, std::vector<TextArg>(m.args.begin(), m.args.end()), m.extra);
    }
}

}  // namespace

void ServoParameterDialog::CheckServos() {
    // With "only selected" checked, the check covers just the selected row. With no row selected,
    // a message is shown and nothing runs.
    const std::optional<int> only =
        m_onlySelected->isChecked() ? std::optional<int>(m_window.Selected()) : std::nullopt;
    if (only && *only < 0) {
        m_messages.Show(kMsgNoServoChecked);
        return;
    }
    RunScan([only](const RobotLink& link, const CServoTable& servos,
                   const ServoCatalogue& catalogue, LinkReporter& reporter) {
        return RunServoIdCheck(link, servos, catalogue, only, reporter);
    });
}

void ServoParameterDialog::SearchServos() {
    RunScan(
        [](const RobotLink& link, const CServoTable& servos, const ServoCatalogue& catalogue,
           LinkReporter& reporter) { return RunServoSearch(link, servos, catalogue, reporter); });
}

void ServoParameterDialog::RunScan(const Scan& scan) {
    auto run = RunProcedure(m_runner, View(),
                            [servos = m_window.Servos(), catalogue = m_window.Catalogue(), scan](
                                SerialPort* port, LinkReporter& reporter) {
                                ReverseTable reverse;
                                reverse.LoadFromServoTable(servos);
                                return scan(RobotLink(port, reverse), servos, catalogue, reporter);
                            });
    if (!run.has_value()) {
        return;
    }
    // The result goes into the window first, then the list is rebuilt and the current row shown
    // again, so the statuses refresh before the messages appear.
    m_window.ApplyCheck(run->result);
    RebuildList();
    SelectRow(m_window.Selected());
    ShowAll(m_messages, run->messages);
}

void ServoParameterDialog::Update() {
    // With no plan, the same no-servo message as the check is shown and nothing runs.
    const std::optional<ServoUpdatePlan> plan = m_window.PlanUpdate(values());
    if (!plan) {
        m_messages.Show(kMsgNoServoChecked);
        return;
    }
    auto run = RunProcedure(
        m_runner, View(),
        [plan = *plan, servos = m_window.Servos()](SerialPort* port, LinkReporter& reporter) {
            ReverseTable reverse;
            reverse.LoadFromServoTable(servos);
            return RunServoUpdate(RobotLink(port, reverse), plan, reporter);
        });
    if (!run.has_value()) {
        return;
    }
    // The window takes on the new ID only when the run reports that the ID changed.
    if (run->result.idChanged) {
        m_window.ApplyNewId(plan->newId);
        RebuildList();
        SelectRow(m_window.Selected());
    }
    ShowAll(m_messages, run->messages);
    // Only a Done status closes the window; any other status leaves it open after the messages.
    if (run->result.status == ServoProcedureStatus::Done) {
        accept();
    }
}

ServoParameterDialog::~ServoParameterDialog() {
    // DisconnectChildren runs in the destructor body, before the members and the child widgets are
    // destroyed.
    DisconnectChildren();
}

}  // namespace zqx
