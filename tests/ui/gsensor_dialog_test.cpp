// The G-sensor window ("G-Sensor Setting") through its fields and buttons: captions, colours and
// the defaults; the clamp that corrects every G field while the user types; Enter and Escape that
// never close it; Update, which stores five events; Transfer, which writes the event table
// through the procedure runner and stays open after an unacknowledged block; and the main
// window's G-Sensor command with its change mark, and with a simulated board connected.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "core/base/message_numbers.h"
#include "core/link/protocol.h"
#include "core/model/project_data.h"
#include "support/scripted_port.h"
#include "ui/widgets/procedure_runner.h"
#include "ui/windows/gsensor_axes_picture.h"
#include "ui/windows/gsensor_dialog.h"
#include "ui_test_support.h"

namespace zqx::test {

namespace {

// A robot always connected over a scripted port: the procedure runs at once on the test's thread.
class PortRunner : public ProcedureRunner {
public:
    explicit PortRunner(SerialPort* port) : m_port(port) {}
    bool Busy() const override { return false; }
    bool Connected() const override { return true; }
    std::optional<std::vector<LinkMessage>> Run(const ProcedureView& view,
                                                const Procedure& procedure) override {
        RecordingReporter reporter;
        procedure(m_port, reporter);
        progress = reporter.ProgressValues();
        if (view.progress != nullptr && !progress.empty()) {
            view.progress->setValue(std::max(progress.back(), 0));
        }
        return reporter.Messages();
    }

    std::vector<int> progress;

private:
    SerialPort* m_port;
};

// A port whose board acknowledges the first `acknowledged` memory writes and refuses the rest.
void AnswerMemoryWrites(ScriptedPort& port, int acknowledged) {
    port.OnWrite([acknowledged, blocks = 0](ScriptedPort& p, const Bytes& written) mutable {
        if (written.size() > 1) {  // a memory write frame, not the attention byte
            p.Feed({static_cast<std::uint8_t>(blocks++ < acknowledged ? kAck : 0x15)});
        }
    });
}

CProjectData ProjectWithServos(int servos) {
    CProjectData project;
    project.EnsureServoTable().Rows().resize(static_cast<std::size_t>(servos));
    return project;
}

// Replaces the text of a field by typing `text` into it, key by key.
void TypeInto(QLineEdit* field, const QString& text) {
    field->clear();
    QTest::keyClicks(field, text);
}

}  // namespace

class GSensorDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        SetUILanguage(Language::English);
        m_messages.Clear();
    }
    void captionsColoursAndDefaults();
    void typingCorrectsTheGFieldsAtOnce();
    void enterAndEscapeDoNotClose();
    void updateStoresFiveEventsAndCloses();
    void transferWritesTheTableAndCloses();
    void unacknowledgedBlockKeepsTheWindowOpen();
    void commandMarksTheProjectOnlyWhenEventsChange();
    void commandTransfersToAConnectedBoard();

private:
    RecordingMessageSink m_messages;
};

void GSensorDialogTest::captionsColoursAndDefaults() {
    CProjectData project = ProjectWithServos(20);  // 22 motion slots
    CEventDlg1 dialog(project, nullptr, m_messages);
    QCOMPARE(dialog.windowTitle(), QString("G-Sensor Setting"));
    QCOMPARE(dialog.ConfirmButton()->text(), QString("Update"));
    QCOMPARE(dialog.CloseButton()->text(), QString("Close"));
    QCOMPARE(dialog.Picture()->size(), QSize(550, 380));
    QCOMPARE(dialog.Progress()->minimum(), 0);
    QCOMPARE(dialog.Progress()->maximum(), 100);
    QCOMPARE(dialog.Progress()->value(), 0);

    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        labels << label->text();
    }
    QCOMPARE(labels, QStringList({"GX", "GY", "GZ", "Time(msec)", "Assign", "Direction 1",
                                  "Direction 2", "Direction 3", "Direction 4", "Direction 5"}));
    const QList<QLabel*> all = dialog.findChildren<QLabel*>();
    const std::array<QColor, 3> colours{QColor(0, 0, 168), QColor(0, 168, 0), QColor(168, 0, 0)};
    for (int axis = 0; axis < 3; ++axis) {
        QCOMPARE(all[axis]->palette().color(QPalette::WindowText), colours[std::size_t(axis)]);
        QCOMPARE(all[axis]->palette().color(QPalette::Window), QColor(Qt::white));
    }

    QCOMPARE(dialog.values(), DefaultGSensorValues());
    QCOMPARE(dialog.AssignCombo(0)->count(), 23);
    QCOMPARE(dialog.AssignCombo(1)->itemText(0), QString("NONE"));
    QCOMPARE(dialog.AssignCombo(1)->currentText(), QString("Motion Slot 01"));
    QCOMPARE(dialog.AssignCombo(4)->currentText(), QString("Motion Slot 03"));
    QCOMPARE(dialog.GField(0, 0)->maxLength(), 4);
    QCOMPARE(dialog.TimeField(0)->maxLength(), 4);

    SetUILanguage(Language::Japanese);
    CEventDlg1 japanese(project, nullptr, m_messages);
    QCOMPARE(japanese.windowTitle(), QString("G-センサ設定"));
    QCOMPARE(japanese.ConfirmButton()->text(), QString("更新"));
    QCOMPARE(japanese.findChildren<QLabel*>()[3]->text(), QString("時間(msec)"));
}

void GSensorDialogTest::typingCorrectsTheGFieldsAtOnce() {
    CProjectData project;
    CEventDlg1 dialog(project, nullptr, m_messages);
    const struct {
        int row;
        int field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {0, 0, "2000", "1023"},   // GX min
        {2, 3, "-1", "0"},        // GY max
        {4, 5, "1023", "1023"},   // GZ max
        {1, 1, "-", "-"},         // a sign alone waits for its digits
        {3, 2, "", ""},           // empty stays empty
        {1, 4, "09876", "0987"},  // four characters at most
    };
    for (const auto& c : cases) {
        TypeInto(dialog.GField(c.row, c.field), c.typed);
        QCOMPARE(dialog.GField(c.row, c.field)->text(), QString(c.shown));
    }
    // Time fields are not corrected.
    TypeInto(dialog.TimeField(2), "9999");
    QCOMPARE(dialog.TimeField(2)->text(), QString("9999"));
    TypeInto(dialog.TimeField(3), "-5");
    QCOMPARE(dialog.TimeField(3)->text(), QString("-5"));

    // Values set from outside are corrected too, all thirty fields at once.
    GSensorValues v = DefaultGSensorValues();
    v.rows[4].g[0] = "5000";
    v.rows[0].g[5] = "-20";
    dialog.setValues(v);
    QCOMPARE(dialog.GField(4, 0)->text(), QString("1023"));
    QCOMPARE(dialog.GField(0, 5)->text(), QString("0"));
}

void GSensorDialogTest::enterAndEscapeDoNotClose() {
    CProjectData project;
    CEventDlg1 dialog(project, nullptr, m_messages);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.GField(0, 0)->setFocus();
    QTest::keyClick(dialog.GField(0, 0), Qt::Key_Return);
    QVERIFY(!dialog.GField(0, 0)->hasFocus());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Enter);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.Stored());
    QCOMPARE(project.Events.Count(), 0);
}

void GSensorDialogTest::updateStoresFiveEventsAndCloses() {
    CProjectData project = ProjectWithServos(20);
    CEventDlg1 dialog(project, nullptr, m_messages);
    dialog.show();
    TypeInto(dialog.GField(0, 1), "900");
    dialog.AssignCombo(0)->setCurrentIndex(1);  // motion slot 1
    dialog.AssignCombo(1)->setCurrentIndex(0);  // NONE

    dialog.ConfirmButton()->click();

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.Stored());
    QCOMPARE(project.Events.Count(), 5);
    QCOMPARE(project.Events.Records()[0].GxMax, 900);
    QCOMPARE(project.Events.Records()[0].Assignment, 1);
    QCOMPARE(project.Events.Records()[1].Assignment, 0);
    QCOMPARE(project.Events.Records()[4].TimeMs, 125);
    QVERIFY(m_messages.Entries().empty());
}

void GSensorDialogTest::transferWritesTheTableAndCloses() {
    ScriptedPort port;
    AnswerMemoryWrites(port, 8);
    PortRunner runner(&port);
    CProjectData project = ProjectWithServos(20);
    CEventDlg1 dialog(project, &runner, m_messages);
    QCOMPARE(dialog.ConfirmButton()->text(), QString("Transfer"));
    dialog.show();
    dialog.AssignCombo(0)->setCurrentIndex(0);

    QVERIFY(dialog.Confirm());

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(m_messages.Entries().empty());  // no success message for this table
    QCOMPARE(project.Events.Count(), 5);
    const std::vector<int> progress = {0, 10, 11, 22, 33, 44, 55, 66, 77, 88, -1, -1, 0};
    QCOMPARE(runner.progress, progress);
    QCOMPARE(dialog.Progress()->value(), 0);
    // The attention byte, then 8 blocks; the first block holds Direction 1 with slot -1.
    const auto& writes = port.Writes();
    QCOMPARE(writes.size(), std::size_t(9));
    QCOMPARE(writes[0].bytes, Bytes{'!'});
    const Bytes& first = writes[1].bytes;
    QCOMPARE((first[2] << 8) | first[3], kEventTableAddress);
    QCOMPARE(Bytes(first.begin() + 4, first.begin() + 20),
             (Bytes{0, 0, 0xFF, 0x03, 0, 0, 0xFF, 0x03, 0, 0, 0xA4, 0x01, 0xFF, 0xFF, 125, 0}));
}

void GSensorDialogTest::unacknowledgedBlockKeepsTheWindowOpen() {
    ScriptedPort port;
    AnswerMemoryWrites(port, 2);
    PortRunner runner(&port);
    CProjectData project;
    CEventDlg1 dialog(project, &runner, m_messages);
    dialog.show();
    TypeInto(dialog.TimeField(0), "300");

    QVERIFY(!dialog.Confirm());

    QVERIFY(dialog.isVisible());
    QCOMPARE(m_messages.Numbers(), std::vector<int>{kMsgTransferFailed});
    QCOMPARE(dialog.Progress()->value(), 0);
    // The project is updated although the board is not.
    QVERIFY(dialog.Stored());
    QCOMPARE(project.Events.Count(), 5);
    QCOMPARE(project.Events.Records()[0].TimeMs, 300);
    QCOMPARE(port.Writes().size(), std::size_t(1 + 3));  // stopped at the third block
}

void GSensorDialogTest::commandMarksTheProjectOnlyWhenEventsChange() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    MainState& state = MainWindowProbe::State(*f.window);
    QAction* command = Find<QAction>(f.window.get(), "gSensor");

    // The window as the user leaves it: GX min of Direction 3 typed (or not), then a button.
    const auto leave = [&f](const char* typed, bool confirm) {
        f.choices.exec = [typed, confirm](QDialog& d) {
            auto& dialog = dynamic_cast<CEventDlg1&>(d);
            if (typed != nullptr) {
                TypeInto(dialog.GField(2, 0), typed);
            }
            (confirm ? dialog.ConfirmButton() : dialog.CloseButton())->click();
            return dialog.result();
        };
    };

    // The demo stores the defaults: Update without a change leaves the project unchanged.
    leave(nullptr, true);
    command->trigger();
    QCOMPARE(f.choices.execCount, 1);
    QVERIFY(!state.HasMark(kMarkProject));

    // Close after an edit stores nothing.
    leave("7", false);
    command->trigger();
    QVERIFY(!state.HasMark(kMarkProject));
    QCOMPARE(f.window->Project()->Events.Records()[2].GxMin, 0);

    // Update after an edit stores it and marks the project.
    leave("7", true);
    command->trigger();
    QVERIFY(state.HasMark(kMarkProject));
    QCOMPARE(f.window->Project()->Events.Records()[2].GxMin, 7);
}

void GSensorDialogTest::commandTransfersToAConnectedBoard() {
    SimProcess sim(DemoBoardArgs());
    UiFixture f;
    QVERIFY(StartConnectedToDemo(f, sim));
    const std::size_t before = sim.LogLines().size();
    bool transfers = false;
    f.choices.exec = [&transfers](QDialog& d) {
        auto& dialog = dynamic_cast<CEventDlg1&>(d);
        transfers = dialog.Transfers();
        dialog.ConfirmButton()->click();
        return dialog.result();
    };

    Find<QAction>(f.window.get(), "gSensor")->trigger();

    QVERIFY(transfers);
    QVERIFY(f.messages.Entries().empty());
    std::vector<std::string> kinds;
    const std::vector<std::string> log = sim.LogLines();
    for (std::size_t i = before; i < log.size(); ++i) {
        std::istringstream in(log[i]);
        std::string ms;
        std::string kind;
        in >> ms >> kind;
        kinds.push_back(kind);
    }
    std::vector<std::string> expected = {"attention"};
    expected.insert(expected.end(), 8, "write-memory");
    QCOMPARE(kinds, expected);
}

}  // namespace zqx::test

QTEST_MAIN(zqx::test::GSensorDialogTest)
#include "gsensor_dialog_test.moc"
