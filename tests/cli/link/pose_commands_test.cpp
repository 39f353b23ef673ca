// The pose editor's sends from the command line, against the real simulator: Synch ON, Init Pose,
// Torque-on/off and Load TC, each checked frame by frame in the board's frame log.

#include "cli/link/pose_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/run_tool.h"
#include "support/frame_hex.h"
#include "support/scratch_dir.h"
#include "support/sim_process.h"

namespace zqx::cli {
namespace {

namespace fs = std::filesystem;
using test::RelayFrameHex;
using test::RunTool;
using test::SimProcess;

// The demo project (20 servos) copied, its stand.pos with servo 1 at +12.3 degrees, maximum
// torque 50 and slopes 5 / 7, so that what comes from the pose and what from the servo table
// can be told apart; a simulator with the demo's 20 servos.
class PoseCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(fs::path(ZQX_SOURCE_DIR) / "samples" / "demo", m_dir.Path() / "demo",
                 fs::copy_options::recursive);
        const fs::path stand = m_dir.Path() / "demo" / "Pose" / "stand.pos";
        std::string text = test::ReadBytes(stand);
        text.replace(text.find("S001+000.00000008000320032"), 26, "S001+012.30000005000050007");
        m_dir.Write(fs::path("demo") / "Pose" / "stand.pos", text);
        m_sim = std::make_unique<SimProcess>(
            std::vector<std::string>{"--servos", "1-20", "--project-id", "20261212"});
        ASSERT_TRUE(m_sim->Ready()) << m_sim->Output();
    }

    std::string Project() const { return (m_dir.Path() / "demo").string(); }

    test::RunResult Robot(std::vector<std::string> args) {
        std::vector<std::string> all = {"--lang", "en", "robot", "--port",
                                        m_sim->LinkPath().string()};
        all.insert(all.end(), args.begin(), args.end());
        return RunTool(all);
    }

    // The relay frames logged since the last call, each as its hex bytes.
    std::vector<std::string> NewRelayFrames() {
        const std::vector<std::string> lines = m_sim->LogLines();
        std::vector<std::string> frames;
        for (std::size_t i = m_seen; i < lines.size(); ++i) {
            const std::size_t at = lines[i].find(" relay ");
            if (at != std::string::npos) {
                frames.push_back(lines[i].substr(at + 7));
            }
        }
        m_seen = lines.size();
        return frames;
    }

    test::ScratchDir m_dir;
    std::unique_ptr<SimProcess> m_sim;
    std::size_t m_seen = 0;
};

TEST_F(PoseCommandsTest, SynchPoseSendsThePoseWithTheServoTablesCompliance) {
    const auto r = Robot({"synch-pose", Project(), "stand.pos"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "sent: 20 servos\n");
    const std::vector<std::string> frames = NewRelayFrames();
    ASSERT_EQ(frames.size(), 2u);
    // Torque packet: servo 1 with the table's maximum torque 80 and torque on.
    EXPECT_EQ(frames[0].substr(0, 32), "53 44 FA AF 00 00 23 03 14 01 50");
    // Move packet: servo 1 at 123 with the table's slopes 32 / 32 and punch 6, time 100.
    EXPECT_EQ(frames[1].substr(0, 53), "53 BC FA AF 00 00 1A 09 14 01 20 20 06 00 7B 00 64 00");
    // Transmission (send-pose) sends the pose's own torque and slopes instead.
    const auto sent = Robot({"send-pose", Project(), "stand.pos"});
    ASSERT_EQ(sent.status, 0) << sent.out << sent.err;
    const std::vector<std::string> transmission = NewRelayFrames();
    ASSERT_EQ(transmission.size(), 2u);
    EXPECT_EQ(transmission[0].substr(0, 32), "53 44 FA AF 00 00 23 03 14 01 32");
    EXPECT_EQ(transmission[1].substr(0, 53),
              "53 BC FA AF 00 00 1A 09 14 01 05 07 06 00 7B 00 64 00");
}

TEST_F(PoseCommandsTest, InitPoseSendsEveryServoToItsInitialAngle) {
    const auto r = Robot({"init-pose", Project()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::vector<std::string> frames = NewRelayFrames();
    ASSERT_EQ(frames.size(), 2u);
    // Servo 1 at 0; servo 11 (R Hip Pitch, initial -5.0, slopes 24, punch 12) at -50; servo 12
    // (R Knee, initial +10.0) at 100.
    EXPECT_NE(frames[1].find("14 01 20 20 06 00 00 00 64 00 02"), std::string::npos);
    EXPECT_NE(frames[1].find(" 0B 18 18 0C 00 CE FF 64 00 0C 18 18 0C 00 64 00 64 00 "),
              std::string::npos)
        << frames[1];
}

TEST_F(PoseCommandsTest, TorqueAllSwitchesEveryServo) {
    ASSERT_EQ(Robot({"torque-all", "off"}).status, 0);
    ASSERT_EQ(Robot({"torque-all", "on"}).status, 0);
    EXPECT_EQ(NewRelayFrames(),
              (std::vector<std::string>{RelayFrameHex({0xFA, 0xAF, 0xFF, 0, 0x24, 1, 1, 0}),
                                        RelayFrameHex({0xFA, 0xAF, 0xFF, 0, 0x24, 1, 1, 1})}));
    EXPECT_EQ(Robot({"torque-all", "maybe"}).status, 64);
    EXPECT_TRUE(NewRelayFrames().empty());
}

TEST_F(PoseCommandsTest, LoadTcSendsEachServoWithTheLoadedTorqueAndSlopes) {
    // stand.pos's angles with crouch.pos's torque and slopes (servo 1: 80, 32 / 32).
    const auto r = Robot({"load-tc", Project(), "stand.pos", "crouch.pos"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "sent: 20 servos\n");
    const std::vector<std::string> frames = NewRelayFrames();
    ASSERT_EQ(frames.size(), 20u);
    EXPECT_EQ(frames[0],
              RelayFrameHex({0xFA, 0xAF, 1, 0, 0x1A, 0x0A, 1, 32, 32, 6, 0, 0x7B, 0, 0, 0, 0, 80}));
    // The other way round: crouch's angle with stand's torque and slopes.
    ASSERT_EQ(Robot({"load-tc", Project(), "crouch.pos", "stand.pos"}).status, 0);
    EXPECT_EQ(NewRelayFrames()[0],
              RelayFrameHex({0xFA, 0xAF, 1, 0, 0x1A, 0x0A, 1, 5, 7, 6, 0, 0, 0, 0, 0, 0, 50}));
}

TEST_F(PoseCommandsTest, ArgumentsAndFilesAreCheckedBeforeAnythingIsSent) {
    EXPECT_EQ(Robot({"load-tc", Project(), "stand.pos"}).status, 64);
    EXPECT_EQ(Robot({"synch-pose", Project()}).status, 64);
    EXPECT_EQ(Robot({"init-pose"}).status, 64);
    const auto missing = Robot({"load-tc", Project(), "stand.pos", "gone.pos"});
    EXPECT_EQ(missing.status, 66);
    EXPECT_NE(missing.err.find("Loading Pose Data failed."), std::string::npos);
    EXPECT_EQ(Robot({"synch-pose", (m_dir.Path() / "none").string(), "stand.pos"}).status, 66);
    EXPECT_TRUE(NewRelayFrames().empty());
    const auto help = RunTool({"robot", "--help"});
    EXPECT_NE(help.out.find("    synch-pose PROJECT POSE"), std::string::npos);
    EXPECT_NE(help.out.find("    torque-all on|off"), std::string::npos);
}

}  // namespace
}  // namespace zqx::cli
