/*
 * Drives the new project and project setting window: widget actions are turned into calls to the
 * core rules on m_values, and the widgets are then redrawn from m_values. The servo list is
 * rebuilt from m_values after every change that can alter rows, while the edit fields on the right
 * show the selected row and are written back only by Register. values() combines m_values with the
 * texts and checks the user may have edited since, and Make, Close and Format all start from it.
 * Format prepares a board image from the shown rows, runs the format through the procedure runner
 * on copies of its inputs, and hands the result to the open project, accumulating it in m_outcome.
 * m_closing marks that the window is closing by its own decision, so closeEvent lets it go and
 * LeaveId stays quiet.
 */
#include "ui/windows/new_project_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "core/base/message_numbers.h"
#include "core/base/program_folder.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/spin_field.h"
#include "ui/widgets/user_choices.h"
#include "ui/windows/servo_id_dialog.h"

namespace zqx {

namespace {

// Maximum number of characters the three angle fields accept.
constexpr int kAngleCharacters = 6;

// Column titles and widths in dialog units.
struct ColumnDef {
    // Caption number of the column title.
    int caption;
    // Width in dialog units, where one horizontal unit is a quarter of the font's average
    // character width.
    int dialogUnits;
};
// One entry per list column, in column order; the array size ties it to
// new_project_column::kCount.
constexpr ColumnDef kColumns[new_project_column::kCount] = {
    {caption::kNewColumnIndex, 30},     {caption::kNewColumnName, 80},
    {caption::kNewColumnId, 30},        {caption::kNewColumnDirection, 40},
    {caption::kNewColumnMaxAngle, 50},  {caption::kNewColumnMinAngle, 50},
    {caption::kNewColumnInitAngle, 50}, {caption::kNewColumnServoType, 90},
    {caption::kNewColumnPunch, 40},     {caption::kNewColumnUseServo, 45},
};

SpinField* MakeAngleField() {
    auto* field = new SpinField;
    field->SetMaxCharacters(kAngleCharacters);
    return field;
}

}  // namespace

// All widgets are created in the initializer list, so every member pointer is set before the body
// lays them out and connects them.
NewProjectDialog::NewProjectDialog(NewProjectMode mode, CInitData& settings,
                                   const ServoCatalogue& catalogue, CProjectData* project,
                                   ProcedureRunner* runner, MessageSink& messages,
                                   UserChoices& choices, QWidget* parent)
    : ModalDialog(parent),
      m_mode(mode),
      m_settings(settings),
      m_catalogue(catalogue),
      m_project(project),
      m_runner(runner),
      m_messages(messages),
      m_choices(choices),
      m_dataPath(new QLineEdit),
      m_refer(new QPushButton(Caption(caption::kNewRefer))),
      m_projectName(new QLineEdit),
      m_count(new QComboBox),
      m_baud(new QComboBox),
      m_list(new QTreeWidget),
      m_type(new QComboBox),
      m_name(new QLineEdit),
      m_id(new QLineEdit),
      m_reverse(new QCheckBox(Caption(caption::kNewReverse))),
      m_maxAngle(MakeAngleField()),
      m_minAngle(MakeAngleField()),
      m_initAngle(MakeAngleField()),
      m_useServo(new QCheckBox(Caption(caption::kNewColumnUseServo))),
      m_register(new QPushButton(Caption(caption::kNewRegister))),
      m_status(new QLabel),
      m_progress(new QProgressBar),
      m_make(new QPushButton(Caption(caption::kNewMake))),
      m_close(new QPushButton(Caption(caption::kClose))),
      m_format(new QPushButton(Caption(caption::kNewFormat))),
      m_initializeTrimming(new QCheckBox(Caption(caption::kNewInitializeTrimming))),
      m_useDefaultParameters(new QCheckBox(Caption(caption::kNewUseDefaultParameter))) {
    setWindowTitle(QString::fromStdString(GetUIText(mode == NewProjectMode::NewProject ? 96 : 97)));

    // Items carry the count and the rate as item data, so handlers read itemData rather than the
    // index or the text.
    for (int n = kMinServoCount; n <= kMaxServoCount; ++n) {
        m_count->addItem(QString::number(n), n);
    }
    for (std::int32_t rate : kServoBaudRates) {
        m_baud->addItem(QString::number(rate), rate);
    }
    // Each type item keeps its catalogue code as data; ChosenTypeCode and ShowRowFields find types
    // through that code.
    for (const ServoTypeEntry& entry : catalogue.Entries()) {
        m_type->addItem(FromBytes(entry.name), entry.code);
    }

    QStringList titles;
    for (const ColumnDef& c : kColumns) {
        titles << Caption(c.caption);
    }
    m_list->setColumnCount(new_project_column::kCount);
    m_list->setHeaderLabels(titles);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    {
        // Each column gets the larger of its dialog-unit width and its title width plus an "MM"
        // margin; for example 80 units at an average character width of 7 pixels give 80 * 7 / 4 =
        // 140 pixels, unless the title needs more.
        const QFontMetrics metrics(m_list->font());
        const int margin = metrics.horizontalAdvance(QStringLiteral("MM"));
        int total = 0;
        for (int i = 0; i < new_project_column::kCount; ++i) {
            const int width = std::max(kColumns[i].dialogUnits * metrics.averageCharWidth() / 4,
                                       metrics.horizontalAdvance(titles[i]) + margin);
            m_list->setColumnWidth(i, width);
            total += width;
        }
        // The list's minimum width is the sum of all column widths plus one more margin, so every
        // column fits without scrolling.
        m_list->setMinimumWidth(total + margin);
    }

    // Project: data path, name, count, baud rate.
    auto* projectLayout = new QGridLayout;
    projectLayout->addWidget(new QLabel(Caption(caption::kNewDataPath)), 0, 0);
    projectLayout->addWidget(m_dataPath, 0, 1, 1, 3);
    projectLayout->addWidget(m_refer, 0, 4);
    projectLayout->addWidget(new QLabel(Caption(caption::kNewProjectName)), 1, 0);
    projectLayout->addWidget(m_projectName, 1, 1, 1, 3);
    projectLayout->addWidget(new QLabel(Caption(caption::kNewServoCount)), 2, 0);
    projectLayout->addWidget(m_count, 2, 1);
    projectLayout->addWidget(new QLabel(Caption(caption::kNewBaudRate)), 2, 2);
    projectLayout->addWidget(m_baud, 2, 3);
    projectLayout->setColumnStretch(1, 1);
    projectLayout->setColumnStretch(3, 1);

    // Servo setting group.
    auto* servoGroup = new QGroupBox(Caption(caption::kNewServoGroup));
    auto* servoForm = new QFormLayout(servoGroup);
    servoForm->addRow(Caption(caption::kNewType), m_type);
    servoForm->addRow(Caption(caption::kNewColumnName), m_name);
    servoForm->addRow(Caption(caption::kNewColumnId), m_id);
    servoForm->addRow(Caption(caption::kNewColumnDirection), m_reverse);
    servoForm->addRow(Caption(caption::kNewColumnMaxAngle), m_maxAngle);
    servoForm->addRow(Caption(caption::kNewColumnMinAngle), m_minAngle);
    servoForm->addRow(Caption(caption::kNewColumnInitAngle), m_initAngle);
    servoForm->addRow(m_useServo);
    servoForm->addRow(m_register);

    auto* middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addWidget(servoGroup);

    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_status->setWordWrap(true);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    auto* checks = new QHBoxLayout;
    checks->addWidget(m_initializeTrimming);
    checks->addWidget(m_useDefaultParameters);
    checks->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_format);
    buttons->addStretch(1);
    buttons->addWidget(m_make);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(projectLayout);
    layout->addLayout(middle, 1);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addLayout(checks);
    layout->addLayout(buttons);

    // Formatting is possible only in project setting mode with a runner that is connected now; the
    // check is made once here and not repeated when the link changes.
    m_format->setEnabled(mode == NewProjectMode::ProjectSetting && runner != nullptr &&
                         runner->Connected());
    // Default chooser for the servo IDs: it shows the servo ID window through m_choices and
    // returns its choice. SetServoIdChooser can replace it.
    m_askServoIds = [this] {
        ServoIdDialog dialog(this);
        m_choices.Exec(dialog);
        return dialog.Choice();
    };

    for (QWidget* field : std::initializer_list<QWidget*>{m_dataPath, m_projectName, m_name, m_id,
                                                          m_maxAngle, m_minAngle, m_initAngle}) {
        MoveFocusOnEnter(field);
    }
    connect(m_refer, &QPushButton::clicked, this, &NewProjectDialog::Refer);
    // Only a user pick triggers this, and ChangeCount may refuse it and put the combo back.
    connect(m_count, &QComboBox::activated, this,
            [this](int index) { ChangeCount(m_count->itemData(index).toInt()); });
    // The core changes the baud rate in m_values, and the list is rebuilt because the rows' texts
    // are derived from these values.
    connect(m_baud, &QComboBox::activated, this, [this](int index) {
        ChangeBaudRate(m_values, m_baud->itemData(index).toInt());
        RebuildList();
    });
    // A null current item (for example after the list is cleared) selects row -1.
    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                SelectRow(current != nullptr ? m_list->indexOfTopLevelItem(current) : -1);
            });
    connect(m_type, &QComboBox::activated, this, [this] { ShowTypeDescription(); });
    // Every angle field gets the same two handlers, with the field itself captured: editing
    // finished rewrites its text through the core rule, and a step changes it.
    for (SpinField* field : {m_maxAngle, m_minAngle, m_initAngle}) {
        connect(field->Edit(), &QLineEdit::editingFinished, this,
                [this, field] { LeaveAngle(field); });
        connect(field, &SpinField::Stepped, this,
                [this, field](int step) { StepAngle(field, step); });
    }
    connect(m_id, &QLineEdit::editingFinished, this, &NewProjectDialog::LeaveId);
    connect(m_register, &QPushButton::clicked, this, &NewProjectDialog::Register);
    connect(m_make, &QPushButton::clicked, this, &NewProjectDialog::Make);
    connect(m_close, &QPushButton::clicked, this, &NewProjectDialog::CloseWindow);
    connect(m_format, &QPushButton::clicked, this, &NewProjectDialog::Format);

    // The new project values are used in new project mode and also when no project is open; a
    // project's values are read only when one is given.
    setValues(mode == NewProjectMode::NewProject || project == nullptr
                  ? OpenNewProjectWindow(settings)
                  : OpenProjectSettingWindow(*project, settings));
    // Marks the values as project setting mode afterwards, so the mode is right even when the new
    // project values were used for lack of a project.
    if (mode == NewProjectMode::ProjectSetting) {
        m_values.mode = NewProjectMode::ProjectSetting;
    }
}

// Copies the values and redraws the top fields and the list; a count not found in the combo leaves
// no item selected.
void NewProjectDialog::setValues(const Values& values) {
    m_values = values;
    m_dataPath->setText(FromBytes(values.dataPath));
    m_projectName->setText(FromBytes(values.projectName));
    m_count->setCurrentIndex(m_count->findData(values.servoCount));
    int baud = m_baud->findData(values.baudRate);
    // A baud rate absent from the list is appended as an extra item so the combo can still show
    // it.
    if (baud < 0) {
        m_baud->addItem(QString::number(values.baudRate), values.baudRate);
        baud = m_baud->count() - 1;
    }
    m_baud->setCurrentIndex(baud);
    m_initializeTrimming->setChecked(values.initializeTrimming);
    m_useDefaultParameters->setChecked(values.useDefaultParameters);
    RebuildList();
}

// Rows, count, baud rate and selection come from m_values, which the handlers keep current; only
// the texts and checks the user can edit freely are read back here.
NewProjectDialog::Values NewProjectDialog::values() const {
    Values v = m_values;
    v.dataPath = ToBytes(m_dataPath->text());
    v.projectName = ToBytes(m_projectName->text());
    v.initializeTrimming = m_initializeTrimming->isChecked();
    v.useDefaultParameters = m_useDefaultParameters->isChecked();
    return v;
}

void NewProjectDialog::RebuildList() {
    // The selection is read before clearing, and signals are blocked so that the clear and the
    // reselection do not call SelectRow.
    const int selected = m_values.selectedRow;
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    // Rows are built by NewProjectListRows from m_values, with the open project's servo table when
    // a project is given, each row holding one text per column.
    const CServoTable* projectTable = m_project != nullptr ? m_project->ServoTable() : nullptr;
    QList<QTreeWidgetItem*> items;
    for (const NewProjectRowTexts& texts :
         NewProjectListRows(m_values, m_catalogue, projectTable)) {
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < new_project_column::kCount; ++c) {
            item->setText(c, FromBytes(texts[static_cast<std::size_t>(c)]));
        }
        items << item;
    }
    m_list->addTopLevelItems(items);
    // A row that still exists is reselected in the list, and the right-hand fields keep their
    // texts because SelectRow is not called; otherwise the selection is dropped.
    if (selected >= 0 && selected < m_list->topLevelItemCount()) {
        m_list->setCurrentItem(m_list->topLevelItem(selected));
    } else {
        m_values.selectedRow = -1;
    }
}

// The row is stored even when it is -1 or past the servo count; only a row inside the count
// refreshes the edit fields.
void NewProjectDialog::SelectRow(int row) {
    m_values.selectedRow = row;
    if (row < 0 || row >= m_values.servoCount) {
        return;
    }
    ShowRowFields(FieldsOfRow(m_values.rows[static_cast<std::size_t>(row)]));
}

void NewProjectDialog::ShowRowFields(const ServoRowFields& fields) {
    // A type code missing from the catalogue gives -1, so no type is chosen and ChosenTypeCode
    // then returns -1.
    int type = m_type->findData(fields.type);
    m_type->setCurrentIndex(type);
    m_name->setText(FromBytes(fields.name));
    m_id->setText(QString::fromStdString(fields.id));
    m_maxAngle->setText(QString::fromStdString(fields.maxAngle));
    m_minAngle->setText(QString::fromStdString(fields.minAngle));
    m_initAngle->setText(QString::fromStdString(fields.initAngle));
    m_reverse->setChecked(fields.reverse);
    m_useServo->setChecked(fields.useServo);
}

// -1 stands for "no type chosen"; otherwise the catalogue code stored with the item.
int NewProjectDialog::ChosenTypeCode() const {
    return m_type->currentIndex() >= 0 ? m_type->currentData().toInt() : -1;
}

ServoRowFields NewProjectDialog::FieldsFromWidgets() const {
    ServoRowFields f;
    f.type = ChosenTypeCode();
    f.name = ToBytes(m_name->text());
    f.id = ToBytes(m_id->text());
    f.maxAngle = ToBytes(m_maxAngle->text());
    f.minAngle = ToBytes(m_minAngle->text());
    f.initAngle = ToBytes(m_initAngle->text());
    f.reverse = m_reverse->isChecked();
    f.useServo = m_useServo->isChecked();
    return f;
}

// Shows the chosen type's description in the status line, or clears it when the code is not in the
// catalogue.
void NewProjectDialog::ShowTypeDescription() {
    const ServoTypeEntry* entry = m_catalogue.FindByCode(ChosenTypeCode());
    m_status->setText(entry != nullptr ? FromBytes(entry->record.description) : QString());
}

// Replaces the text with what the core makes of it for the chosen servo type.
void NewProjectDialog::LeaveAngle(SpinField* field) {
    field->setText(QString::fromStdString(
        LeaveAngleField(ToBytes(field->text()), ChosenTypeCode(), m_catalogue)));
}

// The step and the chosen type go to the core, which returns the field's new text.
void NewProjectDialog::StepAngle(SpinField* field, int step) {
    field->setText(QString::fromStdString(
        StepAngleField(ToBytes(field->text()), step, ChosenTypeCode(), m_catalogue)));
}

// Shows the reason, beeps, and puts the focus back on the offending field with all its text
// selected so that typing replaces it.
void NewProjectDialog::Refuse(QWidget* field, std::string_view statusText) {
    // The refusals beep (300 Hz for the ID field, 500 Hz for Register's checks); the toolkit has
    // one beep for both.
    m_status->setText(
        QString::fromUtf8(statusText.data(), static_cast<qsizetype>(statusText.size())));
    QApplication::beep();
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->selectAll();
    } else if (auto* spin = qobject_cast<SpinField*>(field)) {
        spin->Edit()->selectAll();
    }
}

// Does nothing while the window is closing or when no row is selected; the ID is only checked
// here, not stored.
void NewProjectDialog::LeaveId() {
    if (m_closing || m_values.selectedRow < 0) {
        return;
    }
    // An empty result from the core's check means the ID is refused.
    if (!CheckServoIdField(m_values, m_values.selectedRow, ToBytes(m_id->text())).has_value()) {
        Refuse(m_id, kErrorIdText);
    }
}

// If no folder is chosen, the data path stays as it is.
void NewProjectDialog::Refer() {
    const std::optional<std::filesystem::path> folder =
        m_choices.ChooseFolder(this, Caption(caption::kChooseProjectFolder), DefaultDataPath());
    if (folder.has_value()) {
        m_dataPath->setText(PathToQString(*folder));
    }
}

// The servo ID window is shown only when the core says this change needs it; otherwise Cancelled
// is passed as the choice.
void NewProjectDialog::ChangeCount(int newCount) {
    ServoIdChoice choice = ServoIdChoice::Cancelled;
    if (ServoCountNeedsIdChoice(m_values, newCount)) {
        choice = m_askServoIds();
    }
    const ServoCountResult result = ChangeServoCount(m_values, newCount, choice);
    if (result == ServoCountResult::Changed) {
        RebuildList();
    }
    // The combo is always reset to the count in m_values, so a refused or cancelled change puts
    // the old count back.
    m_count->setCurrentIndex(m_count->findData(m_values.servoCount));
}

// On success the status line is cleared and the list rebuilt; each refusal goes to the field the
// core blames, with no row selected nothing happens.
void NewProjectDialog::Register() {
    const RegisterStatus status = RegisterRow(m_values, FieldsFromWidgets(), m_catalogue);
    switch (status) {
        case RegisterStatus::Ok:
            m_status->clear();
            RebuildList();
            return;
        case RegisterStatus::NoRow:
            return;
        case RegisterStatus::MaxAngle:
        // A minimum above the maximum is reported on the maximum field.
        case RegisterStatus::MinAboveMax:
            Refuse(m_maxAngle, RegisterStatusText(status));
            return;
        case RegisterStatus::MinAngle:
            Refuse(m_minAngle, RegisterStatusText(status));
            return;
        case RegisterStatus::InitAngle:
            Refuse(m_initAngle, RegisterStatusText(status));
            return;
        case RegisterStatus::Id:
            Refuse(m_id, RegisterStatusText(status));
            return;
        case RegisterStatus::Name:
            Refuse(m_name, RegisterStatusText(status));
            return;
    }
}

void NewProjectDialog::Make() {
    Values v = values();
    // The core may change the values even when it refuses, so they are copied back before the
    // status is looked at.
    const MakeResult result = zqx::Make(v, m_settings, m_project);
    m_values = v;
    switch (result.status) {
        case MakeStatus::Ok:
            break;
        case MakeStatus::DataPathNotSet:
            // The message number shown is the status's own integer value.
            m_messages.Show(static_cast<int>(result.status));
            m_dataPath->setFocus();
            return;
        case MakeStatus::ProjectNameNotSet:
        case MakeStatus::ForbiddenCharacter:
            m_messages.Show(static_cast<int>(result.status));
            m_projectName->setFocus();
            return;
    }
    // Only when the core asks for it does the window close, marked as closing first so closeEvent
    // does not run Close again.
    if (result.closeNow) {
        m_closing = true;
        accept();
    }
}

// The first message number becomes the message, and the texts of the others are appended to its
// extra text: messages {a, b, c} give number a with extra text(b) + text(c).
void NewProjectDialog::CloseWindow() {
    const CloseDecision decision = zqx::Close(m_values);
    Message message;
    for (std::size_t i = 0; i < decision.messages.size(); ++i) {
        if (i == 0) {
            message.number = decision.messages[i];
        } else {
            message.extra += GetUIText(decision.messages[i]);
        }
    }
    switch (decision.action) {
        case CloseAction::CloseWithSuccess:
            // A successful close shows the message only when there is one.
            if (!decision.messages.empty()) {
                m_messages.Show(message, MessageIcon::None);
            }
            m_closing = true;
            accept();
            return;
        case CloseAction::AskToDiscard:
            // Answering No keeps the window open with its values.
            if (m_messages.Ask(message, QuestionButtons::YesNo) == Answer::Yes) {
                m_closing = true;
                reject();
            }
            return;
        // Closes without asking when the core finds nothing to discard.
        case CloseAction::CloseCancelled:
            m_closing = true;
            reject();
            return;
    }
}

// A busy runner keeps the window open even when it is already closing; a closing window that is
// not busy is let go.
void NewProjectDialog::closeEvent(QCloseEvent* event) {
    const bool busy = m_runner != nullptr && m_runner->Busy();
    if (m_closing || busy) {
        if (busy) {
            event->ignore();
        } else {
            event->accept();
        }
        return;
    }
    // The close box closes as the "Close" button does.
    event->ignore();
    // The event is ignored first, so only CloseWindow's own accept or reject can close the window.
    CloseWindow();
}

void NewProjectDialog::Format() {
    // Without an open project or a connected runner the command does nothing and shows nothing.
    if (m_project == nullptr || m_runner == nullptr || !m_runner->Connected()) {
        return;
    }
    Values v = values();
    // 1. A changed project: the notice (no icon). 2. The question.
    if (v.settingsChanged) {
        Message notice;
        notice.number = kProjectSettingChangedMessage;
        m_messages.Show(notice, MessageIcon::None);
    }
    Message question;
    question.number = kMsgWillYouFormat;
    // Only a Yes goes on; any other answer ends the command with nothing sent to the board.
    if (m_messages.Ask(question, QuestionButtons::YesNo, MessageIcon::Warning) != Answer::Yes) {
        return;
    }
    // The board gets the rows the window shows, with the open project's identity.
    CProjectData image = FormatImageOf(v, *m_project);

    // Reporter for the preparation step: progress is ignored, status texts go straight to the
    // status line, and messages are collected to be shown only if the preparation fails.
    struct StatusCatcher : LinkReporter {
        QLabel* status;
        std::vector<LinkMessage> messages;
        void Progress(int) override {}
        void Message(const LinkMessage& m) override { messages.push_back(m); }
        void Status(const std::string& text) override {
            status->setText(QString::fromStdString(text));
        }
    } prepareReporter;
    prepareReporter.status = m_status;
    const FormatPreparation preparation =
        PrepareFormat(image, v.settingsChanged, v.baudRate, prepareReporter);
    // A duplicate ID selects the row concerned, focuses its ID field and shows the ID error,
    // without touching the board.
    if (preparation.status == FormatStatus::DuplicateId) {
        SelectRow(preparation.duplicateRow);
        m_list->setCurrentItem(m_list->topLevelItem(preparation.duplicateRow));
        Refuse(m_id, kErrorIdText);
        Message error;
        error.caption = caption::kServoIdError;
        m_messages.Show(error);
        return;
    }
    if (preparation.status != FormatStatus::Ok) {
        for (const LinkMessage& m : prepareReporter.messages) {
            m_messages.Show(m.number, {}, m.extra);
        }
        return;
    }
    // The window keeps the values only once the preparation has succeeded.
    m_values = v;

    FormatOptions options;
    options.initializeTrims = v.initializeTrimming;
    options.useDefaultParameters = v.useDefaultParameters;
    // The lambda takes copies of the servo table, catalogue, plan and options, and FormatInputs
    // points at those copies, so the run does not read the window's state while it goes on.
    auto run =
        RunProcedure(*m_runner, {this, m_progress, m_status},
                     [servos = *image.ServoTable(), catalogue = m_catalogue,
                      plan = preparation.plan, options](SerialPort* port, LinkReporter& reporter) {
                         FormatInputs inputs;
                         inputs.port = port;
                         inputs.servos = &servos;
                         inputs.catalogue = &catalogue;
                         inputs.plan = plan;
                         inputs.options = options;
                         return RunFormat(inputs, reporter);
                     });
    // Without a result from the runner, nothing is handed over and no message is shown.
    if (!run.has_value()) {
        return;
    }
    const FormatResult& result = run->result;
    const std::vector<LinkMessage>& messages = run->messages;

    // The rows the window holds take what step 1 read; a completed format hands the values and
    // the id it wrote to the project at once, whatever closes the window afterwards.
    const FormatHandOver handOver = HandOverFormat(m_values, preparation, result, *m_project);
    // The outcome gathers the hand-overs of every format run from this window, not just the last
    // one.
    m_outcome |= handOver;
    if (handOver.completed) {
        // Two beeps at the end of a successful format.
        QApplication::beep();
        // The pause between the two beeps holds the calling thread for 100 ms.
        QThread::msleep(100);
        QApplication::beep();
    }
    // The list is rebuilt because the hand-over may have changed the rows, and the run's messages
    // are shown afterwards.
    RebuildList();
    for (const LinkMessage& m : messages) {
        m_messages.Show(m.number, {}, m.extra);
    }
}

NewProjectDialog::~NewProjectDialog() {
    // The destructor body runs before any member or child widget is destroyed, so
    // DisconnectChildren sees all children still in place.
    DisconnectChildren();
}

}  // namespace zqx
