// The servo ID and new project windows through their values and buttons, and the text helpers
// the windows use (file filters, names in CP932).

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "core/model/project_data.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/spin_field.h"
#include "ui/windows/new_project_dialog.h"
#include "ui/windows/servo_id_dialog.h"
#include "ui_test_support.h"

namespace zqx::test {

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    // The _data slot adds one row per case, and Qt Test runs fileFiltersInQtSyntax once for each
    // row, with that row's columns.
    void fileFiltersInQtSyntax_data();
    void fileFiltersInQtSyntax();
    void namesInShiftJisAreShown();
    void servoIdWindowResults();
    void newProjectGrowingAndCancelledIdChoice();
    void newProjectMakeRefusesBadNames();
    void newProjectRegisterRefusesMinAboveMax();
    void projectSettingCloseAsksAfterAnIdChange();
};

void DialogsTest::fileFiltersInQtSyntax_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("qt");
    // A table filter alternates names and patterns separated by '|' and ends with '||'. The Qt
    // form keeps only the names, joins them with ';;' and turns *.* into *.
    QTest::newRow("project") << "Project File (*.prj)|*.prj|All files (*.*)|*.*||"
                             << "Project File (*.prj);;All files (*)";
    QTest::newRow("japanese") << "プロジェクトファイル (*.prj)|*.prj|すべてのファイル (*.*)|*.*||"
                              << "プロジェクトファイル (*.prj);;すべてのファイル (*)";
    // When a name carries no pattern in parentheses, its pattern is added after it in parentheses.
    QTest::newRow("no pattern in the name") << "Poses|*.pos||"
                                            << "Poses (*.pos)";
    // Patterns separated by ';' inside the name become separated by spaces, as Qt expects.
    QTest::newRow("two patterns") << "Data (*.pos;*.trm)|*.pos;*.trm||"
                                  << "Data (*.pos *.trm)";
}

void DialogsTest::fileFiltersInQtSyntax() {
    QFETCH(QString, table);
    // QTEST compares the converted filter against the "qt" column of the current row.
    QTEST(QtFileFilter(table.toStdString()), "qt");
}

void DialogsTest::namesInShiftJisAreShown() {
    // "ポーズ" in CP932, as a name written on a Japanese Windows system.
    QCOMPARE(FromBytes("\x83\x7c\x81\x5b\x83\x59"), QString("ポーズ"));
    // ASCII text, and text that is already valid UTF-8, pass through unchanged.
    QCOMPARE(FromBytes("stand.pos"), QString("stand.pos"));
    QCOMPARE(FromBytes("ポーズ"), QString("ポーズ"));
}

void DialogsTest::servoIdWindowResults() {
    // The language is set before each dialog is built. The last block switches to Japanese and
    // then checks the captions of a new dialog.
    SetUILanguage(Language::English);
    {
        ServoIdDialog dialog;
        // A fresh dialog preselects FindUnused, and Register accepts the dialog with that choice.
        QCOMPARE(dialog.values().selection, ServoIdChoice::FindUnused);
        dialog.RegisterButton()->click();
        QCOMPARE(dialog.Choice(), ServoIdChoice::FindUnused);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    {
        ServoIdDialog dialog;
        dialog.setValues({ServoIdChoice::Initialize});
        dialog.RegisterButton()->click();
        QCOMPARE(dialog.Choice(), ServoIdChoice::Initialize);
    }
    {
        ServoIdDialog dialog;
        dialog.setValues({ServoIdChoice::Initialize});
        // Cancel yields Cancelled whatever selection was set before it.
        dialog.CancelButton()->click();
        QCOMPARE(dialog.Choice(), ServoIdChoice::Cancelled);
    }
    {
        // The close box.
        ServoIdDialog dialog;
        dialog.show();
        // Closing the window instead of pressing a button also counts as Cancelled.
        dialog.close();
        QCOMPARE(dialog.Choice(), ServoIdChoice::Cancelled);
    }
    SetUILanguage(Language::Japanese);
    ServoIdDialog japanese;
    QCOMPARE(japanese.windowTitle(), QString("ｻｰﾎﾞID"));
    QCOMPARE(japanese.RegisterButton()->text(), QString("設定"));
    QCOMPARE(japanese.CancelButton()->text(), QString("ｷｬﾝｾﾙ"));
}

void DialogsTest::newProjectGrowingAndCancelledIdChoice() {
    // The fixture supplies settings, a catalogue, a recording message sink and scripted answers.
    // Start must succeed before any of them is used.
    UiFixture f;
    QVERIFY(f.Start());
    NewProjectDialog dialog(NewProjectMode::NewProject, f.settings, f.catalogue, nullptr, nullptr,
                            f.messages, f.choices);
    // In new-project mode the dialog starts with 20 rows listed and the format button disabled.
    QCOMPARE(dialog.windowTitle(), QString("New Project"));
    QCOMPARE(dialog.List()->topLevelItemCount(), 20);
    QVERIFY(!dialog.FormatButton()->isEnabled());
    // The servo ID chooser is asked when the count changes. Cancelled refuses the change, so the
    // list stays at 20 rows and the count box shows 20 again.
    dialog.SetServoIdChooser([] { return ServoIdChoice::Cancelled; });
    dialog.ChangeCount(22);
    QCOMPARE(dialog.List()->topLevelItemCount(), 20);
    QCOMPARE(dialog.CountCombo()->currentText(), QString("20"));
    // With FindUnused the change goes through and the list grows to 22 rows. Shrinking to 3 works
    // as well.
    dialog.SetServoIdChooser([] { return ServoIdChoice::FindUnused; });
    dialog.ChangeCount(22);
    QCOMPARE(dialog.List()->topLevelItemCount(), 22);
    QCOMPARE(dialog.CountCombo()->currentText(), QString("22"));
    dialog.ChangeCount(3);
    QCOMPARE(dialog.List()->topLevelItemCount(), 3);
}

void DialogsTest::newProjectMakeRefusesBadNames() {
    UiFixture f;
    QVERIFY(f.Start());
    NewProjectDialog dialog(NewProjectMode::NewProject, f.settings, f.catalogue, nullptr, nullptr,
                            f.messages, f.choices);
    // Each Make below has one bad input: a name containing '#', then an empty name, then an empty
    // data path with a valid name. Each refusal adds one numbered message in call order, and the
    // dialog is never accepted.
    dialog.DataPathField()->setText(QString::fromStdString(f.Scratch().string()));
    dialog.ProjectNameField()->setText("robo#1");
    dialog.Make();
    dialog.ProjectNameField()->clear();
    dialog.Make();
    dialog.DataPathField()->clear();
    dialog.ProjectNameField()->setText("robo");
    dialog.Make();
    QCOMPARE(f.messages.Numbers(), (std::vector<int>{64, 63, 62}));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Refer puts the chosen folder in the path field.
    f.choices.paths.push_back(f.Scratch() / "chosen");
    dialog.Refer();
    QCOMPARE(dialog.DataPathField()->text(),
             QString::fromStdString((f.Scratch() / "chosen").string()));
}

void DialogsTest::newProjectRegisterRefusesMinAboveMax() {
    UiFixture f;
    QVERIFY(f.Start());
    NewProjectDialog dialog(NewProjectMode::NewProject, f.settings, f.catalogue, nullptr, nullptr,
                            f.messages, f.choices);
    // Selecting row 2 makes the angle fields edit that row. Its values are kept so they can be
    // compared after the refused Register.
    dialog.List()->setCurrentItem(dialog.List()->topLevelItem(2));
    const NewProjectDialog::Values before = dialog.values();
    dialog.MaxAngleField()->setText("+010.0");
    dialog.MinAngleField()->setText("+020.0");
    dialog.InitAngleField()->setText("+015.0");
    // A minimum of 20 above a maximum of 10 is refused. The status line shows the error and row 2
    // keeps its old values.
    dialog.Register();
    QCOMPARE(dialog.StatusLine()->text(), QString("ERROR:MIN or MAX"));
    QCOMPARE(dialog.values().rows[2], before.rows[2]);
    // A valid change is stored and listed.
    dialog.MinAngleField()->setText("-020.0");
    dialog.NameField()->setText("Knee");
    dialog.Register();
    QCOMPARE(dialog.values().rows[2].Part, std::string("Knee"));
    QCOMPARE(dialog.List()->topLevelItem(2)->text(new_project_column::kName), QString("Knee"));
}

void DialogsTest::projectSettingCloseAsksAfterAnIdChange() {
    UiFixture f;
    // StartWithDemo opens the demo project, and the dialog in project-setting mode is filled from
    // it.
    QVERIFY(f.StartWithDemo());
    NewProjectDialog dialog(NewProjectMode::ProjectSetting, f.settings, f.catalogue,
                            f.window->Project(), nullptr, f.messages, f.choices);
    QCOMPARE(dialog.windowTitle(), QString("Project Setting"));
    QCOMPARE(dialog.ProjectNameField()->text(), QString("demo"));
    // Answering Initialize to a count change means IDs were changed, so closing afterwards has to
    // ask first.
    dialog.SetServoIdChooser([] { return ServoIdChoice::Initialize; });
    dialog.ChangeCount(21);
    // The queued No answers the question that CloseWindow raises. The sink records one entry,
    // marked as a question, whose text ends with the cancel prompt, and the dialog is not
    // accepted.
    f.messages.QueueAnswer(Answer::No);
    dialog.CloseWindow();
    QCOMPARE(f.messages.Numbers(), std::vector<int>{88});
    QVERIFY(f.messages.Entries()[0].question);
    QVERIFY(f.messages.Entries()[0].text.ends_with("\nDo you cancel data?"));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // With Yes queued, the shown dialog closes, and its result is still Rejected.
    f.messages.QueueAnswer(Answer::Yes);
    dialog.show();
    dialog.CloseWindow();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

}  // namespace zqx::test

QTEST_MAIN(zqx::test::DialogsTest)
#include "dialogs_test.moc"
