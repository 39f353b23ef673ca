/*
 * Tests how servo entries are built from a servo table, a pose, a trim table and torque flags, and
 * how they are sent as packets. Each packet goes through a RobotLink over a ScriptedPort driven by
 * a ManualClock, and a RecordingReporter collects the messages. Whole-pose sends write a lead
 * block of 'S' and a length, then the packet: first one torque packet, then move packets of at
 * most 24 servos. Failures end in kMsgServoTransferFailed reported once.
 */
#include "core/link/pose_send.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/model/pose_data.h"
#include "core/model/servo_table.h"
#include "support/scripted_port.h"
#include "support/servo_rows.h"

namespace zqx {
namespace {

using test::B;
using test::Bytes;
using test::ScriptedPort;

using test::ServoTag;

// Uses fixed torque 100 and slopes 32, the table values that SynchOn and InitPose send in place of
// the pose's.
CServoParamData Row(int id, double initAngle = 0.0, int punch = 8) {
    CServoParamData row = test::ServoRow(id);
    row.InitAngle.Set(initAngle);
    row.Punch = punch;
    row.Torq = 100;
    row.Slo = 32;
    row.RevSlo = 32;
    return row;
}

tagPOSEDATA Entry(int id, double angle, int maxTorque = 80, int complianceR = 10,
                  int complianceL = 20) {
    tagPOSEDATA e;
    e.Tag = ServoTag(id);
    e.Angle.Set(angle);
    e.MaxTorque.Set(maxTorque);
    e.ComplianceR.Set(complianceR);
    e.ComplianceL.Set(complianceL);
    return e;
}

// n servos with ids 1..n, all at initial angle 0, in a pose at angle 0.
struct PoseRig {
    CServoTable servos;
    CPoseData pose;
    PoseSendInputs inputs;

    explicit PoseRig(int n) {
        for (int id = 1; id <= n; ++id) {
            servos.Append(Row(id));
            pose.Append(Entry(id, 0.0));
        }
        inputs.servos = &servos;
        inputs.pose = &pose;
        // A servo time of 10 gives the smallest goal time, 100.
        inputs.servoTime = 10;
    }
};

TEST(PoseSendTest, GoalTimeIsTheServoTimeInTensLimitedTo100To500) {
    // The goal is servo time × 10 clamped to 100..500; INT_MAX must still come out as 500.
    const std::pair<int, int> cases[] = {{-3, 100}, {0, 100},  {9, 100},
                                         {10, 100}, {11, 110}, {25, 250},
                                         {50, 500}, {51, 500}, {2147483647, 500}};
    for (const auto& [servoTime, goal] : cases) {
        EXPECT_EQ(WholePoseGoalTime(servoTime), goal) << servoTime;
    }
}

TEST(PoseSendTest, EntryTakesAnglesFromTableAndPoseAndTheRestAsTheCommandSays) {
    PoseRig rig(0);
    rig.servos.Append(Row(7, 12.3, /*punch=*/9));
    rig.servos.Append(Row(3, -90.0, /*punch=*/11));
    rig.pose.Append(Entry(7, -2.5, /*maxTorque=*/70, /*R=*/5, /*L=*/6));
    rig.pose.Append(Entry(3, 0.1, 60, 7, 8));
    rig.inputs.trims[0] = -15;
    rig.inputs.trims[1] = 4;
    rig.inputs.servoTime = 25;
    rig.inputs.torqueFlags = {0, 1};

    // Angle = (table initial angle + pose angle) × 10 + the trim at the row's index; trims and
    // torque flags are indexed by row, not by id.
    const TransmissionEntries built = BuildTransmissionEntries(rig.inputs);

    ASSERT_EQ(built.status, PoseSendStatus::Sent);
    ASSERT_EQ(built.entries.size(), 2u);
    const ServoMultiEntry& a = built.entries[0];
    EXPECT_EQ(a.Id, 7);
    EXPECT_EQ(a.Angle, 123 - 25 - 15);  // (12.3 - 2.5) x 10 plus the trim of row 0
    EXPECT_EQ(a.Time, 250);
    EXPECT_EQ(a.SlopeA, 5);  // CW slope: compliance R
    EXPECT_EQ(a.SlopeB, 6);  // CCW slope: compliance L
    EXPECT_EQ(a.Punch, 9);   // from the servo table
    EXPECT_EQ(a.MaxTorque, 70);
    EXPECT_EQ(a.TorqueMode, 0);
    const ServoMultiEntry& b = built.entries[1];
    EXPECT_EQ(b.Id, 3);
    EXPECT_EQ(b.Angle, -900 + 1 + 4);
    EXPECT_EQ(b.Punch, 11);
    EXPECT_EQ(b.TorqueMode, 1);
}

TEST(PoseSendTest, PoseEntriesAreFoundByTheServosTag) {
    PoseRig rig(0);
    rig.servos.Append(Row(1));
    rig.servos.Append(Row(2));
    rig.pose.Append(Entry(2, 20.0));
    rig.pose.Append(Entry(1, 10.0));

    // The pose is listed in the opposite order, yet the entries follow table order: 10.0° gives
    // 100 and 20.0° gives 200.
    const TransmissionEntries built = BuildTransmissionEntries(rig.inputs);

    ASSERT_EQ(built.entries.size(), 2u);
    EXPECT_EQ(built.entries[0].Angle, 100);
    EXPECT_EQ(built.entries[1].Angle, 200);
}

TEST(PoseSendTest, RowsWithoutTrimOrTorqueFlagTakeZeroTrimAndTheirUseMark) {
    PoseRig rig(50);
    rig.inputs.trims.fill(7);
    // 50 rows but 48 trims, and no torque flags, so TorqueMode comes from each row's UseServo: 1
    // everywhere except row 49, set to 0 here.
    rig.servos.Rows()[49].UseServo = 0;

    const TransmissionEntries built = BuildTransmissionEntries(rig.inputs);

    ASSERT_EQ(built.entries.size(), 50u);
    EXPECT_EQ(built.entries[47].Angle, 7);
    EXPECT_EQ(built.entries[48].Angle, 0);  // the trim table ends at row 47
    EXPECT_EQ(built.entries[48].TorqueMode, 1);
    EXPECT_EQ(built.entries[49].TorqueMode, 0);
}

TEST(PoseSendTest, ServoWithoutPoseEntrySendsNothing) {
    PoseRig rig(3);
    rig.pose.Entries().erase(rig.pose.Entries().begin() + 1);
    ManualClock clock;
    ScriptedPort port(&clock);
    RecordingReporter reporter;

    // Removing servo 2's pose entry leaves row 1 without one; nothing may reach the port.
    EXPECT_EQ(BuildTransmissionEntries(rig.inputs).missingRow, 1);
    EXPECT_EQ(SendTransmissionPose(RobotLink(&port, clock), rig.inputs, reporter),
              PoseSendStatus::NoPoseEntry);

    EXPECT_TRUE(port.Writes().empty());
    EXPECT_EQ(reporter.MessageNumbers(), std::vector<int>{kMsgServoTransferFailed});
}

TEST(PoseSendTest, ThirtyServosGoAsOneTorquePacketAndTwoMovePackets) {
    PoseRig rig(30);
    rig.pose.Entries()[0].Angle.Set(-90.0);
    ManualClock clock;
    ScriptedPort port(&clock);
    RecordingReporter reporter;

    EXPECT_EQ(SendTransmissionPose(RobotLink(&port, clock), rig.inputs, reporter),
              PoseSendStatus::Sent);

    const std::vector<Bytes> blocks = port.WrittenBlocks();
    ASSERT_EQ(blocks.size(), 6u);  // lead and length, then the packet, three times
    // Torque packet: 3 bytes per servo plus 8 for header and checksum, giving 98; move packets: 9
    // bytes per servo for 24 and then 6 servos.
    EXPECT_EQ(blocks[0], B({'S', 3 * 30 + 8}));
    EXPECT_EQ(blocks[2], B({'S', 9 * 24 + 8}));
    EXPECT_EQ(blocks[4], B({'S', 9 * 6 + 8}));
    // Torque packet: FA AF 00 00 23 03 n, then id, max torque, mode.
    EXPECT_EQ(Bytes(blocks[1].begin(), blocks[1].begin() + 10),
              B({0xFA, 0xAF, 0, 0, 0x23, 3, 30, 1, 80, 1}));
    // Move packet: FA AF 00 00 1A 09 n, then id, slope A, slope B, punch, angle, time.
    EXPECT_EQ(Bytes(blocks[3].begin(), blocks[3].begin() + 16),
              B({0xFA, 0xAF, 0, 0, 0x1A, 9, 24, 1, 10, 20, 8, 0, 0x7C, 0xFC, 100, 0}));
    // Byte 6 is the servo count and byte 7 the first id, so the second move packet starts at id
    // 25.
    EXPECT_EQ(blocks[5][6], 6);
    EXPECT_EQ(blocks[5][7], 25);  // the second packet starts at the 25th servo
    EXPECT_TRUE(reporter.Messages().empty());
    // Nothing waits: no time passed.
    EXPECT_EQ(port.Writes().back().atMs, port.Writes().front().atMs);
}

TEST(PoseSendTest, FortyEightServosAreThreeRelayFramesOf606Bytes) {
    PoseRig rig(48);
    ManualClock clock;
    ScriptedPort port(&clock);
    RecordingReporter reporter;

    SendTransmissionPose(RobotLink(&port, clock), rig.inputs, reporter);

    EXPECT_EQ(port.WrittenBlocks().size(), 6u);
    // 154 = 2-byte lead + 3 × 48 + 8; each move packet of 24 servos is 2 + 224, for a total of 606
    // bytes.
    EXPECT_EQ(port.AllWritten().size(), (2 + 152) + 2 * (2 + 224));
}

TEST(PoseSendTest, FailuresReportMessage68) {
    struct Case {
        const char* what;
        double initAngle;
        int maxTorque;
        // Writes are counted per block, so write 2 is the torque packet and write 6 is the second
        // move packet.
        int failingWrite;  // 0: none
    };
    const Case cases[] = {
        {"torque packet not written", 0.0, 80, 2},
        {"second move packet not written", 0.0, 80, 6},
        {"maximum torque beyond a byte", 0.0, 300, 0},
        // 999.9 degrees and a trim of 32767 tenths do not fit the signed 16-bit angle.
        {"angle beyond 16 bits", 999.9, 80, 0},
    };
    for (const Case& c : cases) {
        PoseRig rig(30);
        rig.servos.Rows()[29].InitAngle.Set(c.initAngle);
        rig.pose.Entries()[29].MaxTorque.Set(c.maxTorque);
        // The trim of 32767 is set only for the over-range case: 9999 + 32767 does not fit a
        // signed 16-bit angle.
        rig.inputs.trims[29] = c.initAngle > 0 ? 32767 : 0;
        ManualClock clock;
        ScriptedPort port(&clock);
        if (c.failingWrite != 0) {
            port.LimitWrite(c.failingWrite, 0);
        }
        RecordingReporter reporter;

        EXPECT_EQ(SendTransmissionPose(RobotLink(&port, clock), rig.inputs, reporter),
                  PoseSendStatus::SendFailed)
            << c.what;
        EXPECT_EQ(reporter.MessageNumbers(), std::vector<int>{kMsgServoTransferFailed}) << c.what;
    }
}

TEST(PoseSendTest, ReversedServoIsSentMirrored) {
    PoseRig rig(1);
    rig.servos.Rows()[0].Rotate = 1;
    rig.pose.Entries()[0].Angle.Set(30.0);
    // Rotate reaches the sent bytes only through the ReverseTable given to RobotLink: 30° goes out
    // as -300 (D4 FE) with the slopes swapped.
    ReverseTable reverse;
    reverse.LoadFromServoTable(rig.servos);
    ManualClock clock;
    ScriptedPort port(&clock);
    RecordingReporter reporter;

    SendTransmissionPose(RobotLink(&port, reverse, clock), rig.inputs, reporter);

    // id 1, slope A carries compliance L, slope B compliance R, angle -300.
    const Bytes move = port.WrittenBlocks()[3];
    EXPECT_EQ(Bytes(move.begin() + 7, move.begin() + 16), B({1, 20, 10, 8, 0, 0xD4, 0xFE, 100, 0}));
}

TEST(PoseSendTest, SynchOnAndInitPoseTakeTheirValuesFromTheServoTable) {
    PoseRig rig(0);
    CServoParamData row = Row(4, 20.0, /*punch=*/6);
    row.Torq = 90;
    row.Slo = 12;
    row.RevSlo = 14;
    rig.servos.Append(row);
    rig.pose.Append(Entry(4, -5.0, /*maxTorque=*/40, /*R=*/1, /*L=*/2));
    rig.inputs.trims[0] = 3;
    rig.inputs.torqueFlags = {0};
    struct Case {
        WholePoseKind kind;
        int angle, slopeA, slopeB, maxTorque;
    };
    const Case cases[] = {
        {WholePoseKind::Transmission, 150 + 3, 1, 2, 40},
        {WholePoseKind::SynchOn, 150 + 3, 12, 14, 90},
        {WholePoseKind::InitPose, 200 + 3, 12, 14, 90},
    };
    // Transmission takes angle, compliance and torque from the pose; SynchOn keeps the pose angle
    // but uses the table's Slo, RevSlo and Torq; InitPose uses only the table, so 20° plus trim 3
    // gives 203.
    for (const Case& c : cases) {
        const TransmissionEntries built = BuildWholePoseEntries(c.kind, rig.inputs);
        ASSERT_EQ(built.entries.size(), 1u);
        const ServoMultiEntry& e = built.entries[0];
        EXPECT_EQ(e.Id, 4);
        EXPECT_EQ(e.Angle, c.angle);
        EXPECT_EQ(e.Time, 100);
        EXPECT_EQ(e.SlopeA, c.slopeA);
        EXPECT_EQ(e.SlopeB, c.slopeB);
        EXPECT_EQ(e.Punch, 6);
        EXPECT_EQ(e.MaxTorque, c.maxTorque);
        EXPECT_EQ(e.TorqueMode, 0);
    }
    // Init Pose needs no pose entry: every value is the table's.
    rig.pose.Clear();
    EXPECT_EQ(BuildWholePoseEntries(WholePoseKind::InitPose, rig.inputs).entries.size(), 1u);
    EXPECT_EQ(BuildWholePoseEntries(WholePoseKind::SynchOn, rig.inputs).status,
              PoseSendStatus::NoPoseEntry);
}

TEST(PoseSendTest, SynchOnGoesOutAsTorquePacketThenMovePackets) {
    PoseRig rig(2);
    rig.servos.Rows()[1].Slo = 40;
    rig.servos.Rows()[1].RevSlo = 41;
    rig.pose.Entries()[1].Angle.Set(1.0);
    ManualClock clock;
    ScriptedPort port(&clock);
    RecordingReporter reporter;

    EXPECT_EQ(
        SendWholePoseOf(WholePoseKind::SynchOn, RobotLink(&port, clock), rig.inputs, reporter),
        PoseSendStatus::Sent);

    const std::vector<Bytes> blocks = port.WrittenBlocks();
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0], B({'S', 14}));
    // Without torque flags each mode is 1 (UseServo). Row 1's 1.0° becomes angle 10 in its move
    // entry, sent with table slopes 40 and 41.
    EXPECT_EQ(blocks[1], B({0xFA, 0xAF, 0, 0, 0x23, 3, 2, 1, 100, 1, 2, 100, 1, 0x21}));
    EXPECT_EQ(blocks[2], B({'S', 26}));
    EXPECT_EQ(blocks[3], B({0xFA, 0xAF, 0,  0, 0x1A, 9,  2,          //
                            1,    32,   32, 8, 0,    0,  0, 100, 0,  //
                            2,    40,   41, 8, 0,    10, 0, 100, 0, 0x19}));
    EXPECT_TRUE(reporter.Messages().empty());
}

TEST(PoseSendTest, SingleServoCommandsAreSentInOrderWithTheirBytes) {
    ManualClock clock;
    ScriptedPort port(&clock);
    RecordingReporter reporter;
    const ServoCommand commands[] = {
        ServoCommand::MoveCompliant(1, -900, 0, 10, 20, 8, 80),
        ServoCommand::Move(1, -900, 0),
        TorqueAllCommand(true),
        TorqueAllCommand(false),
    };

    // Each command goes out as its own lead and packet, so four commands make eight blocks. Byte 2
    // holds the servo id, or 0xFF for TorqueAllCommand.
    EXPECT_TRUE(SendServoCommands(RobotLink(&port, clock), commands, reporter));

    const std::vector<Bytes> blocks = port.WrittenBlocks();
    ASSERT_EQ(blocks.size(), 8u);
    EXPECT_EQ(blocks[0], B({'S', 18}));
    EXPECT_EQ(blocks[1],
              B({0xFA, 0xAF, 1, 0, 0x1A, 0x0A, 1, 10, 20, 8, 0, 0x7C, 0xFC, 0, 0, 0, 80, 0xD6}));
    EXPECT_EQ(blocks[3], B({0xFA, 0xAF, 1, 0, 0x1E, 4, 1, 0x7C, 0xFC, 0, 0, 0x9A}));
    EXPECT_EQ(blocks[5], B({0xFA, 0xAF, 0xFF, 0, 0x24, 1, 1, 1, 0xDA}));
    EXPECT_EQ(blocks[7], B({0xFA, 0xAF, 0xFF, 0, 0x24, 1, 1, 0, 0xDB}));
    EXPECT_TRUE(reporter.Messages().empty());
}

TEST(PoseSendTest, FailedSingleServoCommandsGoOnAndReportMessage68Once) {
    ManualClock clock;
    ScriptedPort port(&clock);
    port.LimitWrite(1, 0);  // the first command's lead is not written
    port.LimitWrite(3, 0);  // nor the second command's packet
    RecordingReporter reporter;
    const ServoCommand commands[] = {ServoCommand::SetTorque(1, 1), ServoCommand::SetTorque(2, 1),
                                     ServoCommand::SetTorque(3, 1)};

    // A failed write does not stop later commands, and two failures still give one message.
    EXPECT_FALSE(SendServoCommands(RobotLink(&port, clock), commands, reporter));

    EXPECT_EQ(port.WrittenBlocks().back()[2], 3);  // the third was still sent
    EXPECT_EQ(reporter.MessageNumbers(), std::vector<int>{kMsgServoTransferFailed});
}

TEST(PoseSendTest, LoadTcSendsEachServoWithItsPoseEntryAndTrim) {
    PoseRig rig(3);
    rig.servos.Rows()[1].InitAngle.Set(-10.0);
    rig.pose.Entries()[1].Angle.Set(2.0);
    rig.pose.Entries().erase(rig.pose.Entries().begin() + 2);  // servo 3 has no entry
    TrimTable trims{};
    trims[1] = 5;

    // Servo 3 has no pose entry and is skipped rather than failing the build; servo 2 gets (-10 +
    // 2) × 10 + trim 5 = -75.
    const std::vector<ServoCommand> commands = BuildLoadTcCommands(rig.servos, rig.pose, trims);

    EXPECT_EQ(commands, (std::vector<ServoCommand>{
                            ServoCommand::MoveCompliant(1, 0, 0, 10, 20, 8, 80),
                            ServoCommand::MoveCompliant(2, -100 + 20 + 5, 0, 10, 20, 8, 80),
                        }));
}

}  // namespace
}  // namespace zqx
