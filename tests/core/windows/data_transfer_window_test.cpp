#include "core/windows/data_transfer_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/captions.h"
#include "core/base/message_numbers.h"
#include "core/model/motion_data.h"
#include "core/model/motion_file.h"
#include "core/model/project_data.h"
#include "core/model/project_file.h"
#include "core/windows/controller_keys.h"
#include "support/scratch_dir.h"
#include "support/ui_language.h"

namespace zqx {
namespace {

namespace fs = std::filesystem;

const fs::path kDemo = fs::path(ZQX_SOURCE_DIR) / "samples" / "demo";

class DataTransferWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ProgramState program;
        const ProjectFileResult read = ReadProject(kDemo / "demo.prj", m_project, program);
        ASSERT_TRUE(read.Ok()) << read.reason;
        m_project.SetProjectFolder(kDemo);
        m_sources = DataTransferSourcesOf(m_project, Language::English);
        // The "Controller" column is the key assignment rules' business: here it names the
        // choice it was asked for, so the rows show which slot choice each row asks about.
        m_sources.controllerText = [](int value, int motionSlots) {
            return "keys of " + std::to_string(value) + "/" + std::to_string(motionSlots);
        };
    }

    DataTransferWindowValues Open(DataTransferMode mode = DataTransferMode::Transfer) {
        const DataTransferOpening opening = OpenDataTransferWindow(m_project, mode, m_sources);
        EXPECT_TRUE(opening.read.Ok()) << opening.read.reason;
        return opening.values;
    }

    CProjectData m_project;
    DataTransferSources m_sources;

private:
    test::UILanguageScope m_english{Language::English};
};

// Opening takes both slot tables from the project and loads the first row of each list, with P
// counted for the motion the combo then shows.
TEST_F(DataTransferWindowTest, OpeningLoadsTheFirstRows) {
    const DataTransferWindowValues v = Open(DataTransferMode::Update);
    EXPECT_EQ(v.mode, DataTransferMode::Update);
    ASSERT_EQ(v.tables.Motions.size(), 22u);
    EXPECT_EQ(v.motionRow, 0);
    EXPECT_EQ(v.scenarioRow, 0);
    EXPECT_EQ(v.motion.name, "greet.mtn");
    EXPECT_EQ(v.motion.poseCount, 7);
    EXPECT_TRUE(v.motion.gSensor);
    EXPECT_EQ(v.motion.returnPose, "0");
    EXPECT_EQ(v.motion.startPose, "0");
    EXPECT_EQ(v.motion.returnTime, "0.0");
    EXPECT_EQ(v.motion.analogIndex, 0);  // no pattern
    EXPECT_EQ(v.motion.gyroIndex, 1);    // pattern 0, "Gyro 1"
    EXPECT_EQ(v.scenario.name, "show.sce");
    EXPECT_EQ(v.scenario.repeatIndex, 2);  // repeat 1
    EXPECT_EQ(v.scenario.nextIndex, 0);    // "None"
}

TEST_F(DataTransferWindowTest, RowTexts) {
    DataTransferWindowValues v = Open();
    // Slot 2 gets a loop, an analog pattern and Time Link; the demo's G-sensor events 3 and 4
    // play it.
    MotionSlot& bow = v.tables.Motions[1];
    bow.ReturnPose = 4;
    bow.StartPose = 1;
    bow.ReturnTime = 15;
    bow.Analog = 0;
    bow.Flags = MotionSlot::kTimeLink | MotionSlot::kInitialAngleLink;

    using Row = std::vector<std::string>;
    // Slot 4 is played by no key and no event.
    EXPECT_EQ(ControllerColumnText(m_project.Control, MotionSlotValue(4), 22, Language::English),
              "----------");
    EXPECT_EQ(MotionRowTexts(v.tables, 0, m_sources),
              (Row{" 1", "greet.mtn", "keys of 1/22", "ON", "Direction 2", "0", "0", "0.0",
                   "----------------", "OFF", "OFF", "OFF", "Gyro 1"}));
    EXPECT_EQ(MotionRowTexts(v.tables, 1, m_sources),
              (Row{" 2", "bow.mtn", "keys of 2/22", "OFF", "Direction 3,Direction 4", "4", "2",
                   "1.5", "Default", "ON", "OFF", "ON", "----------------"}));
    // An empty slot: its name and the columns that do not depend on it, dashes elsewhere.
    EXPECT_EQ(MotionRowTexts(v.tables, 21, m_sources),
              (Row{"22", "----------------", "keys of 22/22", "-----", "-----", "-----", "-----",
                   "-----", "-----", "-----", "-----", "-----", "-----"}));
    EXPECT_TRUE(MotionRowTexts(v.tables, 22, m_sources).empty());

    v.tables.Scenarios[1] = ScenarioSlot{"show.sce", ScenarioSlot::kGSensor, 7, 0};
    v.tables.Scenarios[2] = ScenarioSlot{"show.sce", 0, ScenarioSlot::kInfiniteLast, 9};
    v.tables.Scenarios[3] = ScenarioSlot{"show.sce", 0, ScenarioSlot::kInfinite, -1};
    struct ScenarioCase {
        int slot;
        Row texts;
    };
    const ScenarioCase cases[] = {
        {0, {" 1", "show.sce", "keys of 101/22", "OFF", "1", "None"}},
        {1, {" 2", "show.sce", "keys of 102/22", "ON", "7", "1"}},
        {2, {" 3", "show.sce", "keys of 103/22", "OFF", "Inf", "10"}},
        {3, {" 4", "show.sce", "keys of 104/22", "OFF", "Inf", "None"}},
        {9, {"10", "----------------", "keys of 110/22", "-----", "-----", "-----"}},
    };
    for (const ScenarioCase& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(ScenarioRowTexts(v.tables, c.slot, m_sources), c.texts);
    }

    m_sources.language = Language::Japanese;
    EXPECT_EQ(ScenarioRowTexts(v.tables, 0, m_sources)[5], "なし");
    EXPECT_EQ(MotionRowTexts(v.tables, 0, m_sources)[4], "方向2");
}

// The "Controller" column names every input whose stored assignment plays the slot, in input
// order: the demo assigns L1 to motion slot 1, R1 to 2, Up to 3 and the "2" button to
// scenario slot 1. A second input on slot 1 joins it.
TEST_F(DataTransferWindowTest, ControllerColumnFromTheKeyAssignment) {
    CControlData keys = m_project.Control;
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {MotionSlotValue(1), "L1"},         {MotionSlotValue(2), "R1"},
        {MotionSlotValue(3), "Up"},         {ScenarioSlotValue(1), "2"},
        {MotionSlotValue(4), "----------"}, {ScenarioSlotValue(2), "----------"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ControllerColumnText(keys, c.value, 22, Language::English), c.text);
    }
    // The demo's texts were stored by an English editor: a Japanese one names the same inputs.
    EXPECT_EQ(ControllerColumnText(keys, MotionSlotValue(1), 22, Language::Japanese), "L1");
    ASSERT_EQ(keys.SetTextOfKey(20, "Motion Slot 01"), 1);  // "Down"
    EXPECT_EQ(ControllerColumnText(keys, MotionSlotValue(1), 22, Language::English), "L1,Down");
    // The sources of a project give the rows the same column.
    m_project.Control = keys;
    const DataTransferSources sources = DataTransferSourcesOf(m_project, Language::English);
    const DataTransferWindowValues v =
        OpenDataTransferWindow(m_project, DataTransferMode::Update, sources).values;
    EXPECT_EQ(MotionRowTexts(v.tables, 0, sources)[2], "L1,Down");
}

TEST_F(DataTransferWindowTest, ComboItems) {
    const std::vector<std::string> repeat = RepeatCountItems(Language::English);
    ASSERT_EQ(repeat.size(), 102u);
    EXPECT_EQ(repeat[0], "Inf");
    EXPECT_EQ(repeat[1], "  0");
    EXPECT_EQ(repeat[100], " 99");
    EXPECT_EQ(repeat[101], "Inf");
    EXPECT_EQ(NextScenarioItems(Language::English),
              (std::vector<std::string>{"None", "  1", "  2", "  3", "  4", "  5", "  6", "  7",
                                        "  8", "  9", " 10"}));
    EXPECT_EQ(NextScenarioItems(Language::Japanese)[0], "なし");
    EXPECT_EQ(MotionNameItems(m_sources),
              (std::vector<std::string>{"----------------", "greet.mtn", "bow.mtn", "squat.mtn"}));
    EXPECT_EQ(ScenarioNameItems(m_sources),
              (std::vector<std::string>{"----------------", "show.sce"}));
    EXPECT_EQ(AnalogItems(m_sources), (std::vector<std::string>{"----------------", "Default"}));
    EXPECT_TRUE(AnalogComboEnabled(m_sources));
    EXPECT_TRUE(GyroComboEnabled(m_sources));
}

// P follows the motion combo: the pose references over all keyframes, 0 when nothing can be read.
TEST_F(DataTransferWindowTest, PoseCountFollowsTheMotionCombo) {
    DataTransferWindowValues v = Open();
    const struct {
        const char* name;
        int poses;
    } cases[] = {
        {"bow.mtn", 4},     {"----------------", 0},
        {"missing.mtn", 0}, {"../Motion/squat.mtn", 0},  // not a file of the motion folder
        {"squat.mtn", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseMotion(v, c.name, m_sources);
        EXPECT_EQ(v.motion.name, c.name);
        EXPECT_EQ(v.motion.poseCount, c.poses);
    }
}

// Register stores the controls into the selected slot only; Return Pose 0 stores no loop
// whatever the other fields hold, and puts "0" and "0.0" back into them.
TEST_F(DataTransferWindowTest, RegisterWithoutLoop) {
    DataTransferWindowValues v = Open();
    SelectMotionRow(v, 5, m_sources);
    ChooseMotion(v, "bow.mtn", m_sources);
    v.motion.returnPose = "0";
    v.motion.startPose = "3";
    v.motion.returnTime = "7.5";
    v.motion.analogIndex = 1;
    const TransferSlots before = v.tables;
    const MotionRegisterResult r = RegisterMotionSlot(v);
    ASSERT_TRUE(r.Accepted()) << r.Text();
    const MotionSlot& slot = v.tables.Motions[5];
    EXPECT_EQ(slot.Name, "bow.mtn");
    EXPECT_EQ(slot.ReturnPose, 0);
    EXPECT_EQ(slot.StartPose, -1);
    EXPECT_EQ(slot.ReturnTime, 0);
    EXPECT_EQ(slot.Analog, 0);
    EXPECT_EQ(v.motion.startPose, "0");
    EXPECT_EQ(v.motion.returnTime, "0.0");
    for (std::size_t i = 0; i < before.Motions.size(); ++i) {
        if (i != 5) {
            EXPECT_EQ(v.tables.Motions[i], before.Motions[i]) << i;
        }
    }
}

// A loop needs a motion with enough poses: P = 10 takes Return 10 / Start 9 and refuses Start 10
// and Return 11, each with the message that names its field. A refusal changes no slot.
TEST_F(DataTransferWindowTest, RegisterLoopAgainstPoseCount) {
    test::ScratchDir dir;
    fs::copy(kDemo, dir.Path(), fs::copy_options::recursive);
    CMotionData ten;
    for (int t = 0; t < 10; ++t) {
        ten.AddPoseName(CPoseNameData(t, 10 * t, "stand.pos"));
    }
    ASSERT_EQ(SaveMotion(dir.Path() / "Motion" / "ten.mtn", ten, "20261213"), MotionFileStatus::Ok);
    m_sources.projectFolder = dir.Path();

    struct Case {
        const char* ret;
        const char* start;
        std::vector<int> messages;
    };
    const Case cases[] = {
        {"10", "9", {}},
        {"10", "10", {kMsgStartPoseRange}},
        {"11", "9", {kMsgReturnPoseRange}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ret) + "/" + c.start);
        DataTransferWindowValues v = Open();
        SelectMotionRow(v, 3, m_sources);
        ChooseMotion(v, "ten.mtn", m_sources);
        ASSERT_EQ(v.motion.poseCount, 10);
        v.motion.returnPose = c.ret;
        v.motion.startPose = c.start;
        v.motion.returnTime = "1.5";
        const TransferSlots before = v.tables;
        const MotionRegisterResult r = RegisterMotionSlot(v);
        std::vector<int> numbers;
        for (const SlotMessage& m : r.messages) {
            numbers.push_back(m.number);
        }
        EXPECT_EQ(numbers, c.messages);
        if (c.messages.empty()) {
            EXPECT_EQ(v.tables.Motions[3],
                      (MotionSlot{"ten.mtn", 0, 10, 8, 15, MotionSlot::kNoPattern,
                                  MotionSlot::kNoPattern}));
        } else {
            EXPECT_EQ(v.tables, before);
        }
    }
}

// The two angle links exclude each other in the controls, and a slot never stores both.
TEST_F(DataTransferWindowTest, AngleLinksExcludeEachOther) {
    DataTransferWindowValues v = Open();
    SetAngleLink(v, true);
    SetInitialAngleLink(v, true);
    EXPECT_FALSE(v.motion.angleLink);
    EXPECT_TRUE(v.motion.initialAngleLink);
    SetAngleLink(v, true);
    EXPECT_FALSE(v.motion.initialAngleLink);
    SetAngleLink(v, false);
    EXPECT_FALSE(v.motion.initialAngleLink);  // unchecking leaves the other alone

    // Both set in the controls (a slot stored so by another program): Initial Angle Link wins.
    v.motion.angleLink = true;
    v.motion.initialAngleLink = true;
    ASSERT_TRUE(RegisterMotionSlot(v).Accepted());
    EXPECT_EQ(v.tables.Motions[0].Flags & (MotionSlot::kAngleLink | MotionSlot::kInitialAngleLink),
              MotionSlot::kInitialAngleLink);
    v.tables.Motions[4] =
        MotionSlot{"bow.mtn", MotionSlot::kAngleLink | MotionSlot::kInitialAngleLink};
    SelectMotionRow(v, 4, m_sources);
    EXPECT_FALSE(v.motion.angleLink);
    EXPECT_TRUE(v.motion.initialAngleLink);
}

// Without analog or gyro patterns the combos are disabled, stay at "----------------" and the
// slot stores 255.
TEST_F(DataTransferWindowTest, NoPatternsStoreNone) {
    m_project.Analogs = CAnalogData{};
    m_project.Jyros = CJyroData{};
    DataTransferSources sources = DataTransferSourcesOf(m_project, Language::English);
    EXPECT_FALSE(AnalogComboEnabled(sources));
    EXPECT_FALSE(GyroComboEnabled(sources));
    EXPECT_EQ(AnalogItems(sources), (std::vector<std::string>{"----------------"}));
    DataTransferWindowValues v =
        OpenDataTransferWindow(m_project, DataTransferMode::Update, sources).values;
    EXPECT_EQ(v.motion.gyroIndex, 0);  // the stored gyro 0 names no pattern of this project
    ASSERT_TRUE(RegisterMotionSlot(v).Accepted());
    EXPECT_EQ(v.tables.Motions[0].Analog, MotionSlot::kNoPattern);
    EXPECT_EQ(v.tables.Motions[0].Gyro, MotionSlot::kNoPattern);
}

TEST_F(DataTransferWindowTest, DeleteAndEmptyNameClearTheSlot) {
    DataTransferWindowValues v = Open();
    DeleteMotionSlot(v);
    EXPECT_EQ(v.tables.Motions[0], MotionSlot{});
    EXPECT_EQ(v.tables.Motions[0].Analog, 255);
    EXPECT_EQ(v.tables.Motions[0].Gyro, 255);

    SelectMotionRow(v, 1, m_sources);
    ChooseMotion(v, std::string(kEmptySlotName), m_sources);
    ASSERT_TRUE(RegisterMotionSlot(v).Accepted());
    EXPECT_EQ(v.tables.Motions[1], MotionSlot{});

    DeleteScenarioSlot(v);
    EXPECT_EQ(v.tables.Scenarios[0], (ScenarioSlot{"", 0, 0, ScenarioSlot::kNoNext}));

    // Without a selection nothing changes.
    const TransferSlots before = v.tables;
    v.motionRow = -1;
    v.scenarioRow = -1;
    DeleteMotionSlot(v);
    DeleteScenarioSlot(v);
    EXPECT_FALSE(RegisterMotionSlot(v).Accepted());
    EXPECT_FALSE(RegisterScenarioSlot(v).Accepted());
    EXPECT_EQ(v.tables, before);
}

// Scenario Register: the repeat and next combos' indexes minus one; both ends of the repeat
// combo are "Inf" (-1 and 100), and choosing the row again shows the same items.
TEST_F(DataTransferWindowTest, ScenarioRegisterFromTheCombos) {
    DataTransferWindowValues v = Open();
    struct Case {
        int repeatIndex;
        int nextIndex;
        int repeat;
        int next;
    };
    const Case cases[] = {{0, 0, -1, -1}, {101, 10, 100, 9}, {8, 3, 7, 2}};
    for (const Case& c : cases) {
        SelectScenarioRow(v, 4);
        v.scenario.name = "show.sce";
        v.scenario.gSensor = true;
        v.scenario.repeatIndex = c.repeatIndex;
        v.scenario.nextIndex = c.nextIndex;
        ASSERT_TRUE(RegisterScenarioSlot(v).Accepted());
        EXPECT_EQ(v.tables.Scenarios[4],
                  (ScenarioSlot{"show.sce", ScenarioSlot::kGSensor, c.repeat, c.next}));
        SelectScenarioRow(v, 0);
        SelectScenarioRow(v, 4);
        EXPECT_EQ(v.scenario.repeatIndex, c.repeatIndex);
        EXPECT_EQ(v.scenario.nextIndex, c.nextIndex);
    }
}

TEST(DataTransferFields, ReturnTimeReformat) {
    const struct {
        const char* typed;
        const char* shown;
        bool refocus;
    } cases[] = {
        {"1.27", "1.2", false},   {"  3", "3.0", false},  {"abc", "0.0", false},
        {"10.05", "10.0", false}, {"-0.5", "-0.5", true}, {"-0", "0.0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const ReturnTimeEdit edit = ReformatReturnTime(c.typed);
        EXPECT_EQ(edit.text, c.shown);
        EXPECT_EQ(edit.refocus, c.refocus);
    }
}

// The main button: update mode stores and closes; transfer mode refuses on a mismatch (message
// 90, whatever the answer) and closes only after a transfer that succeeded.
TEST(DataTransferFields, MainButton) {
    EXPECT_EQ(MainButtonCaption(DataTransferMode::Transfer), caption::kTransfer);
    EXPECT_EQ(MainButtonCaption(DataTransferMode::Update), caption::kUpdate);
    EXPECT_EQ(DecideConfirm(DataTransferMode::Update, true), ConfirmAction::StoreOnly);
    EXPECT_EQ(DecideConfirm(DataTransferMode::Transfer, true), ConfirmAction::RefuseMismatch);
    EXPECT_EQ(DecideConfirm(DataTransferMode::Transfer, false), ConfirmAction::Transfer);
    EXPECT_TRUE(ConfirmCloses(DataTransferMode::Update, false));
    EXPECT_FALSE(ConfirmCloses(DataTransferMode::Transfer, false));
    EXPECT_TRUE(ConfirmCloses(DataTransferMode::Transfer, true));
}

}  // namespace
}  // namespace zqx
