/*
 * Builds the default settings window for the open project and moves values between its widgets and
 * a Values record. The constructor fills the port and speed choices, lays out the groups, wires
 * each spin field's leave and step signals to the core's field rules, and ends by loading the
 * project's current values through setValues. values() reads the widgets back. Update hands that
 * record to UpdateDefaultSettings, which writes into the project, then either accepts the window
 * or shows the returned status as a message and focuses the field it names.
 */
#include "ui/windows/default_setting_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "core/windows/default_settings_window.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/spin_field.h"

namespace zqx {

namespace {

constexpr int kFieldCharacters = 6;

// Selects the item with this text, adding it first when the combo does not have it.
void SelectText(QComboBox* combo, const QString& text) {
    // findText matches the whole text exactly. A value missing from the list, such as a stored
    // port or speed not among the choices, is appended and selected so it is still shown and read
    // back unchanged.
    int index = combo->findText(text);
    if (index < 0) {
        combo->addItem(text);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

}  // namespace

DefaultSettingDialog::DefaultSettingDialog(CProjectData& project,
                                           const std::vector<std::string>& devices,
                                           MessageSink& messages, QWidget* parent)
    : ModalDialog(parent),
      m_project(project),
      m_messages(messages),
      m_port(new QComboBox),
      m_speed(new QComboBox),
      m_threshold(new SpinField),
      m_time(new SpinField),
      m_timeGroup(new QGroupBox(Caption(caption::kServoMovementGroup))),
      m_pathGroup(new QGroupBox(Caption(caption::kDataFileFolderGroup))),
      m_path(new QLineEdit),
      m_update(new QPushButton(Caption(caption::kUpdate))),
      m_cancel(new QPushButton(Caption(caption::kCancel))) {
    setWindowTitle(Caption(caption::kDefaultSettingTitle));
    // The project's stored port is passed together with the found devices.
    for (const std::string& name : PortChoices(devices, project.ComPort)) {
        m_port->addItem(FromBytes(name));
    }
    m_port->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const std::string& speed : SpeedChoices()) {
        m_speed->addItem(QString::fromStdString(speed));
    }
    m_threshold->SetMaxCharacters(kFieldCharacters);
    m_time->SetMaxCharacters(kFieldCharacters);

    auto* comGroup = new QGroupBox(Caption(caption::kComPortGroup));
    auto* comLayout = new QFormLayout(comGroup);
    comLayout->addRow(Caption(caption::kComPort), m_port);
    comLayout->addRow(Caption(caption::kComBaudRate), m_speed);

    auto* captureGroup = new QGroupBox(Caption(caption::kCaptureSettingGroup));
    auto* captureLayout = new QFormLayout(captureGroup);
    captureLayout->addRow(Caption(caption::kCaptureThresholdLabel), m_threshold);

    auto* timeLayout = new QFormLayout(m_timeGroup);
    timeLayout->addRow(Caption(caption::kServoMovingTime), m_time);
    // The time and path groups are built and filled by setValues but hidden. values() still reads
    // their fields, so Update always receives a servo time and a data path.
    m_timeGroup->setVisible(false);
    auto* pathLayout = new QVBoxLayout(m_pathGroup);
    pathLayout->addWidget(m_path);
    m_pathGroup->setVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_update);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(comGroup);
    layout->addWidget(captureGroup);
    layout->addWidget(m_timeGroup);
    layout->addWidget(m_pathGroup);
    layout->addLayout(buttons);

    for (QWidget* field : std::initializer_list<QWidget*>{m_threshold, m_time, m_path}) {
        MoveFocusOnEnter(field);
    }
    // editingFinished fires on Enter or on focus loss. The field's text is replaced by the core's
    // result for that text, so an out-of-range entry is corrected in place.
    connect(m_threshold->Edit(), &QLineEdit::editingFinished, this,
            [this] { ApplyLeave(m_threshold, LeaveThresholdField(ToBytes(m_threshold->text()))); });
    connect(m_threshold, &SpinField::Stepped, this, [this](int step) {
        ApplyLeave(m_threshold, StepThresholdField(ToBytes(m_threshold->text()), step));
    });
    connect(m_time->Edit(), &QLineEdit::editingFinished, this,
            [this] { ApplyLeave(m_time, LeaveTimeField(ToBytes(m_time->text()))); });
    connect(m_time, &SpinField::Stepped, this,
            [this](int step) { ApplyLeave(m_time, StepTimeField(ToBytes(m_time->text()), step)); });
    connect(m_update, &QPushButton::clicked, this, [this] { Update(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    setValues(OpenDefaultSettings(project));
}

// The text is always overwritten, even when the core returns it unchanged. The beep only signals
// that a correction happened.
void DefaultSettingDialog::ApplyLeave(SpinField* field, const FieldLeave& leave) {
    field->setText(QString::fromStdString(leave.text));
    if (leave.beep) {
        QApplication::beep();
    }
}

void DefaultSettingDialog::setValues(const Values& values) {
    SelectText(m_port, FromBytes(values.portName));
    SelectText(m_speed, QString::fromStdString(values.speed));
    m_threshold->setText(QString::fromStdString(values.threshold));
    m_time->setText(QString::fromStdString(values.servoTime));
    m_path->setText(FromBytes(values.dataPath));
}

DefaultSettingDialog::Values DefaultSettingDialog::values() const {
    Values v;
    v.portName = ToBytes(m_port->currentText());
    v.speed = ToBytes(m_speed->currentText());
    v.threshold = ToBytes(m_threshold->text());
    v.servoTime = ToBytes(m_time->text());
    // When the path field still shows exactly the project folder, the folder's own bytes are
    // returned instead of re-encoding the displayed text. This keeps a folder name whose bytes
    // would not survive the conversion exactly as stored.
    v.dataPath = m_project.HasProjectFolder() &&
                         m_path->text() == FromBytes(m_project.ProjectFolder().string())
                     ? m_project.ProjectFolder().string()
                     : ToBytes(m_path->text());
    return v;
}

bool DefaultSettingDialog::Update() {
    // Only Ok closes the window. Each failure is shown by its enum value as the message number,
    // and focus moves to the field it names. Every path except Ok reaches the final return false
    // and leaves the window open.
    const DefaultSettingsStatus status = UpdateDefaultSettings(values(), m_project);
    switch (status) {
        case DefaultSettingsStatus::Ok:
            accept();
            return true;
        case DefaultSettingsStatus::NoDataPath:
            m_messages.Show(static_cast<int>(status));
            m_path->setFocus();
            break;
        case DefaultSettingsStatus::ThresholdOutOfRange:
            m_messages.Show(static_cast<int>(status));
            m_threshold->setFocus();
            break;
        case DefaultSettingsStatus::TimeOutOfRange:
            m_messages.Show(static_cast<int>(status));
            m_time->setFocus();
            break;
    }
    return false;
}

DefaultSettingDialog::~DefaultSettingDialog() {
    DisconnectChildren();
}

}  // namespace zqx
