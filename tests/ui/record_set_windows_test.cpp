// The gyro, real-time analog motion and group windows through their controls, and their
// commands on the main window: what Update stores, what Close and Cancel leave alone.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "core/base/captions.h"
#include "core/base/message_numbers.h"
#include "ui/widgets/record_list.h"
#include "ui/windows/analog_dialog.h"
#include "ui/windows/group_dialog.h"
#include "ui/windows/gyro_dialog.h"
#include "ui_test_support.h"

namespace zqx::test {

namespace {

// Selects a row of a list as a click does (the window hears of it).
void ClickRow(QTreeWidget* list, int row) {
    list->setCurrentItem(list->topLevelItem(row));
}

QString Cell(QTreeWidget* list, int row, int column) {
    return list->topLevelItem(row)->text(column);
}

CJyroData OneGyroRecord() {
    CJyroData stored;
    tagJYROGDATA r;
    r.Name = "Walk";
    r.LowFilter = 50;
    r.NoiseFilter = 10;
    r.CorrectionType = 1;
    r.Value = 7;
    r.XPlus[0] = 125;
    stored.Add(r);
    return stored;
}

CGroupData TwoGroups() {
    CGroupData groups;
    for (const char* name : {"Arms", "Legs"}) {
        tagGROUPDATA g;
        g.Name = name;
        g.Present = 1;
        groups.Add(g);
    }
    return groups;
}

}  // namespace

class RecordSetWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { SetUILanguage(Language::English); }
    void enterMovesOnAndNothingCloses();
    void gyroWindowRegistersAndShows();
    void analogWindowEnablingAndName();
    void analogWindowFieldsAndQuestions();
    void groupWindowAddAndDelete();
    void commandsStoreOnlyOnUpdate();
    void servosPast48HaveNothingToEdit();

private:
    ServoCatalogue m_catalogue;
    RecordingMessageSink m_messages;
    ScriptedChoices m_choices;
};

// Pressing Return in each listed field must move focus out of that field and must not close its
// window. Escape and keypad Enter on the window must not close it either. Each window is shown and
// made active first, because a widget in an inactive window does not take focus and the hasFocus
// check would fail before Return is pressed.
void RecordSetWindowsTest::enterMovesOnAndNothingCloses() {
    CServoTable servos;
    // One default servo row, so the analog window has a servo to show in its value field.
    servos.Append(CServoParamData{});
    GyroDialog gyro(CJyroData{}, &servos, m_catalogue);
    AnalogDialog analog(CAnalogData{}, &servos, m_catalogue, {}, m_messages, m_choices);
    GroupDialog group(TwoGroups(), m_messages);
    // Each window is paired with the fields that get Return, taking in the name and value fields
    // of all three windows.
    const std::vector<std::pair<QDialog*, std::vector<QWidget*>>> windows{
        {&gyro,
         {Find<QLineEdit>(&gyro, "gyroName"), Find<QLineEdit>(&gyro, "gyroNoiseFilter"),
          Find<QLineEdit>(&gyro, "gyroCorrection3")}},
        {&analog, {analog.NameField(), analog.ValueField(StickDirection::Up)->Edit()}},
        {&group, {group.NameField()}},
    };
    for (const auto& [dialog, fields] : windows) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        for (QWidget* field : fields) {
            field->setFocus();
            QVERIFY2(field->hasFocus(), qPrintable(field->objectName()));
            QTest::keyClick(field, Qt::Key_Return);
            QVERIFY2(!field->hasFocus(), qPrintable(field->objectName()));
            QVERIFY(dialog->isVisible());
        }
        // A QDialog normally rejects on Escape and accepts on Enter, so these checks show that
        // both keys are kept from closing these windows.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QTest::keyClick(dialog, Qt::Key_Enter);
        QVERIFY(dialog->isVisible());
        dialog->hide();
    }
}

// The window shows the stored record, and moves between settings and servos. It checks the
// clamping and rounding of typed corrections and that the two Register buttons stay separate.
void RecordSetWindowsTest::gyroWindowRegistersAndShows() {
    const CServoTable servos = [] {
        CServoTable t;
        for (int i = 0; i < 3; ++i) {
            CServoParamData row;
            row.Id = 11 + i;
            row.Part = "Knee";
            t.Append(row);
        }
        return t;
    }();
    GyroDialog dialog(OneGyroRecord(), &servos, m_catalogue);
    // The labels stay Japanese; the title follows the language.
    QCOMPARE(dialog.windowTitle(), QString("Jyro Setting"));
    QCOMPARE(dialog.RegisterSettingButton()->text(), QString("登録"));
    QCOMPARE(dialog.UpdateButton()->text(), QString("更新"));

    // The first setting is the stored "Walk" record: XPlus[0] of 125 tenths shows as "+012.5",
    // LowFilter 50 as "50 %", and CorrectionType 1 as kGyroQuantityOfChange.
    GyroDialog::Values v = dialog.values();
    QCOMPARE(v.name, std::string("Walk"));
    QCOMPARE(v.correctionType, kGyroQuantityOfChange);
    QCOMPARE(v.corrections[0], std::string("+012.5"));
    QCOMPARE(Cell(dialog.SettingList(), 0, 2), QString("50 %"));
    QCOMPARE(Cell(dialog.SettingList(), 0, 4), QString("変化量"));
    QCOMPARE(Cell(dialog.ServoList(), 1, 3), QString("QMxxx"));

    // Selecting setting 3 shows its fields.
    ClickRow(dialog.SettingList(), 2);
    QCOMPARE(dialog.values().name, std::string("Gyro 3"));
    QVERIFY(Find<QRadioButton>(&dialog, "gyroMaximumValue")->isChecked());

    // Right: 400 and -12.34 on servo 2.
    ClickRow(dialog.ServoList(), 1);
    v = dialog.values();
    // "400" is held at +300.0 (3000 tenths), "-12.34" keeps one decimal as -012.3 (-123), and both
    // the empty text and "-0.05" become +000.0. The first text goes to XPlus and the second to
    // XMinus, at index 1 for the second servo.
    v.corrections = {"400", "-12.34", "", "-0.05"};
    dialog.setValues(v);
    QTest::mouseClick(dialog.RegisterCorrectionsButton(), Qt::LeftButton);
    QCOMPARE(dialog.values().corrections,
             (GyroCorrectionTexts{"+300.0", "-012.3", "+000.0", "+000.0"}));
    QCOMPARE(dialog.Window().Records()[2].XPlus[1], 3000);
    QCOMPARE(dialog.Window().Records()[2].XMinus[1], -123);
    QCOMPARE(Cell(dialog.ServoList(), 1, 4), QString("+300.0"));
    QCOMPARE(Cell(dialog.ServoList(), 1, 5), QString("-012.3"));

    // Left: an empty name changes nothing; a name registers the fields.
    v = dialog.values();
    // With the name cleared, Register Setting stores nothing: LowFilter stays 0 although "33" was
    // typed, and the list still says "Gyro 3".
    v.name.clear();
    v.lowFilter = "33";
    dialog.setValues(v);
    QTest::mouseClick(dialog.RegisterSettingButton(), Qt::LeftButton);
    QCOMPARE(dialog.Window().Records()[2].LowFilter, 0);
    QCOMPARE(Cell(dialog.SettingList(), 2, 1), QString("Gyro 3"));
    v.name = "Run";
    dialog.setValues(v);
    QTest::mouseClick(dialog.RegisterSettingButton(), Qt::LeftButton);
    QCOMPARE(Cell(dialog.SettingList(), 2, 1), QString("Run"));
    QCOMPARE(Cell(dialog.SettingList(), 2, 2), QString("33 %"));

    // Initialise clears the setting's corrections.
    QTest::mouseClick(dialog.InitialiseButton(), Qt::LeftButton);
    QCOMPARE(Cell(dialog.ServoList(), 1, 4), QString("+000.0"));
    // Initialise only touches the selected setting (index 2); record 0 keeps its 125.
    QCOMPARE(dialog.Window().Records()[0].XPlus[0], 125);
}

// Six patterns are stored, so pattern 5 ("Five") exists for the name clash below. m_messages is
// shared by all slots, so it is cleared before counting messages.
void RecordSetWindowsTest::analogWindowEnablingAndName() {
    m_messages.Clear();
    const CServoTable servos;
    CAnalogData stored;
    for (const char* name : {"Default", "a", "b", "c", "d", "Five"}) {
        tagANALOGDATA p;
        p.Name = name;
        stored.Add(p);
    }
    AnalogDialog dialog(stored, &servos, m_catalogue, {}, m_messages, m_choices);
    QCOMPARE(dialog.windowTitle(), QString("Real Time Analog Motion"));
    // On opening, pattern 0 is shown with a read-only name, and Copy, Load Pose and Reset stay
    // disabled until a direction is checked or a copy target chosen.
    QVERIFY(!dialog.CopyPatternButton()->isEnabled());
    QVERIFY(!dialog.LoadPoseButton()->isEnabled());
    QVERIFY(!dialog.ResetButton()->isEnabled());
    QVERIFY(dialog.NameField()->isReadOnly());
    QCOMPARE(dialog.NameField()->text(), QString("Default"));
    QCOMPARE(Find<QComboBox>(&dialog, "analogContentsOrigin")->currentText(), QString("Up"));

    dialog.LoadCheck(StickDirection::Left)->setChecked(true);
    QVERIFY(dialog.LoadPoseButton()->isEnabled());
    QVERIFY(dialog.ResetButton()->isEnabled());
    // Reset follows the Left check both ways, on and off.
    dialog.LoadCheck(StickDirection::Left)->setChecked(false);
    QVERIFY(!dialog.ResetButton()->isEnabled());
    Find<QComboBox>(&dialog, "analogCopyTarget")->setCurrentIndex(2);
    QVERIFY(dialog.CopyPatternButton()->isEnabled());

    // Pattern 3 takes a name, but not the name of pattern 5.
    ClickRow(dialog.PatternList(), 3);
    QVERIFY(!dialog.NameField()->isReadOnly());
    QCOMPARE(dialog.NameField()->text(), QString("c"));
    dialog.NameField()->setText("Five");
    // "Five" is already the name of pattern 5, so it is refused with kMsgNameRegistered and row 3
    // keeps "c".
    QTest::mouseClick(dialog.ChangeNameButton(), Qt::LeftButton);
    QCOMPARE(m_messages.Numbers(), std::vector<int>{kMsgNameRegistered});
    QCOMPARE(Cell(dialog.PatternList(), 3, 0), QString("c"));
    dialog.NameField()->setText("Jump");
    QTest::mouseClick(dialog.ChangeNameButton(), Qt::LeftButton);
    // An accepted name reaches the pattern list, the copy-origin combo box and the window's stored
    // names alike.
    QCOMPARE(Cell(dialog.PatternList(), 3, 0), QString("Jump"));
    QCOMPARE(Find<QComboBox>(&dialog, "analogCopyOrigin")->itemText(3), QString("Jump"));
    QCOMPARE(dialog.Window().Names()[3], std::string("Jump"));
}

void RecordSetWindowsTest::analogWindowFieldsAndQuestions() {
    m_messages.Clear();
    ServoCatalogue catalogue;
    ServoTypeEntry type;
    type.name = "Half";
    type.code = 5;
    type.record.values[7] = 67;  // -134.0 .. 134.0
    type.record.values[8] = -67;
    catalogue.Append(type);
    CServoTable servos;
    CServoParamData row;
    row.Name = "S001";
    row.Type = 5;
    row.Rotate = 1;
    servos.Append(row);
    AnalogDialog dialog(CAnalogData{}, &servos, catalogue, "/nowhere/Pose", m_messages, m_choices);
    QCOMPARE(Cell(dialog.ServoList(), 0, 2), QString("N"));

    // Typed, left and spun: held within the servo's range.
    SpinField* up = dialog.ValueField(StickDirection::Up);
    // "150" is past the servo's range and is held at +134.0; a step up from there stays put.
    Enter(up, "150");
    QCOMPARE(up->text(), QString("+134.0"));
    emit up->Stepped(1);
    QCOMPARE(up->text(), QString("+134.0"));
    SpinField* down = dialog.ValueField(StickDirection::Down);
    // "-0.05" rounds to +000.0, and one step down gives -001.0, so a step here is 1.0 degree.
    // Register stores tenths: 1340 and -10.
    Enter(down, "-0.05");
    QCOMPARE(down->text(), QString("+000.0"));
    emit down->Stepped(-1);
    QCOMPARE(down->text(), QString("-001.0"));
    QTest::mouseClick(dialog.RegisterButton(), Qt::LeftButton);
    QCOMPARE(dialog.Window().Values(0, StickDirection::Up)[0], 1340);
    QCOMPARE(dialog.Window().Values(0, StickDirection::Down)[0], -10);
    QCOMPARE(Cell(dialog.ServoList(), 0, 3), QString("+134.0"));
    QCOMPARE(Cell(dialog.ServoList(), 0, 4), QString("-001.0"));

    // Copy Contents Up -> Down reversed, after "Copy OK ?".
    auto* target = Find<QComboBox>(&dialog, "analogContentsTarget");
    target->setCurrentIndex(static_cast<int>(StickDirection::Down));
    Find<QCheckBox>(&dialog, "analogReverse")->setChecked(true);
    // With Reverse checked, Up's 1340 lands in Down as -1340 after the copy question.
    QTest::mouseClick(dialog.CopyContentsButton(), Qt::LeftButton);
    QCOMPARE(dialog.Window().Values(0, StickDirection::Down)[0], -1340);
    QCOMPARE(dialog.values().fields[1], std::string("-134.0"));
    QCOMPARE(m_messages.Numbers(), std::vector<int>{caption::kAnalogCopyQuestion});

    // Reset answered No changes nothing; Yes zeroes the checked direction only.
    m_messages.Clear();
    dialog.LoadCheck(StickDirection::Up)->setChecked(true);
    m_messages.QueueAnswer(Answer::No);
    QTest::mouseClick(dialog.ResetButton(), Qt::LeftButton);
    QCOMPARE(dialog.Window().Values(0, StickDirection::Up)[0], 1340);
    // No answer is queued for this second click, yet Up is zeroed, so an empty answer queue does
    // not decline. Down keeps -1340 because only Up is checked.
    QTest::mouseClick(dialog.ResetButton(), Qt::LeftButton);
    QCOMPARE(dialog.Window().Values(0, StickDirection::Up)[0], 0);
    QCOMPARE(dialog.Window().Values(0, StickDirection::Down)[0], -1340);
    QCOMPARE(m_messages.Numbers(),
             (std::vector<int>{caption::kAnalogResetQuestion, caption::kAnalogResetQuestion}));

    // Load Pose starts in the pose folder and reports a pose it cannot read.
    m_messages.Clear();
    // The queued path names a file that is not there. The file chooser is opened at the pose
    // folder given to the constructor, with a *.pos filter, and the failed read gives
    // kMsgLoadPoseFailed.
    m_choices.paths.push_back(std::filesystem::path("/nowhere/Pose/missing.pos"));
    QTest::mouseClick(dialog.LoadPoseButton(), Qt::LeftButton);
    QCOMPARE(m_choices.lastFolder, std::filesystem::path("/nowhere/Pose"));
    QVERIFY(m_choices.lastFilter.contains("*.pos"));
    QCOMPARE(m_messages.Numbers(), std::vector<int>{kMsgLoadPoseFailed});
}

void RecordSetWindowsTest::groupWindowAddAndDelete() {
    m_messages.Clear();
    GroupDialog dialog(TwoGroups(), m_messages);
    QCOMPARE(dialog.windowTitle(), QString("Group Setting"));
    QCOMPARE(dialog.values().selected, 0);
    // "Legs" repeats an existing name and "-Head" starts with a hyphen; both are refused and the
    // list keeps 2 names. "Head-Neck" has its hyphen inside, so it is added and selected.
    for (const char* refused : {"Legs", "-Head"}) {
        dialog.NameField()->setText(refused);
        QTest::mouseClick(dialog.AddButton(), Qt::LeftButton);
    }
    QCOMPARE(m_messages.Numbers(),
             (std::vector<int>{kMsgNameRegistered, kMsgNameStartsWithHyphen}));
    QCOMPARE(dialog.NameList()->count(), 2);

    dialog.NameField()->setText("Head-Neck");
    QTest::mouseClick(dialog.AddButton(), Qt::LeftButton);
    QCOMPARE(dialog.values().names, (std::vector<std::string>{"Arms", "Legs", "Head-Neck"}));
    QCOMPARE(dialog.values().selected, 2);
    // Deleting the last selects the one before it.
    QTest::mouseClick(dialog.DeleteButton(), Qt::LeftButton);
    QCOMPARE(dialog.values().names, (std::vector<std::string>{"Arms", "Legs"}));
    QCOMPARE(dialog.values().selected, 1);
    // After the delete, the selection is index 1; row 0 is chosen here so the first name is
    // deleted next.
    dialog.NameList()->setCurrentRow(0);
    QTest::mouseClick(dialog.DeleteButton(), Qt::LeftButton);
    QCOMPARE(dialog.values().names, std::vector<std::string>{"Legs"});
    QCOMPARE(dialog.values().selected, 0);
}

// Close and Cancel leave the three record sets unchanged. Update stores only what the window then
// holds and sets the project mark.
void RecordSetWindowsTest::commandsStoreOnlyOnUpdate() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CProjectData* project = f.window->Project();
    struct Sets {
        CJyroData jyros;
        CAnalogData analogs;
        CGroupData groups;
    };
    // The sets are copied before any command runs, so the checks below can compare the project
    // against them with ==.
    const Sets before{project->Jyros, project->Analogs, project->Groups};
    MainState& state = MainWindowProbe::State(*f.window);
    // Marks are cleared first, so HasMark(kMarkProject) below shows only what these commands did.
    state.ClearMarks();

    // Close and Cancel leave the project as it was.
    f.choices.exec = [](QDialog& dialog) {
        dialog.reject();
        return int(QDialog::Rejected);
    };
    for (const char* command : {"jyroSetting", "analogMotion", "groupSetting"}) {
        Find<QAction>(f.window.get(), command)->trigger();
    }
    QCOMPARE(f.choices.execCount, 3);
    QVERIFY(project->Jyros == before.jyros && project->Analogs == before.analogs &&
            project->Groups == before.groups);
    QVERIFY(!state.HasMark(kMarkProject));

    // Update stores what the window holds and marks the project.
    f.choices.exec = [](QDialog& dialog) {
        if (auto* gyro = qobject_cast<GyroDialog*>(&dialog)) {
            GyroDialog::Values v = gyro->values();
            // "10" on the first servo of the setting selected at opening becomes XPlus[0] = 100
            // tenths in record 0.
            v.corrections = {"10", "0", "0", "0"};
            gyro->setValues(v);
            QTest::mouseClick(gyro->RegisterCorrectionsButton(), Qt::LeftButton);
            QTest::mouseClick(gyro->UpdateButton(), Qt::LeftButton);
        } else if (auto* group = qobject_cast<GroupDialog*>(&dialog)) {
            QTest::mouseClick(group->DeleteButton(), Qt::LeftButton);  // the first
            QTest::mouseClick(group->UpdateButton(), Qt::LeftButton);
        }
        // The window's own result() is returned, so only what Update set decides whether the
        // command stores.
        return dialog.result();
    };
    Find<QAction>(f.window.get(), "jyroSetting")->trigger();
    // The stored set takes every setting the window holds, kGyroSettingCount of them, whatever
    // number the demo had before.
    QCOMPARE(project->Jyros.Count(), kGyroSettingCount);
    QCOMPARE(project->Jyros.Get(0)->XPlus[0], 100);
    QVERIFY(state.HasMark(kMarkProject));

    Find<QAction>(f.window.get(), "groupSetting")->trigger();
    // Deleting the first group shifts the second to index 0, with its name and members unchanged.
    QCOMPARE(project->Groups.Count(), before.groups.Count() - 1);
    QCOMPARE(project->Groups.Get(0)->Name, before.groups.Get(1)->Name);
    QCOMPARE(project->Groups.Get(0)->GroupValue, 0);
    QCOMPARE(project->Groups.Get(0)->Members, before.groups.Get(1)->Members);
    // The pose editor's group box lists the groups that are left.
    auto* combo = Find<QComboBox>(f.window.get(), "groupCombo");
    // The combo box has one more entry than there are groups, the "no group" entry at index 0, so
    // group 0 is at item 1.
    QCOMPARE(combo->count(), project->Groups.Count() + 1);
    QCOMPARE(combo->itemText(1), QString::fromStdString(project->Groups.Get(0)->Name));
}

// Fifty servos are made: rows 48 and 49 (the 49th and 50th) show no values and cannot be edited,
// while row 47 (the 48th) can. So values are held for the first 48 servos only. The windows are
// never shown, and selection reaches them through setCurrentItem.
void RecordSetWindowsTest::servosPast48HaveNothingToEdit() {
    CServoTable servos;
    for (int i = 0; i < 50; ++i) {
        CServoParamData row;
        row.Id = i + 1;
        servos.Append(row);
    }
    GyroDialog gyro(CJyroData{}, &servos, m_catalogue);
    AnalogDialog analog(CAnalogData{}, &servos, m_catalogue, {}, m_messages, m_choices);
    ClickRow(gyro.ServoList(), 48);
    ClickRow(analog.ServoList(), 49);
    QCOMPARE(Cell(gyro.ServoList(), 48, 4), QString());
    QCOMPARE(Cell(analog.ServoList(), 49, 3), QString());
    QVERIFY(!gyro.RegisterCorrectionsButton()->isEnabled());
    QVERIFY(!Find<QLineEdit>(&gyro, "gyroCorrection0")->isEnabled());
    QVERIFY(!analog.RegisterButton()->isEnabled());
    QVERIFY(!analog.ValueField(StickDirection::Up)->isEnabled());
    QCOMPARE(gyro.values().corrections, GyroCorrectionTexts{});
    // The 48th servo is the last with values.
    ClickRow(gyro.ServoList(), 47);
    ClickRow(analog.ServoList(), 47);
    QVERIFY(gyro.RegisterCorrectionsButton()->isEnabled());
    QVERIFY(analog.RegisterButton()->isEnabled());
    QCOMPARE(analog.values().fields[0], std::string("+000.0"));
}

}  // namespace zqx::test

// QTEST_MAIN builds main with an application object and runs each private slot. Because the
// Q_OBJECT class is defined in this .cpp, the generated .moc file is included here.
QTEST_MAIN(zqx::test::RecordSetWindowsTest)
#include "record_set_windows_test.moc"
