// The pick lists "Add Pose" and "Add Motion" through their values and buttons: the names of the
// project's lists in order, OK disabled on an empty list, OK and Cancel, and Enter and Escape
// that never close them.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/base/language.h"
#include "core/model/project_data.h"
#include "ui/windows/pick_list_dialog.h"

namespace zqx::test {

// Every slot builds its dialogs from a fresh copy of Project(), so no slot depends on what another
// slot left behind.
class PickListDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before each slot, so after a Japanese row of captionsInBothLanguages the
    // next slot again compares English captions.
    void init() { SetUILanguage(Language::English); }
    void captionsInBothLanguages_data();
    void captionsInBothLanguages();
    void listsTheProjectsNamesAndOkTakesTheSelectedOne();
    void withoutNamesNothingCanBeChosen();
    void cancelEnterAndEscape();

private:
    // A project whose pose list holds, in this order, a name written on a Japanese system.
    static CProjectData Project() {
        CProjectData project;
        // The third name is given as bytes; listsTheProjectsNamesAndOkTakesTheSelectedOne expects
        // exactly these bytes back from ChosenName.
        for (const char* name : {"stand.pos", "bow.pos", "\x83\x7c\x81\x5b\x83\x59.pos"}) {
            project.PoseList.Add(name);
        }
        // Two motions, added walk.mtn first, so the motion dialog lists 2 and opens on walk.mtn.
        project.MotionList.Add("walk.mtn");
        project.MotionList.Add("greet.mtn");
        return project;
    }
};

// Each row is one dialog kind in one language; the four text columns are compared with the title,
// the label, OK and Cancel. OK reads "OK" in both languages.
void PickListDialogTest::captionsInBothLanguages_data() {
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<bool>("motion");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("pose, English") << false << false << "Add Pose"
                                   << "Pose"
                                   << "OK"
                                   << "Cancel";
    QTest::newRow("motion, English") << false << true << "Add Motion"
                                     << "Motion"
                                     << "OK"
                                     << "Cancel";
    QTest::newRow("pose, Japanese") << true << false << "ポーズ追加"
                                    << "ﾎﾟｰｽﾞ"
                                    << "OK"
                                    << "キャンセル";
    QTest::newRow("motion, Japanese") << true << true << "モーション追加"
                                      << "ﾓｰｼｮﾝ"
                                      << "OK"
                                      << "キャンセル";
}

void PickListDialogTest::captionsInBothLanguages() {
    QFETCH(bool, japanese);
    QFETCH(bool, motion);
    // The language is set before the dialog is built, and init restores English for the next slot.
    SetUILanguage(japanese ? Language::Japanese : Language::English);
    const CProjectData project = Project();
    // Both dialog kinds are held through PickListDialog, so one set of checks covers both.
    std::unique_ptr<PickListDialog> dialog;
    if (motion) {
        dialog = std::make_unique<CAddMotionDlg>(&project);
    } else {
        dialog = std::make_unique<CAddPoseDlg>(&project);
    }
    QTEST(dialog->windowTitle(), "title");
    // findChild returns the first QLabel it finds, so this check depends on the caption being that
    // label.
    QTEST(dialog->findChild<QLabel*>()->text(), "label");
    QTEST(dialog->OkButton()->text(), "ok");
    QTEST(dialog->CancelButton()->text(), "cancel");
}

void PickListDialogTest::listsTheProjectsNamesAndOkTakesTheSelectedOne() {
    const CProjectData project = Project();
    {
        CAddPoseDlg dialog(&project);
        QComboBox* list = dialog.List();
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(0), QString("stand.pos"));
        QCOMPARE(list->itemText(1), QString("bow.pos"));
        QCOMPARE(list->itemText(2), QString("ポーズ.pos"));
        // A filled list opens with index 0 chosen and OK enabled; an empty list reports -1
        // instead.
        QCOMPARE(dialog.values(), PickListValues{0});
        QVERIFY(dialog.OkButton()->isEnabled());
        // The name is handed back as the list holds it, not as it is shown.
        dialog.setValues({2});
        dialog.OkButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.ChosenName(), std::string("\x83\x7c\x81\x5b\x83\x59.pos"));
    }
    {
        CAddMotionDlg dialog(&project);
        QCOMPARE(dialog.List()->count(), 2);
        // Without setValues the first motion is the one accepted.
        dialog.OkButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.ChosenName(), std::string("walk.mtn"));
    }
}

void PickListDialogTest::withoutNamesNothingCanBeChosen() {
    CProjectData noMotions;
    noMotions.PoseList.Add("stand.pos");
    // A project with poses but no motions and a null project must both give an empty motion list,
    // so the dialog must also work without any project.
    const CProjectData* const projects[] = {&noMotions, nullptr};
    for (const CProjectData* project : projects) {
        CAddMotionDlg dialog(project);
        QCOMPARE(dialog.List()->count(), 0);
        QCOMPARE(dialog.values(), PickListValues{-1});
        QVERIFY(!dialog.OkButton()->isEnabled());
        dialog.show();
        // A real mouse click on the disabled OK does nothing: the dialog stays open and no name is
        // chosen. Cancel still closes it with Rejected.
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.ChosenName().empty());
        dialog.CancelButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
}

void PickListDialogTest::cancelEnterAndEscape() {
    const CProjectData project = Project();
    CAddPoseDlg dialog(&project);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.List()->setFocus();
    // Return on the list, then Escape and keypad Enter on the dialog, each leave it open. Only the
    // Cancel button closes it here.
    QTest::keyClick(dialog.List(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Enter);
    QVERIFY(dialog.isVisible());
    // Index 1 is chosen before Cancel to show that a rejected dialog yields no name, whatever was
    // selected.
    dialog.setValues({1});
    dialog.CancelButton()->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.ChosenName().empty());
}

}  // namespace zqx::test

// QTEST_MAIN provides main. The .moc include below it supplies the meta-object code for the
// Q_OBJECT class defined in this file.
QTEST_MAIN(zqx::test::PickListDialogTest)
#include "pick_list_dialog_test.moc"
