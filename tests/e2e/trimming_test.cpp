// End-to-end tests of trimming against the real zqx70-sim: Start and Stop Trimming, Trimming
// Tranfser and the two trimming file commands, each run with the real clock over a port opened
// through OpenRobotPort, and checked by what the simulated board holds afterwards (its trims
// read back) and by its frame log.
//
// Each test starts its own simulator (SimProcess) and stops exactly that process when it ends.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/link/link_procedure.h"
#include "core/link/robot_port.h"
#include "core/link/trimming.h"
#include "core/model/pose_data.h"
#include "core/model/servo_table.h"
#include "core/model/trimming_file.h"
#include "support/scratch_dir.h"
#include "support/servo_rows.h"
#include "support/sim_process.h"
#include "support/trim_values.h"

namespace zqx {
namespace {

using test::SimProcess;
using test::TrimsOf;

// The port of a running simulator, opened as the editor opens a robot port.
struct Board {
    SimProcess sim;
    std::unique_ptr<SerialPort> port;
    ReverseTable reverse;

    explicit Board(const std::vector<std::string>& args = {"--servos", "1-3"}) : sim(args) {
        if (sim.Ready()) {
            port = OpenRobotPort(sim.LinkPath().string(), 115200, 8, kParityNone, {});
        }
    }
    ~Board() { CloseRobotPort(port); }
    bool Ready() const { return port != nullptr; }
    RobotLink Link() const { return RobotLink(port.get(), reverse); }

    // The working trims, read back.
    std::optional<TrimTable> Trims() const {
        TrimBytes bytes{};
        if (BoardGetTrims(Link(), bytes.data(), kTrimTableSize, kTrimCommandTimeoutMs) !=
            TrimReadStatus::Complete) {
            return std::nullopt;
        }
        return DecodeTrimTable(bytes);
    }
    // The stored trims: reloaded, then read back.
    std::optional<TrimTable> StoredTrims() const {
        if (BoardReloadTrims(Link(), kTrimCommandTimeoutMs) != AckStatus::Ack) {
            return std::nullopt;
        }
        return Trims();
    }
    // The kinds of the frames logged from line `from` on.
    std::vector<std::string> KindsSince(std::size_t from) const {
        std::vector<std::string> kinds;
        const std::vector<std::string> lines = sim.LogLines();
        for (std::size_t i = from; i < lines.size(); ++i) {
            const std::size_t a = lines[i].find(' ') + 1;
            kinds.push_back(lines[i].substr(a, lines[i].find(' ', a) - a));
        }
        return kinds;
    }
};

CServoTable Servos() {
    CServoTable table;
    for (int id = 1; id <= 3; ++id) {
        CServoParamData row = test::ServoRow(id);
        row.InitAngle.Set(10.0 * id);
        table.Append(row);
    }
    return table;
}

TEST(TrimmingE2eTest, StartZeroesTheWorkingTrimsAndStopRestoresTheStoredOnes) {
    Board board;
    ASSERT_TRUE(board.Ready()) << board.sim.Output();
    RecordingReporter reporter;
    const TrimTable stored = TrimsOf({12, -7, 30});
    ASSERT_EQ(TransferTrimTable(board.Link(), stored, reporter).status, TrimTransferStatus::Done);

    const std::size_t mark = board.sim.LogLines().size();
    const CServoTable servos = Servos();
    const StartTrimmingResult started = StartTrimming(board.Link(), servos, 30, reporter);
    ASSERT_TRUE(started.Started());
    EXPECT_EQ(started.trims, stored);
    EXPECT_EQ(board.Trims(), TrimTable{});
    const std::vector<std::string> kinds = board.KindsSince(mark);
    EXPECT_EQ(kinds, (std::vector<std::string>{"get-trims", "set-trims", "relay", "relay", "relay",
                                               "relay", "relay", "relay", "get-trims"}));
    // The last move goes to servo 3: 30.0 degrees plus its trim of 3.0, in 300 (10 ms units).
    const std::string lastMove = board.sim.LogLines()[mark + 7];
    EXPECT_NE(lastMove.find("FA AF 03 00 1E 04 01 4A 01 2C 01"), std::string::npos) << lastMove;

    ASSERT_TRUE(StopTrimming(board.Link(), reporter));
    EXPECT_EQ(board.Trims(), stored);
    EXPECT_TRUE(reporter.Messages().empty());
}

TEST(TrimmingE2eTest, TrimPoseTransferStoresTheTrimPoseAngles) {
    Board board;
    ASSERT_TRUE(board.Ready()) << board.sim.Output();
    const CServoTable servos = Servos();
    CPoseData trimPose;
    ASSERT_EQ(trimPose.BuildFromServoTable(servos, PoseKind::TrimSet), PoseStatus::Ok);
    trimPose.Get(0)->Angle.Set(1.5);
    trimPose.Get(2)->Angle.Set(-12.3);
    RecordingReporter reporter;
    ASSERT_TRUE(TransferTrimPose(board.Link(), TrimsFromTrimPose(trimPose, servos), reporter));
    EXPECT_EQ(board.StoredTrims(), TrimsOf({15, 0, -123}));
    EXPECT_EQ(reporter.Beeps().size(), 1u);
}

TEST(TrimmingE2eTest, TrimmingFileRoundTripThroughTheBoard) {
    Board board;
    ASSERT_TRUE(board.Ready()) << board.sim.Output();
    test::ScratchDir scratch;
    RecordingReporter reporter;
    // Transfer Trim Data from File.
    const std::filesystem::path in =
        scratch.Write("in.trm", "MOTION_EDITOR_TRIMMING_FILE,ZQX70,2.2.0.1\r\n-1\r\n2\r\n-3\r\n");
    const TrimmingFileResult read = ReadTrimmingFileForTransfer(in);
    ASSERT_EQ(read.status, TrimmingFileStatus::Ok);
    const TrimTransferResult transferred = TransferTrimTable(board.Link(), read.trims, reporter);
    ASSERT_EQ(transferred.status, TrimTransferStatus::Done);
    EXPECT_EQ(transferred.trims, read.trims);

    // Save Trim Data to File reads the same trims back.
    const std::optional<TrimTable> saved = ReadBoardTrims(board.Link(), reporter);
    ASSERT_TRUE(saved.has_value());
    const std::filesystem::path out = scratch.Path() / "out.trm";
    ASSERT_EQ(WriteTrimmingFile(out, *saved), TrimmingFileStatus::Ok);
    EXPECT_EQ(ReadMarkedTrimmingFile(out).trims, read.trims);
    EXPECT_EQ(read.trims[47], -3);
    EXPECT_TRUE(reporter.Messages().empty());
}

TEST(TrimmingE2eTest, ABoardThatDoesNotAnswerFailsEachCommandWithItsMessage) {
    Board board({"--servos", "1-3", "--fault", "no-answer"});
    ASSERT_TRUE(board.Ready()) << board.sim.Output();
    RecordingReporter reporter;
    EXPECT_EQ(StartTrimming(board.Link(), Servos(), 10, reporter).status,
              StartTrimmingStatus::GetFailed);
    EXPECT_FALSE(TransferTrimPose(board.Link(), TrimTable{}, reporter));
    EXPECT_EQ(TransferTrimTable(board.Link(), TrimTable{}, reporter).status,
              TrimTransferStatus::WriteFailed);
    EXPECT_FALSE(ReadBoardTrims(board.Link(), reporter).has_value());
    EXPECT_EQ(reporter.MessageNumbers(),
              (std::vector<int>{kMsgServoTransferFailed, kMsgTransferFailed, kMsgTransferFailed,
                                kMsgServoTransferFailed}));
}

}  // namespace
}  // namespace zqx
