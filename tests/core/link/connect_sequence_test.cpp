/*
 * Tests for RunConnectSequence and the helpers around it: Reconnect, Disconnect,
 * ReleaseForTransfer, MissingServosText and ApplyServoValues. A Rig puts a FakeBoard behind a
 * ScriptedPort on a ManualClock and opens the port through a PortLender. The sequence's order of
 * frames can then be read from the board's leads, and its waits from the frame times. Each test
 * checks the returned ConnectResult or ReconnectResult, whether the lent port is still open, and
 * what the RecordingReporter got. The device-lost cases first run a whole connect to find the
 * write at which to cut the port, then repeat the same connect with the port lost there.
 */
#include "core/link/connect_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/base/ui_text.h"
#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"
#include "fake_board.h"
#include "support/scripted_port.h"
#include "support/servo_rows.h"
#include "support/test_catalogue.h"

namespace zqx {
namespace {

using test::B;
using test::Bytes;
using test::FakeBoard;
using test::FakeServo;
using test::PortLender;
using test::ScriptedPort;

using test::kNoReadBackDefaults;
using test::kNoReadBackType;
using test::kReadBackDefaults;
using test::kReadBackType;
// No catalogue entry has type 9, so a row of this type has no defaults to fall back on.
constexpr int kUnknownType = 9;

ServoCatalogue TestCatalogue() {
    return test::LinkTestCatalogue();
}

// A servo row whose own values (punch 1, torque 2, time 3, slopes 4 and 5) differ from every
// servo's and every type's.
CServoParamData Row(int id, int type, int rotate = 0, int useServo = 1) {
    // Punch, torque, time and the two slopes are set to 1 to 5 so that a result can be traced to
    // the row, the board or the type.
    CServoParamData row = test::ServoRow(id, type);
    row.Rotate = rotate;
    row.UseServo = useServo;
    row.Punch = 1;
    row.Torq = 2;
    row.Time = 3;
    row.Slo = 4;
    row.RevSlo = 5;
    return row;
}

// The result expected when a row's own values are kept unchanged.
const ServoRowValues kRowOwnValues{ServoValuesSource::Kept, 1, 2, 3, 4, 5};

// Everything a connect needs: a fake board behind a scripted port on a manual clock.
struct Rig {
    // Declared in dependency order, since each later member is built from the earlier ones.
    ManualClock clock;
    ScriptedPort port{&clock};
    FakeBoard board{port, clock};
    PortLender lender{port};
    RecordingReporter reporter;
    ServoCatalogue catalogue = TestCatalogue();
    CServoTable servos;

    ConnectResult Run(std::int32_t projectId = 0, std::vector<int> torqueFlags = {}) {
        ConnectInputs inputs;
        // The sequence opens the port itself through the lender's opener, so a failed open can be
        // scripted with failOpen.
        inputs.open = lender.Opener();
        inputs.projectId = projectId;
        inputs.servos = &servos;
        inputs.catalogue = &catalogue;
        inputs.torqueFlags = std::move(torqueFlags);
        // The sequence reads the servo table and catalogue through pointers to the rig's own
        // members and does not take them over.
        return RunConnectSequence(inputs, reporter, clock);
    }
};

// Flattens groups such as "AAI" and "STT" into one list of frame leads, so an expected order can
// be written step by step.
std::vector<char> Leads(std::initializer_list<const char*> groups) {
    std::vector<char> leads;
    for (const char* g : groups) {
        for (const char* c = g; *c != 0; ++c) {
            leads.push_back(*c);
        }
    }
    return leads;
}

TEST(ConnectSequenceTest, ConnectsAndTakesEveryServosValuesFromWhereItsTypeSays) {
    Rig rig;
    rig.servos.Append(Row(1, kReadBackType));
    rig.servos.Append(Row(2, kNoReadBackType));
    rig.servos.Append(Row(3, kUnknownType, /*rotate=*/1));
    rig.board.servos[1] = FakeServo(10, 90, 15, 40, 41);
    rig.board.servos[2] = FakeServo(11, 91, 16, 42, 43);
    rig.board.servos[3] = FakeServo(12, 80, 17, 50, 51);
    // Stored trims: row 0 -25, row 47 +300; the working trims differ until the reload.
    rig.board.memory[1792] = 0xE7;
    rig.board.memory[1793] = 0xFF;
    rig.board.memory[1792 + 94] = 0x2C;
    rig.board.memory[1792 + 95] = 0x01;
    // The working trims hold a different pattern, so trims of -25 and 300 show that the trims are
    // read after the reload.
    rig.board.workingTrims.fill(0x55);

    const ConnectResult r = rig.Run();

    ASSERT_EQ(r.status, ConnectStatus::Connected);
    EXPECT_TRUE(r.port != nullptr);
    EXPECT_TRUE(rig.lender.IsOpen());
    EXPECT_TRUE(rig.reporter.Messages().empty());
    EXPECT_FALSE(r.projectMismatch);
    EXPECT_FALSE(r.wrongKind);
    EXPECT_TRUE(r.infoRead);
    EXPECT_TRUE(r.missingIds.empty());
    // Progress per servo k of N: (50k + 50) / N + 40.
    EXPECT_EQ(rig.reporter.ProgressValues(), (std::vector<int>{10, 20, 30, 56, 73, 90, 100, 0}));
    // Ping, ping, information; per servo torque then (unless no read-back) two reads; trims.
    EXPECT_EQ(rig.board.Leads(), Leads({"AAI", "STT", "S", "STT", "FF"}));
    ASSERT_EQ(r.servoValues.size(), 3u);
    EXPECT_EQ(r.servoValues[0], (ServoRowValues{ServoValuesSource::Board, 10, 90, 15, 40, 41}));
    // The no-read-back row is not read, and takes its type's defaults rather than its own values.
    EXPECT_EQ(r.servoValues[1], kNoReadBackDefaults);
    // A reversed servo's slope A is the one at its slope B address.
    EXPECT_EQ(r.servoValues[2], (ServoRowValues{ServoValuesSource::Board, 12, 80, 17, 51, 50}));
    for (const int id : {1, 2, 3}) {
        EXPECT_EQ(rig.board.servos[id].TorqueMode(), 1) << id;
    }
    ASSERT_TRUE(r.trims.has_value());
    EXPECT_EQ((*r.trims)[0], -25);
    EXPECT_EQ((*r.trims)[47], 300);
    EXPECT_EQ((*r.trims)[1], 0);
    EXPECT_EQ(DecodeBoardInfo(r.info).FormatVersion, 121200u);

    // The parameters are read only after 100 ms (plus the read's own 200 ms drain).
    const auto torque = rig.board.Of('S');
    const auto reads = rig.board.Of('T');
    // A gap of at least 300 ms between servo 1's torque frame and its first read.
    EXPECT_GE(reads[0].atMs - torque[0].atMs, 300u);

    CServoTable applied = rig.servos;
    ApplyServoValues(applied, r.servoValues);
    EXPECT_EQ(applied.Rows()[0].Punch, 10);
    EXPECT_EQ(applied.Rows()[0].Torq, 90);
    EXPECT_EQ(applied.Rows()[0].Time, 15);
    EXPECT_EQ(applied.Rows()[0].Slo, 40);
    EXPECT_EQ(applied.Rows()[0].RevSlo, 41);
    // The no-read-back row now has its type's default punch of 34, not its own 1.
    EXPECT_EQ(applied.Rows()[1].Punch, 34);
}

TEST(ConnectSequenceTest, ServosThatDoNotAnswerAreListedAndTakeTheirTypesValues) {
    Rig rig;
    rig.servos.Append(Row(3, kReadBackType));
    rig.servos.Append(Row(5, kReadBackType));
    rig.servos.Append(Row(7, kUnknownType));
    rig.servos.Append(Row(9, kNoReadBackType));  // not asked, so never missing
    rig.board.servos[5] = FakeServo(10, 90, 15, 40, 41);

    const ConnectResult r = rig.Run();

    EXPECT_EQ(r.status, ConnectStatus::Connected);
    // Servo 5 answered, and servo 9 is never asked, so only ids 3 and 7 are missing.
    EXPECT_EQ(r.missingIds, (std::vector<int>{3, 7}));
    ASSERT_EQ(rig.reporter.Messages().size(), 1u);
    // The missing ids go in the message's second field, as text built by MissingServosText.
    EXPECT_EQ(rig.reporter.Messages()[0], (LinkMessage{kMsgServosUnconnected, "( 3 7 )"}));
    EXPECT_EQ(LinkMessageText(rig.reporter.Messages()[0], Language::English),
              "Some Servos are unconnected.( 3 7 )");
    ASSERT_EQ(r.servoValues.size(), 4u);
    EXPECT_EQ(r.servoValues[0], kReadBackDefaults);
    EXPECT_EQ(r.servoValues[1].source, ServoValuesSource::Board);
    EXPECT_EQ(r.servoValues[2], kRowOwnValues);  // unknown type: nothing to fall back on
    EXPECT_EQ(r.servoValues[3], kNoReadBackDefaults);
}

TEST(ConnectSequenceTest, TorqueOfEachServoFollowsItsFlag) {
    Rig rig;
    rig.servos.Append(Row(1, kNoReadBackType));
    rig.servos.Append(Row(2, kNoReadBackType));
    rig.servos.Append(Row(3, kNoReadBackType, 0, /*useServo=*/0));
    rig.servos.Append(Row(4, kNoReadBackType));
    for (const int id : {1, 2, 3, 4}) {
        // Starting at 7 shows that every servo's torque mode is written, whatever it was before.
        rig.board.servos[id].memory[36] = 7;  // neither on nor off before the connect
    }

    // Rows 0 and 1 have flags; rows 2 and 3 have none and follow their "Use Servo" mark.
    rig.Run(0, {0, 1});

    EXPECT_EQ(rig.board.servos[1].TorqueMode(), 0);
    EXPECT_EQ(rig.board.servos[2].TorqueMode(), 1);
    // Row 2 has no flag and UseServo 0, so its torque goes off.
    EXPECT_EQ(rig.board.servos[3].TorqueMode(), 0);
    EXPECT_EQ(rig.board.servos[4].TorqueMode(), 1);
    // The torque frame of servo 1: "S", 9, FA AF 01 00 24 01 01 00 sum.
    EXPECT_EQ(rig.board.Of('S')[0].bytes, B({0x53, 9, 0xFA, 0xAF, 1, 0, 0x24, 1, 1, 0, 0x25}));
}

TEST(ConnectSequenceTest, BoardThatMissesThePingIsWokenWithAttentionBytes) {
    Rig rig;
    rig.board.unansweredPings = 4;  // the first ping and the first three of the retries

    const ConnectResult r = rig.Run();

    EXPECT_EQ(r.status, ConnectStatus::Connected);
    // The first ping fails, two attention bytes follow, then three retries fail and the fourth
    // answers before the information read. With no servo rows, only the trim frames come after it.
    EXPECT_EQ(rig.board.Leads(), Leads({"A!!AAAAAI", "FF"}));
    const auto frames = rig.board.frames;
    // 300 ms before the attention bytes, 10 s after them, 500 ms after each failed retry
    // (besides the ping's own waits).
    EXPECT_GE(frames[1].atMs - frames[0].atMs, 300u + 1000u);
    EXPECT_GE(frames[3].atMs - frames[2].atMs, 10000u);
    EXPECT_GE(frames[4].atMs - frames[3].atMs, 500u + 1000u);
    EXPECT_TRUE(rig.reporter.Messages().empty());
}

TEST(ConnectSequenceTest, BoardThatNeverAnswersIsGivenUpAfterThirteenRetries) {
    Rig rig;
    rig.board.answerPings = false;

    const ConnectResult r = rig.Run();

    EXPECT_EQ(r.status, ConnectStatus::NoAnswer);
    EXPECT_EQ(r.port, nullptr);
    EXPECT_FALSE(rig.lender.IsOpen());
    // The first ping, 13 retries and one further ping, with no information read after any of them.
    EXPECT_EQ(rig.board.Count('A'), 1 + 13 + 1);
    EXPECT_EQ(rig.board.Count('I'), 0);
    EXPECT_EQ(rig.reporter.MessageNumbers(), std::vector<int>{kMsgConnectFailed});
    // The sequence gets as far as progress 30 before failing, and ends with a reset to 0.
    EXPECT_EQ(rig.reporter.ProgressValues(), (std::vector<int>{10, 20, 30, 0}));
}

// The write number (1-based) of the `nth` write that starts with `lead` in a whole connect.
int NthWriteWithLead(const ScriptedPort& port, char lead, int nth) {
    // The && short-circuits, so seen only counts writes that start with the lead. A result of -1
    // means the port saw fewer than nth such writes.
    int seen = 0;
    for (std::size_t k = 0; k < port.Writes().size(); ++k) {
        const Bytes& block = port.Writes()[k].bytes;
        if (!block.empty() && block[0] == static_cast<std::uint8_t>(lead) && ++seen == nth) {
            return static_cast<int>(k) + 1;
        }
    }
    return -1;
}

// A device that goes away (an adapter pulled) ends the connect at the step it is in, with one
// message 65, no port and nothing for the servo table: the sequence does not go on through the
// remaining servos as it does for servos that merely do not answer.
TEST(ConnectSequenceTest, DeviceThatGoesAwayEndsTheConnectWithOneMessage) {
    struct Case {
        const char* where;
        char lead;  // the device goes at the nth write with this lead
        int nth;
    };
    const Case cases[] = {
        {"first ping", 'A', 1},
        {"information read", 'I', 1},
        {"torque of the second servo", 'S', 2},
        {"trim reload", 'F', 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // whole runs with an intact port only to find the write number, and rig repeats the
        // identical connect with the port lost at that write.
        Rig whole;
        Rig rig;
        // Both rigs get the same 17 read-back servos, so the scripted connect writes the same
        // blocks in the same order and the write number carries over.
        for (Rig* r : {&whole, &rig}) {
            for (int id = 1; id <= 17; ++id) {
                r->servos.Append(Row(id, kReadBackType));
                r->board.servos[id] = FakeServo(10, 90, 15, 40, 41);
            }
        }
        ASSERT_EQ(whole.Run().status, ConnectStatus::Connected);
        const int lostAt = NthWriteWithLead(whole.port, c.lead, c.nth);
        ASSERT_GT(lostAt, 0);
        rig.port.LoseAtWrite(lostAt);

        const ConnectResult r = rig.Run();

        EXPECT_EQ(r.status, ConnectStatus::DeviceLost);
        EXPECT_FALSE(r.Connected());
        EXPECT_EQ(r.port, nullptr);
        EXPECT_FALSE(rig.lender.IsOpen());
        EXPECT_TRUE(r.servoValues.empty());
        EXPECT_FALSE(r.trims.has_value());
        EXPECT_EQ(rig.reporter.MessageNumbers(), std::vector<int>{kMsgConnectFailed});
        EXPECT_EQ(rig.reporter.ProgressValues().back(), 0);
        // Nothing is tried after the write that failed (a relay frame's second half aside), and
        // no 10 s wake-up wait is spent on a port that is gone.
        EXPECT_LE(rig.port.Writes().size(), static_cast<std::size_t>(lostAt) + 1);
        // The lost run's clock stays less than 10 s ahead of the whole run's.
        EXPECT_LT(rig.clock.NowMs(), 10000u + whole.clock.NowMs());
    }
}

TEST(DataTransferTest, ReconnectOnADeviceThatIsGoneKeepsNoPort) {
    ManualClock clock;
    ScriptedPort port(&clock);
    FakeBoard board(port, clock);
    PortLender lender(port);
    RecordingReporter reporter;
    // The port fails at its very first write, the attention byte.
    port.LoseAtWrite(1);

    const ReconnectResult r = Reconnect(lender.Opener(), reporter, clock);

    // lost separates a device that went away from a port that never opened (see the last test),
    // which has lost false.
    EXPECT_EQ(r.port, nullptr);
    EXPECT_TRUE(r.lost);
    EXPECT_FALSE(r.answered);
    EXPECT_FALSE(lender.IsOpen());
    EXPECT_EQ(reporter.MessageNumbers(), std::vector<int>{kMsgConnectFailed});
    EXPECT_EQ(port.Writes().size(), 1u);  // the attention byte, then no ping
}

TEST(ConnectSequenceTest, PortThatDoesNotOpenIsReported) {
    Rig rig;
    rig.lender.failOpen = true;

    const ConnectResult r = rig.Run();

    EXPECT_EQ(r.status, ConnectStatus::OpenFailed);
    EXPECT_EQ(rig.reporter.MessageNumbers(), std::vector<int>{kMsgConnectFailed});
    // Only the first progress step is reached before the reset to 0, and the board sees no frame.
    EXPECT_EQ(rig.reporter.ProgressValues(), (std::vector<int>{10, 0}));
    EXPECT_TRUE(rig.board.frames.empty());
}

TEST(ConnectSequenceTest, MissingInformationEndsTheConnect) {
    Rig rig;
    rig.board.answerInfo = false;

    const ConnectResult r = rig.Run();

    EXPECT_EQ(r.status, ConnectStatus::InfoFailed);
    EXPECT_FALSE(r.infoRead);
    // After a failed information read, the lent port is closed again.
    EXPECT_FALSE(rig.lender.IsOpen());
    EXPECT_EQ(rig.reporter.MessageNumbers(), std::vector<int>{kMsgConnectFailed});
}

TEST(ConnectSequenceTest, OnlyBoardsOfTheRightKindAreAccepted) {
    struct Case {
        int cpu;
        int board;
        std::uint32_t format;
        bool accepted;
    };
    // The CPU value must have bit 0 set and the board value bit 2. The format must be exactly
    // 121200.
    const Case cases[] = {
        {1, 4, 121200, true},   // ZQX-70 with gyro
        {3, 5, 121200, true},   // only bit 0 and bit 2 count
        {0, 4, 121200, false},  // CPU bit 0 clear
        {1, 1, 121200, false},  // ZQX-70 without gyro
        {1, 2, 121200, false},  // ZQX-71
        {1, 4, 121201, false},  // another data format
        {1, 4, 100305, false},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.servos.Append(Row(1, kNoReadBackType));
        rig.board.info.cpu = c.cpu;
        rig.board.info.board = c.board;
        rig.board.info.format = c.format;

        const ConnectResult r = rig.Run();

        const std::string label =
            std::to_string(c.cpu) + "/" + std::to_string(c.board) + "/" + std::to_string(c.format);
        EXPECT_EQ(r.Connected(), c.accepted) << label;
        EXPECT_EQ(r.wrongKind, !c.accepted) << label;
        EXPECT_TRUE(r.infoRead) << label;
        if (!c.accepted) {
            EXPECT_EQ(r.status, ConnectStatus::WrongKind) << label;
            EXPECT_EQ(rig.reporter.MessageNumbers(), std::vector<int>{kMsgWrongRobotKind}) << label;
            EXPECT_FALSE(rig.lender.IsOpen()) << label;
            // A board of the wrong kind is refused before any torque frame is sent.
            EXPECT_EQ(rig.board.Count('S'), 0) << label;  // no servo was touched
        }
    }
}

TEST(ConnectSequenceTest, ProjectIdOnTheBoardDecidesMessagesAndMismatchFlag) {
    struct Case {
        std::int32_t project;
        std::int32_t board;
        std::vector<int> messages;
        bool mismatch;
        ConnectStatus status;
    };
    // Equal ids connect silently, and a board id of 0 still counts as a mismatch. Project 1001 on
    // either side selects messages 112 or 111; only a board holding 1001 while the project does
    // not ends the connect.
    const Case cases[] = {
        {5000, 5000, {}, false, ConnectStatus::Connected},
        {1001, 1001, {}, false, ConnectStatus::Connected},
        {5000, 6000, {84}, true, ConnectStatus::Connected},
        {5000, 0, {84}, true, ConnectStatus::Connected},
        {1001, 6000, {112}, true, ConnectStatus::Connected},  // simulator project loaded
        {5000, 1001, {111}, true, ConnectStatus::SimulatorProject},
        {-5, -5, {}, false, ConnectStatus::Connected},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.servos.Append(Row(1, kNoReadBackType));
        rig.board.info.projectId = c.board;

        const ConnectResult r = rig.Run(c.project);

        const std::string label = std::to_string(c.project) + " vs " + std::to_string(c.board);
        EXPECT_EQ(rig.reporter.MessageNumbers(), c.messages) << label;
        EXPECT_EQ(r.projectMismatch, c.mismatch) << label;
        EXPECT_EQ(r.status, c.status) << label;
        EXPECT_EQ(rig.lender.IsOpen(), c.status == ConnectStatus::Connected) << label;
        // With one servo row, a finished connect sends exactly one torque frame.
        EXPECT_EQ(rig.board.Count('S'), c.status == ConnectStatus::Connected ? 1 : 0) << label;
    }
}

TEST(ConnectSequenceTest, TrimFailuresAreReportedAndKeepNoTrims) {
    struct Case {
        const char* what;
        bool ackReload;
        int trimBytesSent;
        bool trimsRead;
    };
    // A refused reload still leaves all 96 trim bytes readable, so trims are kept. Reading fewer
    // than 96 bytes keeps none, but all three cases still end Connected with one message.
    const Case cases[] = {
        {"reload refused", false, 96, true},
        {"trims cut short", true, 50, false},
        {"no trims at all", true, 0, false},  // a time-out is a failure too
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.board.ackReload = c.ackReload;
        rig.board.trimBytesSent = c.trimBytesSent;

        const ConnectResult r = rig.Run();

        EXPECT_EQ(r.status, ConnectStatus::Connected) << c.what;
        EXPECT_EQ(rig.reporter.MessageNumbers(), std::vector<int>{kMsgServoTransferFailed})
            << c.what;
        EXPECT_EQ(r.trims.has_value(), c.trimsRead) << c.what;
    }
}

TEST(ConnectSequenceTest, MissingServosTextListsEveryId) {
    // An empty list still gives the brackets with a single space between them.
    EXPECT_EQ(MissingServosText({}), "( )");
    EXPECT_EQ(MissingServosText({12}), "( 12 )");
    EXPECT_EQ(MissingServosText({3, 7, 120}), "( 3 7 120 )");
}

TEST(DisconnectTest, ClosesThePortWithoutSendingAnything) {
    ManualClock clock;
    ScriptedPort port(&clock);
    PortLender lender(port);
    RecordingReporter reporter;
    std::unique_ptr<SerialPort> handle = lender.Lend();

    // Disconnect returns 1, drops the handle, closes the lent port and writes nothing. Its
    // progress goes 90, 100, then 0.
    EXPECT_EQ(Disconnect(handle, reporter), 1);

    EXPECT_EQ(handle, nullptr);
    EXPECT_FALSE(lender.IsOpen());
    EXPECT_TRUE(port.Writes().empty());
    EXPECT_EQ(reporter.ProgressValues(), (std::vector<int>{90, 100, 0}));
}

TEST(DataTransferTest, ReleaseSendsResumeAndClosesAnOpenPort) {
    ManualClock clock;
    ScriptedPort port(&clock);
    PortLender lender(port);
    std::unique_ptr<SerialPort> handle = lender.Lend();

    // The release writes a single '#' before closing the port and clearing the handle.
    EXPECT_TRUE(ReleaseForTransfer(handle, clock));
    EXPECT_EQ(handle, nullptr);
    EXPECT_FALSE(lender.IsOpen());
    EXPECT_EQ(port.AllWritten(), B({'#'}));

    // With the handle already null, the release returns false and writes nothing more.
    EXPECT_FALSE(ReleaseForTransfer(handle, clock));
    EXPECT_EQ(port.AllWritten(), B({'#'}));
}

TEST(DataTransferTest, ReconnectWakesTheBoardAndPingsUntilItAnswers) {
    ManualClock clock;
    ScriptedPort port(&clock);
    FakeBoard board(port, clock);
    PortLender lender(port);
    RecordingReporter reporter;
    board.unansweredPings = 2;

    const ReconnectResult r = Reconnect(lender.Opener(), reporter, clock);

    EXPECT_TRUE(r.port != nullptr);
    EXPECT_TRUE(r.answered);
    // Reconnect sends one attention byte, then pings: two unanswered and the third answered, with
    // no information read.
    EXPECT_EQ(board.Leads(), Leads({"!AAA"}));
    EXPECT_GE(board.frames[1].atMs - board.frames[0].atMs, 500u);
    EXPECT_TRUE(reporter.Messages().empty());
}

TEST(DataTransferTest, ReconnectKeepsThePortWhenTheBoardStaysSilent) {
    ManualClock clock;
    ScriptedPort port(&clock);
    FakeBoard board(port, clock);
    PortLender lender(port);
    RecordingReporter reporter;
    board.answerPings = false;

    const ReconnectResult r = Reconnect(lender.Opener(), reporter, clock);

    EXPECT_TRUE(r.port != nullptr);
    EXPECT_FALSE(r.answered);
    // A silent board gets 13 pings, each at least 1.5 s after the one before. The port is still
    // handed back and nothing is reported.
    EXPECT_EQ(board.Count('A'), 13);
    const auto pings = board.Of('A');
    for (std::size_t i = 1; i < pings.size(); ++i) {
        EXPECT_GE(pings[i].atMs - pings[i - 1].atMs, 500u + 1000u);
    }
    EXPECT_TRUE(reporter.Messages().empty());
}

TEST(DataTransferTest, ReconnectReportsAPortThatDoesNotOpen) {
    ManualClock clock;
    ScriptedPort port(&clock);
    PortLender lender(port);
    RecordingReporter reporter;
    lender.failOpen = true;

    const ReconnectResult r = Reconnect(lender.Opener(), reporter, clock);

    EXPECT_EQ(r.port, nullptr);
    EXPECT_FALSE(r.lost);
    EXPECT_EQ(reporter.MessageNumbers(), std::vector<int>{kMsgConnectFailed});
    // A port that does not open is reported with kMsgConnectFailed, and nothing is written to it.
    EXPECT_TRUE(port.Writes().empty());
}

}  // namespace
}  // namespace zqx
