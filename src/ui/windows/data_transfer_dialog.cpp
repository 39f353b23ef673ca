/*
 * Window for filling the motion and scenario slots of the transfer list, showing how full each
 * flash area is and transferring the image to the board. m_values holds the slot tables and the
 * state of the edit controls below the lists. Each user action first copies the controls into
 * m_values (ReadControls), then calls a core function on m_values, then shows the result again
 * (ShowControls, ShowMotionRow or ShowScenarioRow, and ShowUsage). Confirm stores the tables into
 * the project and, depending on the mode and the project check, may run Transfer through the
 * runner with progress reports, then closes if ConfirmCloses allows it.
 */
#include "ui/windows/data_transfer_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "core/base/captions.h"
#include "core/base/message_numbers.h"
#include "core/link/flash_image.h"
#include "core/model/project_data.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

namespace {

// The field width of Return Pose, Start Pose and Return Time: 5 characters.
constexpr int kFieldChars = 5;

// Progress of the transfer's steps.
constexpr int kProgressBuild = 10;
// Progress values reported by the transfer procedure: 10 before building the image, then 30, 50
// and 70 as the three transfer stages start, and 100 at the end before the bar is reset to 0.
constexpr int kProgressHex = 30;
constexpr int kProgressSettle = 50;
constexpr int kProgressProgram = 70;
constexpr int kProgressDone = 100;

// The captions must follow the flash-area numbering, because BuildUsage and ShowUsage index the
// bars by area number; the static_assert ties the count to kFlashAreaCount.
constexpr std::array kAreaCaptions{
    caption::kFlashServoTable, caption::kFlashMotionSlots, caption::kFlashPoses,
    caption::kFlashGyro,       caption::kFlashAnalog,      caption::kFlashScenarios,
    caption::kFlashWhole,
};
static_assert(kAreaCaptions.size() == kFlashAreaCount);

// One column per header caption, with flat rows, a single selected row and columns sized to their
// contents.
QTreeWidget* MakeSlotList(const std::vector<int>& headers, const char* name) {
    auto* list = new QTreeWidget;
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    QStringList titles;
    for (const int header : headers) {
        titles << Caption(header);
    }
    list->setHeaderLabels(titles);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(false);
    return list;
}

QLineEdit* MakeField(const char* name) {
    auto* field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(name));
    field->setMaxLength(kFieldChars);
    // The width is that of seven zeros in the field's font, so five characters fit with some
    // margin.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QString(kFieldChars + 2, '0')));
    MoveFocusOnEnter(field);
    return field;
}

QCheckBox* MakeCheck(int captionNumber, const char* name) {
    auto* box = new QCheckBox(Caption(captionNumber));
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton* MakeButton(int captionNumber, const char* name) {
    auto* button = new QPushButton(Caption(captionNumber));
    button->setObjectName(QString::fromLatin1(name));
    // Keeps these buttons from becoming the dialog's default button when they get focus, so Enter
    // in a field does not press them.
    button->setAutoDefault(false);
    return button;
}

QComboBox* MakeCombo(const char* name) {
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

// Items whose data is the name's own bytes, so the chosen name is the list's, not the screen
// text encoded again.
void FillNames(QComboBox* combo, const std::vector<std::string>& names) {
    combo->clear();
    for (const std::string& name : names) {
        combo->addItem(FromBytes(name), QByteArray::fromStdString(name));
    }
}

// These items carry no data, so their combos are read and set by index only.
void FillTexts(QComboBox* combo, const std::vector<std::string>& texts) {
    combo->clear();
    for (const std::string& text : texts) {
        combo->addItem(QString::fromStdString(text));
    }
}

// Shows `name` in a name combo; a name the project no longer lists is added, so the slot keeps
// it when registered again.
void ShowName(QComboBox* combo, const std::string& name) {
    int index = combo->findData(QByteArray::fromStdString(name));
    if (index < 0) {
        combo->addItem(FromBytes(name), QByteArray::fromStdString(name));
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

// Reads the stored bytes rather than the shown text; with no current item the data is empty, which
// gives an empty name.
std::string NameOf(const QComboBox* combo) {
    return combo->currentData().toByteArray().toStdString();
}

void FillRow(QTreeWidget* list, int row, const std::vector<std::string>& texts) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    // A row that does not exist is ignored.
    if (item == nullptr) {
        return;
    }
    for (std::size_t c = 0; c < texts.size(); ++c) {
        item->setText(static_cast<int>(c), FromBytes(texts[c]));
    }
}

QLabel* LabelFor(int captionNumber, QWidget* buddy) {
    auto* label = new QLabel(Caption(captionNumber));
    label->setBuddy(buddy);
    return label;
}

}  // namespace

DataTransferDialog::DataTransferDialog(DataTransferContext context, QWidget* parent)
    : ModalDialog(parent),
      m_c(std::move(context)),
      m_motionList(MakeSlotList(MotionListHeaders(), "motionSlots")),
      m_scenarioList(MakeSlotList(ScenarioListHeaders(), "scenarioSlots")),
      m_motionName(MakeCombo("motionName")),
      m_poseCount(new QLineEdit),
      m_motionGSensor(MakeCheck(caption::kTransferColGSensor, "motionGSensor")),
      m_returnPose(MakeField("returnPose")),
      m_startPose(MakeField("startPose")),
      m_returnTime(MakeField("returnTime")),
      m_analog(MakeCombo("analogPattern")),
      m_timeLink(MakeCheck(caption::kTransferColTimeLink, "timeLink")),
      m_angleLink(MakeCheck(caption::kTransferColAngleLink, "angleLink")),
      m_initialAngleLink(MakeCheck(caption::kTransferInitialAngleLink, "initialAngleLink")),
      m_gyro(MakeCombo("gyroPattern")),
      m_motionRegister(MakeButton(caption::kTransferRegister, "motionRegister")),
      m_motionDelete(MakeButton(caption::kTransferDelete, "motionDelete")),
      m_scenarioName(MakeCombo("scenarioName")),
      m_repeat(MakeCombo("repeatCount")),
      m_scenarioGSensor(MakeCheck(caption::kTransferColGSensor, "scenarioGSensor")),
      m_next(MakeCombo("nextScenario")),
      m_scenarioRegister(MakeButton(caption::kTransferRegister, "scenarioRegister")),
      m_scenarioDelete(MakeButton(caption::kTransferDelete, "scenarioDelete")),
      m_noFit(new QLabel),
      m_progress(new QProgressBar),
      m_status(new QLabel),
      m_output(new QPlainTextEdit),
      m_confirm(MakeButton(MainButtonCaption(m_c.mode), "confirm")),
      m_close(MakeButton(caption::kClose, "close")) {
    setWindowTitle(Caption(caption::kTransferTitle));
    // The sources are read from the project once, here, and every name combo and row text uses
    // them for the rest of the window's life.
    m_sources = DataTransferSourcesOf(*m_c.project, UILanguage());

    m_poseCount->setObjectName(QStringLiteral("poseCount"));
    m_poseCount->setReadOnly(true);
    // Copies the fixed width MakeField gave the Return Pose field, so the read-only pose count
    // lines up with it.
    m_poseCount->setFixedWidth(m_returnPose->width());
    FillNames(m_motionName, MotionNameItems(m_sources));
    FillNames(m_analog, AnalogItems(m_sources));
    FillNames(m_gyro, GyroItems(m_sources));
    m_analog->setEnabled(AnalogComboEnabled(m_sources));
    m_gyro->setEnabled(GyroComboEnabled(m_sources));
    FillNames(m_scenarioName, ScenarioNameItems(m_sources));
    FillTexts(m_repeat, RepeatCountItems(m_sources.language));
    FillTexts(m_next, NextScenarioItems(m_sources.language));
    // eventFilter watches this field for focus-out, so the return time can be reformatted when the
    // user leaves it.
    m_returnTime->installEventFilter(this);

    auto* motionBox = new QWidget;
    BuildMotionControls(motionBox);
    auto* scenarioBox = new QWidget;
    BuildScenarioControls(scenarioBox);

    m_output->setObjectName(QStringLiteral("programmerOutput"));
    m_output->setReadOnly(true);
    m_output->setMaximumHeight(m_output->fontMetrics().height() * 8);
    m_output->setVisible(false);
    m_progress->setObjectName(QStringLiteral("transferProgress"));
    m_progress->setRange(0, kProgressDone);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_status->setObjectName(QStringLiteral("transferStatus"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_progress, 1);
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_close);

    auto* left = new QVBoxLayout;
    left->addWidget(m_motionList, 3);
    left->addWidget(motionBox);
    left->addWidget(m_scenarioList, 2);
    left->addWidget(scenarioBox);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(BuildUsage());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_output);
    layout->addLayout(buttons);

    const DataTransferOpening opening = OpenDataTransferWindow(*m_c.project, m_c.mode, m_sources);
    // A transfer list the window cannot take (a name over 127 bytes) opens with empty tables;
    // the reason stays in the status line until the main button replaces the lists.
    if (!opening.read.Ok()) {
        m_status->setText(FromBytes(opening.read.reason));
    }
    m_values = opening.values;
    // The rows are created once, from the table sizes at opening; ShowRows later only fills rows
    // that exist.
    for (std::size_t slot = 0; slot < m_values.tables.Motions.size(); ++slot) {
        new QTreeWidgetItem(m_motionList);
    }
    for (std::size_t slot = 0; slot < m_values.tables.Scenarios.size(); ++slot) {
        new QTreeWidgetItem(m_scenarioList);
    }
    // Connecting before setValues is possible because ShowControls blocks the signals that would
    // run the handlers.
    ConnectControls();
    setValues(m_values);
    // The window opens at least 1420 by 760 pixels, or larger if the layout asks for more.
    resize(sizeHint().expandedTo(QSize(1420, 760)));
}

void DataTransferDialog::BuildMotionControls(QWidget* box) {
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(LabelFor(caption::kTransferColMotionName, m_motionName), 0, 0);
    grid->addWidget(m_motionName, 0, 1, 1, 3);
    grid->addWidget(LabelFor(caption::kTransferPoseCount, m_poseCount), 0, 4);
    grid->addWidget(m_poseCount, 0, 5);
    grid->addWidget(m_motionGSensor, 0, 6);

    grid->addWidget(LabelFor(caption::kTransferColReturnPose, m_returnPose), 1, 0);
    grid->addWidget(m_returnPose, 1, 1);
    grid->addWidget(new QLabel(Caption(caption::kTransferNonLoop)), 1, 2);
    grid->addWidget(LabelFor(caption::kTransferColStartPose, m_startPose), 1, 3);
    grid->addWidget(m_startPose, 1, 4);
    grid->addWidget(LabelFor(caption::kTransferReturnTime, m_returnTime), 1, 5);
    grid->addWidget(m_returnTime, 1, 6);
    grid->addWidget(new QLabel(Caption(caption::kTransferLess10)), 1, 7);

    grid->addWidget(LabelFor(caption::kTransferAnalogPattern, m_analog), 2, 0);
    grid->addWidget(m_analog, 2, 1, 1, 2);
    grid->addWidget(m_timeLink, 2, 3);
    grid->addWidget(m_angleLink, 2, 4);
    grid->addWidget(m_initialAngleLink, 2, 5, 1, 2);

    grid->addWidget(LabelFor(caption::kTransferGyroPattern, m_gyro), 3, 0);
    grid->addWidget(m_gyro, 3, 1, 1, 2);
    grid->addWidget(m_motionRegister, 3, 6);
    grid->addWidget(m_motionDelete, 3, 7);
    // The stretch on the empty column 8 keeps the controls packed to the left.
    grid->setColumnStretch(8, 1);
}

void DataTransferDialog::BuildScenarioControls(QWidget* box) {
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(LabelFor(caption::kTransferColScenarioName, m_scenarioName), 0, 0);
    grid->addWidget(m_scenarioName, 0, 1);
    grid->addWidget(LabelFor(caption::kTransferRepeatCount, m_repeat), 0, 2);
    grid->addWidget(m_repeat, 0, 3);
    grid->addWidget(m_scenarioGSensor, 0, 4);
    grid->addWidget(LabelFor(caption::kTransferColNextScenario, m_next), 1, 0);
    grid->addWidget(m_next, 1, 1);
    grid->addWidget(m_scenarioRegister, 1, 3);
    grid->addWidget(m_scenarioDelete, 1, 4);
    grid->setColumnStretch(5, 1);
}

// Builds a caption, a percentage bar and a text line for each flash area, keeping the bar and the
// text by area number for ShowUsage; the group stays between 22 and 26 "M" widths wide.
QWidget* DataTransferDialog::BuildUsage() {
    auto* group = new QGroupBox(Caption(caption::kFlashUsageGroup));
    group->setObjectName(QStringLiteral("flashUsage"));
    auto* layout = new QVBoxLayout(group);
    for (int a = 0; a < kFlashAreaCount; ++a) {
        auto* bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("usageBar%1").arg(a));
        bar->setTextVisible(true);
        bar->setFormat(QStringLiteral("%p%"));
        auto* text = new QLabel;
        text->setObjectName(QStringLiteral("usageText%1").arg(a));
        layout->addWidget(new QLabel(Caption(kAreaCaptions[static_cast<std::size_t>(a)])));
        layout->addWidget(bar);
        layout->addWidget(text);
        m_usageBars[static_cast<std::size_t>(a)] = bar;
        m_usageTexts[static_cast<std::size_t>(a)] = text;
    }
    m_noFit->setObjectName(QStringLiteral("usageNoFit"));
    m_noFit->setWordWrap(true);
    QPalette palette = m_noFit->palette();
    palette.setColor(QPalette::WindowText, QColor(168, 0, 0));
    m_noFit->setPalette(palette);
    layout->addWidget(m_noFit);
    layout->addStretch(1);
    group->setMinimumWidth(group->fontMetrics().horizontalAdvance(QString(22, QChar('M'))));
    group->setMaximumWidth(group->fontMetrics().horizontalAdvance(QString(26, QChar('M'))));
    return group;
}

void DataTransferDialog::ConnectControls() {
    // Every handler calls ReadControls first, so edits in the shown slot reach m_values before the
    // core function changes the selection or the slot.
    connect(m_motionList, &QTreeWidget::currentItemChanged, this, [this] {
        ReadControls();
        SelectMotionRow(m_values, m_motionList->indexOfTopLevelItem(m_motionList->currentItem()),
                        m_sources);
        ShowControls();
    });
    connect(m_scenarioList, &QTreeWidget::currentItemChanged, this, [this] {
        ReadControls();
        SelectScenarioRow(m_values,
                          m_scenarioList->indexOfTopLevelItem(m_scenarioList->currentItem()));
        ShowControls();
    });
    // activated fires only on a user choice, so ShowName's own index changes do not run this
    // handler.
    connect(m_motionName, &QComboBox::activated, this, [this] {
        ReadControls();
        ChooseMotion(m_values, NameOf(m_motionName), m_sources);
        ShowControls();
    });
    connect(m_angleLink, &QCheckBox::toggled, this, [this](bool checked) {
        ReadControls();
        SetAngleLink(m_values, checked);
        ShowControls();
    });
    connect(m_initialAngleLink, &QCheckBox::toggled, this, [this](bool checked) {
        ReadControls();
        SetInitialAngleLink(m_values, checked);
        ShowControls();
    });
    connect(m_motionRegister, &QPushButton::clicked, this, &DataTransferDialog::RegisterMotion);
    // Deleting changes only the current slot's row and the flash usage, so only those are shown
    // again.
    connect(m_motionDelete, &QPushButton::clicked, this, [this] {
        ReadControls();
        DeleteMotionSlot(m_values);
        ShowMotionRow(m_values.motionRow);
        ShowUsage();
    });
    connect(m_scenarioRegister, &QPushButton::clicked, this, &DataTransferDialog::RegisterScenario);
    connect(m_scenarioDelete, &QPushButton::clicked, this, [this] {
        ReadControls();
        DeleteScenarioSlot(m_values);
        ShowScenarioRow(m_values.scenarioRow);
        ShowUsage();
    });
    connect(m_confirm, &QPushButton::clicked, this, &DataTransferDialog::Confirm);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

// Replaces every value, recaptions the main button for the mode, and shows all rows, the controls
// and the usage.
void DataTransferDialog::setValues(const Values& values) {
    m_values = values;
    m_confirm->setText(Caption(MainButtonCaption(m_values.mode)));
    ShowRows();
    ShowControls();
    ShowUsage();
}

void DataTransferDialog::ShowRows() {
    for (int slot = 0; slot < m_motionList->topLevelItemCount(); ++slot) {
        ShowMotionRow(slot);
    }
    for (int slot = 0; slot < m_scenarioList->topLevelItemCount(); ++slot) {
        ShowScenarioRow(slot);
    }
}

void DataTransferDialog::ShowMotionRow(int slot) {
    FillRow(m_motionList, slot, MotionRowTexts(m_values.tables, slot, m_sources));
}

void DataTransferDialog::ShowScenarioRow(int slot) {
    FillRow(m_scenarioList, slot, ScenarioRowTexts(m_values.tables, slot, m_sources));
}

// The controls as the values hold them; no control reports these changes.
void DataTransferDialog::ShowControls() {
    // The blockers live until the function returns; the lists and these two check boxes report
    // programmatic changes, which would otherwise run the handlers in ConnectControls again.
    const QSignalBlocker blockers[] = {
        QSignalBlocker(m_motionList),
        QSignalBlocker(m_scenarioList),
        QSignalBlocker(m_angleLink),
        QSignalBlocker(m_initialAngleLink),
    };
    m_motionList->setCurrentItem(m_motionList->topLevelItem(m_values.motionRow));
    m_scenarioList->setCurrentItem(m_scenarioList->topLevelItem(m_values.scenarioRow));
    const MotionSlotControls& m = m_values.motion;
    ShowName(m_motionName, m.name);
    m_poseCount->setText(QString::number(m.poseCount));
    m_motionGSensor->setChecked(m.gSensor);
    m_returnPose->setText(QString::fromStdString(m.returnPose));
    m_startPose->setText(QString::fromStdString(m.startPose));
    m_returnTime->setText(QString::fromStdString(m.returnTime));
    // The stored indexes are clamped to the combo's items before they are shown.
    m_analog->setCurrentIndex(std::clamp(m.analogIndex, 0, m_analog->count() - 1));
    m_timeLink->setChecked(m.timeLink);
    m_angleLink->setChecked(m.angleLink);
    m_initialAngleLink->setChecked(m.initialAngleLink);
    m_gyro->setCurrentIndex(std::clamp(m.gyroIndex, 0, m_gyro->count() - 1));
    const ScenarioSlotControls& s = m_values.scenario;
    ShowName(m_scenarioName, s.name);
    m_repeat->setCurrentIndex(s.repeatIndex);
    m_scenarioGSensor->setChecked(s.gSensor);
    m_next->setCurrentIndex(s.nextIndex);
}

// The values take what the user typed and chose.
void DataTransferDialog::ReadControls() {
    MotionSlotControls& m = m_values.motion;
    m.name = NameOf(m_motionName);
    m.gSensor = m_motionGSensor->isChecked();
    m.returnPose = m_returnPose->text().toStdString();
    m.startPose = m_startPose->text().toStdString();
    m.returnTime = m_returnTime->text().toStdString();
    m.analogIndex = m_analog->currentIndex();
    m.timeLink = m_timeLink->isChecked();
    m.angleLink = m_angleLink->isChecked();
    m.initialAngleLink = m_initialAngleLink->isChecked();
    m.gyroIndex = m_gyro->currentIndex();
    ScenarioSlotControls& s = m_values.scenario;
    s.name = NameOf(m_scenarioName);
    s.repeatIndex = m_repeat->currentIndex();
    s.gSensor = m_scenarioGSensor->isChecked();
    s.nextIndex = m_next->currentIndex();
}

void DataTransferDialog::ShowUsage() {
    // Recomputed from the project and the current tables each time, so it reflects slots that have
    // not been stored yet.
    m_usage = ComputeFlashUsage(*m_c.project, m_c.project->ProjectFolder(), m_values.tables);
    const QString pattern = Caption(caption::kFlashBytes);
    for (const FlashAreaUsage& area : m_usage.areas) {
        const auto a = static_cast<std::size_t>(area.area);
        QProgressBar* bar = m_usageBars[a];
        // Kilobytes would hide a small area's change; the image's 63,488 bytes fit an int.
        bar->setRange(0, static_cast<int>(std::max<std::size_t>(area.capacity, 1)));
        bar->setValue(static_cast<int>(std::min(area.used, area.capacity)));
        const std::string text =
            FormatText(pattern.toStdString(),
                       {static_cast<long long>(area.used), static_cast<long long>(area.Free())});
        m_usageTexts[a]->setText(QString::fromStdString(text));
    }
    // The red line shows the reason only while the usage reports a problem, and is cleared
    // otherwise.
    m_noFit->setText(m_usage.problem
                         ? Caption(caption::kFlashNoFit) + FromBytes(m_usage.problem->text)
                         : QString());
}

bool DataTransferDialog::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the field rewrites its text in the form ReformatReturnTime gives, even when no
    // refocus is asked for.
    if (watched == m_returnTime && event->type() == QEvent::FocusOut) {
        const ReturnTimeEdit edit = ReformatReturnTime(m_returnTime->text().toStdString());
        m_returnTime->setText(QString::fromStdString(edit.text));
        if (edit.refocus) {
            // The focus goes back once the focus change that is under way has ended.
            QTimer::singleShot(0, m_returnTime, [field = m_returnTime] {
                field->setFocus();
                field->selectAll();
            });
        }
    }
    // The event is always passed on, so focus-out handling continues normally.
    return ModalDialog::eventFilter(watched, event);
}

// Registers the shown controls into the current motion slot. If there are messages, it selects
// each field they name, shows one message with the first message's number and all their text, then
// gives focus to the first named field. With no messages and no acceptance, nothing changes on
// screen.
void DataTransferDialog::RegisterMotion() {
    ReadControls();
    const MotionRegisterResult result = RegisterMotionSlot(m_values);
    if (!result.messages.empty()) {
        QLineEdit* fields[] = {m_returnPose, m_startPose, m_returnTime};
        QLineEdit* first = nullptr;
        for (const SlotMessage& m : result.messages) {
            const int f = static_cast<int>(m.field);
            // Only the first three field values name an edit field: 0 Return Pose, 1 Start Pose, 2
            // Return Time.
            if (f < 3) {
                fields[f]->selectAll();
                first = first != nullptr ? first : fields[f];
            }
        }
        Message message;
        message.number = result.messages.front().number;
        message.body = result.Text();
        m_c.messages->Show(message);
        if (first != nullptr) {
            first->setFocus();
            first->selectAll();
        }
        return;
    }
    if (!result.Accepted()) {
        return;
    }
    ShowControls();
    ShowMotionRow(m_values.motionRow);
    ShowUsage();
}

// Same flow as RegisterMotion for the scenario slot, except that only the first message's text is
// shown and no field gets focus.
void DataTransferDialog::RegisterScenario() {
    ReadControls();
    const ScenarioRegisterResult result = RegisterScenarioSlot(m_values);
    if (!result.messages.empty()) {
        Message message;
        message.number = result.messages.front().number;
        message.body = result.messages.front().text;
        m_c.messages->Show(message);
        return;
    }
    if (result.Accepted()) {
        ShowScenarioRow(m_values.scenarioRow);
        ShowUsage();
    }
}

// Whatever the action, the slots are stored into the project and SlotsStoredIntoProject is
// emitted, even when the transfer failed or was refused; only ConfirmCloses decides whether the
// window closes.
void DataTransferDialog::Confirm() {
    ReadControls();
    bool transferred = false;
    switch (DecideConfirm(m_values.mode, m_c.projectMismatch)) {
        case ConfirmAction::StoreOnly:
            break;
        case ConfirmAction::RefuseMismatch:
            // Whatever the answer, nothing is transferred: the board must be formatted first.
            m_c.messages->Ask(kMsgProjectNeedsFormat, QuestionButtons::YesNo);
            break;
        case ConfirmAction::Transfer:
            transferred = Transfer();
            break;
    }
    StoreTransferSlots(m_values.tables, *m_c.project);
    m_stored = true;
    emit SlotsStoredIntoProject();
    if (ConfirmCloses(m_values.mode, transferred)) {
        accept();
    }
}

bool DataTransferDialog::Transfer() {
    struct Outcome {
        FlashImageResult image;
        std::optional<TransferOutcome> transfer;
    };
    m_output->clear();
    m_output->setVisible(false);
    const CProjectData& project = *m_c.project;
    // The procedure gets copies of the tables, settings and port name, but the project by
    // reference.
    const TransferSlots tables = m_values.tables;
    const TransferSettings settings = m_c.transfer;
    const std::string portName = project.ComPort;
    auto run =
        RunProcedure(*m_c.runner, {this, m_progress, m_status},
                     [&project, tables, settings, portName](SerialPort*, LinkReporter& reporter) {
                         Outcome outcome;
                         reporter.Progress(kProgressBuild);
                         outcome.image = BuildFlashImage(project, project.ProjectFolder(), tables);
                         // A failed build puts the progress back to 0 and returns before anything
                         // is sent; the caller reads the reason from outcome.image.
                         if (!outcome.image.Ok()) {
                             reporter.Progress(0);
                             return outcome;
                         }
                         const auto stage = [&reporter](TransferStage s) {
                             struct Step {
                                 int progress;
                                 int caption;
                             };
                             const Step steps[] = {{kProgressHex, caption::kStageWriteHex},
                                                   {kProgressSettle, caption::kStageSettle},
                                                   {kProgressProgram, caption::kStageProgram}};
                             // The stage's numeric value indexes the array, so TransferStage must
                             // list its stages in this order. Example: stage value 1 reports 50
                             // with the settle caption.
                             const Step& step = steps[static_cast<int>(s)];
                             reporter.Progress(step.progress);
                             reporter.Status(LoadCaption(step.caption));
                         };
                         outcome.transfer = TransferImage(outcome.image.image, portName, settings,
                                                          RealClock(), stage);
                         reporter.Progress(kProgressDone);
                         reporter.Status({});
                         reporter.Progress(0);
                         return outcome;
                     });
    // No result means no transfer; the window shows nothing more here.
    if (!run.has_value()) {
        return false;
    }
    const Outcome& outcome = run->result;
    if (!outcome.image.Ok()) {
        Message message;
        // A build failure with its own message number shows that message; otherwise the generic
        // transfer-failed message gets the reason on a new line.
        if (outcome.image.messageNumber != kNoMessageNumber) {
            message.number = outcome.image.messageNumber;
            message.body = outcome.image.message;
        } else {
            // A project beyond the image's capacity: the transfer failed, and why.
            message.number = kMsgTransferFailed;
            message.extra = "\n" + outcome.image.message;
        }
        m_c.messages->Show(message);
        return false;
    }
    const TransferOutcome& transfer = *outcome.transfer;
    // The programmer's output panel opens only when the transfer failed and the programmer printed
    // something.
    if (!transfer.run.output.empty() && !transfer.Ok()) {
        m_output->setPlainText(FromBytes(transfer.run.output));
        m_output->setVisible(true);
    }
    Message message;
    message.number = transfer.messageNumber;
    message.body = transfer.message;
    // The start error is added only when the programmer could not be started.
    if (transfer.status == TransferStatus::CannotStart && !transfer.run.startError.empty()) {
        message.extra = "\n" + transfer.run.startError;
    }
    // Success gets the information icon and anything else gets a warning; the returned flag is
    // what Confirm hands to ConfirmCloses.
    m_c.messages->Show(message, transfer.Ok() ? MessageIcon::Information : MessageIcon::Warning);
    return transfer.Ok();
}

}  // namespace zqx
