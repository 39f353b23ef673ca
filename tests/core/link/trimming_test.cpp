/*
 * Drives the trimming operations against a FakeBoard through a ScriptedPort and a ManualClock.
 * Each test checks the exact frames the board received, the board's working and stored trims, and
 * what the RecordingReporter got as messages, progress and beeps. It also checks how trims map to
 * and from a trim pose through the servo rows. Failure cases make the board leave requests
 * unanswered or refuse them, and they check that the operation stops at that step.
 */
#include "core/link/trimming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/model/pose_data.h"
#include "core/model/servo_table.h"
#include "fake_board.h"
#include "support/scripted_port.h"
#include "support/servo_rows.h"

namespace zqx {
namespace {

using test::Bytes;
using test::FakeBoard;
using test::ScriptedPort;
using test::WithSum;

// This mark appears in ProgressValues where a beep was recorded, between 100 and the closing 0.
constexpr int kBeep = RecordingReporter::kBeepMark;

// Builds a servo row with the given initial angle; a nonzero rotate marks the servo as reversed
// once the ReverseTable is loaded.
CServoParamData Row(int id, double initAngle, int rotate = 0) {
    CServoParamData row = test::ServoRow(id);
    row.InitAngle.Set(initAngle);
    row.Rotate = rotate;
    return row;
}

// Trims as the board holds them: 96 little-endian bytes.
std::array<std::uint8_t, 96> TrimBytesOf(std::initializer_list<int> values) {
    // 96 bytes hold 48 two-byte trims, so callers pass at most 48 values; slots without a value
    // stay zero.
    std::array<std::uint8_t, 96> bytes{};
    std::size_t i = 0;
    for (const int v : values) {
        bytes[i] = static_cast<std::uint8_t>(v & 0xFF);
        // Negative values come out in two's complement: -20 gives 0xEC then 0xFF.
        bytes[i + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        i += 2;
    }
    return bytes;
}

// The relay frames of "S" by their literal bytes.
Bytes TorqueOn(int id) {
    // The 9 is one more than the eight bytes listed below, just as Move's 12 is one more than its
    // eleven.
    Bytes f = {'S', 9};
    const Bytes p =
        WithSum({0xFA, 0xAF, static_cast<std::uint8_t>(id), 0x00, 0x24, 0x01, 0x01, 0x01});
    f.insert(f.end(), p.begin(), p.end());
    return f;
}

Bytes Move(int id, int angle, int time) {
    Bytes f = {'S', 12};
    const Bytes p = WithSum(
        {0xFA, 0xAF, static_cast<std::uint8_t>(id), 0x00, 0x1E, 0x04, 0x01,
         static_cast<std::uint8_t>(angle & 0xFF), static_cast<std::uint8_t>((angle >> 8) & 0xFF),
         static_cast<std::uint8_t>(time & 0xFF), static_cast<std::uint8_t>((time >> 8) & 0xFF)});
    f.insert(f.end(), p.begin(), p.end());
    return f;
}

// The members must stay in this order. Members are built in declaration order, and port takes the
// clock's address while board takes port and clock.
struct TrimRig {
    ManualClock clock;
    ScriptedPort port{&clock};
    FakeBoard board{port, clock};
    RecordingReporter reporter;
    ReverseTable reverse;
    CServoTable servos;

    TrimRig() {
        servos.Append(Row(1, 10.0));
        servos.Append(Row(2, -20.0));
        servos.Append(Row(3, 0.0, /*rotate=*/1));
        // The reverse table is loaded only after all rows are appended, so servo 3's rotate flag
        // is taken in.
        reverse.LoadFromServoTable(servos);
    }
    // Each call makes a fresh RobotLink over the same port, clock and reverse table.
    RobotLink Link() { return RobotLink(&port, reverse, clock); }
};

TEST(TrimPoseTest, TrimsAndTrimPoseAnglesConvertByRowTag) {
    CServoTable servos;
    servos.Append(Row(1, 0.0));
    servos.Append(Row(2, 0.0));
    servos.Append(Row(3, 0.0));
    CPoseData pose;
    // Entries in another order than the rows, and none for servo 2.
    for (const int id : {3, 1}) {
        tagPOSEDATA e;
        e.Tag = test::ServoTag(id);
        pose.Append(e);
    }
    // Trims count tenths of a degree: 15 shows as +001.5 and -1234 as -123.4. trims[1] belongs to
    // servo 2, which has no pose entry, so it is dropped.
    TrimTable trims{};
    trims[0] = 15;
    trims[1] = 99;
    trims[2] = -1234;
    FillTrimPose(pose, servos, trims);
    EXPECT_EQ(pose.Find("S001")->Angle.Text(), "+001.5");
    EXPECT_EQ(pose.Find("S003")->Angle.Text(), "-123.4");

    // Back: the row of a servo without an entry gets 0, and so do the rows beyond the table.
    TrimTable expected{};
    expected[0] = 15;
    expected[2] = -1234;
    EXPECT_EQ(TrimsFromTrimPose(pose, servos), expected);
    // An angle with a finer fraction than the file keeps rounds to the nearest tenth.
    pose.Find("S001")->Angle.Set(-0.06);
    // -0.06 degrees is -0.6 tenths, which rounds to -1.
    EXPECT_EQ(TrimsFromTrimPose(pose, servos)[0], -1);
}

TEST(TrimmingTest, StartReadsZeroesAndMovesEveryServoToInitialPlusTrim) {
    TrimRig rig;
    // The board starts out holding nonzero working trims, which StartTrimming must read and then
    // replace with zeros.
    rig.board.workingTrims = TrimBytesOf({15, -20, 7});
    // The goal time of 25 reaches the wire as 250 in the Move frames below.
    const StartTrimmingResult r = StartTrimming(rig.Link(), rig.servos, 25, rig.reporter);

    ASSERT_TRUE(r.Started());
    ASSERT_TRUE(r.trims.has_value());
    EXPECT_EQ((*r.trims)[0], 15);
    EXPECT_EQ((*r.trims)[1], -20);
    EXPECT_EQ((*r.trims)[2], 7);
    EXPECT_TRUE(rig.reporter.Messages().empty());
    // The board works with zero trims now.
    EXPECT_EQ(rig.board.workingTrims, TrimBytesOf({}));

    const auto& frames = rig.board.frames;
    // One get and one set frame, then a torque-on frame and a move frame for each of the three
    // servos.
    ASSERT_EQ(frames.size(), 2u + 2u * 3u);
    EXPECT_EQ(frames[0].bytes, (Bytes{'F', 'G'}));
    Bytes set = {'F', 'S'};
    // The set frame carries 96 zero bytes after its two letters.
    set.resize(98, 0);
    EXPECT_EQ(frames[1].bytes, set);
    // Initial angle x 10 plus the trim, goal time 250; the reversed servo's angle is negated on
    // the wire like every angle it is sent.
    EXPECT_EQ(frames[2].bytes, TorqueOn(1));
    EXPECT_EQ(frames[3].bytes, Move(1, 100 + 15, 250));
    EXPECT_EQ(frames[4].bytes, TorqueOn(2));
    EXPECT_EQ(frames[5].bytes, Move(2, -200 - 20, 250));
    EXPECT_EQ(frames[6].bytes, TorqueOn(3));
    // Servo 3 starts at 0 with trim 7, so it goes to 7, which the reversal sends as -7.
    EXPECT_EQ(frames[7].bytes, Move(3, -7, 250));
}

TEST(TrimmingTest, StartStopsAtTheFirstTrimCommandThatFails) {
    {
        TrimRig rig;
        // With no trim bytes sent back, the get fails: no trims come back and no further frame
        // follows.
        rig.board.trimBytesSent = 0;  // "F" "G" unanswered
        const StartTrimmingResult r = StartTrimming(rig.Link(), rig.servos, 10, rig.reporter);
        EXPECT_EQ(r.status, StartTrimmingStatus::GetFailed);
        EXPECT_FALSE(r.trims.has_value());
        EXPECT_EQ(rig.board.Leads(), std::vector<char>{'F'});
        EXPECT_EQ(rig.reporter.MessageNumbers(), std::vector<int>{kMsgServoTransferFailed});
    }
    {
        TrimRig rig;
        rig.board.workingTrims = TrimBytesOf({5});
        // The trims were read, so they are returned even though setting them to zero is refused.
        rig.board.ackSetTrims = false;
        const StartTrimmingResult r = StartTrimming(rig.Link(), rig.servos, 10, rig.reporter);
        EXPECT_EQ(r.status, StartTrimmingStatus::SetFailed);
        ASSERT_TRUE(r.trims.has_value());
        EXPECT_EQ((*r.trims)[0], 5);
        // No servo was moved.
        EXPECT_EQ(rig.board.Leads(), (std::vector<char>{'F', 'F'}));
        EXPECT_EQ(rig.reporter.MessageNumbers(), std::vector<int>{kMsgServoTransferFailed});
    }
}

TEST(TrimmingTest, StopReloadsTheStoredTrims) {
    TrimRig rig;
    // Byte 1792 is where the stored table begins; after the reload it shows up as working trim 0.
    rig.board.memory[1792] = 9;
    EXPECT_TRUE(StopTrimming(rig.Link(), rig.reporter));
    EXPECT_EQ(rig.board.frames.back().bytes, (Bytes{'F', 'R'}));
    EXPECT_EQ(rig.board.workingTrims[0], 9);
    EXPECT_TRUE(rig.reporter.Messages().empty());

    rig.board.ackReload = false;
    EXPECT_FALSE(StopTrimming(rig.Link(), rig.reporter));
    EXPECT_EQ(rig.reporter.MessageNumbers(), std::vector<int>{kMsgServoTransferFailed});
}

TEST(TrimmingTest, TrimPoseTransferWritesTheStoredTableInOneBlock) {
    TrimRig rig;
    TrimTable trims{};
    // 300 is stored as 0x2C,0x01 and -2 as 0xFE,0xFF. trims[47] takes bytes 94 and 95 of the
    // 96-byte block at 1792.
    trims[0] = 300;
    trims[47] = -2;
    EXPECT_TRUE(TransferTrimPose(rig.Link(), trims, rig.reporter));

    ASSERT_EQ(rig.board.frames.size(), 1u);
    const Bytes& e = rig.board.frames[0].bytes;
    // Two letters, two more header bytes, the 96 trim bytes and one trailing byte make 101 bytes.
    ASSERT_EQ(e.size(), 2u + 2u + 96u + 1u);
    EXPECT_EQ(Bytes(e.begin(), e.begin() + 4), (Bytes{'E', 99, 0x07, 0x00}));
    Bytes expected = {0x2C, 0x01};
    expected.resize(94, 0);
    expected.insert(expected.end(), {0xFE, 0xFF});
    EXPECT_EQ(rig.board.MemoryAt(1792, 96), expected);
    EXPECT_EQ(rig.reporter.ProgressValues(), (std::vector<int>{10, 30, 80, 100, kBeep, 0}));
    EXPECT_EQ(rig.reporter.Beeps(), std::vector<LinkBeep>{kDoneBeep});

    rig.reporter.Clear();
    rig.board.nakAddresses.insert(1792);
    EXPECT_FALSE(TransferTrimPose(rig.Link(), trims, rig.reporter));
    EXPECT_EQ(rig.reporter.MessageNumbers(), std::vector<int>{kMsgTransferFailed});
    // On a refused write the progress drops from 30 straight to 0, with no beep.
    EXPECT_EQ(rig.reporter.ProgressValues(), (std::vector<int>{10, 30, 0}));
    EXPECT_TRUE(rig.reporter.Beeps().empty());
}

TEST(TrimmingTest, FileTransferWritesReloadsAndReadsBack) {
    TrimRig rig;
    TrimTable trims{};
    trims[1] = -45;
    const TrimTransferResult r = TransferTrimTable(rig.Link(), trims, rig.reporter);
    EXPECT_EQ(r.status, TrimTransferStatus::Done);
    ASSERT_TRUE(r.trims.has_value());
    EXPECT_EQ(*r.trims, trims);
    // The table is written with one 'E', reloaded with 'F' 'R' and read back with 'F' 'G'; the
    // read-back table is what is returned.
    EXPECT_EQ(rig.board.Leads(), (std::vector<char>{'E', 'F', 'F'}));
    EXPECT_EQ(rig.board.frames[1].bytes, (Bytes{'F', 'R'}));
    EXPECT_EQ(rig.board.frames[2].bytes, (Bytes{'F', 'G'}));
    EXPECT_EQ(rig.reporter.ProgressValues(), (std::vector<int>{10, 30, 80, 100, kBeep, 0}));
    EXPECT_TRUE(rig.reporter.Messages().empty());
}

TEST(TrimmingTest, FileTransferFailuresReportTheirMessageAndEnd) {
    struct Case {
        const char* label;
        bool nakWrite;
        bool nakReload;
        int trimBytes;
        TrimTransferStatus status;
        int message;
        std::vector<char> leads;
    };
    const Case cases[] = {
        {"write refused",
         true,
         false,
         96,
         TrimTransferStatus::WriteFailed,
         kMsgTransferFailed,
         {'E'}},
        {"reload refused",
         false,
         true,
         96,
         TrimTransferStatus::ReloadFailed,
         kMsgServoTransferFailed,
         {'E', 'F'}},
        {"read incomplete",
         false,
         false,
         40,
         TrimTransferStatus::ReloadFailed,
         kMsgServoTransferFailed,
         {'E', 'F', 'F'}},
    };
    for (const Case& c : cases) {
        TrimRig rig;
        if (c.nakWrite) {
            rig.board.nakAddresses.insert(1792);
        }
        rig.board.ackReload = !c.nakReload;
        rig.board.trimBytesSent = c.trimBytes;
        const TrimTransferResult r = TransferTrimTable(rig.Link(), TrimTable{}, rig.reporter);
        EXPECT_EQ(r.status, c.status) << c.label;
        EXPECT_FALSE(r.trims.has_value()) << c.label;
        EXPECT_EQ(rig.reporter.MessageNumbers(), std::vector<int>{c.message}) << c.label;
        EXPECT_EQ(rig.board.Leads(), c.leads) << c.label;
        EXPECT_EQ(rig.reporter.ProgressValues().back(), 0) << c.label;
        EXPECT_TRUE(rig.reporter.Beeps().empty()) << c.label;
    }
}

TEST(TrimmingTest, ReadingTheBoardTrimsReloadsFirst) {
    TrimRig rig;
    // Bytes 2 and 3 of the block hold the second trim, so 0x10 reads back as trims[1] = 16.
    rig.board.memory[1792 + 2] = 0x10;
    const std::optional<TrimTable> trims = ReadBoardTrims(rig.Link(), rig.reporter);
    ASSERT_TRUE(trims.has_value());
    EXPECT_EQ((*trims)[1], 16);
    EXPECT_EQ(rig.board.Leads(), (std::vector<char>{'F', 'F'}));
    EXPECT_EQ(rig.board.frames[0].bytes, (Bytes{'F', 'R'}));

    TrimRig refused;
    refused.board.ackReload = false;
    EXPECT_FALSE(ReadBoardTrims(refused.Link(), refused.reporter).has_value());
    // A refused reload stops before the get is sent.
    EXPECT_EQ(refused.board.Leads(), std::vector<char>{'F'});
    EXPECT_EQ(refused.reporter.MessageNumbers(), std::vector<int>{kMsgServoTransferFailed});
}

}  // namespace
}  // namespace zqx
