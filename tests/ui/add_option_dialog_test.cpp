// The option window "Add Option" through its values and buttons: the option definitions of the
// settings, Update's refusals with the focus back on the length field, the choice it returns,
// and Enter and Escape that never close it.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/base/language.h"
#include "core/model/servo_catalogue.h"
#include "ui/widgets/message_sink.h"
#include "ui/windows/add_option_dialog.h"

namespace zqx::test {

class AddOptionDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Loads the settings once from the source tree's ini file with an empty servo catalogue; every
    // dialog in the tests below takes its option definitions from these settings, so a failed load
    // fails the whole run.
    void initTestCase() {
        QVERIFY(m_settings
                    .Load(std::filesystem::path(ZQX_SOURCE_DIR) / "data" / "ZaziraDavaroZQX70.ini",
                          ServoCatalogue{})
                    .Ok());
    }
    // Runs before each test. It puts the language back to English and empties the recorded
    // messages, so a test that switches to Japanese or leaves a message behind does not affect the
    // next one.
    void init() {
        SetUILanguage(Language::English);
        m_messages.Clear();
    }
    void captionsAndDefinitions();
    void updateRefusesAndKeepsTheWindowOpen_data();
    void updateRefusesAndKeepsTheWindowOpen();
    void updateReturnsTheKindAndTheLengthInTicks();
    void withoutDefinitionsUpdateIsDisabled();

private:
    // Shared by all tests; withoutDefinitionsUpdateIsDisabled works on a copy so the others keep
    // their definitions.
    CInitData m_settings;
    // Records each message with its number instead of showing a box, so a test can compare the
    // numbers posted.
    RecordingMessageSink m_messages;
};

// The English dialog lives in its own block. The Japanese one is built only after SetUILanguage,
// so its texts come from the new language.
void AddOptionDialogTest::captionsAndDefinitions() {
    {
        AddOptionDialog dialog(m_settings, m_messages);
        QCOMPARE(dialog.windowTitle(), QString("Add Option"));
        QStringList labels;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            labels << label->text();
        }
        QCOMPARE(labels, QStringList({"Option", "Length"}));
        QCOMPARE(dialog.UpdateButton()->text(), QString("Update"));
        QCOMPARE(dialog.CancelButton()->text(), QString("Cancel"));
        QComboBox* combo = dialog.OptionCombo();
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(0), QString("LED1"));
        QCOMPARE(combo->itemText(1), QString("LED2"));
        QCOMPARE(combo->itemText(2), QString("Buzzer"));
        // A new dialog starts on the first option with an empty length.
        QCOMPARE(dialog.values(), (AddOptionValues{0, ""}));
        QVERIFY(dialog.UpdateButton()->isEnabled());
    }
    SetUILanguage(Language::Japanese);
    AddOptionDialog japanese(m_settings, m_messages);
    QCOMPARE(japanese.windowTitle(), QString("オプション追加"));
    QCOMPARE(japanese.UpdateButton()->text(), QString("更新"));
    QCOMPARE(japanese.CancelButton()->text(), QString("キャンセル"));
}

// An empty length gives message 31. Each length that is out of range gives message 32: below one
// tick, past the motion's end, or negative.
void AddOptionDialogTest::updateRefusesAndKeepsTheWindowOpen_data() {
    QTest::addColumn<QString>("length");
    QTest::addColumn<int>("message");
    QTest::newRow("empty") << "" << 31;
    QTest::newRow("below one tick") << "0.05" << 32;
    QTest::newRow("beyond the motion") << "60.1" << 32;
    QTest::newRow("negative") << "-2" << 32;
}

void AddOptionDialogTest::updateRefusesAndKeepsTheWindowOpen() {
    QFETCH(QString, length);
    QFETCH(int, message);
    AddOptionDialog dialog(m_settings, m_messages);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The focus starts on the option list, so the check after Update shows that the refusal itself
    // moved the focus to the length field.
    dialog.OptionCombo()->setFocus();
    dialog.setValues({1, length.toStdString()});
    dialog.UpdateButton()->click();
    // Exactly one message, with the row's number; a second message or none fails the test.
    QCOMPARE(m_messages.Numbers(), std::vector<int>{message});
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.LengthField()->hasFocus());
    // Enter in the field moves the focus on; Enter and Escape do not close the window.
    QTest::keyClick(dialog.LengthField(), Qt::Key_Return);
    QVERIFY(!dialog.LengthField()->hasFocus());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Enter);
    QVERIFY(dialog.isVisible());
}

void AddOptionDialogTest::updateReturnsTheKindAndTheLengthInTicks() {
    AddOptionDialog dialog(m_settings, m_messages);
    dialog.show();
    dialog.OptionCombo()->setCurrentIndex(2);
    // The buzzer is third in the list. The test expects a length of 25 ticks from "2.59", so the
    // value is counted in tenths of a second with the remaining hundredths dropped.
    QTest::keyClicks(dialog.LengthField(), "2.59");
    dialog.UpdateButton()->click();
    QVERIFY(m_messages.Entries().empty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.Choice(), (AddOptionChoice{2, 2, 25}));

    // Cancel leaves Choice default-constructed, even though values were set.
    AddOptionDialog cancelled(m_settings, m_messages);
    cancelled.setValues({0, "1"});
    cancelled.CancelButton()->click();
    QCOMPARE(cancelled.result(), int(QDialog::Rejected));
    QCOMPARE(cancelled.Choice(), AddOptionChoice{});
}

void AddOptionDialogTest::withoutDefinitionsUpdateIsDisabled() {
    // Release runs on a copy, so m_settings keeps its definitions for the other tests.
    CInitData none = m_settings;
    none.Release();
    AddOptionDialog dialog(none, m_messages);
    QCOMPARE(dialog.OptionCombo()->count(), 0);
    QVERIFY(!dialog.UpdateButton()->isEnabled());
    // With an empty list the index is -1. Update then returns false without posting any message.
    dialog.setValues({-1, "1"});
    QVERIFY(!dialog.Update());
    QVERIFY(m_messages.Entries().empty());
}

}  // namespace zqx::test

QTEST_MAIN(zqx::test::AddOptionDialogTest)
#include "add_option_dialog_test.moc"
