/*
 * Builds the real-time analog motion window around an AnalogWindow working copy. List selections,
 * buttons and field edits call into m_window, then RefreshLists redraws the lists and name combos
 * from it, and ApplyEnabling recomputes which controls can be used. setValues and values() map the
 * whole window to AnalogWindowValues and back; m_pattern and m_servo hold the selection, and
 * values() reads it from them, not from the lists. Signal blockers keep programmatic combo and
 * check changes from re-entering ApplyEnabling partway through an update. The destructor calls
 * DisconnectChildren before the widgets go.
 */
#include "ui/windows/analog_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "core/base/message_numbers.h"
#include "core/model/pose_file.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/record_list.h"
#include "ui/widgets/spin_field.h"
#include "ui/widgets/user_choices.h"

namespace zqx {

namespace {

// Captions of the directions, indexed by StickDirection: the servo list's columns and the
// "Copy Contents" lists.
constexpr int kDirectionCaptions[kStickDirectionCount] = {
    caption::kAnalogUp, caption::kAnalogDown, caption::kAnalogLeft, caption::kAnalogRight};
// The value fields' labels, indexed by StickDirection.
constexpr int kFieldCaptions[kStickDirectionCount] = {
    caption::kAnalogUpward, caption::kAnalogDownward, caption::kAnalogLeft, caption::kAnalogRight};
// The check boxes in their order on the window: Down, Up, Right, Left.
constexpr StickDirection kCheckOrder[kStickDirectionCount] = {
    StickDirection::Down, StickDirection::Up, StickDirection::Right, StickDirection::Left};

// Turns a direction into the index used by m_fields, m_checks and both caption tables.
std::size_t At(StickDirection direction) {
    return static_cast<std::size_t>(direction);
}

// Sets the items of a combo box to `names`, keeping its current index.
void ShowNames(QComboBox* combo, const std::vector<std::string>& names) {
    // Without the blocker, clear() and each addItem would emit currentIndexChanged, and for the
    // copy combos that runs ApplyEnabling on a half-built list.
    const QSignalBlocker block(combo);
    // No selection (-1) counts as 0, and the end clamps to the last item. For example, current 5
    // with three new names gives 2; an empty list gives count-1 = -1, no selection.
    const int current = std::max(combo->currentIndex(), 0);
    combo->clear();
    for (const std::string& name : names) {
        combo->addItem(FromBytes(name));
    }
    combo->setCurrentIndex(std::min(current, combo->count() - 1));
}

// Each call makes a new combo with the four captions in StickDirection order, so values() can cast
// the current index straight to a direction.
QComboBox* DirectionCombo() {
    auto* combo = new QComboBox;
    for (int caption : kDirectionCaptions) {
        combo->addItem(Caption(caption));
    }
    return combo;
}

}  // namespace

AnalogDialog::AnalogDialog(const CAnalogData& stored, const CServoTable* servos,
                           const ServoCatalogue& catalogue, std::filesystem::path poseFolder,
                           MessageSink& messages, UserChoices& choices, QWidget* parent)
    : ModalDialog(parent),
      m_window(stored),
      m_servos(servos),
      m_catalogue(catalogue),
      m_poseFolder(std::move(poseFolder)),
      m_messages(messages),
      m_choices(choices),
      m_patternList(MakeRecordList({{caption::kAnalogColumnName, 20}})),
      m_name(MakeNameField(kAnalogNameChars)),
      m_changeName(new QPushButton(Caption(caption::kAnalogChangeName))),
      m_copyOrigin(new QComboBox),
      m_copyTarget(new QComboBox),
      m_copyPattern(new QPushButton(Caption(caption::kAnalogCopy))),
      m_servoList(MakeRecordList({{caption::kAnalogColumnName, 16},
                                  {caption::kAnalogColumnId, 3},
                                  {caption::kAnalogColumnDirection, 3},
                                  {caption::kAnalogUp, 6},
                                  {caption::kAnalogDown, 6},
                                  {caption::kAnalogLeft, 6},
                                  {caption::kAnalogRight, 6}})),
      m_register(new QPushButton(Caption(caption::kAnalogRegister))),
      m_loadPose(new QPushButton(Caption(caption::kAnalogLoadPose))),
      m_reset(new QPushButton(Caption(caption::kAnalogReset))),
      m_contentsOrigin(DirectionCombo()),
      m_contentsTarget(DirectionCombo()),
      m_reverse(new QCheckBox(Caption(caption::kAnalogReverse))),
      m_copyContents(new QPushButton(Caption(caption::kAnalogCopy))),
      m_update(new QPushButton(Caption(caption::kUpdate))),
      m_cancel(new QPushButton(Caption(caption::kCancel))) {
    setWindowTitle(Caption(caption::kAnalogTitle));
    setObjectName("analogDialog");
    m_patternList->setObjectName("analogPatternList");
    m_patternList->setHeaderHidden(true);
    m_servoList->setObjectName("analogServoList");
    m_name->setObjectName("analogName");
    m_changeName->setObjectName("analogChangeName");
    m_copyOrigin->setObjectName("analogCopyOrigin");
    m_copyTarget->setObjectName("analogCopyTarget");
    m_copyPattern->setObjectName("analogCopyPattern");
    m_register->setObjectName("analogRegister");
    m_loadPose->setObjectName("analogLoadPose");
    m_reset->setObjectName("analogReset");
    m_contentsOrigin->setObjectName("analogContentsOrigin");
    m_contentsTarget->setObjectName("analogContentsTarget");
    m_reverse->setObjectName("analogReverse");
    m_copyContents->setObjectName("analogCopyContents");
    m_update->setObjectName("analogUpdate");
    m_cancel->setObjectName("analogCancel");

    // Left: patterns, name, Copy Pattern.
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_changeName);
    auto* copyPatternBox = new QGroupBox(Caption(caption::kAnalogCopyPattern));
    auto* copyPattern = new QGridLayout(copyPatternBox);
    copyPattern->addWidget(new QLabel(Caption(caption::kAnalogOrigin)), 0, 0);
    copyPattern->addWidget(m_copyOrigin, 0, 1);
    copyPattern->addWidget(new QLabel(Caption(caption::kAnalogCopyTo)), 1, 0);
    copyPattern->addWidget(m_copyTarget, 1, 1);
    copyPattern->addWidget(m_copyPattern, 2, 1, Qt::AlignRight);
    auto* left = new QVBoxLayout;
    left->addWidget(m_patternList, 1);
    left->addLayout(nameRow);
    left->addWidget(copyPatternBox);

    // Right: Analog Value, Load / Reset, Copy Contents.
    auto* valueBox = new QGroupBox(Caption(caption::kAnalogValueGroup));
    auto* valueGrid = new QGridLayout(valueBox);
    // Rows follow StickDirection order. Leaving a field lets LeaveField normalise its text, and a
    // spin step goes through StepField, both using the selected servo's range.
    for (int d = 0; d < kStickDirectionCount; ++d) {
        SpinField*& field = m_fields[static_cast<std::size_t>(d)];
        field = new SpinField;
        field->SetMaxCharacters(kAnalogValueChars);
        field->setObjectName(QStringLiteral("analogValue%1").arg(d));
        valueGrid->addWidget(new QLabel(Caption(kFieldCaptions[d])), d, 0);
        valueGrid->addWidget(field, d, 1);
        MoveFocusOnEnter(field);
        const auto direction = static_cast<StickDirection>(d);
        connect(field->Edit(), &QLineEdit::editingFinished, this,
                [this, direction] { LeaveField(direction); });
        connect(field, &SpinField::Stepped, this,
                [this, direction](int step) { StepField(direction, step); });
    }
    valueGrid->addWidget(m_register, kStickDirectionCount, 1, Qt::AlignRight);

    auto* loadBox = new QGroupBox(Caption(caption::kAnalogLoadReset));
    auto* loadGrid = new QGridLayout(loadBox);
    // The boxes are laid out in kCheckOrder on a 2×2 grid (row i/2, column i%2: Down, Up on top,
    // Right, Left below). They are stored by direction, so loadChecks lines up with the fields.
    for (int i = 0; i < kStickDirectionCount; ++i) {
        const StickDirection direction = kCheckOrder[i];
        QCheckBox*& check = m_checks[At(direction)];
        check = new QCheckBox(Caption(kDirectionCaptions[At(direction)]));
        check->setObjectName(QStringLiteral("analogCheck%1").arg(static_cast<int>(direction)));
        loadGrid->addWidget(check, i / 2, i % 2);
        // Any toggle re-decides whether Load Pose and Reset are enabled.
        connect(check, &QCheckBox::toggled, this, [this] { ApplyEnabling(); });
    }
    auto* loadButtons = new QHBoxLayout;
    loadButtons->addWidget(m_loadPose);
    loadButtons->addWidget(m_reset);
    loadGrid->addLayout(loadButtons, 2, 0, 1, 2);

    auto* contentsBox = new QGroupBox(Caption(caption::kAnalogCopyContents));
    auto* contentsGrid = new QGridLayout(contentsBox);
    contentsGrid->addWidget(new QLabel(Caption(caption::kAnalogOrigin)), 0, 0);
    contentsGrid->addWidget(m_contentsOrigin, 0, 1);
    contentsGrid->addWidget(new QLabel(Caption(caption::kAnalogCopyTo)), 1, 0);
    contentsGrid->addWidget(m_contentsTarget, 1, 1);
    contentsGrid->addWidget(m_reverse, 2, 0);
    contentsGrid->addWidget(m_copyContents, 2, 1, Qt::AlignRight);

    auto* right = new QVBoxLayout;
    right->addWidget(valueBox);
    right->addWidget(loadBox);
    right->addWidget(contentsBox);
    right->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(m_servoList, 1);
    columns->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_update);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    m_servoList->setMinimumHeight(360);
    MoveFocusOnEnter(m_name);

    // A cleared selection (row -1) is ignored, so m_pattern and m_servo keep their values.
    connect(m_patternList, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (const int row = SelectedListRow(m_patternList); row >= 0) {
            SelectPattern(row);
        }
    });
    connect(m_servoList, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (const int row = SelectedListRow(m_servoList); row >= 0) {
            SelectServo(row);
        }
    });
    connect(m_changeName, &QPushButton::clicked, this, [this] { ChangeName(); });
    connect(m_register, &QPushButton::clicked, this, [this] { Register(); });
    connect(m_loadPose, &QPushButton::clicked, this, [this] { LoadPose(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { Reset(); });
    connect(m_copyPattern, &QPushButton::clicked, this, [this] { CopyPattern(); });
    connect(m_copyContents, &QPushButton::clicked, this, [this] { CopyContents(); });
    // Only the pattern copy combos feed the enabling rule; the contents combos and Reverse are
    // read only when Copy Contents is pressed.
    for (QComboBox* combo : {m_copyOrigin, m_copyTarget}) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { ApplyEnabling(); });
    }
    // Update only accepts; the caller takes the result from Window().
    connect(m_update, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The lists are filled first with pattern 0 and servo 0. The working copy then supplies the
    // opening values, and setValues selects rows that already exist.
    RefreshLists();
    Values opened;
    m_window.Select(opened);
    setValues(opened);
}

void AnalogDialog::setValues(const Values& values) {
    // The pattern is clamped to 0..kAnalogPatternCount-1, but the servo is only floored at 0, so a
    // servo beyond the list is kept and left to ApplyEnabling.
    m_pattern = std::clamp(values.pattern, 0, kAnalogPatternCount - 1);
    m_servo = std::max(values.servo, 0);
    SelectListRow(m_patternList, m_pattern);
    SelectListRow(m_servoList, m_servo);
    m_name->setText(FromBytes(values.name));
    // Pattern 0's name cannot be edited.
    m_name->setReadOnly(m_pattern == 0);
    for (std::size_t d = 0; d < m_fields.size(); ++d) {
        m_fields[d]->setText(FromBytes(values.fields[d]));
    }
    for (std::size_t d = 0; d < m_checks.size(); ++d) {
        // Blocking each box means one ApplyEnabling at the end covers all four changes.
        const QSignalBlocker block(m_checks[d]);
        m_checks[d]->setChecked(values.loadChecks[d]);
    }
    for (const auto& [combo, index] :
         {std::pair{m_copyOrigin, values.copyOrigin}, std::pair{m_copyTarget, values.copyTarget},
          std::pair{m_contentsOrigin, static_cast<int>(values.contentsOrigin)},
          std::pair{m_contentsTarget, static_cast<int>(values.contentsTarget)}}) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(index);
    }
    m_reverse->setChecked(values.reverse);
    // This runs after every control is set, so enabling reflects the whole new state.
    ApplyEnabling();
}

AnalogDialog::Values AnalogDialog::values() const {
    Values v;
    // The selection comes from the members, not from the lists' highlighted rows.
    v.pattern = m_pattern;
    v.servo = m_servo;
    v.name = ToBytes(m_name->text());
    for (std::size_t d = 0; d < m_fields.size(); ++d) {
        v.fields[d] = ToBytes(m_fields[d]->text());
        v.loadChecks[d] = m_checks[d]->isChecked();
    }
    v.copyOrigin = m_copyOrigin->currentIndex();
    v.copyTarget = m_copyTarget->currentIndex();
    v.contentsOrigin = static_cast<StickDirection>(m_contentsOrigin->currentIndex());
    v.contentsTarget = static_cast<StickDirection>(m_contentsTarget->currentIndex());
    v.reverse = m_reverse->isChecked();
    return v;
}

// The current values with the new pattern go through the working copy's Select, which rewrites
// them for that pattern. They are then shown, and the lists are rebuilt, since the servo rows
// depend on the pattern.
void AnalogDialog::SelectPattern(int pattern) {
    Values v = values();
    v.pattern = pattern;
    m_window.Select(v);
    setValues(v);
    RefreshLists();
}

// Field text is reloaded from the working copy for (pattern, servo), so edits not yet registered
// are replaced.
void AnalogDialog::SelectServo(int servo) {
    m_servo = servo;
    const StickTexts texts = m_window.FieldTexts(m_pattern, m_servo);
    for (std::size_t d = 0; d < m_fields.size(); ++d) {
        m_fields[d]->setText(FromBytes(texts[d]));
    }
    ApplyEnabling();
}

void AnalogDialog::ChangeName() {
    // A taken name shows kMsgNameRegistered and leaves the lists as they were; any other result
    // refreshes them.
    if (m_window.Rename(m_pattern, ToBytes(m_name->text())) == AnalogRename::NameTaken) {
        m_messages.Show(kMsgNameRegistered);
        return;
    }
    RefreshLists();
}

TenthsRange AnalogDialog::SelectedRange() const {
    // With no servo table, or no entry at m_servo, the range falls back to
    // kAnalogUnknownTypeRange.
    const CServoParamData* servo = m_servos != nullptr ? m_servos->Get(m_servo) : nullptr;
    return servo != nullptr ? AnalogRangeOf(*servo, m_catalogue) : kAnalogUnknownTypeRange;
}

void AnalogDialog::LeaveField(StickDirection direction) {
    SpinField* field = m_fields[At(direction)];
    // For a servo without values, leaving a field keeps its text as typed.
    if (!AnalogWindow::HasValues(m_servo)) {
        return;
    }
    field->setText(FromBytes(LeaveAnalogField(ToBytes(field->text()), SelectedRange())));
}

void AnalogDialog::StepField(StickDirection direction, int step) {
    SpinField* field = m_fields[At(direction)];
    // The step is applied to the field's current text within the selected servo's range.
    field->setText(FromBytes(StepAnalogField(ToBytes(field->text()), step, SelectedRange())));
}

void AnalogDialog::Register() {
    // Lists are refreshed only when the working copy took the values; otherwise the fields keep
    // what was typed.
    if (m_window.Register(m_pattern, m_servo, values().fields, SelectedRange())) {
        RefreshLists();
    }
}

void AnalogDialog::LoadPose() {
    // This repeats the button's enabling rule: nothing happens without a servo table or when the
    // checks do not allow loading.
    if (m_servos == nullptr || !AnalogLoadResetEnabled(values().loadChecks)) {
        return;
    }
    const std::optional<std::filesystem::path> path =
        m_choices.OpenFile(this, Caption(caption::kAnalogLoadPose), m_poseFolder,
                           QtFileFilter(LoadCaption(caption::kPoseFileFilter)));
    // A cancelled file choice ends here without changes.
    if (!path) {
        return;
    }
    CPoseData pose;
    // A pose that fails to load shows kMsgLoadPoseFailed and leaves the working copy untouched.
    if (zqx::LoadPose(*path, pose) != PoseStatus::Ok) {
        m_messages.Show(kMsgLoadPoseFailed);
        return;
    }
    // Only the checked directions of the current pattern are taken from the pose.
    m_window.LoadPose(m_pattern, pose, *m_servos, m_catalogue, values().loadChecks);
    RefreshLists();
}

// Asks a caption-only Yes/No question; true only for Yes.
bool AnalogDialog::Confirm(int questionCaption) {
    Message question;
    question.caption = questionCaption;
    return m_messages.Ask(question, QuestionButtons::YesNo) == Answer::Yes;
}

void AnalogDialog::Reset() {
    const StickChecks checks = values().loadChecks;
    // The checks are tested before the question, so the user is not asked when Reset would do
    // nothing.
    if (!AnalogLoadResetEnabled(checks) || !Confirm(caption::kAnalogResetQuestion)) {
        return;
    }
    m_window.Reset(m_pattern, checks);
    RefreshLists();
}

void AnalogDialog::CopyPattern() {
    const Values v = values();
    // The origin and target pair is checked before asking, the same rule that enables the button.
    if (!AnalogCopyPatternEnabled(v.copyOrigin, v.copyTarget) ||
        !Confirm(caption::kAnalogCopyQuestion)) {
        return;
    }
    m_window.CopyPattern(v.copyOrigin, v.copyTarget);
    RefreshLists();
}

void AnalogDialog::CopyContents() {
    const Values v = values();
    // There is no enabling rule here, so the question is always asked. The copy stays within the
    // current pattern, from one direction to another, with the Reverse flag.
    if (!Confirm(caption::kAnalogCopyQuestion)) {
        return;
    }
    m_window.CopyContents(m_pattern, v.contentsOrigin, v.contentsTarget, v.reverse);
    RefreshLists();
}

// Pattern names fill both the one-column pattern list and the two copy combos (which keep their
// indices). The servo rows come from the current pattern. The selections are re-applied, and
// SelectServo reloads the fields and re-runs ApplyEnabling.
void AnalogDialog::RefreshLists() {
    const std::vector<std::string> names = m_window.Names();
    std::vector<std::vector<std::string>> nameRows;
    for (const std::string& name : names) {
        nameRows.push_back({name});
    }
    ShowListRows(m_patternList, nameRows);
    ShowNames(m_copyOrigin, names);
    ShowNames(m_copyTarget, names);
    // m_servos may be null; it is passed on as it is.
    ShowListRows(m_servoList, m_window.ServoRows(m_pattern, m_servos));
    SelectListRow(m_patternList, m_pattern);
    SelectListRow(m_servoList, m_servo);
    SelectServo(m_servo);
}

void AnalogDialog::ApplyEnabling() {
    const Values v = values();
    const bool checked = AnalogLoadResetEnabled(v.loadChecks);
    m_loadPose->setEnabled(checked && m_servos != nullptr);
    m_reset->setEnabled(checked);
    m_copyPattern->setEnabled(AnalogCopyPatternEnabled(v.copyOrigin, v.copyTarget));
    // A servo past the pattern's 48 positions has no values to show or register.
    const bool editable = AnalogWindow::HasValues(m_servo) && m_servoList->topLevelItemCount() > 0;
    for (SpinField* field : m_fields) {
        field->setEnabled(editable);
    }
    m_register->setEnabled(editable);
}

AnalogDialog::~AnalogDialog() {
    // Disconnecting first keeps child signals emitted during teardown from reaching this
    // half-destroyed window.
    DisconnectChildren();
}

}  // namespace zqx
