// The motion and scenario editing commands through the main window: building a motion from the
// demo's poses with LED and buzzer options, the refusals and their messages, the info fields and
// the combo boxes, drags, Load and Save with their questions, Add Motion, and undo and redo of
// whole sequences through the Edit menu, compared with the state before.

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <fstream>
#include <sstream>

#include "core/editors/play_time_text.h"
#include "core/model/motion_file.h"
#include "core/model/scenario_file.h"
#include "support/playback_data.h"
#include "support/timeline_entries.h"
#include "ui/editors/motion_canvas.h"
#include "ui/editors/motion_editor_pane.h"
#include "ui/editors/scenario_canvas.h"
#include "ui/editors/scenario_editor_pane.h"
#include "ui/windows/add_option_dialog.h"
#include "ui/windows/pick_list_dialog.h"
#include "ui_test_support.h"

namespace zqx::test {

namespace {

constexpr int kPoseY = 75;   // inside a pose marker's head
constexpr int kLed1Y = 32;   // inside a bar of option row 2 (LED 1)
constexpr int kEmptyY = 45;  // option row 3 (LED 2) where it holds no bar
constexpr int kBoxY = 40;    // inside a motion box

// Pose list of the demo: init0000, stand, crouch, arms_up, bow, wave_a, wave_b.
constexpr int kStand = 1;
constexpr int kBow = 4;
// Motion list of the demo as the tests write it: greet (60 ticks), bow (42), squat (30), long
// (90, the test's own).
constexpr int kBowMotion = 1;

// The demo copy with `long.mtn` (90 ticks) listed after its motions; without any motion listed
// when `motions` is false, so that it opens with an empty motion.
fs::path DemoCopy(const UiFixture& f, bool motions = true) {
    const fs::path project = f.CopyDemo();
    WriteMotionFile(project.parent_path(), "long.mtn",
                    MakeMotion({{0, "stand.pos"}, {90, "bow.pos"}}));
    std::ifstream in(project, std::ios::binary);
    std::ostringstream out;
    std::string list;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.front() == '[') {
            list = line;
        }
        if (list.rfind("[MOTN]", 0) == 0 && line.rfind("NAME=", 0) == 0 && !motions) {
            continue;
        }
        out << line << '\n';
        if (motions && line.rfind("NAME=2,squat.mtn", 0) == 0) {
            out << "NAME=3,long.mtn\n";
        }
    }
    in.close();
    std::ofstream(project, std::ios::binary) << out.str();
    return project;
}

// Starts the window on a demo copy, shown, with the renders of the load done and no message.
bool Start(UiFixture& f, bool motions = true) {
    if (!f.Start() || !f.window->LoadProjectFile(DemoCopy(f, motions))) {
        return false;
    }
    f.window->show();
    if (!QTest::qWaitForWindowExposed(f.window.get())) {
        return false;
    }
    const PlaybackDriver& playback = MainWindowProbe::Playback(*f.window);
    if (!QTest::qWaitFor(
            [&] { return !playback.MotionTimerActive() && !playback.ScenarioTimerActive(); })) {
        return false;
    }
    f.messages.Clear();
    return true;
}

MotionEditorPane* MotionPane(const UiFixture& f) {
    return Find<MotionEditorPane>(f.window.get(), "motionEditorPane");
}
ScenarioEditorPane* ScenarioPane(const UiFixture& f) {
    return Find<ScenarioEditorPane>(f.window.get(), "scenarioEditorPane");
}
CDrawZaziraDavaro* MotionCanvas(const UiFixture& f) {
    return MotionPane(f)->MotionCanvas();
}
CDrawScenarioEditor* ScenarioCanvas(const UiFixture& f) {
    return ScenarioPane(f)->ScenarioCanvas();
}

// The canvas point of a time at height y.
QPoint At(const TimelineModel& model, int time, int y) {
    const TimelineContext& c = model.Context();
    return {c.XOfTime(time) - c.scroll, y};
}

// A click on a canvas, with its notice handled.
template <typename Canvas>
void Click(Canvas* canvas, int time, int y, int dx = 0) {
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier,
                      At(canvas->Model(), time, y) + QPoint(dx, 0));
    QCoreApplication::processEvents();
}

// A click on the motion canvas where no mark stands (its right end, in the empty LED 2 row).
void ClickEmpty(CDrawZaziraDavaro* canvas) {
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier,
                      QPoint(canvas->width() - 30, kEmptyY));
    QCoreApplication::processEvents();
}

// A drag of the mark at `time` by dx pixels, with its notice handled.
template <typename Canvas>
void Drag(Canvas* canvas, int time, int y, int dx) {
    const QPoint from = At(canvas->Model(), time, y);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(canvas, from + QPoint(dx / 2, 0));
    QTest::mouseMove(canvas, from + QPoint(dx, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
    QCoreApplication::processEvents();
}

void Press(const UiFixture& f, const char* button) {
    Find<QPushButton>(f.window.get(), button)->click();
    QCoreApplication::processEvents();
}

void Trigger(const UiFixture& f, const char* action) {
    Find<QAction>(f.window.get(), action)->trigger();
    QCoreApplication::processEvents();
}

QString ActionText(const UiFixture& f, const char* action) {
    return Find<QAction>(f.window.get(), action)->text();
}

// Types into an info field as the user does: the text, then the end of the edit.
void Type(const UiFixture& f, const char* field, const QString& text) {
    QLineEdit* edit = Find<QLineEdit>(f.window.get(), field);
    edit->setText(text);
    edit->setModified(true);
    emit edit->editingFinished();
}

QString FieldText(const UiFixture& f, const char* field) {
    return Find<QLineEdit>(f.window.get(), field)->text();
}

// The modal windows the next commands open, answered in order.
class Windows {
public:
    explicit Windows(UiFixture& f) {
        f.choices.exec = [this](QDialog& dialog) {
            if (m_next.empty()) {
                return static_cast<int>(QDialog::Rejected);
            }
            const auto answer = m_next.front();
            m_next.pop_front();
            return answer(dialog);
        };
    }
    // A pick list ("Add Pose", "Add Motion") confirmed with entry `index`.
    void Pick(int index) {
        m_next.push_back([index](QDialog& dialog) {
            auto& pick = dynamic_cast<PickListDialog&>(dialog);
            pick.setValues({index});
            pick.OkButton()->click();
            return pick.result();
        });
    }
    // The option window confirmed with a definition and a length in seconds.
    void Option(int definition, const std::string& seconds) {
        m_next.push_back([definition, seconds](QDialog& dialog) {
            auto& option = dynamic_cast<AddOptionDialog&>(dialog);
            option.setValues({definition, seconds});
            option.UpdateButton()->click();
            return option.result();
        });
    }

private:
    std::deque<std::function<int(QDialog&)>> m_next;
};

// A motion as its file's lines (ids are not part of it).
std::vector<std::string> Lines(const CMotionData& motion) {
    std::vector<std::string> lines;
    for (const tagMOTIONDATA& keyframe : motion.Keyframes()) {
        lines.push_back(keyframe.Text());
        for (const CPoseNameData& pose : keyframe.Poses) {
            lines.push_back(pose.Text());
        }
        for (const CLedData& led : keyframe.Leds) {
            lines.push_back(led.Text());
        }
        for (const CBuzzerData& buzzer : keyframe.Buzzers) {
            lines.push_back(buzzer.Text());
        }
    }
    return lines;
}

std::vector<std::string> Lines(const CScenarioData& scenario) {
    std::vector<std::string> lines;
    for (const tagSCENARIODATA& e : scenario.Entries()) {
        lines.push_back(std::to_string(e.StartTime) + "," + std::to_string(e.PlayTime) + "," +
                        e.MotionName);
    }
    return lines;
}

CMotionData& MotionOf(const UiFixture& f) {
    return *MainWindowProbe::Motion(*f.window);
}
CScenarioData& ScenarioOf(const UiFixture& f) {
    return *MainWindowProbe::Scenario(*f.window);
}

// What undo must bring back exactly: the marks with their selection, the document, the marks.
template <typename Model, typename Document>
struct EditorState {
    std::vector<TimelineMark> marks;
    int selectedRow = -1;
    std::vector<int> selectedIndex;
    std::vector<std::string> lines;
    std::uint32_t changeMarks = 0;

    EditorState(const Model& model, const Document& document, std::uint32_t marks)
        : selectedRow(model.SelectedRow()), lines(Lines(document)), changeMarks(marks) {
        for (int row = 1; row < model.Context().Rows(); ++row) {
            this->marks.insert(this->marks.end(), model.Row(row).begin(), model.Row(row).end());
            selectedIndex.push_back(model.SelectedIndex(row));
        }
    }
    bool operator==(const EditorState&) const = default;
    // The same marks, document and change marks, whatever is selected.
    bool SameDocument(const EditorState& other) const {
        return marks == other.marks && lines == other.lines && changeMarks == other.changeMarks;
    }
};

using MotionState = EditorState<MotionTimeline, CMotionData>;
using ScenarioState = EditorState<ScenarioTimeline, CScenarioData>;

MotionState MotionNow(const UiFixture& f) {
    return MotionState(MotionCanvas(f)->Model(), MotionOf(f), f.window->State().Marks());
}
ScenarioState ScenarioNow(const UiFixture& f) {
    return ScenarioState(ScenarioCanvas(f)->Model(), ScenarioOf(f), f.window->State().Marks());
}

}  // namespace

class TimelineEditingTest : public QObject {
    Q_OBJECT

private slots:
    void buildsAMotionWithOptionsSavesAndReloadsIt();
    void infoFieldsAndComboBoxEditTheSelectedMarks();
    void dragsAreOneStepEachAndUndoRestoresEverything();
    void scenarioCommandsAndTheirRefusals();
    void loadQuestionsAndTheEditMenu();
};

void TimelineEditingTest::buildsAMotionWithOptionsSavesAndReloadsIt() {
    UiFixture f;
    QVERIFY(Start(f, false));
    Windows windows(f);
    CDrawZaziraDavaro* canvas = MotionCanvas(f);
    ClickPane(MotionPane(f));
    QCOMPARE(f.window->State().Mode(), EditMode::MotionEditor);
    QVERIFY(MotionOf(f).Empty());

    // Two poses (the first lands at 0), an LED 1 option at 2.0 s and a buzzer at 1.0 s.
    canvas->SetCursorTime(50);
    windows.Pick(kStand);
    Press(f, "addPose");
    canvas->SetCursorTime(20);
    windows.Pick(kBow);
    Press(f, "addPose");
    windows.Option(0, "1.5");
    Press(f, "addOption");
    canvas->SetCursorTime(10);
    windows.Option(2, "0.5");
    Press(f, "addOption");
    QCOMPARE(f.messages.Numbers(), std::vector<int>{});
    const std::vector<std::string> built = {
        "KFRM000000",  "PNMEstand.pos",         "KFRM000010", "BZ000000001000000005", "KFRM000020",
        "PNMEbow.pos", "LD00000000002000000015"};
    QCOMPARE(Lines(MotionOf(f)), built);
    QCOMPARE(MarksOf(canvas->Model()), EntriesOf(MotionOf(f)));
    QVERIFY(f.window->State().HasMark(kMarkMotion));
    QCOMPARE(ActionText(f, "undo"), QString("Undo Add Option"));

    // A pose where one stands: the canvas's 104, then 17; nothing changes.
    canvas->SetCursorTime(20);
    windows.Pick(kStand);
    Press(f, "addPose");
    QCOMPARE(f.messages.Numbers(), (std::vector<int>{104, 17}));
    QCOMPARE(Lines(MotionOf(f)), built);
    // Nothing selected: 52 and 53.
    ClickEmpty(canvas);
    f.messages.Clear();
    Press(f, "deletePose");
    Press(f, "deleteOption");
    QCOMPARE(f.messages.Numbers(), (std::vector<int>{52, 53}));
    QCOMPARE(ActionText(f, "undo"), QString("Undo Add Option"));

    // Make Pose: the shown pose is a new pose file at the end of the list and of the combo box.
    const fs::path folder = f.window->Project()->ProjectFolder();
    f.choices.paths.push_back(folder / "Pose" / "made.pos");
    Press(f, "makePose");
    QVERIFY(fs::exists(folder / "Pose" / "made.pos"));
    QComboBox* poses = Find<QComboBox>(f.window.get(), "poseCombo");
    QCOMPARE(poses->itemText(poses->count() - 1), QString("made.pos"));
    QVERIFY(f.window->State().HasMark(kMarkMotion));

    // Saved: the mark goes, the history stays; an undo and a redo come back to the saved state.
    f.choices.paths.push_back(folder / "Motion" / "built.mtn");
    Press(f, "saveMotion");
    QVERIFY(!f.window->State().HasMark(kMarkMotion));
    QCOMPARE(f.window->Project()->MotionList.Get(f.window->Project()->MotionList.Size() - 1)->Name,
             std::string("built.mtn"));
    Trigger(f, "undo");
    QVERIFY(f.window->State().HasMark(kMarkMotion));
    Trigger(f, "redo");
    QVERIFY(!f.window->State().HasMark(kMarkMotion));

    // Reloaded: laid out anew, the same lines, no history.
    f.choices.paths.push_back(folder / "Motion" / "built.mtn");
    Press(f, "loadMotion");
    QCOMPARE(f.messages.Numbers(), (std::vector<int>{52, 53}));
    QCOMPARE(Lines(MotionOf(f)), built);
    QCOMPARE(MarksOf(canvas->Model()), EntriesOf(MotionOf(f)));
    QCOMPARE(canvas->Model().PoseCount(), 2);
    QCOMPARE(canvas->Model().GetCursorTime(), 0);
    QVERIFY(!Find<QAction>(f.window.get(), "undo")->isEnabled());
    QCOMPARE(ActionText(f, "undo"), QString("Undo"));
}

void TimelineEditingTest::infoFieldsAndComboBoxEditTheSelectedMarks() {
    UiFixture f;
    QVERIFY(Start(f));
    CDrawZaziraDavaro* canvas = MotionCanvas(f);
    const MotionState loaded = MotionNow(f);
    QCOMPARE(MarksOf(canvas->Model()), EntriesOf(MotionOf(f)));
    QCOMPARE(canvas->Model().PoseCount(), 7);
    QCOMPARE(FieldText(f, "motionTotalTimeField"), QString("6.0"));

    // The pose at 1.0 s (arms_up).
    Click(canvas, 10, kPoseY);
    QCOMPARE(f.window->State().Mode(), EditMode::MotionEditor);
    QCOMPARE(FieldText(f, "motionTimeField"), QString("1.0"));
    QComboBox* poses = Find<QComboBox>(f.window.get(), "poseCombo");
    QCOMPARE(poses->currentText(), QString("arms_up.pos"));

    // 61.0 s is past MotionMaxFrame (600): the old time comes back, nothing changes.
    Type(f, "motionTimeField", "61.0");
    QCOMPARE(FieldText(f, "motionTimeField"), QString("1.0"));
    QVERIFY(MotionNow(f).SameDocument(loaded));
    // The focus passing through the field without typing edits nothing.
    QLineEdit* timeField = Find<QLineEdit>(f.window.get(), "motionTimeField");
    timeField->setText("3.0");
    emit timeField->editingFinished();
    QVERIFY(MotionNow(f).SameDocument(loaded));
    // Onto another pose's time: the canvas's 102, the old time again.
    Type(f, "motionTimeField", "2.0");
    QCOMPARE(f.messages.Numbers(), std::vector<int>{102});
    QCOMPARE(FieldText(f, "motionTimeField"), QString("1.0"));
    QVERIFY(MotionNow(f).SameDocument(loaded));

    Type(f, "motionTimeField", "1.5");
    QCOMPARE(FieldText(f, "motionTimeField"), QString("1.5"));
    QCOMPARE(MotionOf(f).FindKeyframe(15)->Poses.at(0).Name(), std::string("arms_up.pos"));
    QCOMPARE(ActionText(f, "undo"), QString("Undo Move Pose"));

    // The Pose combo box renames the selected pose; its first entry only shows the name again.
    poses->setCurrentIndex(0);
    emit poses->activated(0);
    QCOMPARE(poses->currentText(), QString("arms_up.pos"));
    poses->setCurrentIndex(1 + 2);  // after "----------": init0000, stand, crouch
    emit poses->activated(1 + 2);
    QCOMPARE(MotionOf(f).FindKeyframe(15)->Poses.at(0).Name(), std::string("crouch.pos"));
    QCOMPARE(ActionText(f, "undo"), QString("Undo Change Pose"));

    // The LED 1 bar at 1.0 s for 4.0 s: its option and length; the length field.
    Click(canvas, 10, kLed1Y, 3);
    QCOMPARE(FieldText(f, "optionField"), QString("LED1"));
    QCOMPARE(FieldText(f, "lengthField"), QString("4.0"));
    QCOMPARE(FieldText(f, "motionTimeField"), QString(""));
    Type(f, "lengthField", "0.05");  // 0 ticks, below MotionMinFrame
    QCOMPARE(FieldText(f, "lengthField"), QString("4.0"));
    Type(f, "lengthField", "5.5");
    QCOMPARE(FieldText(f, "lengthField"), QString("5.5"));
    QCOMPARE(MotionOf(f).FindKeyframe(10)->Leds.at(0).Duration(), 55);
    QCOMPARE(FieldText(f, "motionTotalTimeField"), QString("6.5"));
    const MotionState edited = MotionNow(f);

    for (int i = 0; i < 3; ++i) {
        Trigger(f, "undo");
    }
    QVERIFY(MotionNow(f).SameDocument(loaded));
    QVERIFY(!Find<QAction>(f.window.get(), "undo")->isEnabled());
    for (int i = 0; i < 3; ++i) {
        Trigger(f, "redo");
    }
    QCOMPARE(MotionNow(f), edited);
    QCOMPARE(MarksOf(canvas->Model()), EntriesOf(MotionOf(f)));
}

void TimelineEditingTest::dragsAreOneStepEachAndUndoRestoresEverything() {
    UiFixture f;
    QVERIFY(Start(f));
    CDrawZaziraDavaro* canvas = MotionCanvas(f);
    ClickEmpty(canvas);  // the motion editor, nothing selected
    std::vector<MotionState> states{MotionNow(f)};

    const int tick = std::max(1, canvas->Model().Context().PixelLength(10) / 10);
    Drag(canvas, 20, kPoseY, 3 * tick);  // the pose at 2.0 s a little later
    states.push_back(MotionNow(f));
    QCOMPARE(ActionText(f, "undo"), QString("Undo Move Pose"));
    Drag(canvas, 0, kPoseY, 4 * tick);  // the first pose: every pose shifts back to 0
    states.push_back(MotionNow(f));
    QVERIFY(MotionOf(f).FindKeyframe(0)->Poses.size() == 1);
    Drag(canvas, 10, kLed1Y, 6 * tick);  // the LED 1 bar
    states.push_back(MotionNow(f));
    QCOMPARE(ActionText(f, "undo"), QString("Undo Move Option"));
    for (std::size_t i = 1; i < states.size(); ++i) {
        QVERIFY2(states[i].lines != states[i - 1].lines, qPrintable(QString::number(i)));
    }
    QCOMPARE(MarksOf(canvas->Model()), EntriesOf(MotionOf(f)));
    // A click without a move records nothing.
    Click(canvas, 0, kPoseY);
    QCOMPARE(ActionText(f, "undo"), QString("Undo Move Option"));

    for (std::size_t i = states.size() - 1; i > 0; --i) {
        Trigger(f, "undo");
        QCOMPARE(MotionNow(f), states[i - 1]);
        QCOMPARE(MarksOf(canvas->Model()), EntriesOf(MotionOf(f)));
    }
    for (std::size_t i = 1; i < states.size(); ++i) {
        Trigger(f, "redo");
        QCOMPARE(MotionNow(f).lines, states[i].lines);
        QCOMPARE(MotionNow(f).marks, states[i].marks);
    }
    QVERIFY(!Find<QAction>(f.window.get(), "redo")->isEnabled());

    // The cursor dragged: the motion player is sought to its time; no edit is recorded.
    const QString undo = ActionText(f, "undo");
    Drag(canvas, canvas->Model().GetCursorTime(), 10, 5 * tick);
    const int cursor = canvas->Model().GetCursorTime();
    QVERIFY(cursor > 0);
    QTRY_COMPARE(MainWindowProbe::Playback(*f.window).Motion().CurrentTime(), cursor);
    QCOMPARE(FieldText(f, "playTimeField"), QString::fromStdString(MakePlayTimeText(cursor).text));
    QCOMPARE(ActionText(f, "undo"), undo);
}

void TimelineEditingTest::scenarioCommandsAndTheirRefusals() {
    UiFixture f;
    QVERIFY(Start(f));
    Windows windows(f);
    CDrawScenarioEditor* canvas = ScenarioCanvas(f);
    const std::vector<std::string> show = {"0,60,greet.mtn", "60,42,bow.mtn", "102,30,squat.mtn"};
    QCOMPARE(Lines(ScenarioOf(f)), show);
    QCOMPARE(MarksOf(canvas->Model()), EntriesOf(ScenarioOf(f)));
    ClickPane(ScenarioPane(f));
    QCOMPARE(f.window->State().Mode(), EditMode::ScenarioEditor);
    const ScenarioState loaded = ScenarioNow(f);

    Press(f, "deleteMotion");
    QCOMPARE(f.messages.Numbers(), std::vector<int>{54});
    f.messages.Clear();

    // greet's box (60 ticks before bow's) changed to long (90): 30 ticks too long.
    Click(canvas, 30, kBoxY);
    QComboBox* motions = Find<QComboBox>(f.window.get(), "motionCombo");
    QCOMPARE(motions->currentText(), QString("greet.mtn"));
    emit motions->activated(4);
    QCOMPARE(f.messages.Numbers(), std::vector<int>{16});
    QVERIFY(f.messages.Entries().at(0).text.find(":30") != std::string::npos);
    QCOMPARE(motions->currentText(), QString("greet.mtn"));
    QVERIFY(ScenarioNow(f).SameDocument(loaded));
    f.messages.Clear();
    emit motions->activated(3);  // squat fits
    QCOMPARE(Lines(ScenarioOf(f)).at(0), std::string("0,30,squat.mtn"));
    QCOMPARE(ActionText(f, "undo"), QString("Undo Change Motion"));

    // Add Motion at 14.0 s, and past the end of the timeline (101, then 23).
    canvas->SetCursorTime(140);
    windows.Pick(kBowMotion);
    Press(f, "addMotion");
    canvas->SetCursorTime(5990);
    windows.Pick(kBowMotion);
    Press(f, "addMotion");
    QCOMPARE(f.messages.Numbers(), (std::vector<int>{101, 23}));
    f.messages.Clear();
    QCOMPARE(Lines(ScenarioOf(f)),
             (std::vector<std::string>{"0,30,squat.mtn", "60,42,bow.mtn", "102,30,squat.mtn",
                                       "140,42,bow.mtn"}));

    // The Time field of bow's box: touching the box before it is fine, overlapping is not.
    Click(canvas, 80, kBoxY);
    QCOMPARE(FieldText(f, "scenarioTimeField"), QString("6.0"));
    QCOMPARE(FieldText(f, "endField"), QString("10.2"));
    Type(f, "scenarioTimeField", "3.0");
    QCOMPARE(FieldText(f, "scenarioTimeField"), QString("3.0"));
    Type(f, "scenarioTimeField", "1.0");
    QCOMPARE(f.messages.Numbers(), std::vector<int>{106});
    QCOMPARE(FieldText(f, "scenarioTimeField"), QString("3.0"));
    // A drag of the last box.
    Drag(canvas, 160, kBoxY, 20);
    QCOMPARE(ActionText(f, "undo"), QString("Undo Move Motion"));
    QCOMPARE(MarksOf(canvas->Model()), EntriesOf(ScenarioOf(f)));
    Click(canvas, 160, kBoxY);
    Press(f, "deleteMotion");
    QCOMPARE(ScenarioOf(f).Size(), 3);

    while (Find<QAction>(f.window.get(), "undo")->isEnabled()) {
        Trigger(f, "undo");
    }
    QVERIFY(ScenarioNow(f).SameDocument(loaded));
}

void TimelineEditingTest::loadQuestionsAndTheEditMenu() {
    UiFixture f;
    QVERIFY(Start(f));
    QCOMPARE(Find<QAction>(f.window.get(), "undo")->shortcut(), QKeySequence("Ctrl+Z"));
    QCOMPARE(Find<QAction>(f.window.get(), "redo")->shortcut(), QKeySequence("Ctrl+Shift+Z"));
    const fs::path folder = f.window->Project()->ProjectFolder();

    // An edited motion: Load Motion asks 47; Cancel keeps everything.
    CDrawZaziraDavaro* motion = MotionCanvas(f);
    Click(motion, 10, kPoseY);
    Press(f, "deletePose");
    const MotionState edited = MotionNow(f);
    f.messages.QueueAnswer(Answer::Cancel);
    f.choices.paths.push_back(folder / "Motion" / "bow.mtn");
    Press(f, "loadMotion");
    QCOMPARE(f.messages.Numbers(), std::vector<int>{47});
    QCOMPARE(MotionNow(f), edited);
    // No: bow replaces it, without history.
    f.messages.Clear();
    f.messages.QueueAnswer(Answer::No);
    Press(f, "loadMotion");
    QCOMPARE(f.messages.Numbers(), std::vector<int>{47});
    QCOMPARE(MotionOf(f).MotionLength(), 42);
    QCOMPARE(MarksOf(motion->Model()), EntriesOf(MotionOf(f)));
    QVERIFY(!f.window->State().HasMark(kMarkMotion));
    QVERIFY(!Find<QAction>(f.window.get(), "undo")->isEnabled());

    // The scenario: 48 with Yes saves it first, then the file chosen is loaded.
    CDrawScenarioEditor* scenario = ScenarioCanvas(f);
    Click(scenario, 30, kBoxY);
    Press(f, "deleteMotion");
    QCOMPARE(ActionText(f, "undo"), QString("Undo Delete Motion"));
    f.messages.Clear();
    f.messages.QueueAnswer(Answer::Yes);
    f.choices.paths.push_back(folder / "Scenario" / "short.sce");
    f.choices.paths.push_back(folder / "Scenario" / "show.sce");
    Press(f, "loadScenario");
    QCOMPARE(f.messages.Numbers(), std::vector<int>{48});
    CScenarioData saved;
    QCOMPARE(LoadScenario(folder / "Scenario" / "short.sce", saved), ScenarioFileStatus::Ok);
    QCOMPARE(saved.Size(), 2);
    QCOMPARE(ScenarioOf(f).Size(), 3);
    QCOMPARE(MarksOf(scenario->Model()), EntriesOf(ScenarioOf(f)));
    QVERIFY(!f.window->State().HasMark(kMarkScenario));

    // Undo follows the mode's document; elsewhere the items are greyed.
    ClickPane(Find<PaneBox>(f.window.get(), "poseEditorPane"));
    QVERIFY(!Find<QAction>(f.window.get(), "undo")->isEnabled());
    QCOMPARE(ActionText(f, "undo"), QString("Undo"));
}

}  // namespace zqx::test

QTEST_MAIN(zqx::test::TimelineEditingTest)
#include "timeline_editing_test.moc"
