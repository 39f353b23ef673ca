/*
 * Checks how the project's motion and scenario transfer lists become fixed-size slot arrays and
 * back, and how slot forms are checked. ReadTransferSlots takes the number of motion slots from
 * the servo table and fills the slots from the list records in order. StoreTransferSlots replaces
 * both lists with one record per slot. RegisterMotion and RegisterScenario turn a form into a
 * slot, clear it, or refuse it with numbered messages. The fixture keeps the UI language English
 * because message texts are compared word for word.
 */
#include "core/model/transfer_slots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/language.h"
#include "core/model/project_data.h"
#include "core/model/project_file.h"
#include "support/ui_language.h"

namespace zqx {
namespace {

namespace fs = std::filesystem;

const fs::path kDemo = fs::path(ZQX_SOURCE_DIR) / "samples" / "demo";

class TransferSlotsTest : public testing::Test {
private:
    // Held for the lifetime of each fixture test, so the messages built in RegisterMotion are the
    // English ones.
    test::UILanguageScope m_english{Language::English};
};

// The number of motion slots follows the number of rows, as in the servo table test: 20 rows give
// 22 slots and 48 give 10.
CProjectData ProjectWithServos(int servos) {
    CProjectData project;
    CServoTable& table = project.EnsureServoTable();
    for (int s = 0; s < servos; ++s) {
        CServoParamData row;
        row.Name = "S" + std::to_string(100 + s);
        table.Append(row);
    }
    return project;
}

// Values holds the seven numbers stored for each slot. The expectations in
// StoredRecordsAndReadingBack fix the position of each number.
tagFILELISTDATA Record(std::int32_t id, std::int32_t flag, std::string name,
                       std::array<std::int32_t, 7> values) {
    tagFILELISTDATA r;
    r.Id = id;
    r.Flag = flag;
    r.Name = std::move(name);
    r.Values = values;
    return r;
}

TEST_F(TransferSlotsTest, DemoProjectSlots) {
    CProjectData project;
    ProgramState program;
    ASSERT_TRUE(ReadProject(kDemo / "demo.prj", project, program).Ok());
    const TransferSlotsRead read = ReadTransferSlots(project);
    ASSERT_TRUE(read.Ok()) << read.reason;
    const TransferSlots& slots = read.slots;
    // The demo's servo table gives 22 motion slots. Only the first three are in use.
    ASSERT_EQ(slots.Motions.size(), 22u);

    MotionSlot greet;
    greet.Name = "greet.mtn";
    greet.Flags = MotionSlot::kGSensor;
    greet.StartPose = -1;
    greet.Gyro = 0;
    EXPECT_EQ(slots.Motions[0], greet);
    EXPECT_EQ(slots.Motions[1].Name, "bow.mtn");
    EXPECT_EQ(slots.Motions[1].Gyro, MotionSlot::kNoPattern);
    EXPECT_EQ(slots.Motions[2].Name, "squat.mtn");
    // Every slot after the three listed motions reads as the default slot.
    for (std::size_t i = 3; i < slots.Motions.size(); ++i) {
        EXPECT_EQ(slots.Motions[i], MotionSlot{}) << i;
    }
    ScenarioSlot show;
    show.Name = "show.sce";
    show.RepeatCount = 1;
    EXPECT_EQ(slots.Scenarios[0], show);
    for (std::size_t i = 1; i < slots.Scenarios.size(); ++i) {
        EXPECT_EQ(slots.Scenarios[i], ScenarioSlot{}) << i;
    }

    // Storing the slots read gives the demo's lists back record for record.
    CProjectData again;
    ASSERT_TRUE(ReadProject(kDemo / "demo.prj", again, program).Ok());
    // Storing into a second read of the same file and comparing its lists with the original's
    // shows that a read followed by a store gives the same records back.
    StoreTransferSlots(slots, again);
    EXPECT_EQ(again.MotionTransferList, project.MotionTransferList);
    EXPECT_EQ(again.ScenarioTransferList, project.ScenarioTransferList);
}

TEST_F(TransferSlotsTest, StoredRecordsAndReadingBack) {
    CProjectData project = ProjectWithServos(48);  // 10 motion slots
    // Whatever the lists held before is replaced.
    for (int i = 0; i < 30; ++i) {
        project.MotionTransferList.Add("old" + std::to_string(i) + ".mtn");
    }
    project.ScenarioTransferList.Add("old.sce");

    // Ten motion slots match the count for 48 servos, so the store and the read later agree on the
    // size.
    TransferSlots slots = TransferSlots::WithMotionSlots(10);
    slots.Motions[1] = {"walk.mtn", 0x8000 | 0x0400, 5, 2, 37, 3, 9};
    slots.Motions[9] = {"kick.mtn", 0x0100, 0, -1, 0, 255, 255};
    slots.Scenarios[0] = {"dance.sce", 0x8000, -1, 4};
    slots.Scenarios[9] = {"loop.sce", 0, 100, -1};
    StoreTransferSlots(slots, project);

    // The 30 old motion records and the old scenario record are gone: each list now holds exactly
    // one record per slot.
    ASSERT_EQ(project.MotionTransferList.Size(), 10);
    // An unused slot is still written as a full record: the id is the slot index, the name is the
    // dashed name, the flag is 0, and the values are the defaults.
    EXPECT_EQ(*project.MotionTransferList.Get(0),
              Record(0, 0, "----------------", {0, 0, 0, 255, 0, 255, -1}));
    // The slot's members are reordered in the record: the walk slot's 5, 2, 37, 3, 9 are stored as
    // 2, 5, 37, 3, 0, 9, -1. Its two flags combine to 0x8400.
    EXPECT_EQ(*project.MotionTransferList.Get(1),
              Record(1, 0x8400, "walk.mtn", {2, 5, 37, 3, 0, 9, -1}));
    EXPECT_EQ(*project.MotionTransferList.Get(9),
              Record(9, 0x0100, "kick.mtn", {-1, 0, 0, 255, 0, 255, -1}));
    ASSERT_EQ(project.ScenarioTransferList.Size(), 10);
    // The scenario's -1 and 4 go to the fifth and seventh values. The sixth value is 255 in each
    // record here.
    EXPECT_EQ(*project.ScenarioTransferList.Get(0),
              Record(0, 0x8000, "dance.sce", {0, 0, 0, 0, -1, 255, 4}));
    EXPECT_EQ(*project.ScenarioTransferList.Get(5),
              Record(5, 0, "----------------", {0, 0, 0, 0, 0, 255, -1}));
    EXPECT_EQ(*project.ScenarioTransferList.Get(9),
              Record(9, 0, "loop.sce", {0, 0, 0, 0, 100, 255, -1}));

    // Reading back the stored lists gives exactly the slots that were stored.
    const TransferSlotsRead read = ReadTransferSlots(project);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.slots, slots);
}

// Each list gets 14 records but has only 10 slots, so records 10 to 13 are not read.
TEST_F(TransferSlotsTest, ReadingTakesRecordsInOrderUpToTheSlotCounts) {
    CProjectData project = ProjectWithServos(48);  // 10 motion slots
    for (int i = 0; i < 14; ++i) {
        project.MotionTransferList.Add(
            Record(i, 0, "m" + std::to_string(i) + ".mtn", {0, 1, 10, 255, 0, 255, -1}));
        project.ScenarioTransferList.Add(
            Record(i, 0, "s" + std::to_string(i) + ".sce", {0, 0, 0, 0, 3, 255, 1}));
    }
    // An empty-slot record reads as the cleared slot whatever values it carries.
    project.MotionTransferList.Get(2)->Name = "----------------";
    project.MotionTransferList.Get(2)->Values = {7, 7, 7, 7, 7, 7, 7};
    project.ScenarioTransferList.Get(3)->Name = "----------------";
    project.ScenarioTransferList.Get(3)->Values = {7, 7, 7, 7, 7, 7, 7};

    const TransferSlotsRead read = ReadTransferSlots(project);
    ASSERT_TRUE(read.Ok());
    ASSERT_EQ(read.slots.Motions.size(), 10u);
    EXPECT_EQ(read.slots.Motions[9].Name, "m9.mtn");
    // A motion record's second value becomes ReturnPose. A scenario record's seventh value becomes
    // NextScenario, as the following check shows.
    EXPECT_EQ(read.slots.Motions[9].ReturnPose, 1);
    EXPECT_EQ(read.slots.Motions[2], MotionSlot{});
    EXPECT_EQ(read.slots.Scenarios[9].Name, "s9.sce");
    EXPECT_EQ(read.slots.Scenarios[9].NextScenario, 1);
    EXPECT_EQ(read.slots.Scenarios[3], ScenarioSlot{});

    // Fewer records than slots: the rest stay empty. No servo table: 60 slots.
    CProjectData bare;
    bare.MotionTransferList.Add("only.mtn");
    const TransferSlotsRead few = ReadTransferSlots(bare);
    ASSERT_EQ(few.slots.Motions.size(), 60u);
    EXPECT_EQ(few.slots.Motions[0].Name, "only.mtn");
    EXPECT_FALSE(few.slots.Motions[1].Used());
}

// 127 bytes is the longest name accepted. One byte more makes the whole read fail.
TEST_F(TransferSlotsTest, NamesLongerThan127BytesAreRefused) {
    const std::string fits(127, 'a');
    const std::string tooLong(128, 'a');
    for (const bool scenario : {false, true}) {
        CProjectData project = ProjectWithServos(20);
        CFileListData& list = scenario ? project.ScenarioTransferList : project.MotionTransferList;
        list.Add(fits);
        EXPECT_TRUE(ReadTransferSlots(project).Ok());
        list.Add(tooLong);
        const TransferSlotsRead read = ReadTransferSlots(project);
        EXPECT_EQ(read.status, TransferSlotsStatus::NameTooLong);
        // The too-long name is record 1, the second one added. The reason names that index and the
        // list's tag.
        EXPECT_EQ(read.reason, scenario ? "[SCNT] record 1: name longer than 127 bytes"
                                        : "[MTNT] record 1: name longer than 127 bytes");
        // On failure no slot is filled, not even the valid record 0, in either list.
        EXPECT_FALSE(read.slots.Motions[0].Used());
        EXPECT_FALSE(read.slots.Scenarios[0].Used());
    }
}

// Keeping only the numbers lets each case state its expected messages as a short list such as {91,
// 92}.
std::vector<int> Numbers(const MotionRegisterResult& r) {
    std::vector<int> numbers;
    for (const SlotMessage& m : r.messages) {
        numbers.push_back(m.number);
    }
    return numbers;
}

// From the cases: 91 goes with the return pose, 92 and 93 with the start pose, and 94 with the
// return time, which is accepted from 1 to 100. A form that fails several checks gets several
// messages, in ascending number order.
TEST_F(TransferSlotsTest, MotionRegisterChecksTheLoopFields) {
    struct Case {
        int poses;
        int ret;
        int start;
        int time;
        std::vector<int> messages;  // empty: stored
    };
    const Case cases[] = {
        {10, 10, 9, 15, {}},           {10, 10, 1, 1, {}},
        {10, 1, 1, 100, {}},           {10, 10, 10, 15, {92}},  // start pose past P - 1
        {10, 11, 9, 15, {91}},                                  // return pose past P
        {10, 3, 4, 15, {93}},  // start pose not before the return pose
        {10, 5, 0, 15, {92}},  // start pose 0 is before the first pose
        {10, 5, 2, 0, {94}},           {10, 5, 2, 101, {94}},
        {10, 12, 12, 0, {91, 92, 94}},  // every failing rule at once
        {0, 1, 1, 10, {91, 92}},        // no motion chosen: no pose to return to
        {1, 1, 1, 10, {92}},            // a one-pose motion cannot loop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("P=" + std::to_string(c.poses) + " r=" + std::to_string(c.ret) +
                     " s=" + std::to_string(c.start) + " t=" + std::to_string(c.time));
        MotionSlotForm form;
        form.MotionName = "walk.mtn";
        form.PoseCount = c.poses;
        form.ReturnPose = c.ret;
        form.StartPose = c.start;
        form.ReturnTime = c.time;
        const MotionRegisterResult r = RegisterMotion(form);
        EXPECT_EQ(Numbers(r), c.messages);
        if (c.messages.empty()) {
            EXPECT_EQ(r.status, SlotRegisterStatus::Stored);
            EXPECT_EQ(r.slot.ReturnPose, c.ret);
            // The slot stores the start pose one below the form's value, so s = 9 is stored as 8.
            EXPECT_EQ(r.slot.StartPose, c.start - 1);
            EXPECT_EQ(r.slot.ReturnTime, c.time);
            EXPECT_FALSE(r.resetLoopFields);
        } else {
            EXPECT_EQ(r.status, SlotRegisterStatus::Refused);
            EXPECT_FALSE(r.Accepted());
        }
    }

    // Each message names its own field and range.
    MotionSlotForm form;
    form.MotionName = "walk.mtn";
    form.PoseCount = 10;
    form.ReturnPose = 11;
    form.StartPose = 11;
    form.ReturnTime = 5;
    const MotionRegisterResult r = RegisterMotion(form);
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0].field, SlotField::ReturnPose);
    EXPECT_EQ(r.messages[0].text, "Return Pose is from 1 to 10.");
    EXPECT_EQ(r.messages[1].field, SlotField::StartPose);
    EXPECT_EQ(r.messages[1].text, "Start Pose is from 2 to 9.");
    // Text joins the messages with a newline and adds none at the end.
    EXPECT_EQ(r.Text(), "Return Pose is from 1 to 10.\nStart Pose is from 2 to 9.");
}

TEST_F(TransferSlotsTest, MotionRegisterStoresTheSlot) {
    // Return pose 0 (or less): no loop, whatever the other loop fields hold.
    for (const int ret : {0, -4}) {
        MotionSlotForm form;
        form.MotionName = "walk.mtn";
        form.PoseCount = 3;
        form.ReturnPose = ret;
        form.StartPose = 7;
        form.ReturnTime = 500;
        const MotionRegisterResult r = RegisterMotion(form);
        ASSERT_EQ(r.status, SlotRegisterStatus::Stored);
        // The loop fields are zeroed and the start pose set to -1. resetLoopFields is set, unlike
        // in any stored case above.
        EXPECT_EQ(r.slot.ReturnPose, 0);
        EXPECT_EQ(r.slot.StartPose, -1);
        EXPECT_EQ(r.slot.ReturnTime, 0);
        EXPECT_TRUE(r.resetLoopFields);
    }

    struct FlagCase {
        bool gSensor, timeLink, angleLink, initialAngleLink;
        std::int32_t flags;
    };
    // Worked flags: G-sensor gives 0x8000, time link 0x0100, angle link 0x0200 and initial angle
    // link 0x0400. When both angle links are chosen, only 0x0400 is kept.
    const FlagCase flagCases[] = {
        {false, false, false, false, 0},     {true, true, false, false, 0x8100},
        {false, false, true, false, 0x0200}, {false, false, false, true, 0x0400},
        {true, false, true, true, 0x8400},  // never both links
    };
    for (const FlagCase& c : flagCases) {
        MotionSlotForm form;
        form.MotionName = "walk.mtn";
        form.GSensor = c.gSensor;
        form.TimeLink = c.timeLink;
        form.AngleLink = c.angleLink;
        form.InitialAngleLink = c.initialAngleLink;
        form.Analog = 2;
        form.Gyro = -1;  // "----------------" chosen
        const MotionRegisterResult r = RegisterMotion(form);
        ASSERT_EQ(r.status, SlotRegisterStatus::Stored);
        EXPECT_EQ(r.slot.Flags, c.flags);
        EXPECT_EQ(r.slot.Name, "walk.mtn");
        EXPECT_EQ(r.slot.Analog, 2);
        // A gyro choice of -1 is stored as kNoPattern.
        EXPECT_EQ(r.slot.Gyro, MotionSlot::kNoPattern);
    }

    MotionSlotForm none;
    // The dashed name clears the slot whatever else is set, so the G-sensor flag chosen here is
    // dropped.
    none.MotionName = "----------------";
    none.GSensor = true;
    const MotionRegisterResult cleared = RegisterMotion(none);
    EXPECT_EQ(cleared.status, SlotRegisterStatus::Cleared);
    EXPECT_EQ(cleared.slot, MotionSlot{});

    MotionSlotForm longName;
    longName.MotionName = std::string(128, 'x');
    // Registering uses the same 127-byte name limit as reading, and the single message points at
    // the name field.
    const MotionRegisterResult refused = RegisterMotion(longName);
    EXPECT_EQ(refused.status, SlotRegisterStatus::Refused);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].field, SlotField::Name);
}

TEST_F(TransferSlotsTest, ScenarioRegister) {
    const ScenarioRegisterResult stored = RegisterScenario({"dance.sce", true, 100, 9});
    ASSERT_EQ(stored.status, SlotRegisterStatus::Stored);
    // The boolean becomes flag 0x8000, and the two numbers pass into the slot unchanged.
    EXPECT_EQ(stored.slot, (ScenarioSlot{"dance.sce", 0x8000, 100, 9}));

    const ScenarioRegisterResult inf = RegisterScenario({"dance.sce", false, -1, -1});
    EXPECT_EQ(inf.slot, (ScenarioSlot{"dance.sce", 0, -1, -1}));

    const ScenarioRegisterResult cleared = RegisterScenario({"----------------", true, 5, 2});
    EXPECT_EQ(cleared.status, SlotRegisterStatus::Cleared);
    EXPECT_EQ(cleared.slot, ScenarioSlot{});
    // A cleared scenario slot has NextScenario -1, not 0.
    EXPECT_EQ(cleared.slot.NextScenario, -1);

    // Refused: a third value of 101 or -2 (the accepted cases use -1 and 100), a next scenario of
    // 10 (9 is accepted above), and a 128-byte name.
    for (const ScenarioSlotForm& bad :
         {ScenarioSlotForm{"a.sce", false, 101, -1}, ScenarioSlotForm{"a.sce", false, -2, -1},
          ScenarioSlotForm{"a.sce", false, 0, 10},
          ScenarioSlotForm{std::string(128, 'a'), false, 0, -1}}) {
        EXPECT_EQ(RegisterScenario(bad).status, SlotRegisterStatus::Refused) << bad.ScenarioName;
    }
}

TEST(TransferSlotFields, ReturnTimeTextIsReadInExactTenths) {
    struct Case {
        const char* text;
        int tenths;
        bool negative;
    };
    // Worked values: "1.27" is cut to 12 tenths, "-0.05" gives 0 but is still marked negative,
    // "-0" is not marked negative, and a huge value stops at 1000000 tenths.
    const Case cases[] = {
        {"0.3", 3, false},  // not 2 (0.3 * 10 in binary is 2.999...)
        {"0.7", 7, false},    {"1.27", 12, false}, {"10", 100, false},
        {"10.0", 100, false}, {" 2.5", 25, false}, {"+1.5", 15, false},
        {"abc", 0, false},    {"", 0, false},      {".5", 5, false},
        {"-0.5", -5, true},   {"-0.05", 0, true},  {"-0", 0, false},
        {"-0.0", 0, false},   {"4.99", 49, false}, {"99999999999", 1000000, false},
    };
    for (const Case& c : cases) {
        const ReturnTimeInput input = ParseReturnTime(c.text);
        EXPECT_EQ(input.tenths, c.tenths) << c.text;
        EXPECT_EQ(input.negative, c.negative) << c.text;
    }
    // The text always has one decimal digit, so 0 tenths prints as "0.0" and 100 as "10.0".
    EXPECT_EQ(ReturnTimeText(15), "1.5");
    EXPECT_EQ(ReturnTimeText(0), "0.0");
    EXPECT_EQ(ReturnTimeText(100), "10.0");
    EXPECT_EQ(ReturnTimeText(3), "0.3");
    EXPECT_EQ(ReturnTimeText(-5), "-0.5");
}

TEST(TransferSlotFields, MotionPoseCount) {
    // greet.mtn in the demo has 7 poses. The dashed name, an empty name and a missing file all
    // count 0.
    EXPECT_EQ(MotionPoseCount(kDemo, "greet.mtn"), 7);
    EXPECT_EQ(MotionPoseCount(kDemo, "----------------"), 0);
    EXPECT_EQ(MotionPoseCount(kDemo, ""), 0);
    EXPECT_EQ(MotionPoseCount(kDemo, "missing.mtn"), 0);
    // A name that leaves the motion folder reads nothing, even where a motion is.
    EXPECT_EQ(MotionPoseCount(kDemo / "Pose", "../Motion/greet.mtn"), 0);
}

}  // namespace
}  // namespace zqx
