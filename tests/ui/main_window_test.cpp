// The main window over the core's state, enabling rules and project flows: start-up, captions
// in both languages, the enabling of the real widgets, pane clicks and focus, the refusals while
// trimming, the project flows, the file tree and the close questions.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "core/model/project_file.h"
#include "ui/editors/servo_list_widget.h"
#include "ui/widgets/pane_box.h"
#include "ui/widgets/spin_field.h"
#include "ui/windows/new_project_dialog.h"
#include "ui_test_support.h"

namespace zqx::test {

namespace {

// The tree item with this text, or nullptr.
QTreeWidgetItem* FindTreeItem(QTreeWidget* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found =
        tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// A left click on an empty spot of a pane (its top-left corner, inside the frame).
void ClickPane(PaneBox* pane) {
    QTest::mouseClick(pane, Qt::LeftButton, Qt::NoModifier, QPoint(3, pane->height() - 3));
}

void SendFocusIn(QWidget* widget) {
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startUpWithoutProject();
    void captionsInBothLanguages_data();
    void captionsInBothLanguages();
    void brokenSettingsFileEndsStartUp();
    void enablingOfTheRealWidgets_data();
    void enablingOfTheRealWidgets();
    void paneClicksSelectTheMode();
    void trimmingRefusesPaneClicksAndTree();
    void focusSelectsTheModeSilently();
    void loadProjectWithoutPoseList();
    void loadProjectWithMissingListedPose();
    void loadProjectDialogUsesTheProjectFilter();
    void newProjectIntoNewFolder();
    void newProjectIntoExistingFolderKeepsTheOpenProject();
    void deleteFilename();
    void backgroundColorPaintsEverySecondRow();
    void closeWithCancelKeepsEverything();
    void closeAsksInOrderAndSavesOnYes();
};

void MainWindowTest::startUpWithoutProject() {
    UiFixture f;
    QVERIFY(f.Start());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    QCOMPARE(w.State().Mode(), EditMode::None);
    QVERIFY(w.Project() == nullptr);
    QVERIFY(!w.ProjectMenu()->menuAction()->isEnabled());
    QVERIFY(!w.WindowsMenu()->menuAction()->isEnabled());
    QVERIFY(!w.SettingMenu()->menuAction()->isEnabled());
    QVERIFY(!w.SaveProjectAction()->isEnabled());
    QVERIFY(!w.RobotPropertyAction()->isEnabled());
    QVERIFY(!w.TransferTrimAction()->isEnabled());
    QVERIFY(!w.ConnectButton()->isEnabled());
    QCOMPARE(w.ProgressBar()->minimum(), 0);
    QCOMPARE(w.ProgressBar()->maximum(), 100);
    QCOMPARE(w.ProgressBar()->value(), 0);
    QVERIFY(w.CaptureThresholdCheck()->isChecked());
    QCOMPARE(w.CaptureThresholdField()->text(), QString("+000.0"));
    QVERIFY(!w.BackgroundColorCheck()->isChecked());
    QVERIFY(w.MotionRadio()->isChecked());
    QCOMPARE(w.PlayTimeField()->text(), QString("00:00:00"));
    QCOMPARE(w.windowTitle(), QString("Motion Editor for ZQX70"));
    // No 3D model items while there is no 3D window.
    for (QAction* a : w.WindowsMenu()->actions()) {
        QVERIFY(a->text() != "3D Model");
    }
    // A pane click without a project does nothing.
    ClickPane(w.MotionEditorPane());
    QCOMPARE(w.State().Mode(), EditMode::None);
    QVERIFY(f.messages.Entries().empty());
}

void MainWindowTest::captionsInBothLanguages_data() {
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("connect");
    QTest::addColumn<QString>("poseCategory");
    QTest::addColumn<QString>("angleColumn");
    QTest::addColumn<QString>("captureTip");
    QTest::addColumn<QString>("fileMenu");
    QTest::addColumn<QString>("filter");
    QTest::newRow("en") << false << "Motion Editor for ZQX70"
                        << "Connect"
                        << "POSE"
                        << "Angle"
                        << "Capture Servo Angle"
                        << "File"
                        << "Project File (*.prj);;All files (*)";
    QTest::newRow("ja") << true << "モーションエディタ ZQX-70用"
                        << "接続"
                        << "ﾎﾟｰｽﾞ"
                        << "角度"
                        << "サーボ角度をキャプチャ"
                        << "ファイル"
                        << "プロジェクトファイル (*.prj);;すべてのファイル (*)";
}

void MainWindowTest::captionsInBothLanguages() {
    QFETCH(bool, japanese);
    UiFixture f;
    QVERIFY(f.StartWithDemo(japanese ? Language::Japanese : Language::English));
    CZaziraDavaroZQX70Dlg& w = *f.window;
    QTEST(w.windowTitle(), "title");
    QTEST(w.ConnectButton()->text(), "connect");
    QFETCH(QString, poseCategory);
    QVERIFY(FindTreeItem(w.FileTree(), poseCategory) != nullptr);
    QTEST(w.ServoList()->headerItem()->text(3), "angleColumn");
    QTEST(w.CaptureButton()->toolTip(), "captureTip");
    QTEST(w.FileMenu()->title(), "fileMenu");
    // The open dialog gets the caption table's filter in Qt's syntax.
    w.LoadProject();
    QTEST(f.choices.lastFilter, "filter");
}

void MainWindowTest::brokenSettingsFileEndsStartUp() {
    UiFixture f;
    // Spin is required: without it the load fails.
    std::string text = FileBytes(f.SettingsFile());
    const std::size_t spin = text.find("Spin=1.0");
    QVERIFY(spin != std::string::npos);
    text.erase(spin, 8);
    {
        std::ofstream out(f.SettingsFile(), std::ios::binary | std::ios::trunc);
        out << text;
    }
    QVERIFY(!f.Start());
    QCOMPARE(f.messages.Numbers(), std::vector<int>{36});
    f.window.reset();
    // Nothing was written back.
    QCOMPARE(FileBytes(f.SettingsFile()), text);
}

void MainWindowTest::enablingOfTheRealWidgets_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("connected");
    // Expected states: Connect, Synch, Capture, Transmission, Init Pose, Add Pose, Run Motion,
    // Add Motion, Run Scenario, Delete Filename, angle field, file tree, trim-file menu items.
    QTest::addColumn<QString>("expected");
    QTest::newRow("pose editor, offline") << 1 << false << "1000100001110";
    QTest::newRow("pose editor, online") << 1 << true << "1111100001111";
    QTest::newRow("motion editor, offline") << 3 << false << "1000010001010";
    QTest::newRow("motion editor, online") << 3 << true << "1101011001011";
    QTest::newRow("scenario editor, online") << 4 << true << "1101000111011";
    QTest::newRow("trimming") << 2 << true << "0000000000101";
    QTest::newRow("motion playing") << 5 << true << "0101000000011";
}

void MainWindowTest::enablingOfTheRealWidgets() {
    QFETCH(int, mode);
    QFETCH(bool, connected);
    QFETCH(QString, expected);
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    w.MutableState().SetConnected(connected);
    w.ChangeMode(static_cast<EditMode>(mode));
    w.ApplyEnabling();
    const QList<bool> actual = {
        w.ConnectButton()->isEnabled(),     w.SynchButton()->isEnabled(),
        w.CaptureButton()->isEnabled(),     w.TransmissionButton()->isEnabled(),
        w.InitPoseButton()->isEnabled(),    w.AddPoseButton()->isEnabled(),
        w.RunMotionButton()->isEnabled(),   w.AddMotionButton()->isEnabled(),
        w.RunScenarioButton()->isEnabled(), w.DeleteFilenameButton()->isEnabled(),
        w.AngleField()->isEnabled(),        w.FileTree()->isEnabled(),
        w.TransferTrimAction()->isEnabled()};
    QString got;
    for (bool b : actual) {
        got += b ? '1' : '0';
    }
    QCOMPARE(got, expected);
    QCOMPARE(w.ConnectButton()->text(), connected ? QString("Disconnect") : QString("Connect"));
    QCOMPARE(w.TrimButton()->text(),
             mode == 2 ? QString("Stop Trimming") : QString("Start Trimming"));
    if (mode == 4) {
        QVERIFY(w.ScenarioRadio()->isChecked());
    }
}

void MainWindowTest::paneClicksSelectTheMode() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    QCOMPARE(w.State().Mode(), EditMode::PoseEditor);
    ClickPane(w.MotionEditorPane());
    QCOMPARE(w.State().Mode(), EditMode::MotionEditor);
    QCOMPARE(w.State().PoseSlot(), 1);
    QVERIFY(w.AddPoseButton()->isEnabled());
    ClickPane(w.ScenarioEditorPane());
    QCOMPARE(w.State().Mode(), EditMode::ScenarioEditor);
    QVERIFY(w.ScenarioRadio()->isChecked());
    ClickPane(w.PoseEditorPane());
    QCOMPARE(w.State().Mode(), EditMode::PoseEditor);
    QVERIFY(f.messages.Entries().empty());
}

void MainWindowTest::trimmingRefusesPaneClicksAndTree() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    w.ChangeMode(EditMode::Trimming);
    ClickPane(w.MotionEditorPane());
    ClickPane(w.ScenarioEditorPane());
    QCOMPARE(w.State().Mode(), EditMode::Trimming);
    QCOMPARE(f.messages.Numbers(), (std::vector<int>{80, 80}));
    QCOMPARE(f.messages.Entries()[0].text, std::string("You cannot edit it in Trimming Mode."));
    QVERIFY(!w.FileTree()->isEnabled());
    // The focus entering a motion field changes nothing and shows nothing.
    SendFocusIn(w.MotionTimeField());
    QCOMPARE(w.State().Mode(), EditMode::Trimming);
    QCOMPARE(f.messages.Entries().size(), std::size_t{2});
}

void MainWindowTest::focusSelectsTheModeSilently() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    SendFocusIn(w.MotionTimeField());
    QCOMPARE(w.State().Mode(), EditMode::MotionEditor);
    SendFocusIn(w.MotionCombo());
    QCOMPARE(w.State().Mode(), EditMode::ScenarioEditor);
    SendFocusIn(w.PoseCombo());
    QCOMPARE(w.State().Mode(), EditMode::MotionEditor);
    QVERIFY(f.messages.Entries().empty());
}

void MainWindowTest::loadProjectWithoutPoseList() {
    UiFixture f;
    QVERIFY(f.Start());
    const fs::path prj = f.CopyDemo();
    // No pose list and no init0000.pos: slot 0 is built from the servo table, silently.
    std::string text = FileBytes(prj);
    const std::size_t from = text.find("[POSE]\n");
    const std::size_t to = text.find("\n\n", from);
    text.erase(from + 7, to - from - 6);
    {
        std::ofstream out(prj, std::ios::binary | std::ios::trunc);
        out << text;
    }
    fs::remove(prj.parent_path() / "Pose" / "init0000.pos");
    QVERIFY(f.window->LoadProjectFile(prj));
    QVERIFY(f.messages.Entries().empty());
    CPoseData* pose = f.window->PoseSlot(0);
    QVERIFY(pose != nullptr);
    QCOMPARE(pose->Size(), 20);
    QCOMPARE(f.window->ServoList()->topLevelItemCount(), 20);
    QCOMPARE(f.window->State().Mode(), EditMode::PoseEditor);
    QVERIFY(f.window->Project()->PoseList.Empty());
}

void MainWindowTest::loadProjectWithMissingListedPose() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CProjectData* before = f.window->Project();
    const fs::path prj = f.CopyDemo("second");
    fs::remove(prj.parent_path() / "Pose" / "init0000.pos");
    QVERIFY(!f.window->LoadProjectFile(prj));
    QCOMPARE(f.messages.Numbers(), std::vector<int>{9});
    // The open project stays.
    QCOMPARE(f.window->Project(), before);
    QCOMPARE(f.window->Project()->ProjectFolder(), fs::path(f.Scratch() / "demo"));
}

void MainWindowTest::loadProjectDialogUsesTheProjectFilter() {
    UiFixture f;
    QVERIFY(f.Start());
    const fs::path prj = f.CopyDemo();
    // Without a project the dialog starts in the settings' data path.
    const fs::path dataPath = f.settings.DataPath();
    f.choices.paths.push_back(prj);
    f.window->LoadProject();
    QVERIFY(f.window->Project() != nullptr);
    QCOMPARE(f.choices.lastFolder, dataPath);
    // The settings' data path follows the project folder.
    QCOMPARE(fs::path(f.settings.DataPath()), prj.parent_path());
    QCOMPARE(FindTreeItem(f.window->FileTree(), "demo.prj") != nullptr, true);
}

void MainWindowTest::newProjectIntoNewFolder() {
    UiFixture f;
    QVERIFY(f.Start());
    const fs::path data = f.Scratch() / "projects";
    fs::create_directories(data);
    f.choices.exec = [&](QDialog& dialog) {
        auto* window = qobject_cast<NewProjectDialog*>(&dialog);
        if (window == nullptr) {
            return int(QDialog::Rejected);
        }
        window->DataPathField()->setText(QString::fromStdString(data.string()));
        window->ProjectNameField()->setText("robo");
        window->Make();
        return window->result();
    };
    f.window->NewProject();
    const fs::path folder = data / "robo";
    QVERIFY(fs::exists(folder / "robo.prj"));
    QVERIFY(fs::exists(folder / "trim0000.trm"));
    QVERIFY(fs::exists(folder / "Pose" / "init0000.pos"));
    QVERIFY(fs::is_directory(folder / "Motion"));
    QVERIFY(fs::is_directory(folder / "Scenario"));
    QVERIFY(f.window->Project() != nullptr);
    QCOMPARE(f.window->State().Mode(), EditMode::PoseEditor);
    QCOMPARE(f.window->ServoList()->topLevelItemCount(), 20);
    QVERIFY(FindTreeItem(f.window->FileTree(), "init0000.pos") != nullptr);
    QVERIFY(f.window->ProjectMenu()->menuAction()->isEnabled());
    QVERIFY(f.messages.Entries().empty());
}

void MainWindowTest::newProjectIntoExistingFolderKeepsTheOpenProject() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CProjectData* before = f.window->Project();
    fs::create_directories(f.Scratch() / "projects" / "robo");
    f.choices.exec = [&](QDialog& dialog) {
        auto* window = qobject_cast<NewProjectDialog*>(&dialog);
        window->DataPathField()->setText(
            QString::fromStdString((f.Scratch() / "projects").string()));
        window->ProjectNameField()->setText("robo");
        window->Make();
        return window->result();
    };
    f.window->NewProject();
    QCOMPARE(f.messages.Numbers(), std::vector<int>{4});
    QCOMPARE(f.window->Project(), before);
    QCOMPARE(f.window->Project()->FileName, std::string("demo.prj"));
    QVERIFY(!fs::exists(f.Scratch() / "projects" / "robo" / "robo.prj"));
}

void MainWindowTest::deleteFilename() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    QTreeWidget* tree = w.FileTree();
    // The root and the categories are never removed.
    tree->setCurrentItem(FindTreeItem(tree, "POSE"));
    w.DeleteFilenameButton()->click();
    QVERIFY(FindTreeItem(tree, "POSE") != nullptr);
    QVERIFY(!w.State().HasMark(kMarkProject));

    tree->setCurrentItem(FindTreeItem(tree, "greet.mtn"));
    w.DeleteFilenameButton()->click();
    QVERIFY(FindTreeItem(tree, "greet.mtn") == nullptr);
    QCOMPARE(w.Project()->MotionList.IdOfName("greet.mtn"), CFileListData::kNone);
    QVERIFY(w.State().HasMark(kMarkProject));
    // The file stays on disk.
    QVERIFY(fs::exists(w.Project()->MotionFolder() / "greet.mtn"));
}

void MainWindowTest::backgroundColorPaintsEverySecondRow() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    ServoListWidget* list = f.window->ServoList();
    const QColor white(255, 255, 255);
    const QColor listColor = ColorFromBgr(f.settings.ListColor());
    QCOMPARE(list->topLevelItem(1)->background(0).color(), white);
    f.window->BackgroundColorCheck()->setChecked(true);
    QCOMPARE(list->topLevelItem(0)->background(0).color(), white);
    QCOMPARE(list->topLevelItem(1)->background(0).color(), listColor);
    QCOMPARE(list->topLevelItem(3)->background(5).color(), listColor);
    f.window->BackgroundColorCheck()->setChecked(false);
    QCOMPARE(list->topLevelItem(1)->background(0).color(), white);
    // The selection stays where it was.
    list->SelectRow(4);
    f.window->BackgroundColorCheck()->setChecked(true);
    QCOMPARE(list->SelectedRow(), 4);
}

void MainWindowTest::closeWithCancelKeepsEverything() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    const fs::path prj = w.Project()->ProjectFolder() / "demo.prj";
    const std::string before = FileBytes(prj);
    w.MutableState().SetMark(kMarkProject | kMarkPose0 | kMarkMotion);
    f.messages.QueueAnswer(Answer::No);
    f.messages.QueueAnswer(Answer::Cancel);
    w.show();
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QCOMPARE(f.messages.Numbers(), (std::vector<int>{42, 43}));
    QVERIFY(w.Project() != nullptr);
    QCOMPARE(w.State().Marks(), kMarkProject | kMarkPose0 | kMarkMotion);
    QCOMPARE(FileBytes(prj), before);
    QCOMPARE(f.choices.execCount, 0);
}

void MainWindowTest::closeAsksInOrderAndSavesOnYes() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    const fs::path prj = w.Project()->ProjectFolder() / "demo.prj";
    // Delete a name so that the saved project differs from the file.
    w.FileTree()->setCurrentItem(FindTreeItem(w.FileTree(), "squat.mtn"));
    w.DeleteFilenameButton()->click();
    w.MutableState().SetMark(kMarkPose0 | kMarkScenario);
    f.messages.QueueAnswer(Answer::Yes);  // 42: save the project
    f.messages.QueueAnswer(Answer::No);   // 43
    f.messages.QueueAnswer(Answer::No);   // 48
    f.choices.paths.push_back(prj);
    w.show();
    QVERIFY(w.close());
    QCOMPARE(f.messages.Numbers(), (std::vector<int>{42, 43, 48}));
    QVERIFY(FileBytes(prj).find("NAME=2,squat.mtn\n") == std::string::npos);
    QVERIFY(FileBytes(prj).find("NAME=1,bow.mtn\n") != std::string::npos);
    // The settings were written with the project's folder as the data path.
    QVERIFY(FileBytes(f.SettingsFile()).find("LastDir=" + prj.parent_path().string()) !=
            std::string::npos);
}

}  // namespace zqx::test

QTEST_MAIN(zqx::test::MainWindowTest)
#include "main_window_test.moc"
