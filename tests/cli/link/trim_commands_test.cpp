// The trimming commands of `zqx70 robot trims` against the real simulator: what the board is
// sent (its frame log) and the trims it holds afterwards (read back with `trims get`).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/run_tool.h"
#include "support/scratch_dir.h"
#include "support/sim_process.h"

namespace zqx::cli {
namespace {

namespace fs = std::filesystem;
using test::RunResult;
using test::RunTool;
using test::SimProcess;

// Two servos (ids 1 and 2, initial angle 0), servo time 10.
const fs::path kSmall = fs::path(ZQX_FIXTURES_DIR) / "link" / "small";

// The kinds and bytes of the frames logged since `from`: "kind HEX ...".
std::vector<std::string> FramesSince(const SimProcess& sim, std::size_t from) {
    const std::vector<std::string> lines = sim.LogLines();
    std::vector<std::string> frames;
    for (std::size_t i = from; i < lines.size(); ++i) {
        frames.push_back(lines[i].substr(lines[i].find(' ') + 1));
    }
    return frames;
}

// "trims get" as one line of 48 numbers, starting with `first`.
std::string TrimLine(const std::vector<int>& first) {
    std::string line;
    for (std::size_t i = 0; i < 48; ++i) {
        line += (i > 0 ? " " : "") + std::to_string(i < first.size() ? first[i] : 0);
    }
    return line + "\n";
}

struct Robot {
    SimProcess sim{{"--servos", "1-2"}};

    RunResult Run(const std::vector<std::string>& command) const {
        std::vector<std::string> args = {"--lang", "en", "robot", "--port",
                                         sim.LinkPath().string()};
        args.insert(args.end(), command.begin(), command.end());
        return RunTool(args);
    }
};

TEST(TrimCommands, LoadStartAndStopSendTheEditorsFrames) {
    Robot robot;
    ASSERT_TRUE(robot.sim.Ready()) << robot.sim.Output();
    test::ScratchDir scratch;
    // Only the first two values: the rest repeat the last one.
    const fs::path file =
        scratch.Write("board.trm", "MOTION_EDITOR_TRIMMING_FILE,ZQX70,2.2.0.1\r\n15\r\n-20\r\n");

    const RunResult load = robot.Run({"trims", "load", file.string()});
    ASSERT_EQ(load.status, 0) << load.out << load.err;
    EXPECT_NE(load.out.find("progress 10%\nprogress 30%\nprogress 80%\nprogress 100%\n"
                            "beep 2303 Hz 300 ms\nprogress 0%\ntrims: 15 -20 -20"),
              std::string::npos)
        << load.out;
    std::vector<std::string> frames = FramesSince(robot.sim, 0);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].substr(0, 33), "write-memory 45 63 07 00 0F 00 EC");
    EXPECT_EQ(frames[1], "reload-trims 46 52");
    EXPECT_EQ(frames[2], "get-trims 46 47");

    std::size_t mark = robot.sim.LogLines().size();
    const RunResult start = robot.Run({"trims", "start", kSmall.string()});
    ASSERT_EQ(start.status, 0) << start.out << start.err;
    EXPECT_NE(start.out.find("trims: 15 -20 -20"), std::string::npos) << start.out;
    frames = FramesSince(robot.sim, mark);
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames[0], "get-trims 46 47");
    EXPECT_EQ(frames[1].substr(0, 19), "set-trims 46 53 00 ");
    // Torque on, then the initial angle plus the trim in goal time 100 (servo time 10).
    EXPECT_EQ(frames[2], "relay 53 09 FA AF 01 00 24 01 01 01 24");
    EXPECT_EQ(frames[3], "relay 53 0C FA AF 01 00 1E 04 01 0F 00 64 00 71");
    EXPECT_EQ(frames[4], "relay 53 09 FA AF 02 00 24 01 01 01 27");
    EXPECT_EQ(frames[5], "relay 53 0C FA AF 02 00 1E 04 01 EC FF 64 00 6E");
    // The board works with zero trims while trimming ...
    EXPECT_EQ(robot.Run({"trims", "get"}).out, TrimLine({}));

    mark = robot.sim.LogLines().size();
    const RunResult stop = robot.Run({"trims", "stop"});
    ASSERT_EQ(stop.status, 0) << stop.out << stop.err;
    EXPECT_EQ(FramesSince(robot.sim, mark), std::vector<std::string>{"reload-trims 46 52"});
    // ... and with its stored ones again after the stop.
    std::vector<int> stored(48, -20);
    stored[0] = 15;
    EXPECT_EQ(robot.Run({"trims", "get"}).out, TrimLine(stored));
}

TEST(TrimCommands, TransferWritesTheTrimPoseAndLoadRefusesIt) {
    Robot robot;
    ASSERT_TRUE(robot.sim.Ready()) << robot.sim.Output();
    test::ScratchDir scratch;
    const fs::path trimPose = scratch.Write("trim0000.trm",
                                            "ZQX7TRMGTX000120240315\n2\n"
                                            "S001+001.5----------------\n"
                                            "S002-000.3----------------\n");

    const RunResult transfer = robot.Run({"trims", "transfer", kSmall.string(), trimPose.string()});
    ASSERT_EQ(transfer.status, 0) << transfer.out << transfer.err;
    EXPECT_NE(transfer.out.find("beep 2303 Hz 300 ms\nprogress 0%\ntrims: 15 -3 0"),
              std::string::npos)
        << transfer.out;
    const std::vector<std::string> frames = FramesSince(robot.sim, 0);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].substr(0, 36), "write-memory 45 63 07 00 0F 00 FD FF");
    // The stored table is the board's after a reload.
    ASSERT_EQ(robot.Run({"trims", "reload"}).status, 0);
    EXPECT_EQ(robot.Run({"trims", "get"}).out, TrimLine({15, -3}));

    // The trim pose file is not a trimming file: nothing is sent.
    const std::size_t mark = robot.sim.LogLines().size();
    const RunResult load = robot.Run({"trims", "load", trimPose.string()});
    EXPECT_EQ(load.status, 66);
    EXPECT_NE(load.err.find("Loading Trimming Data failed."), std::string::npos) << load.err;
    EXPECT_TRUE(FramesSince(robot.sim, mark).empty());
}

TEST(TrimCommands, FailuresAndUsage) {
    SimProcess sim({"--servos", "1-2", "--fault", "no-answer"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    const std::string port = sim.LinkPath().string();
    const RunResult stop = RunTool({"--lang", "en", "robot", "--port", port, "trims", "stop"});
    EXPECT_EQ(stop.status, 3);
    EXPECT_NE(stop.out.find("message 68: Transfering the Servo Data failed."), std::string::npos);
    const RunResult start =
        RunTool({"--lang", "en", "robot", "--port", port, "trims", "start", kSmall.string()});
    EXPECT_EQ(start.status, 3);
    // Nothing but the trim read went out.
    EXPECT_EQ(FramesSince(sim, 1), std::vector<std::string>{"get-trims 46 47"});

    EXPECT_EQ(RunTool({"robot", "--port", port, "trims", "transfer", kSmall.string()}).status, 64);
    EXPECT_EQ(RunTool({"robot", "--port", port, "trims", "stop", "x"}).status, 64);
    const RunResult help = RunTool({"robot", "--help"});
    EXPECT_NE(help.out.find("trims start PROJECT"), std::string::npos);
}

}  // namespace
}  // namespace zqx::cli
