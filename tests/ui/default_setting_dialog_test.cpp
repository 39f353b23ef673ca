// The default settings window through its values and buttons: field rules, Update and its
// refusals, the port list, and Enter and Escape that never close a window.

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "core/base/language.h"
#include "core/model/project_data.h"
#include "core/windows/default_settings_window.h"
#include "support/scratch_dir.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/spin_field.h"
#include "ui/windows/default_setting_dialog.h"

namespace zqx::test {

class DefaultSettingDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test slot, so each case builds its dialog with English
    // captions, whatever language an earlier case left set.
    void init() { SetUILanguage(Language::English); }
    void enterAndEscapeNeverClose();
    void defaultSettingsFieldsAndUpdate();
    void defaultSettingsRefusesANegativeThreshold();
    void defaultSettingsOffersDevices();

private:
    // These members live for the whole run and are shared by every case. Each test clears the sink
    // first, so messages from an earlier case do not count against a later one.
    RecordingMessageSink m_messages;
    ScratchDir m_scratch;
};

void DefaultSettingDialogTest::enterAndEscapeNeverClose() {
    RecordingMessageSink& messages = m_messages;
    messages.Clear();
    CProjectData project;
    DefaultSettingDialog dialog(project, {}, messages);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Return pressed in the threshold field must end the edit and take focus away from it, without
    // accepting the dialog.
    dialog.ThresholdField()->Edit()->setFocus();
    QTest::keyClick(dialog.ThresholdField()->Edit(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.ThresholdField()->Edit()->hasFocus());
    // Escape and keypad Enter sent to the dialog itself must not reject or accept it either; after
    // each key the window is still shown.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Enter);
    QVERIFY(dialog.isVisible());
}

void DefaultSettingDialogTest::defaultSettingsFieldsAndUpdate() {
    RecordingMessageSink& messages = m_messages;
    messages.Clear();
    CProjectData project;
    project.SetProjectFolder(m_scratch.Path());
    project.ComPort = "COM3";
    project.ComSpeed = 115200;
    project.CaptureSetting = 10;
    project.ServoTime = 20;
    DefaultSettingDialog dialog(project, {}, messages);
    DefaultSettingDialog::Values v = dialog.values();
    QCOMPARE(v.portName, std::string("COM3"));
    QCOMPARE(v.speed, std::string("115200"));
    // The stored integers are tenths, shown with a sign and one decimal. CaptureSetting 10 shows
    // as +001.0 and ServoTime 20 as +002.0.
    QCOMPARE(v.threshold, std::string("+001.0"));
    QCOMPARE(v.servoTime, std::string("+002.0"));
    // Leaving the threshold field with 12.5 gives 10 (with a beep).
    dialog.ThresholdField()->setText("12.5");
    emit dialog.ThresholdField()->Edit()->editingFinished();
    QCOMPARE(dialog.ThresholdField()->text(), QString("+010.0"));
    // One step down from +010.0 gives +009.0, so a step moves the field by one whole unit.
    emit dialog.ThresholdField()->Stepped(-1);
    QCOMPARE(dialog.ThresholdField()->text(), QString("+009.0"));
    dialog.PortCombo()->setCurrentText("----------");
    // Update writes the field back in tenths, so +009.0 becomes 90. The placeholder port text is
    // stored as it stands, and no message is raised.
    QVERIFY(dialog.Update());
    QCOMPARE(project.CaptureSetting, 90);
    QCOMPARE(project.ComPort, std::string("----------"));
    QVERIFY(messages.Entries().empty());
}

void DefaultSettingDialogTest::defaultSettingsRefusesANegativeThreshold() {
    RecordingMessageSink& messages = m_messages;
    messages.Clear();
    CProjectData project;
    project.SetProjectFolder(m_scratch.Path());
    project.CaptureSetting = 10;
    DefaultSettingDialog dialog(project, {}, messages);
    DefaultSettingDialog::Values v = dialog.values();
    // The negative threshold goes in through setValues. Update must then refuse it with exactly
    // one message, leave CaptureSetting at 10 and not accept the dialog.
    v.threshold = "-1.0";
    dialog.setValues(v);
    QVERIFY(!dialog.Update());
    QCOMPARE(messages.Numbers(), std::vector<int>{34});
    QCOMPARE(project.CaptureSetting, 10);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void DefaultSettingDialogTest::defaultSettingsOffersDevices() {
    RecordingMessageSink& messages = m_messages;
    messages.Clear();
    CProjectData project;
    // Two device paths are passed in addition to the fixed port names.
    DefaultSettingDialog dialog(project, {"/dev/ttyUSB0", "/tmp/zqx70-0/zqx70-robot"}, messages);
    QComboBox* ports = dialog.PortCombo();
    // The port list is one placeholder, then COM1 to COM64 at indices 1 to 64, then the passed
    // devices in the given order. With 64 fixed ports, the first device lands at index 65.
    QCOMPARE(ports->itemText(0), QString("----------"));
    QCOMPARE(ports->itemText(1), QString("COM1"));
    QCOMPARE(ports->itemText(64), QString("COM64"));
    QCOMPARE(ports->itemText(65), QString("/dev/ttyUSB0"));
    QCOMPARE(ports->itemText(66), QString("/tmp/zqx70-0/zqx70-robot"));
    // Only a single speed is offered in the speed list.
    QCOMPARE(dialog.SpeedCombo()->count(), 1);
}

}  // namespace zqx::test

QTEST_MAIN(zqx::test::DefaultSettingDialogTest)
#include "default_setting_dialog_test.moc"
