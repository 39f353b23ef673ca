#pragma once

// The gyro window ("Jyro Setting"): the gyro list with the selected setting's fields on the
// left, the servo list with the selected servo's four corrections on the right, Update and Close
// below. Its rules and its working copy are GyroWindow's (core/windows/gyro_window.h); the
// window shows them, and Update leaves the copy for the caller to store (Window()).

#include <array>

#include "core/windows/gyro_window.h"
#include "ui/widgets/modal_dialog.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace zqx {

class GyroDialog : public ModalDialog {
    Q_OBJECT

public:
    using Values = GyroWindowValues;

    // Opens on the project's gyro settings; `servos` (may be null) and `catalogue` fill the servo
    // list. Both must outlive the window.
    GyroDialog(const CJyroData& stored, const CServoTable* servos, const ServoCatalogue& catalogue,
               QWidget* parent = nullptr);

    void setValues(const Values& values);
    Values values() const;

    // The working copy: what Update confirms.
    const GyroWindow& Window() const { return m_window; }

    QTreeWidget* SettingList() const { return m_settingList; }
    QTreeWidget* ServoList() const { return m_servoList; }
    QPushButton* RegisterSettingButton() const { return m_registerSetting; }
    QPushButton* RegisterCorrectionsButton() const { return m_registerCorrections; }
    QPushButton* InitialiseButton() const { return m_initialise; }
    QPushButton* UpdateButton() const { return m_update; }
    QPushButton* CloseButton() const { return m_close; }

private:
    void SelectSetting(int setting);
    void SelectServo(int servo);
    void RegisterSetting();
    void RegisterCorrections();
    void Initialise();
    // Both lists' texts from the working copy; the selections stay.
    void RefreshLists();
    // The fields of the selected setting and servo.
    void ShowFields();
    void ShowCorrections(const GyroCorrectionTexts& texts);

    GyroWindow m_window;
    const CServoTable* m_servos;
    const ServoCatalogue& m_catalogue;
    int m_setting = 0;
    int m_servo = 0;

    QTreeWidget* m_settingList;
    QLineEdit* m_name;
    QLineEdit* m_lowFilter;
    QLineEdit* m_noiseFilter;
    QRadioButton* m_maximum;
    QRadioButton* m_change;
    QLineEdit* m_value;
    QPushButton* m_registerSetting;
    QTreeWidget* m_servoList;
    std::array<QLineEdit*, kGyroAxisCount> m_corrections{};
    QPushButton* m_registerCorrections;
    QPushButton* m_initialise;
    QPushButton* m_update;
    QPushButton* m_close;
};

}  // namespace zqx
