// End-to-end tests of the board-level procedures: the connect sequence, the robot information
// read, formatting, trims and whole-pose sends, run with the real clock against the real
// zqx70-sim on a pseudo-terminal, opened through OpenRobotPort like any serial device.
//
// Each test starts its own simulator (SimProcess) and stops exactly that process when it ends.
// The procedures keep their fixed waits (drains of 200 ms, 100 ms per servo, ...), so the tests
// use few servos where the number does not matter. Set-up can fail when the simulator was not
// built or the machine has no free pseudo-terminal.

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/link/board_format.h"
#include "core/link/board_info.h"
#include "core/link/connect_sequence.h"
#include "core/link/pose_send.h"
#include "core/link/protocol.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"
#include "support/servo_rows.h"
#include "support/sim_log.h"
#include "support/sim_process.h"
#include "support/test_catalogue.h"

namespace zqx {
namespace {

using test::SimProcess;
using Bytes = std::vector<std::uint8_t>;
using SteadyClock = std::chrono::steady_clock;

// Baud rate handed to every port opener and to the format preparation; the simulator's
// pseudo-terminal is opened the same way as a serial device.
constexpr int kBaud = 115200;
using test::kNoReadBackType;
using test::kReadBackDefaults;
using test::kReadBackType;

// The simulator's servos start with punch 8, maximum torque 100, acceleration time 20 and
// slopes 32; the catalogue's values differ from those, so the source of a value shows.
const ServoRowValues kSimServoValues{ServoValuesSource::Board, 8, 100, 20, 32, 32};

// Connect and the format test each keep the result in a function-local static, so the catalogue is
// built once at each of those two places.
ServoCatalogue Catalogue() {
    return test::LinkTestCatalogue();
}

// Rows get ids 1..count from test::ServoRow, all of one type and one initial angle; the format
// test passes -12.5 degrees, which reaches the servo image as -125 tenths, the little-endian bytes
// 0x83 0xFF.
CServoTable Servos(int count, int type, double initAngle = 0.0) {
    CServoTable table;
    for (int id = 1; id <= count; ++id) {
        CServoParamData row = test::ServoRow(id, type);
        row.InitAngle.Set(initAngle);
        table.Append(row);
    }
    return table;
}

// Returns an opener, not an open port: the tests call it with RealClock() when they need a port,
// and the connect sequence and the information read call it themselves, so the same path can be
// opened again after an earlier close.
PortOpener OpenerOf(const SimProcess& sim) {
    return RobotPortOpener(sim.LinkPath().string(), kBaud, PortNameMap{});
}

// Keeps the reporter and the result together, so a test can check the messages and progress and
// use the port the result owns after the sequence returns.
struct Connection {
    RecordingReporter reporter;
    ConnectResult result;
};

// The inputs hold pointers to `servos` and the catalogue, so both must live until
// RunConnectSequence returns; the static catalogue and the caller's table both do.
void Connect(const SimProcess& sim, std::int32_t projectId, const CServoTable& servos,
             Connection& c) {
    // Static so that the pointer stored in the inputs stays valid and the catalogue is built only
    // once across all connects.
    static const ServoCatalogue catalogue = Catalogue();
    ConnectInputs inputs;
    inputs.open = OpenerOf(sim);
    inputs.projectId = projectId;
    inputs.servos = &servos;
    inputs.catalogue = &catalogue;
    c.result = RunConnectSequence(inputs, c.reporter);
}

using test::LoggedFrame;

// Parses the simulator's log lines into frames with a kind and the bytes that went over the line.
std::vector<LoggedFrame> Frames(const std::vector<std::string>& lines) {
    return test::LoggedFrames(lines);
}

// Reads the log when called, so it sees only frames logged so far, and keeps their log order; the
// torque checks below rely on that order to match servo ids 1..n.
std::vector<LoggedFrame> FramesOf(const SimProcess& sim, const std::string& kind) {
    std::vector<LoggedFrame> out;
    for (const LoggedFrame& f : Frames(sim.LogLines())) {
        if (f.kind == kind) {
            out.push_back(f);
        }
    }
    return out;
}

// Whole milliseconds, truncated, from `start` to now.
int MsSince(SteadyClock::time_point start) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count());
}

TEST(BoardProceduresE2eTest, ConnectsWithEveryServoAnswering) {
    SimProcess sim({"--servos", "1-3"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    const CServoTable servos = Servos(3, kReadBackType);
    Connection c;

    Connect(sim, 0, servos, c);

    ASSERT_EQ(c.result.status, ConnectStatus::Connected);
    EXPECT_TRUE(c.reporter.Messages().empty());
    EXPECT_FALSE(c.result.projectMismatch);
    // All three rows use the read-back type, so every row carries the simulator's own values
    // rather than the catalogue's.
    EXPECT_EQ(c.result.servoValues, std::vector<ServoRowValues>(3, kSimServoValues));
    ASSERT_TRUE(c.result.trims.has_value());
    // A fresh simulator holds no trims, so the read table is all zeros.
    EXPECT_EQ(*c.result.trims, TrimTable{});
    // The progress ends back at 0 once the sequence is finished.
    EXPECT_EQ(c.reporter.ProgressValues().back(), 0);
    // Every servo had its torque switched on: "S" 9, FA AF id 00 24 01 01 01 sum.
    const std::vector<LoggedFrame> relays = FramesOf(sim, "relay");
    // Layout per the comment above: b[4] is the servo id, b[6] the 0x24 command and b[9] the value
    // 1; 11 bytes in all, the last being the sum.
    ASSERT_EQ(relays.size(), 3u);
    for (int id = 1; id <= 3; ++id) {
        const Bytes& b = relays[static_cast<std::size_t>(id - 1)].bytes;
        ASSERT_EQ(b.size(), 11u);
        EXPECT_EQ(b[4], id);
        EXPECT_EQ(b[6], 0x24);
        EXPECT_EQ(b[9], 1);
    }
    // Six replies for three servos, twice the servo count.
    EXPECT_EQ(FramesOf(sim, "relay-reply").size(), 6u);

    // The port is the connection: the board still answers through it, and not after the
    // disconnect.
    EXPECT_TRUE(BoardPing(RobotLink(c.result.port.get())));
    Disconnect(c.result.port, c.reporter);
    EXPECT_EQ(c.result.port, nullptr);
}

TEST(BoardProceduresE2eTest, MissingServoIsNamedAfterMessage78) {
    SimProcess sim({"--servos", "1-3", "--missing", "2"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    const CServoTable servos = Servos(3, kReadBackType);
    Connection c;

    Connect(sim, 0, servos, c);

    EXPECT_EQ(c.result.status, ConnectStatus::Connected);
    // Servo 2 is missing, so its row falls back to the read-back defaults while rows 1 and 3 keep
    // the board's values, each at its row's place.
    EXPECT_EQ(c.result.missingIds, std::vector<int>{2});
    EXPECT_EQ(c.reporter.Messages(), (std::vector<LinkMessage>{{kMsgServosUnconnected, "( 2 )"}}));
    EXPECT_EQ(c.result.servoValues,
              (std::vector<ServoRowValues>{kSimServoValues, kReadBackDefaults, kSimServoValues}));
}

TEST(BoardProceduresE2eTest, WrongBoardKindIsRefusedAndShownByTheInformationRead) {
    SimProcess sim({"--servos", "1", "--board-code", "1"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    const CServoTable servos = Servos(1, kNoReadBackType);
    Connection c;

    // The simulator reports board code 1, so the sequence refuses the kind.
    Connect(sim, 0, servos, c);

    EXPECT_EQ(c.result.status, ConnectStatus::WrongKind);
    EXPECT_TRUE(c.result.wrongKind);
    // A refused kind leaves no open port and sends no torque frames.
    EXPECT_EQ(c.result.port, nullptr);
    EXPECT_EQ(c.reporter.MessageNumbers(), std::vector<int>{kMsgWrongRobotKind});
    EXPECT_TRUE(FramesOf(sim, "relay").empty());

    // The information window opens the port itself (the connect closed it) and closes it again.
    RecordingReporter reporter;
    // A null port makes the read open the port through the opener, and closes it again afterwards.
    const RobotInfoReading info = ReadRobotInformation(nullptr, OpenerOf(sim), reporter);
    ASSERT_EQ(info.status, RobotInfoStatus::Ok);
    EXPECT_TRUE(reporter.Messages().empty());
    EXPECT_EQ(info.texts.Cpu, "ZQX-70");
    EXPECT_EQ(info.texts.Family, "ATmega128");
    EXPECT_EQ(info.texts.Format, "1.2.1.2-00");
    EXPECT_EQ(info.texts.Firmware, "1.0.0.3-05");
    EXPECT_EQ(info.texts.Frame, "Dorn5B");
    EXPECT_EQ(info.texts.Vendor, "KOVANE");
    ASSERT_FALSE(info.texts.Peripherals.empty());
    EXPECT_EQ(info.texts.Peripherals.front(), "NUMBER: 00070001");
    // The status line depends only on the connect's wrongKind flag and the language.
    EXPECT_EQ(BoardInfoStatusLine(c.result.wrongKind, Language::English),
              "Kind of the Robot to connect is different.");
    // The port is free again: a second read opens it once more.
    EXPECT_EQ(ReadRobotInformation(nullptr, OpenerOf(sim), reporter).status, RobotInfoStatus::Ok);
}

TEST(BoardProceduresE2eTest, ProjectIdOnTheBoardIsCheckedAgainstTheProjects) {
    // Each case pairs the id stored on the board with the loaded project's id, the one message
    // expected and the resulting status.
    struct Case {
        std::int32_t board;
        std::int32_t project;
        int message;
        ConnectStatus status;
    };
    const Case cases[] = {
        {5, 6, kMsgProjectIdDiffers, ConnectStatus::Connected},
        {1001, 6, kMsgSimulatorProjectOnBoard, ConnectStatus::SimulatorProject},
        {6, 1001, kMsgSimulatorProjectLoaded, ConnectStatus::Connected},
    };
    const CServoTable servos = Servos(1, kNoReadBackType);
    for (const Case& c : cases) {
        // A new simulator per case, started with that case's board project id and stopped when the
        // loop iteration ends.
        SimProcess sim({"--servos", "1", "--project-id", std::to_string(c.board)});
        ASSERT_TRUE(sim.Ready()) << sim.Output();
        Connection conn;

        Connect(sim, c.project, servos, conn);

        EXPECT_EQ(conn.reporter.MessageNumbers(), std::vector<int>{c.message}) << c.board;
        // All three cases differ in project id, so the mismatch flag is set in each.
        EXPECT_TRUE(conn.result.projectMismatch) << c.board;
        EXPECT_EQ(conn.result.status, c.status) << c.board;
        // The connection keeps its port exactly when the status is Connected; the case with 1001
        // on the board ends without a port.
        EXPECT_EQ(conn.result.port != nullptr, c.status == ConnectStatus::Connected) << c.board;
    }
}

TEST(BoardProceduresE2eTest, TrimsAreSetReadAndReloadedFromTheStoredTable) {
    SimProcess sim({"--servos", "1"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    TrimTable stored{};
    TrimTable working{};
    for (int k = 0; k < kMaxServoCount; ++k) {
        // Stored values run -200, -190, ... and working values 0, -1, ..., so the two tables
        // differ in every entry but can be told apart on read.
        stored[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(10 * k - 200);
        working[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(-k);
    }
    {
        std::unique_ptr<SerialPort> port = OpenerOf(sim)(RealClock());
        ASSERT_NE(port, nullptr);
        const RobotLink link(port.get());
        const TrimBytes storedBytes = EncodeTrimTable(stored);
        // Writes the stored table into board memory at the trim address, with a 2000 ms wait for
        // the acknowledge.
        ASSERT_EQ(
            BoardWriteMemory(link, kTrimTableAddress, storedBytes.data(), kTrimTableSize, 2000),
            AckStatus::Ack);
        const TrimBytes workingBytes = EncodeTrimTable(working);
        ASSERT_EQ(BoardSetTrims(link, workingBytes.data(), kTrimTableSize, 1000), AckStatus::Ack);
        TrimBytes got{};
        ASSERT_EQ(BoardGetTrims(link, got.data(), kTrimTableSize, 1000), TrimReadStatus::Complete);
        // The get returns the set (working) trims, not the stored ones.
        EXPECT_EQ(DecodeTrimTable(got), working);
    }

    // Connecting reloads the stored trims and reads them.
    const CServoTable servos = Servos(1, kNoReadBackType);
    Connection c;
    // The block above released its port before this, as the connect opens its own port on the same
    // path.
    Connect(sim, 0, servos, c);

    ASSERT_EQ(c.result.status, ConnectStatus::Connected);
    ASSERT_TRUE(c.result.trims.has_value());
    // Connecting reloads the stored table into the working trims before reading them, so the
    // stored values come back.
    EXPECT_EQ(*c.result.trims, stored);
    EXPECT_TRUE(c.reporter.Messages().empty());
}

TEST(BoardProceduresE2eTest, FormattingWritesTheProjectThatTheBoardThenReports) {
    SimProcess sim({"--servos", "1-2", "--project-id", "77"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    // The lambda is the id source: with settingsChanged true the preparation replaces the id 5000
    // with 0x00ABCDEF.
    CProjectData project([] { return 0x00ABCDEFu; });
    project.ProjectId = 5000;
    project.EnsureServoTable() = Servos(2, kReadBackType, -12.5);
    RecordingReporter reporter;

    const FormatPreparation prep =
        PrepareFormat(project, /*settingsChanged=*/true, kBaud, reporter);
    ASSERT_EQ(prep.status, FormatStatus::Ok);
    EXPECT_EQ(project.ProjectId, 0x00ABCDEF);

    std::unique_ptr<SerialPort> port = OpenerOf(sim)(RealClock());
    ASSERT_NE(port, nullptr);
    const RobotLink link(port.get());
    // Stored trims that the format is to clear.
    const TrimBytes ones = EncodeTrimTable([] {
        TrimTable t;
        t.fill(1);
        return t;
    }());
    ASSERT_EQ(BoardWriteMemory(link, kTrimTableAddress, ones.data(), kTrimTableSize, 2000),
              AckStatus::Ack);

    static const ServoCatalogue catalogue = Catalogue();
    FormatInputs inputs;
    inputs.port = port.get();
    inputs.servos = project.ServoTable();
    inputs.catalogue = &catalogue;
    inputs.plan = prep.plan;
    inputs.options.initializeTrims = true;
    // Runs over the port opened here; the plan carries the header and the servo image the
    // preparation built.
    const FormatResult r = RunFormat(inputs, reporter);

    ASSERT_EQ(r.status, FormatStatus::Ok);
    EXPECT_TRUE(r.boardAnswered);
    EXPECT_EQ(r.servoValues, std::vector<ServoRowValues>(2, kSimServoValues));
    EXPECT_EQ(reporter.Statuses().back(), "Formatting....End");

    // The board reports the project's id now, and its stored trims are zero.
    BoardInfoBlocks blocks;
    // A positive return means the information blocks were read.
    ASSERT_GT(BoardReadInfo(link, blocks.first, blocks.second), 0);
    EXPECT_EQ(DecodeBoardInfo(blocks).ProjectId, 0x00ABCDEF);
    // Reload then get, so that the read shows what the format left in the stored table: zeros.
    ASSERT_EQ(BoardReloadTrims(link, 1000), AckStatus::Ack);
    TrimBytes trims{};
    ASSERT_EQ(BoardGetTrims(link, trims.data(), kTrimTableSize, 1000), TrimReadStatus::Complete);
    EXPECT_EQ(DecodeTrimTable(trims), TrimTable{});

    // What went over the line: the header at 8, then the image at 256 in 18 blocks of 16.
    const std::vector<LoggedFrame> writes = FramesOf(sim, "write-memory");
    // The first write is this test's own table of ones, then the format's header, trims and 18
    // image blocks.
    ASSERT_EQ(writes.size(), 1u + 1u + 1u + 18u);  // trims set up, header, trims, image
    const Bytes& header = writes[1].bytes;
    // Bytes 2 and 3 hold the address, high byte first: 0x00 0x08 is address 8; the payload runs
    // from byte 4 up to the sum in the last byte.
    EXPECT_EQ(Bytes(header.begin() + 2, header.begin() + 4), (Bytes{0x00, 0x08}));
    EXPECT_EQ(Bytes(header.begin() + 4, header.end() - 1),
              Bytes(prep.plan.header.begin(), prep.plan.header.end()));
    for (int i = 0; i < 18; ++i) {
        const Bytes& block = writes[static_cast<std::size_t>(3 + i)].bytes;
        // Block i sits at 256 + 16 * i, so the 18 blocks cover addresses 256..543 and 288 bytes of
        // the image.
        const int address = (block[2] << 8) | block[3];
        EXPECT_EQ(address, 256 + 16 * i);
        EXPECT_EQ(Bytes(block.begin() + 4, block.end() - 1),
                  Bytes(prep.plan.servoImage.begin() + 16 * i,
                        prep.plan.servoImage.begin() + 16 * (i + 1)));
    }
    // The second servo's entry: type 1, normal, id 2, -125 tenths.
    EXPECT_EQ(Bytes(prep.plan.servoImage.begin() + 8, prep.plan.servoImage.begin() + 14),
              (Bytes{0, 1, 1, 2, 0x83, 0xFF}));
}

TEST(BoardProceduresE2eTest, ServoWithoutAngleReports5555) {
    // The fault makes servo 2 answer with 5555 while servo 1 answers normally.
    SimProcess sim({"--servos", "1-2", "--fault", "angle5555=2"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    std::unique_ptr<SerialPort> port = OpenerOf(sim)(RealClock());
    ASSERT_NE(port, nullptr);
    const RobotLink link(port.get());

    const ServoAngleReading unavailable = ServoReadAngle(link, 2, 1000);
    const ServoAngleReading normal = ServoReadAngle(link, 1, 1000);

    EXPECT_EQ(unavailable.status, AngleStatus::Unavailable);
    // The reading keeps the raw 5555 alongside the Unavailable status.
    EXPECT_EQ(unavailable.angle, 5555);
    EXPECT_EQ(normal.status, AngleStatus::Ok);
}

TEST(BoardProceduresE2eTest, DeadLinkTimesOutWithoutHanging) {
    // The simulator answers nothing, so each call below has to end by its own timeout.
    SimProcess sim({"--servos", "1", "--fault", "no-answer"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    std::unique_ptr<SerialPort> port = OpenerOf(sim)(RealClock());
    ASSERT_NE(port, nullptr);
    const RobotLink link(port.get());

    auto start = SteadyClock::now();
    EXPECT_FALSE(BoardPing(link));
    // 200 ms drain, 50 ms sleep, 1000 ms for the answer.
    EXPECT_GE(MsSince(start), 1250);
    EXPECT_LT(MsSince(start), 2500);

    start = SteadyClock::now();
    // A 500 ms timeout, so the failure must come in well under 1500 ms.
    EXPECT_EQ(ServoReadAngle(link, 1, 500).status, AngleStatus::Failed);
    EXPECT_LT(MsSince(start), 1500);

    start = SteadyClock::now();
    BoardInfoBlocks blocks;
    // No answer gives zero bytes read.
    EXPECT_EQ(BoardReadInfo(link, blocks.first, blocks.second), 0);
    EXPECT_LT(MsSince(start), 1500);
}

TEST(BoardProceduresE2eTest, WholePoseOfFortyEightServosIsThreeRelayFrames) {
    SimProcess sim({"--servos", "1-48"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    const CServoTable servos = Servos(48, kReadBackType);
    CPoseData pose;
    // One pose entry per servo table row, 48 in all.
    ASSERT_EQ(pose.BuildFromServoTable(servos, PoseKind::Pose), PoseStatus::Ok);
    for (tagPOSEDATA& e : pose.Entries()) {
        e.Angle.Set(10.0);
        e.MaxTorque.Set(100);
        e.ComplianceR.Set(32);
        e.ComplianceL.Set(32);
    }
    PoseSendInputs inputs;
    inputs.servos = &servos;
    inputs.pose = &pose;
    // Ten tenths of a second, so the move takes 1 s.
    inputs.servoTime = 10;  // 1 s
    std::unique_ptr<SerialPort> port = OpenerOf(sim)(RealClock());
    ASSERT_NE(port, nullptr);
    const RobotLink link(port.get());
    RecordingReporter reporter;

    ASSERT_EQ(SendTransmissionPose(link, inputs, reporter), PoseSendStatus::Sent);

    const std::vector<std::string> lines =
        sim.WaitForLog([](const std::vector<std::string>& l) { return l.size() >= 3; }, 2000);
    const std::vector<LoggedFrame> frames = Frames(lines);
    ASSERT_EQ(frames.size(), 3u);
    std::size_t bytes = 0;
    for (const LoggedFrame& f : frames) {
        EXPECT_EQ(f.kind, "relay");
        bytes += f.bytes.size();
    }
    // The length byte is 3 * 48 + 8 = 152; each move frame is 9 * 24 + 8 = 224.
    EXPECT_EQ(frames[0].bytes[1], 3 * 48 + 8);  // torque of all 48
    EXPECT_EQ(frames[1].bytes[1], 9 * 24 + 8);  // moves of servos 1..24
    EXPECT_EQ(frames[2].bytes[1], 9 * 24 + 8);  // and 25..48
    // Each frame is its length byte plus 2 (as in the 9-byte, 11-byte torque frame above): 154 +
    // 226 + 226 = 606.
    EXPECT_EQ(bytes, 606u);

    // The last servo of the second move packet got there.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const ServoAngleReading last = ServoReadAngle(link, 48, 1000);
    ASSERT_EQ(last.status, AngleStatus::Ok);
    // 100 tenths: the 10.0 degrees sent to servo 48, the last one in the third frame.
    EXPECT_EQ(last.angle, 100);
}

}  // namespace
}  // namespace zqx
