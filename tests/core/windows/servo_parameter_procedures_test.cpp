/*
 * Drives the servo ID check, the bus search and the parameter update against a FakeBoard behind a
 * ScriptedPort on a ManualClock. Each test builds a Rig, places FakeServos at bus IDs, runs one
 * procedure through a fresh RobotLink and then inspects three things: the returned probes or
 * status, the servo frames the board received, and what the RecordingReporter saw (progress,
 * beeps, message numbers). The update tests also read back the fake servo's memory to confirm
 * where each parameter landed.
 */
#include "core/windows/servo_parameter_procedures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/link/fake_board.h"
#include "support/scripted_port.h"
#include "support/servo_rows.h"
#include "support/test_catalogue.h"

namespace zqx {
namespace {

using test::FakeBoard;
using test::FakeServo;
using test::kNoReadBackType;
using test::kReadBackType;
using test::ScriptedPort;

// Position of a beep in the reporter's progress list, so beeps and progress can be checked as one
// sequence.
constexpr int kBeep = RecordingReporter::kBeepMark;
// The Rig rewrites every catalogue entry to this model number, so a default Servo() matches its
// row's type and kOtherModel never does.
constexpr int kModel = 0x3100;
constexpr int kOtherModel = 0x2100;

// A servo of model `model` with margins, slopes and punch set.
FakeServo Servo(int model = kModel) {
    FakeServo servo(600, 100, 20, 40, 50);
    // The model number is stored low byte first in memory bytes 0 and 1, where the check reads it
    // back.
    servo.memory[0] = static_cast<std::uint8_t>(model & 0xFF);
    servo.memory[1] = static_cast<std::uint8_t>(model >> 8);
    servo.memory[24] = 2;  // CW margin
    servo.memory[25] = 3;  // CCW margin
    return servo;
}

// Members are built in declaration order, so the clock exists before the port and board that take
// it, and the port before the board.
struct Rig {
    ManualClock clock;
    ScriptedPort port{&clock};
    FakeBoard board{port, clock};
    ReverseTable reverse;
    RecordingReporter reporter;
    ServoCatalogue catalogue = test::LinkTestCatalogue();
    CServoTable servos;

    // Copies each catalogue entry with its model number set to kModel, since the shared test
    // catalogue is not built with the models these tests compare.
    Rig() {
        ServoCatalogue withModels;
        for (ServoTypeEntry entry : catalogue.Entries()) {
            entry.record.modelNumber = kModel;
            withModels.Append(entry);
        }
        catalogue = withModels;
    }
    // Each call makes a new RobotLink over the same port, reverse table and clock, so the frames
    // from all calls gather on one board.
    RobotLink Link() { return RobotLink(&port, reverse, clock); }

    // The servo packets sent, as (lead, id, flags, address).
    struct Sent {
        char lead;
        int id, flags, address;
        bool operator==(const Sent&) const = default;
    };
    // Keeps only frames led by 'S' or 'T' and takes bytes 4, 5 and 6 as ID, flags and address.
    std::vector<Sent> ServoFrames() const {
        std::vector<Sent> sent;
        for (const FakeBoard::Frame& f : board.frames) {
            if (f.lead == 'S' || f.lead == 'T') {
                sent.push_back({f.lead, f.bytes[4], f.bytes[5], f.bytes[6]});
            }
        }
        return sent;
    }
};

TEST(ServoIdCheckTest, StatusOfEachKindOfRow) {
    Rig rig;
    rig.servos.Append(test::ServoRow(1, kReadBackType));  // answers: OK
    rig.servos.Append(test::ServoRow(2, kReadBackType));  // missing: NG
    CServoParamData dashed = test::ServoRow(3, kReadBackType);
    dashed.Name = "-003";
    rig.servos.Append(dashed);                            // answers: None
    rig.servos.Append(test::ServoRow(4, kReadBackType));  // another model: Diff.
    // A type missing from the catalogue has no model to compare, so another model still counts as
    // Ok.
    rig.servos.Append(test::ServoRow(5, 42));             // type not in the catalogue: OK
    rig.board.servos[1] = Servo();
    rig.board.servos[3] = Servo();
    rig.board.servos[4] = Servo(kOtherModel);
    rig.board.servos[5] = Servo(kOtherModel);

    // std::nullopt checks every row; a row index limits the check to that row.
    const ServoCheckResult result =
        RunServoIdCheck(rig.Link(), rig.servos, rig.catalogue, std::nullopt, rig.reporter);
    ASSERT_EQ(result.status, ServoProcedureStatus::Done);
    // One probe per row, in row order.
    ASSERT_EQ(result.probes.size(), 5u);
    const ServoRowStatus expected[] = {ServoRowStatus::Ok, ServoRowStatus::NotGood,
                                       ServoRowStatus::None, ServoRowStatus::Differs,
                                       ServoRowStatus::Ok};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(result.probes[k].row, k);
        EXPECT_EQ(result.probes[k].status, expected[k]) << "row " << k;
    }
    EXPECT_TRUE(result.probes[3].typeDiffers);
    // Only a servo that answers gets a read; a missing one gets none.
    EXPECT_FALSE(result.probes[1].read.has_value());
    ASSERT_TRUE(result.probes[0].read.has_value());
    EXPECT_EQ(result.probes[0].read->MarginA, 2);  // address 24
    EXPECT_EQ(result.probes[0].read->MarginB, 3);  // address 25

    // Progress 90 / 5 x (r + 1), then the end with two beeps 100 ms apart, then message 86.
    EXPECT_EQ(rig.reporter.ProgressValues(),
              (std::vector<int>{18, 36, 54, 72, 90, 100, kBeep, kBeep, 0}));
    EXPECT_EQ(rig.reporter.Beeps(), (std::vector<LinkBeep>{kDoneBeep, kDoneBeep}));
    // Only row 3 differs, and it produces a single type-differs message.
    EXPECT_EQ(rig.reporter.MessageNumbers(), std::vector<int>{kMsgServoTypeDiffers});
}

// pingOnly servos answer a ping but fail the parameter read: a read-back type then shows NotGood,
// a no-read-back type stays Unchecked.
TEST(ServoIdCheckTest, AFailedReadShowsNgOrDashesForADefaultParameterType) {
    Rig rig;
    rig.servos.Append(test::ServoRow(7, kReadBackType));
    rig.servos.Append(test::ServoRow(8, kNoReadBackType));
    for (const int id : {7, 8}) {
        rig.board.servos[id] = Servo();
        rig.board.pingOnly.insert(id);
    }
    const ServoCheckResult result =
        RunServoIdCheck(rig.Link(), rig.servos, rig.catalogue, std::nullopt, rig.reporter);
    ASSERT_EQ(result.probes.size(), 2u);
    EXPECT_EQ(result.probes[0].status, ServoRowStatus::NotGood);
    EXPECT_EQ(result.probes[1].status, ServoRowStatus::Unchecked);
    EXPECT_FALSE(result.probes[0].read.has_value());
    EXPECT_FALSE(result.probes[1].read.has_value());
}

// Row index 1 holds ID 2, so every frame goes to ID 2, and with one row the progress jumps
// straight to 90.
TEST(ServoIdCheckTest, OnlyTheSelectedRow) {
    Rig rig;
    for (const int id : {1, 2, 3}) {
        rig.servos.Append(test::ServoRow(id, kReadBackType));
        rig.board.servos[id] = Servo();
    }
    const ServoCheckResult result =
        RunServoIdCheck(rig.Link(), rig.servos, rig.catalogue, 1, rig.reporter);
    ASSERT_EQ(result.probes.size(), 1u);
    EXPECT_EQ(result.probes[0].row, 1);
    EXPECT_EQ(result.probes[0].id, 2);
    for (const Rig::Sent& sent : rig.ServoFrames()) {
        EXPECT_EQ(sent.id, 2);
    }
    EXPECT_EQ(rig.reporter.ProgressValues(), (std::vector<int>{90, 100, kBeep, kBeep, 0}));
}

// The port fails at its second write; the check stops with DeviceLost, a single robot-lost
// message, no beeps and progress reset to 0.
TEST(ServoIdCheckTest, ALostDeviceStopsWithOneMessage) {
    Rig rig;
    for (const int id : {1, 2, 3}) {
        rig.servos.Append(test::ServoRow(id, kReadBackType));
        rig.board.servos[id] = Servo();
    }
    rig.port.LoseAtWrite(2);
    const ServoCheckResult result =
        RunServoIdCheck(rig.Link(), rig.servos, rig.catalogue, std::nullopt, rig.reporter);
    EXPECT_EQ(result.status, ServoProcedureStatus::DeviceLost);
    EXPECT_EQ(rig.reporter.MessageNumbers(), std::vector<int>{kMsgRobotLost});
    EXPECT_TRUE(rig.reporter.Beeps().empty());
    EXPECT_EQ(rig.reporter.ProgressValues().back(), 0);
}

// The search pings IDs 1 to 127 in order and keeps one probe per answering ID; ID 40 is listed but
// silent, so it yields no probe.
TEST(ServoSearchTest, FindsEveryAnsweringIdAndMarksTheUnlisted) {
    Rig rig;
    rig.servos.Append(test::ServoRow(2, kReadBackType));
    rig.servos.Append(test::ServoRow(40, kReadBackType));  // not on the bus
    rig.board.servos[2] = Servo();
    rig.board.servos[9] = Servo(kOtherModel);
    rig.board.servos[127] = Servo();
    rig.board.servos[128] = Servo();  // beyond the scan
    const ServoCheckResult result =
        RunServoSearch(rig.Link(), rig.servos, rig.catalogue, rig.reporter);
    ASSERT_EQ(result.status, ServoProcedureStatus::Done);
    ASSERT_EQ(result.probes.size(), 3u);
    EXPECT_EQ(result.probes[0].row, 0);
    EXPECT_EQ(result.probes[0].status, ServoRowStatus::Ok);
    // A row of -1 marks a servo no listed row has; its status is None.
    EXPECT_EQ(result.probes[1].row, -1);
    EXPECT_EQ(result.probes[1].id, 9);
    EXPECT_EQ(result.probes[1].status, ServoRowStatus::None);
    EXPECT_EQ(result.probes[2].id, 127);

    // Every ID 1..127 was pinged once; progress ID x 0.7, then the end without message 86.
    int pings = 0;
    for (const Rig::Sent& sent : rig.ServoFrames()) {
        // A ping is recognised by its status-reply flags.
        pings += sent.flags == kServoFlagsStatusReply ? 1 : 0;
    }
    EXPECT_EQ(pings, 127);
    const std::vector<int>& progress = rig.reporter.ProgressValues();
    // One value per ID, then 100, two beeps and the final 0.
    ASSERT_EQ(progress.size(), 127u + 4u);
    EXPECT_EQ(progress[0], 0);
    // Values are truncated, e.g. index 9 is ID 10, 10 x 0.7 = 7, and ID 127 gives 88.9, shown as
    // 88.
    EXPECT_EQ(progress[9], 7);
    EXPECT_EQ(progress[126], 88);
    // Unlike the ID check, the other model at ID 9 raises no message here.
    EXPECT_TRUE(rig.reporter.Messages().empty());

    // Applied to the window, the unlisted servo becomes a row of its own.
    ServoParameterWindow window(rig.servos, rig.catalogue);
    // Each probe with row -1 is appended as a new row, so IDs 9 and 127 follow the two listed
    // rows.
    window.ApplyCheck(result);
    ASSERT_EQ(window.RowCount(), 4);
    EXPECT_EQ(window.Servos().Rows()[2].Id, 9);
    EXPECT_EQ(window.Servos().Rows()[3].Id, 127);
}

// Every record field gets a distinct value so each write can be traced to its address in servo
// memory.
ServoUpdatePlan PlanFor(int currentId, int newId) {
    ServoUpdatePlan plan;
    plan.currentId = currentId;
    plan.newId = newId;
    plan.record.MaxAngle = 1200;
    plan.record.MinAngle = -1100;
    plan.record.MarginA = 21;
    plan.record.MarginB = 22;
    plan.record.SlopeA = 23;
    plan.record.SlopeB = 24;
    plan.record.Punch = 250;
    return plan;
}

TEST(ServoUpdateTest, ChangingTheIdFromOneToFive) {
    Rig rig;
    rig.board.servos[1] = Servo();
    const ServoUpdateResult result = RunServoUpdate(rig.Link(), PlanFor(1, 5), rig.reporter);
    EXPECT_EQ(result.status, ServoProcedureStatus::Done);
    EXPECT_TRUE(result.idChanged);

    // Parameters to 1 (limits at 8, then margins at 24), the ID change at 4, the commit to 5,
    // the torque at 5.
    using Sent = Rig::Sent;
    // Parameter writes go to the current ID 1, ending with the ID write at address 4; the
    // following frames address the new ID 5.
    EXPECT_EQ(rig.ServoFrames(), (std::vector<Sent>{{'T', 1, 0x09, 8},
                                                    {'T', 1, 0x09, 24},
                                                    {'T', 1, 0x09, 4},
                                                    {'S', 5, 0x60, 0xFF},
                                                    {'S', 5, 0x00, 36}}));
    const std::vector<FakeBoard::Frame> frames = rig.board.frames;
    ASSERT_EQ(frames.size(), 5u);
    // The torque frame is sent 3000 ms of manual-clock time after the commit frame.
    EXPECT_EQ(frames[4].atMs - frames[3].atMs, 3000u);

    // The fake board now holds the servo under its new ID.
    ASSERT_EQ(rig.board.servos.count(5), 1u);
    const FakeServo& servo = rig.board.servos[5];
    EXPECT_EQ(servo.memory[24], 21);  // CW margin
    EXPECT_EQ(servo.memory[25], 22);  // CCW margin
    // Slopes land at addresses 26 and 27.
    EXPECT_EQ(servo.memory[26], 23);
    EXPECT_EQ(servo.memory[27], 24);
    EXPECT_EQ(servo.TorqueMode(), 1);
    EXPECT_EQ(rig.reporter.ProgressValues(), (std::vector<int>{10, 30, 40, 50, 60, 80, 100, 0}));
    EXPECT_TRUE(rig.reporter.Messages().empty());
}

// Each case sets up its own bus and port loss; every failure still ends with progress reset to 0.
TEST(ServoUpdateTest, FailuresStopWithTheirMessage) {
    struct Case {
        const char* what;
        int busId;     // where the servo answers
        int lostAt;    // the write at which the device goes away; 0 never
        bool differs;  // message 87 first
        ServoProcedureStatus status;
        std::vector<int> messages;
        int frames;  // servo frames that reached the board; -1: not all five
    };
    // With no servo at 1, the first write fails and nothing more is sent; differing kinds only
    // warn and all five frames go out; a loss at write 4 cuts the sequence short.
    const Case cases[] = {
        {"no servo at 1", 0, 0, false, ServoProcedureStatus::WriteFailed, {kMsgSetParamsFailed}, 1},
        {"kinds differ, still written",
         1,
         0,
         true,
         ServoProcedureStatus::Done,
         {kMsgServoKindsDiffer},
         5},
        {"device lost part-way",
         1,
         4,
         false,
         ServoProcedureStatus::DeviceLost,
         {kMsgRobotLost},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Rig per case keeps frames, messages and the lost port from carrying over.
        Rig rig;
        if (c.busId != 0) {
            rig.board.servos[c.busId] = Servo();
        }
        if (c.lostAt != 0) {
            rig.port.LoseAtWrite(c.lostAt);
        }
        ServoUpdatePlan plan = PlanFor(1, 5);
        plan.typeDiffers = c.differs;
        const ServoUpdateResult result = RunServoUpdate(rig.Link(), plan, rig.reporter);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(rig.reporter.MessageNumbers(), c.messages);
        if (c.frames < 0) {
            EXPECT_LT(rig.ServoFrames().size(), 5u);
        } else {
            EXPECT_EQ(rig.ServoFrames().size(), static_cast<std::size_t>(c.frames));
        }
        EXPECT_EQ(rig.reporter.ProgressValues().back(), 0);
    }
}

// When the new ID equals the current one, every frame goes to ID 3 and the ID address is never
// written.
TEST(ServoUpdateTest, WithoutAnIdChangeNoIdFrameIsSent) {
    Rig rig;
    rig.board.servos[3] = Servo();
    const ServoUpdateResult result = RunServoUpdate(rig.Link(), PlanFor(3, 3), rig.reporter);
    EXPECT_EQ(result.status, ServoProcedureStatus::Done);
    for (const Rig::Sent& sent : rig.ServoFrames()) {
        EXPECT_EQ(sent.id, 3);
        EXPECT_NE(sent.address, kServoAddrId);
    }
}

}  // namespace
}  // namespace zqx
