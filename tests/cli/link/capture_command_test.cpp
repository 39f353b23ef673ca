// `zqx70 robot capture` against the real simulator, whose servos stand at the angles the test
// gives them (--angle): the printed and the written pose, --only, --threshold and --from, the
// messages of servos without an angle, the frames on the line, and the usage errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_tool.h"
#include "core/model/pose_data.h"
#include "core/model/pose_file.h"
#include "support/scratch_dir.h"
#include "support/sim_process.h"

namespace zqx::cli {
namespace {

namespace fs = std::filesystem;
using test::RunTool;
using test::SimProcess;

// Two servos (ids 1 and 2, initial angles 0.0, types that report their angle), poses a.pos
// (S001 +012.2, S002 -000.7) and b.pos.
const std::string kSmall = (fs::path(ZQX_FIXTURES_DIR) / "link" / "small").string();

// The frame log's kinds, in order.
std::vector<std::string> Kinds(const SimProcess& sim) {
    // Takes the second word of each frame-log line as its kind; the first word is read into ms and
    // dropped, and a line with fewer than two words adds an empty kind.
    std::vector<std::string> kinds;
    for (const std::string& line : sim.LogLines()) {
        std::istringstream in(line);
        std::string ms;
        std::string kind;
        in >> ms >> kind;
        kinds.push_back(kind);
    }
    return kinds;
}

// Substring test, used because the output also holds lines these tests do not check.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// --angle values are tenths of a degree: 1=305 is printed as +030.5 and 2=-127 as -012.7.
TEST(CaptureCommand, PrintsTheCapturedPose) {
    SimProcess sim({"--servos", "1-2", "--angle", "1=305", "--angle", "2=-127"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();

    const auto r =
        RunTool({"--lang", "en", "robot", "--port", sim.LinkPath().string(), "capture", kSmall});

    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The progress lines, the beep and the progress reset all come before the per-servo lines,
    // each of which gives name, id, angle and outcome.
    EXPECT_TRUE(Has(r.out,
                    "progress 10%\nprogress 10%\nprogress 55%\nprogress 100%\n"
                    "beep 2303 Hz 300 ms\nprogress 0%\n"
                    "S001 1 +030.5 captured\nS002 2 -012.7 captured\n"))
        << r.out;
    // One ping, one get-trims, then one relay-reply for each of the two servos read.
    EXPECT_EQ(Kinds(sim),
              (std::vector<std::string>{"ping", "get-trims", "relay-reply", "relay-reply"}));
}

// The simulator holds servo 1 at +50.0 and servo 2 at -0.3; a.pos has +012.2 and -000.7.
TEST(CaptureCommand, OnlyThresholdAndFromAPose) {
    SimProcess sim({"--servos", "1-2", "--angle", "1=500", "--angle", "2=-3"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    const std::string port = sim.LinkPath().string();

    // Servo 2 moved 0.4 from a.pos's -0.7: kept under the 1.0 threshold; servo 1 is not read.
    const auto kept = RunTool({"--lang", "en", "robot", "--port", port, "capture", kSmall, "--only",
                               "2", "--threshold", "1.0", "--from", "a.pos"});
    ASSERT_EQ(kept.status, 0) << kept.out << kept.err;
    // Servo 1 is outside --only, so it keeps a.pos's angle and is marked not-read; servo 2 is read
    // but stays at -000.7 and is marked kept.
    EXPECT_TRUE(Has(kept.out, "S001 1 +012.2 not-read\nS002 2 -000.7 kept\n")) << kept.out;
    // Counted before the second run, so the log holds only the first run's frames: one
    // relay-reply, for servo 2 alone.
    const std::vector<std::string> kinds = Kinds(sim);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "relay-reply"), 1);

    // Under a threshold of 0.3 it is taken.
    const auto taken = RunTool({"--lang", "en", "robot", "--port", port, "capture", kSmall,
                                "--only", "2", "--threshold", "0.3", "--from", "a.pos"});
    ASSERT_EQ(taken.status, 0) << taken.out << taken.err;
    EXPECT_TRUE(Has(taken.out, "S002 2 -000.3 captured\n")) << taken.out;
}

TEST(CaptureCommand, WritesThePoseFile) {
    // Servo 1 is held at -25.0; the --fault option makes servo 2 answer without a usable angle.
    SimProcess sim({"--servos", "1-2", "--angle", "1=-250", "--fault", "angle5555=2"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    test::ScratchDir scratch;
    const fs::path file = scratch.Path() / "captured.pos";

    const auto r = RunTool({"--lang", "en", "robot", "--port", sim.LinkPath().string(), "capture",
                            kSmall, "--from", "a.pos", "--out", file.string()});

    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The servo without an angle is reported through message 71, and the run still exits 0.
    EXPECT_TRUE(Has(r.out,
                    "message 71: A servo(ID:2) in unavailable range is detected. The "
                    "angle of this servo will not be updated.\n"))
        << r.out;
    EXPECT_TRUE(Has(r.out, "written: " + file.string())) << r.out;
    // The written file is read back through LoadPose, so it is checked as a pose rather than as
    // text.
    CPoseData pose;
    ASSERT_EQ(LoadPose(file, pose), PoseStatus::Ok);
    ASSERT_EQ(pose.Size(), 2);
    EXPECT_EQ(pose.Get(0)->Angle.Text(), "-025.0");
    EXPECT_EQ(pose.Get(1)->Angle.Text(), "-000.7") << "the servo without an angle keeps its own";
    EXPECT_EQ(pose.Get(1)->MaxTorque.Value(), 280) << "the rest of the pose is a.pos's";
}

// With the no-answer fault, capture exits 2 with message 67 and sends nothing after the ping.
TEST(CaptureCommand, BoardWithoutAnswerAndUsageErrors) {
    SimProcess sim({"--servos", "1-2", "--fault", "no-answer"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    const std::string port = sim.LinkPath().string();
    const auto silent = RunTool({"--lang", "en", "robot", "--port", port, "capture", kSmall});
    EXPECT_EQ(silent.status, 2);
    EXPECT_TRUE(Has(silent.out, "message 67: Communicating with the robot failed.\n"))
        << silent.out;
    EXPECT_EQ(Kinds(sim), std::vector<std::string>{"ping"});

    // Each case is appended after "capture"; every one must exit 64 and name its problem on
    // standard error.
    const struct {
        std::vector<std::string> args;
        std::string problem;
    } cases[] = {
        {{}, "capture needs a PROJECT"},
        {{kSmall, "--only", "0"}, "--only must be ids from 1 to 254"},
        {{kSmall, "--threshold", "10.1"}, "--threshold must be degrees from 0.0 to 10.0"},
        {{kSmall, "--threshold", "-1"}, "--threshold must be degrees"},
        {{kSmall, "--threshold"}, "--threshold needs a value"},
        {{kSmall, "--speed", "3"}, "unknown capture option --speed"},
        {{kSmall, kSmall}, "unexpected argument"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"robot", "--port", port, "capture"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = RunTool(args);
        // 64 is the usage status for every malformed argument list.
        EXPECT_EQ(r.status, 64) << c.problem;
        EXPECT_TRUE(Has(r.err, c.problem)) << r.err;
    }
    const auto missing =
        RunTool({"robot", "--port", port, "capture", kSmall, "--from", "nothing.pos"});
    // A --from pose that cannot be found gives 66, not the usage status 64.
    EXPECT_EQ(missing.status, 66) << missing.err;
}

}  // namespace
}  // namespace zqx::cli
