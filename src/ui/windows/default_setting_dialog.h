#pragma once

// The default settings window: COM port, baud rate and capture threshold of the open project
// (the servo moving time and the data path are held but their groups are hidden). Leaving a
// field or using its spin rewrites it by the core's rules (with a beep when a value was out of
// range); "Update" stores the values into the project step by step (UpdateDefaultSettings) and
// closes with success, or shows the step's message and focuses its field.

#include <string>
#include <vector>

#include "core/model/project_data.h"
#include "ui/widgets/modal_dialog.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zqx {

class MessageSink;
class SpinField;
// core/windows/default_settings_window.h (kept out of this header: its names must not meet the
// link headers' in the main window's translation unit).
struct DefaultSettingsValues;
struct FieldLeave;

class DefaultSettingDialog : public ModalDialog {
    Q_OBJECT

public:
    using Values = DefaultSettingsValues;

    // `devices`: the serial devices and simulators found, offered after COM1..COM64.
    DefaultSettingDialog(CProjectData& project, const std::vector<std::string>& devices,
                         MessageSink& messages, QWidget* parent = nullptr);
    ~DefaultSettingDialog() override;

    void setValues(const Values& values);
    Values values() const;

    // "Update": true when the values were stored and the window closed.
    bool Update();

    QComboBox* PortCombo() const { return m_port; }
    QComboBox* SpeedCombo() const { return m_speed; }
    SpinField* ThresholdField() const { return m_threshold; }
    SpinField* TimeField() const { return m_time; }
    QPushButton* UpdateButton() const { return m_update; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    void ApplyLeave(SpinField* field, const FieldLeave& leave);

    CProjectData& m_project;
    MessageSink& m_messages;
    QComboBox* m_port;
    QComboBox* m_speed;
    SpinField* m_threshold;
    SpinField* m_time;
    QGroupBox* m_timeGroup;
    QGroupBox* m_pathGroup;
    QLineEdit* m_path;
    QPushButton* m_update;
    QPushButton* m_cancel;
};

}  // namespace zqx
