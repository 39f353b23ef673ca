// `zqx70 robot play` against the real simulator: a motion and a scenario of a copy of the demo
// project played on the 100 ms grid, what the board received (its frame log), the lines the
// command prints, and its refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_tool.h"
#include "support/playback_data.h"
#include "support/scratch_dir.h"
#include "support/sim_process.h"

namespace zqx::cli {
namespace {

namespace fs = std::filesystem;
using test::RunTool;
using test::SimProcess;

constexpr int kDemoServos = 20;

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The kinds of the frames the simulator logged ("relay", "output", ...), in order.
std::vector<std::string> KindsOf(const std::vector<std::string>& log) {
    std::vector<std::string> kinds;
    for (const std::string& line : log) {
        std::istringstream in(line);
        long long ms = 0;
        std::string kind;
        in >> ms >> kind;
        kinds.push_back(kind);
    }
    return kinds;
}

// A copy of the demo project with motion t.mtn (servos 0 -> 30 degrees over ticks 0..10, LED 1
// from tick 5 for 2 ticks), a motion that starts without a pose, and scenario t.sce (t.mtn from
// tick 3, then a motion that is not there).
class RobotPlayTest : public ::testing::Test {
protected:
    RobotPlayTest() {
        fs::copy(fs::path(ZQX_SOURCE_DIR) / "samples" / "demo", m_scratch.Path() / "demo",
                 fs::copy_options::recursive);
        m_folder = m_scratch.Path() / "demo";
        m_project = (m_folder / "demo.prj").string();
        test::WritePoseFile(m_folder, "t0.pos", test::UniformPose(1, kDemoServos, 0.0));
        test::WritePoseFile(m_folder, "t30.pos", test::UniformPose(1, kDemoServos, 30.0));
        CMotionData motion = test::MakeMotion({{0, "t0.pos"}, {10, "t30.pos"}});
        motion.AddLed(CLedData(3, 0, 10, 5, 2));
        test::WriteMotionFile(m_folder, "t.mtn", motion);
        // Its first keyframe holds only an LED option: no pose to start from.
        CMotionData noPose = test::MakeMotion({{5, "t0.pos"}});
        noPose.AddLed(CLedData(2, 0, 10, 0, 2));
        test::WriteMotionFile(m_folder, "nopose.mtn", noPose);
        CScenarioData scenario;
        scenario.Insert(tagSCENARIODATA{1, 3, 10, "t.mtn"});
        scenario.Insert(tagSCENARIODATA{2, 13, 10, "gone.mtn"});
        test::WriteScenarioFile(m_folder, "t.sce", scenario);
    }

    test::RunResult Play(const SimProcess& sim, std::vector<std::string> more) {
        std::vector<std::string> args = {
            "--lang", "en", "robot", "--port", sim.LinkPath().string(), "play", m_project};
        args.insert(args.end(), more.begin(), more.end());
        return RunTool(args);
    }

    test::ScratchDir m_scratch;
    fs::path m_folder;
    std::string m_project;
};

TEST_F(RobotPlayTest, PlaysAMotionTickByTickOnTheGrid) {
    SimProcess sim({"--servos", "1-20", "--project-id", "20261212"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    const auto played = Play(sim, {"t.mtn", "--each-tick", "--timing"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    EXPECT_EQ(played.err, "");
    const std::vector<std::string> lines = LinesOf(played.out);
    ASSERT_EQ(lines.size(), 13u) << played.out;
    // Keyframe 0: the torque and the move packet of the 20 servos; tick 5: the LED; keyframe 10
    // (the last): its pose again.
    for (int t = 0; t <= 10; ++t) {
        const int frames = t == 0 || t == 10 ? 2 : t == 5 ? 1 : 0;
        EXPECT_TRUE(lines[static_cast<std::size_t>(t)].starts_with(
            "tick " + std::to_string(t) + " frames " + std::to_string(frames) + " late "))
            << lines[static_cast<std::size_t>(t)];
    }
    EXPECT_TRUE(lines[11].starts_with("timing ticks=11 max-lateness-ms=")) << lines[11];
    EXPECT_NE(lines[11].find(" skipped=0 max-frames=2"), std::string::npos) << lines[11];
    EXPECT_EQ(lines[12], "played ticks=11 from=0 to=10 frames=5 failures=0");
    // What the board got: the trim read, then exactly the frames the ticks counted.
    const std::vector<std::string> kinds = KindsOf(sim.LogLines());
    EXPECT_EQ(kinds, (std::vector<std::string>{"get-trims", "relay", "relay", "output", "relay",
                                               "relay"}));
}

TEST_F(RobotPlayTest, FromATickInsideAnLedOptionLeavesTheLedAlone) {
    SimProcess sim({"--servos", "1-20", "--project-id", "20261212"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    const auto played = Play(sim, {"t.mtn", "--from", "6"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    EXPECT_EQ(played.out, "played ticks=5 from=6 to=10 frames=2 failures=0\n");
    const std::vector<std::string> kinds = KindsOf(sim.LogLines());
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "output"), 0);
}

// A scenario plays its entries' motions; an entry whose motion is not there stops the run with
// message 22, after the frames of the entries before it.
TEST_F(RobotPlayTest, AScenarioStopsAtAMissingMotion) {
    SimProcess sim({"--servos", "1-20", "--project-id", "20261212"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    const auto played = Play(sim, {"t.sce"});
    EXPECT_EQ(played.status, 1);
    EXPECT_EQ(played.err,
              "zqx70: tick 13: message 22: The Motion Data in the Scenario Data cannot be "
              "found.\n");
    EXPECT_EQ(played.out, "played ticks=14 from=0 to=13 frames=3 failures=1\n");
}

TEST_F(RobotPlayTest, Refusals) {
    SimProcess sim({"--servos", "1-20", "--project-id", "20261212"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;  // the start of its error output
    };
    const Case cases[] = {
        {{"t.mtn", "--from"}, 64, "zqx70: missing the TICK of --from\n"},
        {{"t.mtn", "--from", "-1"}, 64, "zqx70: --from must be an integer from 0 to 36000"},
        {{"t.mtn", "--loop"}, 64, "zqx70: unknown play option '--loop'\n"},
        {{"t.pos"}, 66, "zqx70: 't.pos' is neither a motion (.mtn) nor a scenario (.sce)\n"},
        {{"none.mtn"},
         66,
         "zqx70: " + (m_folder / "Motion" / "none.mtn").string() +
             ": The Motion Data cannot be loaded.\n"},
        {{"nopose.mtn"}, 1, "zqx70: nopose.mtn: There is no playable Motion Data.\n"},
    };
    for (const Case& c : cases) {
        const auto result = Play(sim, c.args);
        EXPECT_EQ(result.status, c.status) << c.args[0] << result.err;
        EXPECT_TRUE(result.err.starts_with(c.err)) << result.err;
    }
    EXPECT_TRUE(sim.LogLines().empty());
    const auto noPort =
        RunTool({"--lang", "en", "robot", "--port", (m_scratch.Path() / "no-port").string(), "play",
                 m_project, "t.mtn"});
    EXPECT_EQ(noPort.status, 5) << noPort.err;
}

}  // namespace
}  // namespace zqx::cli
