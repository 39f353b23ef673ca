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

#include "core/model/pose_file.h"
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
    // findItems with MatchRecursive searches every level of the tree, not only the top, and
    // MatchExactly makes "POSE" miss longer names. If several items share the text, the first one
    // found is returned.
    const QList<QTreeWidgetItem*> found =
        tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// The enabled state of the widget or menu item of that name.
bool EnabledByName(const QObject* window, const char* name) {
    // A widget of that name wins. The QAction lookup runs only when no widget matches, which
    // covers menu items such as "transferTrimFromFile".
    if (const auto* widget = window->findChild<QWidget*>(name)) {
        return widget->isEnabled();
    }
    // A name that matches neither a widget nor an action gives false. A misspelt entry in
    // kEnablingColumns therefore reads as a disabled '0' instead of failing the lookup.
    return Find<QAction>(window, name) != nullptr && Find<QAction>(window, name)->isEnabled();
}

// Delivers the focus-in event straight to the widget and synchronously, so the test sees its
// effect on the next line without moving the real keyboard focus.
void SendFocusIn(QWidget* widget) {
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

// Each slot builds its own UiFixture, so no window, settings, queued answer or recorded message
// carries over from one test to the next.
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
    void closeSavesThePoseThroughItsSaveDialog();
};

void MainWindowTest::startUpWithoutProject() {
    UiFixture f;
    QVERIFY(f.Start());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    QCOMPARE(w.State().Mode(), EditMode::None);
    QVERIFY(w.Project() == nullptr);
    QVERIFY(!Find<QMenu>(&w, "projectMenu")->menuAction()->isEnabled());
    QVERIFY(!Find<QMenu>(&w, "windowsMenu")->menuAction()->isEnabled());
    QVERIFY(!Find<QMenu>(&w, "settingMenu")->menuAction()->isEnabled());
    QVERIFY(!Find<QAction>(&w, "saveProject")->isEnabled());
    QVERIFY(!Find<QAction>(&w, "robotProperty")->isEnabled());
    QVERIFY(!Find<QAction>(&w, "transferTrimFromFile")->isEnabled());
    QVERIFY(!Find<QPushButton>(&w, "connect")->isEnabled());
    // The progress bar starts empty on a 0 to 100 scale.
    QCOMPARE(Find<QProgressBar>(&w, "progressBar")->minimum(), 0);
    QCOMPARE(Find<QProgressBar>(&w, "progressBar")->maximum(), 100);
    QCOMPARE(Find<QProgressBar>(&w, "progressBar")->value(), 0);
    QVERIFY(Find<QCheckBox>(&w, "captureThresholdCheck")->isChecked());
    // The capture threshold field shows a sign, three integer digits and one decimal, so zero is
    // "+000.0".
    QCOMPARE(Find<SpinField>(&w, "captureThresholdField")->text(), QString("+000.0"));
    QVERIFY(!Find<QCheckBox>(&w, "backgroundColorCheck")->isChecked());
    QVERIFY(Find<QRadioButton>(&w, "motionRadio")->isChecked());
    QCOMPARE(Find<QLineEdit>(&w, "playTimeField")->text(), QString("00:00:00"));
    QCOMPARE(w.windowTitle(), QString("Motion Editor for ZQX70"));
    // The 3D window is made hidden: its item carries no check mark.
    QVERIFY(!Find<QAction>(&w, "model3D")->isChecked());
    // A pane click without a project does nothing.
    ClickPane(Find<PaneBox>(&w, "motionEditorPane"));
    // The click is ignored with no project open. Neither the mode changes nor is a message box
    // recorded.
    QCOMPARE(w.State().Mode(), EditMode::None);
    QVERIFY(f.messages.Entries().empty());
}

// One row per language. Each expected caption is compared against the window built in that
// language by the QTEST calls below.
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

// QTEST reads the named column of the current data row itself. poseCategory needs QFETCH because
// it is used as a search text, not compared.
void MainWindowTest::captionsInBothLanguages() {
    QFETCH(bool, japanese);
    UiFixture f;
    QVERIFY(f.StartWithDemo(japanese ? Language::Japanese : Language::English));
    CZaziraDavaroZQX70Dlg& w = *f.window;
    QTEST(w.windowTitle(), "title");
    QTEST(Find<QPushButton>(&w, "connect")->text(), "connect");
    QFETCH(QString, poseCategory);
    QVERIFY(FindTreeItem(Find<QTreeWidget>(&w, "fileTree"), poseCategory) != nullptr);
    // Column 3 of the servo list header is the angle column.
    QTEST(Find<ServoListWidget>(&w, "servoList")->headerItem()->text(3), "angleColumn");
    QTEST(Find<QPushButton>(&w, "capture")->toolTip(), "captureTip");
    QTEST(Find<QMenu>(&w, "fileMenu")->title(), "fileMenu");
    // The open dialog gets the caption table's filter in Qt's syntax.
    Find<QAction>(&w, "loadProject")->trigger();
    // The fixture records the filter string passed to the file dialog, so the dialog never opens
    // for real.
    QTEST(f.choices.lastFilter, "filter");
}

void MainWindowTest::brokenSettingsFileEndsStartUp() {
    UiFixture f;
    // Spin is required: without it the load fails.
    std::string text = FileBytes(f.SettingsFile());
    const std::size_t spin = text.find("Spin=1.0");
    QVERIFY(spin != std::string::npos);
    // Erases exactly the 8 characters of "Spin=1.0" and leaves the rest of the file byte for byte.
    text.erase(spin, 8);
    {
        // The inner block closes the stream, so the file is flushed and truncated before Start
        // reads it.
        std::ofstream out(f.SettingsFile(), std::ios::binary | std::ios::trunc);
        out << text;
    }
    QVERIFY(!f.Start());
    // The failed load shows message 36 and nothing else.
    QCOMPARE(f.messages.Numbers(), std::vector<int>{36});
    // Destroying the window before the comparison makes sure any write-back on teardown would show
    // up in the file bytes.
    f.window.reset();
    // Nothing was written back.
    QCOMPARE(FileBytes(f.SettingsFile()), text);
}

// The widgets and menu items of the enabling test, in the order of its expected strings.
const char* const kEnablingColumns[] = {"connect",
                                        "synch",
                                        "capture",
                                        "transmission",
                                        "initPose",
                                        "addPose",
                                        "runMotion",
                                        "addMotion",
                                        "runScenario",
                                        "deleteFilename",
                                        "angleField",
                                        "fileTree",
                                        "transferTrimFromFile",
                                        "motionZoomIn",
                                        "motionZoomOut",
                                        "scenarioZoomIn",
                                        "scenarioZoomOut"};

// The mode column holds EditMode values as integers: 1 pose editor, 2 trimming, 3 motion editor, 4
// scenario editor, 5 motion playing, as the row names show.
void MainWindowTest::enablingOfTheRealWidgets_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("connected");
    // Expected states, one character per name of kEnablingColumns: Connect, Synch, Capture,
    // Transmission, Init Pose, Add Pose, Run Motion, Add Motion, Run Scenario, Delete Filename,
    // angle field, file tree, trim-file menu items, motion zoom + and -, scenario zoom + and -.
    QTest::addColumn<QString>("expected");
    QTest::newRow("pose editor, offline") << 1 << false << "10001000011100000";
    // For example, online in the pose editor the first five controls (Connect to Init Pose) are
    // on. Add Pose through Run Scenario are off, Delete Filename, the angle field, the tree and
    // the trim-file items are on, and all four zoom buttons are off.
    QTest::newRow("pose editor, online") << 1 << true << "11111000011110000";
    QTest::newRow("motion editor, offline") << 3 << false << "10000100010101100";
    QTest::newRow("motion editor, online") << 3 << true << "11010110010111100";
    QTest::newRow("scenario editor, online") << 4 << true << "11010001110110011";
    // The trim-file items reload the board's trims, which trimming keeps at zero.
    QTest::newRow("trimming") << 2 << true << "00000000001000000";
    QTest::newRow("motion playing") << 5 << true << "01010000000110000";
}

void MainWindowTest::enablingOfTheRealWidgets() {
    QFETCH(int, mode);
    QFETCH(bool, connected);
    QFETCH(QString, expected);
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    // The connection flag is set before the mode change and the enabling pass, because the
    // enabling depends on both.
    MainWindowProbe::State(w).SetConnected(connected);
    MainWindowProbe::ChangeMode(w, static_cast<EditMode>(mode));
    MainWindowProbe::ApplyEnabling(w);
    QString got;
    // Builds the actual string in the same order as the expected one, so a mismatch points to the
    // failing column by position.
    for (const char* name : kEnablingColumns) {
        got += EnabledByName(&w, name) ? '1' : '0';
    }
    QCOMPARE(got, expected);
    // The connect button's caption follows the connection state, and the trimming button's caption
    // follows whether the mode is 2.
    QCOMPARE(Find<QPushButton>(&w, "connect")->text(),
             connected ? QString("Disconnect") : QString("Connect"));
    QCOMPARE(Find<QPushButton>(&w, "trimming")->text(),
             mode == 2 ? QString("Stop Trimming") : QString("Start Trimming"));
    // Only the scenario editor row checks that the mode change also moved the radio button.
    if (mode == 4) {
        QVERIFY(Find<QRadioButton>(&w, "scenarioRadio")->isChecked());
    }
}

// A demo project opens in the pose editor. Each pane click then switches the mode without any
// message.
void MainWindowTest::paneClicksSelectTheMode() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    QCOMPARE(w.State().Mode(), EditMode::PoseEditor);
    ClickPane(Find<PaneBox>(&w, "motionEditorPane"));
    QCOMPARE(w.State().Mode(), EditMode::MotionEditor);
    // Switching to the motion editor makes pose slot 1 the current pose slot.
    QCOMPARE(w.State().PoseSlot(), 1);
    QVERIFY(Find<QPushButton>(&w, "addPose")->isEnabled());
    ClickPane(Find<PaneBox>(&w, "scenarioEditorPane"));
    QCOMPARE(w.State().Mode(), EditMode::ScenarioEditor);
    QVERIFY(Find<QRadioButton>(&w, "scenarioRadio")->isChecked());
    ClickPane(Find<PaneBox>(&w, "poseEditorPane"));
    QCOMPARE(w.State().Mode(), EditMode::PoseEditor);
    QVERIFY(f.messages.Entries().empty());
}

void MainWindowTest::trimmingRefusesPaneClicksAndTree() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    MainWindowProbe::ChangeMode(w, EditMode::Trimming);
    ClickPane(Find<PaneBox>(&w, "motionEditorPane"));
    ClickPane(Find<PaneBox>(&w, "scenarioEditorPane"));
    QCOMPARE(w.State().Mode(), EditMode::Trimming);
    // Each refused click shows message 80 once, so two clicks record two entries, both with the
    // trimming text.
    QCOMPARE(f.messages.Numbers(), (std::vector<int>{80, 80}));
    QCOMPARE(f.messages.Entries()[0].text, std::string("You cannot edit it in Trimming Mode."));
    // The file tree is disabled while trimming, so tree clicks cannot change the mode either.
    QVERIFY(!Find<QTreeWidget>(&w, "fileTree")->isEnabled());
    // The focus entering a motion field changes nothing and shows nothing.
    SendFocusIn(Find<QLineEdit>(&w, "motionTimeField"));
    QCOMPARE(w.State().Mode(), EditMode::Trimming);
    // Still only the two messages from the pane clicks: the refused focus change is silent.
    QCOMPARE(f.messages.Entries().size(), std::size_t{2});
}

// Focus picks the editor that owns the field. The motion time field selects the motion editor, the
// motion combo the scenario editor, and the pose combo the motion editor, all without a message.
void MainWindowTest::focusSelectsTheModeSilently() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    SendFocusIn(Find<QLineEdit>(&w, "motionTimeField"));
    QCOMPARE(w.State().Mode(), EditMode::MotionEditor);
    SendFocusIn(Find<QComboBox>(&w, "motionCombo"));
    QCOMPARE(w.State().Mode(), EditMode::ScenarioEditor);
    SendFocusIn(Find<QComboBox>(&w, "poseCombo"));
    QCOMPARE(w.State().Mode(), EditMode::MotionEditor);
    QVERIFY(f.messages.Entries().empty());
}

void MainWindowTest::loadProjectWithoutPoseList() {
    UiFixture f;
    QVERIFY(f.Start());
    const fs::path prj = f.CopyDemo();
    // No pose list and no init0000.pos: slot 0 is built from the servo table, silently.
    std::string text = FileBytes(prj);
    // This cuts the [POSE] section's entries but keeps its header and the blank line after it. For
    // example, "[POSE]\nNAME=1,a\n\n" gives from 0 and to 15, and erase(7, 9) leaves "[POSE]\n\n".
    const std::size_t from = text.find("[POSE]\n");
    const std::size_t to = text.find("\n\n", from);
    text.erase(from + 7, to - from - 6);
    {
        // Truncating rewrites the project file with only the edited text. The block closes the
        // stream before the load.
        std::ofstream out(prj, std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Without this file the fallback that builds slot 0 from the servo table is the only way to
    // get a pose.
    fs::remove(prj.parent_path() / "Pose" / "init0000.pos");
    QVERIFY(f.window->LoadProjectFile(prj));
    QVERIFY(f.messages.Entries().empty());
    CPoseData* pose = f.window->PoseSlot(0);
    QVERIFY(pose != nullptr);
    // The demo's servo table has 20 servos, and the built pose and the list widget both show all
    // of them.
    QCOMPARE(pose->Size(), 20);
    QCOMPARE(Find<ServoListWidget>(f.window.get(), "servoList")->topLevelItemCount(), 20);
    QCOMPARE(f.window->State().Mode(), EditMode::PoseEditor);
    QVERIFY(f.window->Project()->PoseList.Empty());
}

void MainWindowTest::loadProjectWithMissingListedPose() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CProjectData* before = f.window->Project();
    // The copy lives in its own folder, so the open project under Scratch()/demo is untouched when
    // this load fails.
    const fs::path prj = f.CopyDemo("second");
    fs::remove(prj.parent_path() / "Pose" / "init0000.pos");
    QVERIFY(!f.window->LoadProjectFile(prj));
    // A pose that the list names but the disk lacks fails the load with message 9 alone.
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
    // Queues the file the next file dialog answers with. The dialog itself never appears.
    f.choices.paths.push_back(prj);
    Find<QAction>(f.window.get(), "loadProject")->trigger();
    QVERIFY(f.window->Project() != nullptr);
    QCOMPARE(f.choices.lastFolder, dataPath);
    // The settings' data path follows the project folder.
    QCOMPARE(fs::path(f.settings.DataPath()), prj.parent_path());
    QCOMPARE(FindTreeItem(Find<QTreeWidget>(f.window.get(), "fileTree"), "demo.prj") != nullptr,
             true);
}

void MainWindowTest::newProjectIntoNewFolder() {
    UiFixture f;
    QVERIFY(f.Start());
    const fs::path data = f.Scratch() / "projects";
    fs::create_directories(data);
    // Replaces the modal exec of any dialog. Dialogs other than the new-project dialog are
    // rejected.
    f.choices.exec = [&](QDialog& dialog) {
        auto* window = qobject_cast<NewProjectDialog*>(&dialog);
        if (window == nullptr) {
            return int(QDialog::Rejected);
        }
        window->DataPathField()->setText(QString::fromStdString(data.string()));
        window->ProjectNameField()->setText("robo");
        window->Make();
        // Returns whatever result Make left on the dialog, so the window follows Make's own
        // decision to accept or not.
        return window->result();
    };
    Find<QAction>(f.window.get(), "newProject")->trigger();
    const fs::path folder = data / "robo";
    // A new project gets its .prj file, a trim file, an initial pose and empty Motion and Scenario
    // folders inside a folder named after the project.
    QVERIFY(fs::exists(folder / "robo.prj"));
    QVERIFY(fs::exists(folder / "trim0000.trm"));
    QVERIFY(fs::exists(folder / "Pose" / "init0000.pos"));
    QVERIFY(fs::is_directory(folder / "Motion"));
    QVERIFY(fs::is_directory(folder / "Scenario"));
    QVERIFY(f.window->Project() != nullptr);
    QCOMPARE(f.window->State().Mode(), EditMode::PoseEditor);
    QCOMPARE(Find<ServoListWidget>(f.window.get(), "servoList")->topLevelItemCount(), 20);
    QVERIFY(FindTreeItem(Find<QTreeWidget>(f.window.get(), "fileTree"), "init0000.pos") != nullptr);
    // With a project open the Project menu becomes enabled.
    QVERIFY(Find<QMenu>(f.window.get(), "projectMenu")->menuAction()->isEnabled());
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
    Find<QAction>(f.window.get(), "newProject")->trigger();
    // A project folder that already exists is refused with message 4. The open project stays, and
    // nothing is written into that folder.
    QCOMPARE(f.messages.Numbers(), std::vector<int>{4});
    QCOMPARE(f.window->Project(), before);
    QCOMPARE(f.window->Project()->FileName, std::string("demo.prj"));
    QVERIFY(!fs::exists(f.Scratch() / "projects" / "robo" / "robo.prj"));
}

void MainWindowTest::deleteFilename() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    QTreeWidget* tree = Find<QTreeWidget>(&w, "fileTree");
    // The root and the categories are never removed.
    tree->setCurrentItem(FindTreeItem(tree, "POSE"));
    Find<QPushButton>(&w, "deleteFilename")->click();
    QVERIFY(FindTreeItem(tree, "POSE") != nullptr);
    QVERIFY(!w.State().HasMark(kMarkProject));

    tree->setCurrentItem(FindTreeItem(tree, "greet.mtn"));
    Find<QPushButton>(&w, "deleteFilename")->click();
    QVERIFY(FindTreeItem(tree, "greet.mtn") == nullptr);
    // Deleting a file name removes it from the tree and from the project's motion list, and marks
    // the project as changed.
    QCOMPARE(w.Project()->MotionList.IdOfName("greet.mtn"), CFileListData::kNone);
    QVERIFY(w.State().HasMark(kMarkProject));
    // The file stays on disk.
    QVERIFY(fs::exists(w.Project()->MotionFolder() / "greet.mtn"));
}

void MainWindowTest::backgroundColorPaintsEverySecondRow() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    ServoListWidget* list = Find<ServoListWidget>(f.window.get(), "servoList");
    const QColor white(255, 255, 255);
    // The settings hold the list colour in BGR order, so it goes through ColorFromBgr before being
    // compared with a QColor.
    const QColor listColor = ColorFromBgr(f.settings.ListColor());
    QCOMPARE(list->topLevelItem(1)->background(0).color(), white);
    Find<QCheckBox>(f.window.get(), "backgroundColorCheck")->setChecked(true);
    // With the check on, the odd rows (1, 3, …) take the list colour across every column, and the
    // even rows stay white.
    QCOMPARE(list->topLevelItem(0)->background(0).color(), white);
    QCOMPARE(list->topLevelItem(1)->background(0).color(), listColor);
    QCOMPARE(list->topLevelItem(3)->background(5).color(), listColor);
    Find<QCheckBox>(f.window.get(), "backgroundColorCheck")->setChecked(false);
    QCOMPARE(list->topLevelItem(1)->background(0).color(), white);
    // The selection stays where it was.
    list->SelectRow(4);
    Find<QCheckBox>(f.window.get(), "backgroundColorCheck")->setChecked(true);
    // Repainting the rows leaves the selected row where it was.
    QCOMPARE(list->SelectedRow(), 4);
}

void MainWindowTest::closeWithCancelKeepsEverything() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    const fs::path prj = w.Project()->ProjectFolder() / "demo.prj";
    const std::string before = FileBytes(prj);
    // Three changes are marked directly, so close asks about them in turn.
    MainWindowProbe::State(w).SetMark(kMarkProject | kMarkPose0 | kMarkMotion);
    // Answer No to question 42 about the project, then Cancel to question 43, which stops the
    // close before any later question.
    f.messages.QueueAnswer(Answer::No);
    f.messages.QueueAnswer(Answer::Cancel);
    w.show();
    // close() returns false and the window stays visible. Showing it first is what makes isVisible
    // meaningful.
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QCOMPARE(f.messages.Numbers(), (std::vector<int>{42, 43}));
    QVERIFY(w.Project() != nullptr);
    QCOMPARE(w.State().Marks(), kMarkProject | kMarkPose0 | kMarkMotion);
    QCOMPARE(FileBytes(prj), before);
    // No save dialog ran, and the marks and the project file are exactly as before.
    QCOMPARE(f.choices.execCount, 0);
}

void MainWindowTest::closeAsksInOrderAndSavesOnYes() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    const fs::path prj = w.Project()->ProjectFolder() / "demo.prj";
    // Delete a name so that the saved project differs from the file.
    Find<QTreeWidget>(&w, "fileTree")
        ->setCurrentItem(FindTreeItem(Find<QTreeWidget>(&w, "fileTree"), "squat.mtn"));
    // Deleting a name also sets the project mark, so question 42 is asked.
    Find<QPushButton>(&w, "deleteFilename")->click();
    MainWindowProbe::State(w).SetMark(kMarkPose0 | kMarkScenario);
    f.messages.QueueAnswer(Answer::Yes);  // 42: save the project
    f.messages.QueueAnswer(Answer::No);   // 43
    f.messages.QueueAnswer(Answer::No);   // 48
    // The path answers the project save dialog raised by the Yes to question 42.
    f.choices.paths.push_back(prj);
    w.show();
    QVERIFY(w.close());
    QCOMPARE(f.messages.Numbers(), (std::vector<int>{42, 43, 48}));
    // The saved project no longer lists squat.mtn, and it keeps the other motion names.
    QVERIFY(FileBytes(prj).find("NAME=2,squat.mtn\n") == std::string::npos);
    QVERIFY(FileBytes(prj).find("NAME=1,bow.mtn\n") != std::string::npos);
    // The settings were written with the project's folder as the data path.
    QVERIFY(FileBytes(f.SettingsFile()).find("LastDir=" + prj.parent_path().string()) !=
            std::string::npos);
}

void MainWindowTest::closeSavesThePoseThroughItsSaveDialog() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    const fs::path poseFolder = w.Project()->PoseFolder();
    MainWindowProbe::State(w).SetMark(kMarkPose0);
    w.show();
    // A file that cannot be written: message 10, the window stays open with the pose unsaved.
    f.messages.QueueAnswer(Answer::Yes);
    // The folder "missing" is never created, so writing the pose there fails.
    f.choices.paths.push_back(f.Scratch() / "missing" / "saved.pos");
    QVERIFY(!w.close());
    // Question 43 is answered Yes, then the failed write shows message 10. The close is refused
    // and the pose mark stays set.
    QCOMPARE(f.messages.Numbers(), (std::vector<int>{43, 10}));
    QVERIFY(w.State().HasMark(kMarkPose0));
    // The save dialog opens in the project's pose folder with the pose file filter.
    QCOMPARE(f.choices.lastFolder, poseFolder);
    QCOMPARE(f.choices.lastFilter, QString("Pose Data File (*.pos);;All files (*)"));
    // Written: the name is listed in the tree and the window closes.
    f.messages.Clear();
    f.messages.QueueAnswer(Answer::Yes);
    f.choices.paths.push_back(poseFolder / "saved.pos");
    QVERIFY(w.close());
    QCOMPARE(f.messages.Numbers(), std::vector<int>{43});
    QVERIFY(FindTreeItem(Find<QTreeWidget>(&w, "fileTree"), "saved.pos") != nullptr);
    CPoseData saved;
    // The written file reloads as a full 20-servo pose.
    QCOMPARE(LoadPose(poseFolder / "saved.pos", saved), PoseStatus::Ok);
    QCOMPARE(saved.Size(), 20);
}

}  // namespace zqx::test

// QTEST_MAIN creates the application and runs every private slot. Including the .moc file is
// needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(zqx::test::MainWindowTest)
#include "main_window_test.moc"
