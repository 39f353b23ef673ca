// The data transfer window and the Data Transfer command. The window alone: its captions by mode
// and language, Register and Delete through its buttons with the list rows and usage bars
// following, the refused registration, the angle-link exclusion, Escape and Close, and the main
// button in update mode and against a project mismatch (with a runner that counts what it is
// asked to run). The command end to end, on a real simulated board (zqx70-sim on a
// pseudo-terminal, started by the test and stopped by its pid) and the real avrdude: the port is
// released while the window is open, the window's Transfer writes the demo's image into the
// board's flash, and the port is taken back afterwards; with the simulator gone meanwhile the
// editor ends disconnected with message 65 once and connects to a new simulator later. Set-up
// fails when the simulator was not built or no pseudo-terminal is free; the transfer is skipped
// when avrdude is not installed.

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTreeWidget>
#include <algorithm>

// The slot tables' reads name their tables `slots`, which Qt defines as a keyword macro; this
// test names its slots with Q_SLOTS instead.
#undef slots

#include "core/link/flash_image.h"
#include "core/model/project_data.h"
#include "core/model/project_file.h"
#include "support/offline_runner.h"
#include "ui/shell/robot_session.h"
#include "ui/windows/data_transfer_dialog.h"
#include "ui_test_support.h"

namespace zqx::test {

namespace {

const fs::path kDemo = fs::path(ZQX_SOURCE_DIR) / "samples" / "demo";

std::unique_ptr<CProjectData> LoadDemo() {
    auto project = std::make_unique<CProjectData>();
    ProgramState program;
    if (!ReadProject(kDemo / "demo.prj", *project, program).Ok()) {
        return nullptr;
    }
    project->SetProjectFolder(kDemo);
    return project;
}

QString Cell(QTreeWidget* list, int row, int column) {
    return list->topLevelItem(row)->text(column);
}

void ChooseName(QComboBox* combo, const QString& name) {
    const int index = combo->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

}  // namespace

class DataTransferTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { SetUILanguage(Language::English); }
    void captionsByModeAndLanguage();
    void updateStoresAndCloses();
    void mismatchRefusesWhateverTheAnswer();
    void registerAndDeleteMoveRowsAndBars();
    void refusedRegisterShowsEveryRuleOnce();
    void angleLinksExcludeEachOther();
    void escapeKeepsTheWindowAndCloseDiscards();
    void failedTransferShowsTheProgrammersOutput();
    void transferThroughTheWindow();
    void reconnectAfterTheBoardWentAway();

private:
    struct Window {
        std::unique_ptr<CProjectData> project;
        OfflineRunner runner;
        RecordingMessageSink messages;
        std::unique_ptr<DataTransferDialog> dialog;
    };
    static void Open(Window& w, DataTransferMode mode, bool mismatch = false) {
        w.project = LoadDemo();
        QVERIFY(w.project != nullptr);
        DataTransferContext context;
        context.project = w.project.get();
        context.mode = mode;
        context.projectMismatch = mismatch;
        context.runner = &w.runner;
        context.messages = &w.messages;
        w.dialog = std::make_unique<DataTransferDialog>(context);
    }
};

void DataTransferTest::captionsByModeAndLanguage() {
    Window update;
    Open(update, DataTransferMode::Update);
    QCOMPARE(update.dialog->windowTitle(), QStringLiteral("Deta Transfer Setting"));
    QCOMPARE(update.dialog->ConfirmButton()->text(), QStringLiteral("Update"));
    QCOMPARE(update.dialog->CloseButton()->text(), QStringLiteral("Close"));
    QTreeWidget* motions = update.dialog->MotionList();
    QCOMPARE(motions->columnCount(), 13);
    QCOMPARE(motions->headerItem()->text(1), QStringLiteral("Motion NameE"));
    QCOMPARE(motions->headerItem()->text(11), QStringLiteral("Init. Angle Link"));
    QCOMPARE(update.dialog->ScenarioList()->columnCount(), 6);
    QCOMPARE(motions->topLevelItemCount(), 22);
    QCOMPARE(update.dialog->ScenarioList()->topLevelItemCount(), 10);
    QCOMPARE(Cell(motions, 0, 0), QStringLiteral(" 1"));
    QCOMPARE(Cell(motions, 0, 1), QStringLiteral("greet.mtn"));
    QCOMPARE(Cell(motions, 0, 2), QStringLiteral("L1"));
    QCOMPARE(Cell(motions, 1, 4), QStringLiteral("Direction 3,Direction 4"));
    QCOMPARE(update.dialog->RepeatCombo()->count(), 102);
    QCOMPARE(update.dialog->MotionName()->itemText(0), QStringLiteral("----------------"));
    // The first rows are selected and loaded.
    QCOMPARE(motions->currentItem(), motions->topLevelItem(0));
    QCOMPARE(update.dialog->MotionName()->currentText(), QStringLiteral("greet.mtn"));
    QCOMPARE(Find<QLineEdit>(update.dialog.get(), "poseCount")->text(), QStringLiteral("7"));

    Window transfer;
    Open(transfer, DataTransferMode::Transfer);
    QCOMPARE(transfer.dialog->ConfirmButton()->text(), QStringLiteral("Transfer"));

    SetUILanguage(Language::Japanese);
    Window japanese;
    Open(japanese, DataTransferMode::Update);
    QCOMPARE(japanese.dialog->windowTitle(), QStringLiteral("データ転送設定"));
    QCOMPARE(japanese.dialog->MotionList()->headerItem()->text(0), QStringLiteral("ｽﾛｯﾄ"));
    QCOMPARE(japanese.dialog->MotionList()->headerItem()->text(1), QStringLiteral("ﾓｰｼｮﾝ名"));
    QCOMPARE(japanese.dialog->NextCombo()->itemText(0), QStringLiteral("なし"));
    QCOMPARE(japanese.dialog->ConfirmButton()->text(), QStringLiteral("更新"));
}

// Update mode stores the slot tables and closes without building or running anything.
void DataTransferTest::updateStoresAndCloses() {
    Window w;
    Open(w, DataTransferMode::Update);
    QSignalSpy stored(w.dialog.get(), &DataTransferDialog::SlotsStoredIntoProject);
    w.dialog->MotionList()->setCurrentItem(w.dialog->MotionList()->topLevelItem(1));
    w.dialog->MotionDeleteButton()->click();
    w.dialog->ConfirmButton()->click();
    QCOMPARE(w.dialog->result(), static_cast<int>(QDialog::Accepted));
    QCOMPARE(w.runner.runs, 0);
    QCOMPARE(stored.count(), 1);
    QVERIFY(w.messages.Entries().empty());
    const auto& records = w.project->MotionTransferList.Records();
    QCOMPARE(records.size(), std::size_t{22});
    QCOMPARE(records[0].Name, std::string("greet.mtn"));
    QCOMPARE(records[1].Name, std::string("----------------"));
    QCOMPARE(records[2].Name, std::string("squat.mtn"));
    QCOMPARE(w.project->ScenarioTransferList.Records().size(), std::size_t{10});
}

// With the project-mismatch flag, message 90 is asked and, Yes or No, nothing is built or run;
// the slots are stored and the window stays open.
void DataTransferTest::mismatchRefusesWhateverTheAnswer() {
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        Window w;
        Open(w, DataTransferMode::Transfer, true);
        w.dialog->show();
        w.messages.QueueAnswer(answer);
        w.dialog->ConfirmButton()->click();
        QCOMPARE(w.messages.Numbers(), std::vector<int>{90});
        QVERIFY(w.messages.Entries()[0].question);
        QCOMPARE(w.runner.runs, 0);
        QVERIFY(w.dialog->isVisible());
        QVERIFY(w.dialog->SlotsStored());
    }
}

// Register and Delete change the selected row, and the usage bars follow: a slot's header is
// 292 bytes, squat's three poses 3 x 104.
void DataTransferTest::registerAndDeleteMoveRowsAndBars() {
    Window w;
    Open(w, DataTransferMode::Update);
    DataTransferDialog& d = *w.dialog;
    QLabel* headers = d.UsageText(FlashArea::MotionSlots);
    QLabel* poses = d.UsageText(FlashArea::Poses);
    QCOMPARE(headers->text(), QStringLiteral("876 bytes used, 5548 free"));
    QCOMPARE(poses->text(), QStringLiteral("1456 bytes used, 44304 free"));
    QCOMPARE(d.UsageBar(FlashArea::MotionSlots)->value(), 876);

    d.MotionList()->setCurrentItem(d.MotionList()->topLevelItem(5));
    ChooseName(d.MotionName(), QStringLiteral("squat.mtn"));
    QCOMPARE(Find<QLineEdit>(&d, "poseCount")->text(), QStringLiteral("3"));
    d.MotionRegisterButton()->click();
    QVERIFY(w.messages.Entries().empty());
    QCOMPARE(Cell(d.MotionList(), 5, 1), QStringLiteral("squat.mtn"));
    QCOMPARE(Cell(d.MotionList(), 5, 3), QStringLiteral("OFF"));
    QCOMPARE(headers->text(), QStringLiteral("1168 bytes used, 5256 free"));
    QCOMPARE(poses->text(), QStringLiteral("1768 bytes used, 43992 free"));
    QCOMPARE(d.UsageBar(FlashArea::MotionSlots)->value(), 1168);
    QVERIFY(d.NoFitLabel()->text().isEmpty());

    d.MotionDeleteButton()->click();
    QCOMPARE(Cell(d.MotionList(), 5, 1), QStringLiteral("----------------"));
    QCOMPARE(headers->text(), QStringLiteral("876 bytes used, 5548 free"));

    // Scenario slot 2: "Inf" and next scenario 1.
    d.ScenarioList()->setCurrentItem(d.ScenarioList()->topLevelItem(1));
    ChooseName(d.ScenarioName(), QStringLiteral("show.sce"));
    d.RepeatCombo()->setCurrentIndex(0);
    d.NextCombo()->setCurrentIndex(1);
    d.ScenarioRegisterButton()->click();
    QCOMPARE(Cell(d.ScenarioList(), 1, 4), QStringLiteral("Inf"));
    QCOMPARE(Cell(d.ScenarioList(), 1, 5), QStringLiteral("1"));
    QCOMPARE(d.UsageText(FlashArea::Scenarios)->text(),
             QStringLiteral("260 bytes used, 1040 free"));
    QCOMPARE(d.values().tables.Scenarios[1], (ScenarioSlot{"show.sce", 0, -1, 0}));
}

// A refused registration shows every broken rule in one box, selects the fields, gives the
// first the focus and leaves the slot alone.
void DataTransferTest::refusedRegisterShowsEveryRuleOnce() {
    Window w;
    Open(w, DataTransferMode::Update);
    DataTransferDialog& d = *w.dialog;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.MotionList()->setCurrentItem(d.MotionList()->topLevelItem(5));
    ChooseName(d.MotionName(), QStringLiteral("bow.mtn"));  // P = 4
    d.ReturnPoseField()->setText(QStringLiteral("5"));
    d.StartPoseField()->setText(QStringLiteral("5"));
    d.ReturnTimeField()->setText(QStringLiteral("0.0"));
    const TransferSlots before = d.values().tables;
    d.MotionRegisterButton()->click();
    QCOMPARE(w.messages.Entries().size(), std::size_t{1});
    QCOMPARE(w.messages.Entries()[0].text,
             std::string("Return Pose is from 1 to 4.\nStart Pose is from 2 to 3.\n"
                         "Return Time is from 0.1 to 10.0 seconds."));
    QVERIFY(d.ReturnPoseField()->hasFocus());
    QVERIFY(d.StartPoseField()->hasSelectedText());
    QVERIFY(d.values().tables == before);
    QCOMPARE(Cell(d.MotionList(), 5, 1), QStringLiteral("----------------"));
}

void DataTransferTest::angleLinksExcludeEachOther() {
    Window w;
    Open(w, DataTransferMode::Update);
    DataTransferDialog& d = *w.dialog;
    d.AngleLinkBox()->click();
    QVERIFY(d.AngleLinkBox()->isChecked());
    d.InitialAngleLinkBox()->click();
    QVERIFY(d.InitialAngleLinkBox()->isChecked());
    QVERIFY(!d.AngleLinkBox()->isChecked());
    d.MotionRegisterButton()->click();
    QCOMPARE(d.values().tables.Motions[0].Flags &
                 (MotionSlot::kAngleLink | MotionSlot::kInitialAngleLink),
             MotionSlot::kInitialAngleLink);
    QCOMPARE(Cell(d.MotionList(), 0, 10), QStringLiteral("OFF"));
    QCOMPARE(Cell(d.MotionList(), 0, 11), QStringLiteral("ON"));
    d.AngleLinkBox()->click();
    QVERIFY(!d.InitialAngleLinkBox()->isChecked());
}

// Escape does not close the window; Close does, and discards the slot edits.
void DataTransferTest::escapeKeepsTheWindowAndCloseDiscards() {
    Window w;
    Open(w, DataTransferMode::Update);
    DataTransferDialog& d = *w.dialog;
    const auto storedBefore = w.project->MotionTransferList.Records();
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.MotionDeleteButton()->click();
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(d.isVisible());
    d.CloseButton()->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), static_cast<int>(QDialog::Rejected));
    QVERIFY(!d.SlotsStored());
    QVERIFY(w.project->MotionTransferList.Records() == storedBefore);
}

// The real avrdude on a port that is not there: message 56, its own words in the output box, the
// window open and the slots stored all the same.
void DataTransferTest::failedTransferShowsTheProgrammersOutput() {
    if (!fs::exists("/usr/bin/avrdude")) {
        QSKIP("avrdude is not installed (scripts/install-deps.sh installs it)");
    }
    ScratchDir scratch;
    auto project = LoadDemo();
    QVERIFY(project != nullptr);
    project->ComPort = (scratch.Path() / "no-such-port").string();
    RobotSession session;
    RecordingMessageSink messages;
    DataTransferContext context;
    context.project = project.get();
    context.mode = DataTransferMode::Transfer;
    context.runner = &session;
    context.messages = &messages;
    context.transfer.programFolder = scratch.Path();
    context.transfer.dataFolder = scratch.Path();
    DataTransferDialog d(context);
    d.show();
    d.ConfirmButton()->click();
    QCOMPARE(messages.Numbers(), std::vector<int>{56});
    QVERIFY(d.isVisible());
    QVERIFY(d.SlotsStored());
    QVERIFY(d.ProgrammerOutput()->isVisible());
    QVERIFY2(d.ProgrammerOutput()->toPlainText().contains(QStringLiteral("no-such-port")),
             qPrintable(d.ProgrammerOutput()->toPlainText()));
    QVERIFY(fs::exists(scratch.Path() / "Data" / "System" / "trnsFLS0.hex"));
}

// Connected to a board holding the demo: Data Transfer releases the port (the resume byte, the
// window disconnected), the window opens in transfer mode, its Transfer writes the demo's image
// into the board's flash through avrdude, and afterwards the port is taken back (attention byte
// and a ping) and the window is connected again.
void DataTransferTest::transferThroughTheWindow() {
    if (!fs::exists("/usr/bin/avrdude")) {
        QSKIP("avrdude is not installed (scripts/install-deps.sh installs it)");
    }
    UiFixture f;
    const fs::path flash = f.Scratch() / "flash.bin";
    std::vector<std::string> args = DemoBoardArgs();
    args.insert(args.end(), {"--flash-out", flash.string()});
    SimProcess sim(args);
    QVERIFY2(StartConnectedToDemo(f, sim), sim.Output().c_str());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    RobotSession& session = MainWindowProbe::Session(w);
    const std::size_t framesBefore = sim.LogLines().size();

    bool sawReleased = false;
    QString outputShown;
    f.choices.exec = [&](QDialog& dialog) {
        auto* d = dynamic_cast<DataTransferDialog*>(&dialog);
        if (d == nullptr) {
            return static_cast<int>(QDialog::Rejected);
        }
        const std::vector<std::string> frames = sim.LogLines();
        sawReleased = !session.Connected() && !w.State().Connected() &&
                      frames.size() > framesBefore &&
                      frames.back().find(" resume ") != std::string::npos &&
                      d->ConfirmButton()->text() == QStringLiteral("Transfer");
        d->ConfirmButton()->click();
        outputShown = d->ProgrammerOutput()->toPlainText();
        return d->result();
    };
    Find<QAction>(&w, "dataTransfer")->trigger();
    QVERIFY(sawReleased);
    QVERIFY2(f.messages.Numbers() == std::vector<int>{55}, qPrintable(outputShown));
    QVERIFY(w.State().Connected());
    QVERIFY(session.Connected());
    QVERIFY(w.State().HasMark(kMarkProject));

    const std::vector<std::string> frames = sim.LogLines();
    const auto attention = std::find_if(
        frames.begin() + static_cast<long>(framesBefore), frames.end(),
        [](const std::string& line) { return line.find(" attention ") != std::string::npos; });
    QVERIFY(attention != frames.end());
    QVERIFY(std::any_of(attention, frames.end(), [](const std::string& line) {
        return line.find(" ping ") != std::string::npos;
    }));

    const FlashImageResult built = BuildFlashImage(*w.Project(), w.Project()->ProjectFolder(),
                                                   ReadTransferSlots(*w.Project()).slots);
    QVERIFY(built.Ok());
    const std::string dump = FileBytes(flash);
    QCOMPARE(dump.size(), std::size_t{128 * 1024});
    QVERIFY(std::equal(built.image.begin(), built.image.end(), dump.begin() + 0x10000,
                       [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
}

// The board goes away while the window is open: closing it leaves the editor disconnected with
// message 65 once, and a later Connect to a new simulator works.
void DataTransferTest::reconnectAfterTheBoardWentAway() {
    UiFixture f;
    auto sim = std::make_unique<SimProcess>(DemoBoardArgs());
    QVERIFY2(StartConnectedToDemo(f, *sim), sim->Output().c_str());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    f.choices.exec = [&](QDialog& dialog) {
        sim.reset();
        auto* d = dynamic_cast<DataTransferDialog*>(&dialog);
        if (d != nullptr) {
            d->CloseButton()->click();
        }
        return dialog.result();
    };
    Find<QAction>(&w, "dataTransfer")->trigger();
    QCOMPARE(f.messages.Numbers(), std::vector<int>{65});
    QVERIFY(!w.State().Connected());
    QVERIFY(!MainWindowProbe::Session(w).Connected());
    QCOMPARE(Find<QPushButton>(&w, "connect")->text(), QStringLiteral("Connect"));

    SimProcess next(DemoBoardArgs());
    QVERIFY2(next.Ready(), next.Output().c_str());
    w.Project()->ComPort = next.LinkPath().string();
    f.messages.Clear();
    Find<QPushButton>(&w, "connect")->click();
    QVERIFY(w.State().Connected());
    QVERIFY(f.messages.Entries().empty());
}

}  // namespace zqx::test

QTEST_MAIN(zqx::test::DataTransferTest)
#include "data_transfer_test.moc"
