/*
 * Builds the pose editor pane: the servo list on the left; in the middle a form with the selected
 * servo's properties, the group combo box and the group list; on the right a two-column grid of
 * command buttons with the capture threshold controls and, when given, the Control box. Edits in
 * the angle, torque and compliance fields, the torque check box and the group combo box all go out
 * as ServoFieldEdited with the field, the step (0 for a typed edit) and a snapshot of every field
 * from ServoFields; threshold edits go out as CaptureThresholdEdited. The Show methods fill the
 * controls and ApplyEnabling enables them.
 */
#include "ui/editors/pose_editor_pane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/captions.h"
#include "ui/editors/servo_list_widget.h"
#include "ui/widgets/modal_dialog.h"
#include "ui/widgets/pane_widgets.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/spin_field.h"

namespace zqx {

namespace {

// Characters of the fields that show a six-character angle or threshold text ("+090.0").
constexpr int kAngleTextCharacters = 6;

// Sets the Qt object name and hands the widget back, so it can be named inside the member
// initializer list.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

PoseEditorPane::PoseEditorPane(QWidget* controlBox, QWidget* parent)
    : PaneBox(parent),
      m_servoList(Named(new ServoListWidget, "servoList")),
      m_servoName(Named(MakeReadOnlyField(12), "servoNameField")),
      m_servoId(Named(MakeReadOnlyField(4), "servoIdField")),
      m_servoDirection(Named(MakeReadOnlyField(4), "servoDirectionField")),
      m_angle(Named(MakeSpinField(kAngleTextCharacters), "angleField")),
      m_maxTorque(Named(MakeSpinField(3), "maxTorqueField")),
      m_complianceR(Named(MakeSpinField(3), "complianceRField")),
      m_complianceL(Named(MakeSpinField(3), "complianceLField")),
      m_torqueCheck(Named(new QCheckBox(Caption(caption::kColumnTorque)), "torqueCheck")),
      m_groupCombo(Named(new QComboBox, "groupCombo")),
      m_groupList(Named(new QTreeWidget, "groupList")),
      m_captureCheck(
          Named(new QCheckBox(Caption(caption::kCaptureThreshold)), "captureThresholdCheck")),
      m_captureThreshold(Named(MakeSpinField(kAngleTextCharacters), "captureThresholdField")) {
    using namespace caption;
    setObjectName(QStringLiteral("poseEditorPane"));
    setTitle(Caption(kPoseEditorGroup));
    m_servoList->SetColumnTitles();
    // The group list is a flat two-column table: the group's name and its torque state as "ON" or
    // "OFF", filled by ShowGroups.
    m_groupList->setRootIsDecorated(false);
    m_groupList->setColumnCount(2);
    m_groupList->setUniformRowHeights(true);
    m_groupList->setHeaderLabels({Caption(kColumnGroup), Caption(kGroupTorqueColumn)});

    // Servo properties, the group combo box and the group list.
    auto* properties = new QFormLayout;
    // Fields keep their size hint, so the form does not stretch them across the column.
    properties->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    properties->addRow(new QLabel(Caption(kColumnName)), m_servoName);
    properties->addRow(new QLabel(Caption(kColumnId)), m_servoId);
    properties->addRow(new QLabel(Caption(kColumnDirection)), m_servoDirection);
    properties->addRow(new QLabel(Caption(kColumnAngle)), m_angle);
    properties->addRow(new QLabel(Caption(kColumnMaxTorque)), m_maxTorque);
    properties->addRow(new QLabel(Caption(kComplianceR)), m_complianceR);
    properties->addRow(new QLabel(Caption(kComplianceL)), m_complianceL);
    // The torque check box and the group combo box are rows of their own with no label.
    properties->addRow(m_torqueCheck);
    properties->addRow(m_groupCombo);
    auto* propertyColumn = new QVBoxLayout;
    propertyColumn->addLayout(properties);
    propertyColumn->addWidget(m_groupList, 1);

    // Commands, two to a row.
    auto* commands = new QGridLayout;
    commands->addWidget(m_buttons.AddPush({Command::Capture, kCapture, kTipCapture}), 0, 0);
    commands->addWidget(
        m_buttons.AddPush({Command::SelectCapture, kSelectCapture, kTipSelectCapture}), 0, 1);
    commands->addWidget(m_captureCheck, 1, 0);
    commands->addWidget(m_captureThreshold, 1, 1);
    commands->addWidget(m_buttons.AddPush({Command::Transmission, kTransmission, kTipTransmission}),
                        2, 0);
    commands->addWidget(m_buttons.AddPush({Command::InitPose, kInitPose, kTipInitPose}), 2, 1);
    commands->addWidget(m_buttons.AddPush({Command::SavePose, kSavePose, kTipSavePose}), 3, 0);
    commands->addWidget(m_buttons.AddPush({Command::LoadPose, kLoadPose, kTipLoadPose}), 3, 1);
    commands->addWidget(m_buttons.AddPush({Command::TempSave, kTempSave, kTipTempSave}), 4, 0);
    commands->addWidget(m_buttons.AddPush({Command::TempLoad, kTempLoad, kTipTempLoad}), 4, 1);
    commands->addWidget(m_buttons.AddPush({Command::LoadTC, kLoadTC, kTipLoadTC}), 5, 0);
    commands->addWidget(m_buttons.AddPush({Command::TorqueOff, kTorqueOff, kTipAllServoTorqueOn}),
                        6, 0);
    commands->addWidget(m_buttons.AddPush({Command::TorqueOn, kTorqueOn}), 6, 1);

    auto* commandColumn = new QVBoxLayout;
    commandColumn->addLayout(commands);
    // The Control box is optional; without it the column holds only the commands.
    if (controlBox != nullptr) {
        commandColumn->addWidget(controlBox);
    }
    // The stretch keeps the commands and the Control box at the top of the column.
    commandColumn->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    // The servo list gets stretch 1, so extra width goes to it and not to the form or the
    // commands.
    layout->addWidget(m_servoList, 1);
    layout->addLayout(propertyColumn);
    layout->addLayout(commandColumn);

    // Enter in an editable field moves the focus on.
    for (QWidget* field : std::initializer_list<QWidget*>{m_angle, m_maxTorque, m_complianceR,
                                                          m_complianceL, m_captureThreshold}) {
        MoveFocusOnEnter(field);
    }
    // Every push button's click reaches the owner as CommandTriggered with its command.
    m_buttons.Connect(this, [this](Command command) { emit CommandTriggered(command); });
    ConnectServoField(m_angle, ServoField::Angle);
    ConnectServoField(m_maxTorque, ServoField::MaxTorque);
    ConnectServoField(m_complianceR, ServoField::ComplianceR);
    ConnectServoField(m_complianceL, ServoField::ComplianceL);
    // Connected to clicked, which only a user's click emits, so setChecked in ShowServoFields or
    // ShowServo sends no edit.
    connect(m_torqueCheck, &QCheckBox::clicked, this,
            [this] { emit ServoFieldEdited(ServoField::Torque, 0, ServoFields()); });
    // activated is emitted only by a user's choice, so SelectGroup and ShowGroups changing the
    // index send no edit.
    connect(m_groupCombo, &QComboBox::activated, this,
            [this] { emit ServoFieldEdited(ServoField::Group, 0, ServoFields()); });
    // A typed threshold goes out with step 0, a step of the spin buttons with its step.
    connect(m_captureThreshold->Edit(), &QLineEdit::editingFinished, this,
            [this] { emit CaptureThresholdEdited(m_captureThreshold->text(), 0); });
    connect(m_captureThreshold, &SpinField::Stepped, this,
            [this](int step) { emit CaptureThresholdEdited(m_captureThreshold->text(), step); });
    connect(m_servoList, &ServoListWidget::RowSelected, this, &PoseEditorPane::ServoRowSelected);
    connect(m_servoList, &ServoListWidget::RowsSelected, this, &PoseEditorPane::ServoRowsSelected);
    // toggled also fires on setChecked, so ResetCaptureThreshold reports turning the box on when
    // it was off.
    connect(m_captureCheck, &QCheckBox::toggled, this, &PoseEditorPane::CaptureThresholdToggled);
}

// Wires one spin field: finishing a typed edit reports step 0, a step of its buttons reports that
// step; both carry the texts of all fields.
void PoseEditorPane::ConnectServoField(SpinField* field, ServoField which) {
    connect(field->Edit(), &QLineEdit::editingFinished, this,
            [this, which] { emit ServoFieldEdited(which, 0, ServoFields()); });
    connect(field, &SpinField::Stepped, this,
            [this, which](int step) { emit ServoFieldEdited(which, step, ServoFields()); });
}

void PoseEditorPane::ShowList(const ServoListView& view) {
    m_servoList->Show(view);
    // The list view also carries the capture threshold text, which is shown with it.
    ShowCaptureThreshold(view.captureThreshold);
}

void PoseEditorPane::ClearList() {
    m_servoList->ClearRows();
}

int PoseEditorPane::ListRowCount() const {
    // Counts only top-level items of the servo list.
    return m_servoList->topLevelItemCount();
}

void PoseEditorPane::ShowServo(const CProjectData* project, const CPoseData* pose,
                               const PoseEditorState& editor, int row, bool trimming) {
    // Project, pose, pose entry and servo table row may each be missing; a missing servo row alone
    // still shows the entry, with a null servo passed on.
    const CServoTable* table = project != nullptr ? project->ServoTable() : nullptr;
    const tagPOSEDATA* entry = pose != nullptr ? pose->Get(row) : nullptr;
    const CServoParamData* servo = table != nullptr ? table->Get(row) : nullptr;
    // Without a project or a pose entry for the row, the text fields and torque check box are
    // emptied, while the group combo box keeps its selection.
    if (project == nullptr || entry == nullptr) {
        for (QLineEdit* e : {m_servoName, m_servoId, m_servoDirection}) {
            e->clear();
        }
        for (SpinField* f : {m_angle, m_maxTorque, m_complianceR, m_complianceL}) {
            f->setText(QString());
        }
        m_torqueCheck->setChecked(false);
        return;
    }
    // The torque state comes from the editor state for this row and servo, not from the pose
    // entry.
    const bool torqueOn = editor.TorqueFlag(row, servo) != 0;
    const ServoListTexts texts =
        ServoListRowTexts(row, *entry, servo, project->Groups, torqueOn, trimming);
    // The name goes through FromBytes, the id and direction through fromStdString; the id text is
    // also trimmed of its padding.
    m_servoName->setText(FromBytes(texts[servo_list_column::kName]));
    m_servoId->setText(QString::fromStdString(texts[servo_list_column::kId]).trimmed());
    m_servoDirection->setText(QString::fromStdString(texts[servo_list_column::kDirection]));
    // The editable fields come from ServoFieldsOf, apart from the list row texts used above.
    ShowServoFields(ServoFieldsOf(*project, *pose, editor, row));
}

void PoseEditorPane::ShowServoFields(const ServoFieldTexts& fields) {
    m_angle->setText(QString::fromStdString(fields.angle));
    m_maxTorque->setText(QString::fromStdString(fields.maxTorque));
    m_complianceR->setText(QString::fromStdString(fields.complianceR));
    m_complianceL->setText(QString::fromStdString(fields.complianceL));
    m_torqueCheck->setChecked(fields.torqueOn);
    // SelectGroup ignores an index the combo box does not have.
    SelectGroup(fields.group);
}

ServoFieldTexts PoseEditorPane::ServoFields() const {
    ServoFieldTexts fields;
    fields.angle = m_angle->text().toStdString();
    fields.maxTorque = m_maxTorque->text().toStdString();
    fields.complianceR = m_complianceR->text().toStdString();
    fields.complianceL = m_complianceL->text().toStdString();
    fields.torqueOn = m_torqueCheck->isChecked();
    // An empty combo box reports -1, which is raised to 0, the index of the no-group entry.
    fields.group = std::max(m_groupCombo->currentIndex(), 0);
    return fields;
}

void PoseEditorPane::SetMultipleServoSelection(bool on) {
    m_servoList->SetMultipleSelection(on);
}

void PoseEditorPane::SelectGroup(int index) {
    // An index outside the entries is ignored; group 5 with three entries leaves the current
    // choice.
    if (index >= 0 && index < m_groupCombo->count()) {
        m_groupCombo->setCurrentIndex(index);
    }
}

void PoseEditorPane::ShowGroups(const CProjectData* project, const PoseEditorState& editor) {
    // The selected servo's group stays selected when the list is made again.
    const int selected = m_groupCombo->currentIndex();
    m_groupCombo->clear();
    m_groupList->clear();
    // The no-group entry is always entry 0, so group i is combo entry i + 1 but row i of the group
    // list.
    m_groupCombo->addItem(QString::fromLatin1(kNoGroupItem.data(), kNoGroupItem.size()));
    // Without a project only the no-group entry is left and the group list stays empty.
    if (project == nullptr) {
        return;
    }
    const std::vector<tagGROUPDATA>& groups = project->Groups.Records();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const QString name = FromBytes(groups[i].Name);
        m_groupCombo->addItem(name);
        auto* item = new QTreeWidgetItem(m_groupList);
        item->setText(0, name);
        // Each row shows that group's torque state taken from the editor state.
        item->setText(1, editor.GroupTorqueOn(static_cast<int>(i)) ? QStringLiteral("ON")
                                                                   : QStringLiteral("OFF"));
    }
    SelectGroup(selected);
}

void PoseEditorPane::ResetCaptureThreshold() {
    // Checking the box here emits CaptureThresholdToggled when it was unchecked before.
    m_captureCheck->setChecked(true);
    m_captureThreshold->setText(QString::fromStdString(CaptureThresholdText(0)));
}

void PoseEditorPane::ShowCaptureThreshold(const std::string& text) {
    m_captureThreshold->setText(QString::fromStdString(text));
}

void PoseEditorPane::ApplyEnabling(const EnabledControls& enabled) {
    m_buttons.ApplyEnabling(enabled);
    // Both capture threshold controls follow the capture rule, the angle field its own rule, the
    // torque and compliance fields and the torque check box the torque-fields rule, and both group
    // controls the group rule.
    m_captureCheck->setEnabled(enabled.capture);
    m_captureThreshold->setEnabled(enabled.capture);
    m_angle->setEnabled(enabled.servoAngle);
    for (QWidget* w : std::initializer_list<QWidget*>{m_maxTorque, m_complianceR, m_complianceL,
                                                      m_torqueCheck}) {
        w->setEnabled(enabled.servoTorqueFields);
    }
    m_groupCombo->setEnabled(enabled.groupControls);
    m_groupList->setEnabled(enabled.groupControls);
}

}  // namespace zqx
