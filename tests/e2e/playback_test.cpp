// End-to-end tests of playback on the robot: the editor's players and tick, paced on the real
// 100 ms grid, sending over a pseudo-terminal to the real zqx70-sim, which logs every frame it
// received. The motions, scenarios and poses are real files in a project folder of the test's
// own. Each test starts its own simulator and stops exactly that process.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/editors/motion_player.h"
#include "core/editors/playback_sends.h"
#include "core/editors/playback_tick.h"
#include "core/editors/scenario_player.h"
#include "core/editors/tick_grid.h"
#include "core/link/link_procedure.h"
#include "core/link/port_names.h"
#include "core/link/robot_port.h"
#include "core/model/servo_table.h"
#include "support/playback_data.h"
#include "support/scratch_dir.h"
#include "support/servo_rows.h"
#include "support/sim_process.h"

namespace zqx {
namespace {

using test::MakeMotion;
using test::SimProcess;
using test::UniformPose;
using Bytes = std::vector<std::uint8_t>;

// "<ms> <kind> <hex bytes>" lines of the frame log, of one kind.
std::vector<Bytes> FramesOf(const std::vector<std::string>& lines, const std::string& kind) {
    std::vector<Bytes> frames;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        long long ms = 0;
        std::string k;
        in >> ms >> k;
        if (k != kind) {
            continue;
        }
        Bytes bytes;
        for (std::string hex; in >> hex;) {
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex, nullptr, 16)));
        }
        frames.push_back(bytes);
    }
    return frames;
}

int Word(const Bytes& b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

// A move-multi relay frame: "S" L FA AF 00 00 1A 09 n, then per servo id slopeA slopeB
// punch(2) angle(2) time(2). The angle and time of the servo with that id.
struct MoveEntry {
    int angle;
    int time;
};
std::optional<MoveEntry> MoveOf(const Bytes& frame, int id) {
    if (frame.size() < 9 || frame[6] != 0x1A || frame[7] != 0x09) {
        return std::nullopt;
    }
    for (std::size_t at = 9; at + 9 <= frame.size(); at += 9) {
        if (frame[at] == id) {
            return MoveEntry{Word(frame, at + 5), Word(frame, at + 7)};
        }
    }
    return std::nullopt;
}

bool IsTorqueMulti(const Bytes& frame) {
    return frame.size() > 7 && frame[6] == 0x23 && frame[7] == 0x03;
}

// The project folder of a test, its servo table of servos 1..count, and the link to the
// simulator.
class PlaybackE2eTest : public ::testing::Test {
protected:
    void StartSim(int count) {
        m_sim = std::make_unique<SimProcess>(
            std::vector<std::string>{"--servos", "1-" + std::to_string(count)});
        ASSERT_TRUE(m_sim->Ready()) << m_sim->Output();
        for (int id = 1; id <= count; ++id) {
            m_servos.Append(test::ServoRow(id));
        }
        m_port = RobotPortOpener(m_sim->LinkPath().string(), 115200, PortNameMap{})(RealClock());
        ASSERT_NE(m_port, nullptr);
        m_inputs.servos = &m_servos;
        m_inputs.torqueFlags = DefaultTorqueFlags(m_servos);
        m_output = CPoseData();
        ASSERT_EQ(m_output.BuildFromServoTable(m_servos, PoseKind::Pose), PoseStatus::Ok);
    }

    // Runs ticks on the 100 ms grid, sending what each one says, until the tick stops the timer
    // or maxTicks ran; then waits for the simulator to log the frames. Each tick's outcome.
    std::vector<PlaybackTickOutcome> Run(const std::function<PlaybackTickOutcome()>& tick,
                                         const std::function<void()>& afterTick,
                                         int maxTicks = 1000) {
        std::vector<PlaybackTickOutcome> outcomes;
        const RobotLink link(m_port.get());
        TickGrid grid(RealClock());
        grid.Start();
        int frames = 0;
        for (int i = 0; i < maxTicks; ++i) {
            grid.Wait();
            outcomes.push_back(tick());
            EXPECT_TRUE(SendPlayback(link, outcomes.back().sends).empty());
            frames += PlaybackFrameCount(outcomes.back().sends);
            afterTick();
            if (outcomes.back().stopTimer) {
                break;
            }
        }
        m_lines = m_sim->WaitForLog(
            [frames](const std::vector<std::string>& l) {
                return static_cast<int>(l.size()) >= frames;
            },
            2000);
        EXPECT_EQ(static_cast<int>(m_lines.size()), frames);
        return outcomes;
    }

    test::ScratchDir m_scratch;
    std::unique_ptr<SimProcess> m_sim;
    CServoTable m_servos;
    std::unique_ptr<SerialPort> m_port;
    PlaybackSendInputs m_inputs;
    CPoseData m_output;
    std::vector<std::string> m_lines;
};

// Keyframes at 0 and 10 ticks with 0 and 30 degrees: the ticks show 0, 3, 6 ... 30 degrees, and
// at tick 0 the robot is sent 30 degrees with goal time 100 (the pose of the next keyframe);
// at the last keyframe it is sent that pose again with goal time 0.
TEST_F(PlaybackE2eTest, KeyframesPlayOnScreenAndTheRobotGetsTheNextPose) {
    StartSim(2);
    const std::filesystem::path folder = m_scratch.Path();
    ASSERT_TRUE(test::WritePoseFile(folder, "a.pos", UniformPose(1, 2, 0.0)));
    ASSERT_TRUE(test::WritePoseFile(folder, "b.pos", UniformPose(1, 2, 30.0)));
    ASSERT_TRUE(test::WriteMotionFile(folder, "m.mtn", MakeMotion({{0, "a.pos"}, {10, "b.pos"}})));
    const std::optional<CMotionData> motion =
        ReadMotionFile(folder / CProjectData::kMotionFolderName / "m.mtn");
    ASSERT_TRUE(motion.has_value());

    MotionPlayer player;
    PlaybackRequests requests;
    requests.robotOutput = true;  // Run Motion
    ASSERT_TRUE(PlayMotion(player, *motion, m_output, folder, requests).startTimer);
    std::vector<int> angles;
    const std::vector<PlaybackTickOutcome> outcomes =
        Run([&] { return RunMotionTick(player, requests, m_inputs); },
            [&] { angles.push_back(m_output.Find(test::ServoTag(1))->Angle.Tenths()); });

    EXPECT_EQ(angles, (std::vector<int>{0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300}));
    const std::vector<Bytes> relays = FramesOf(m_lines, "relay");
    ASSERT_EQ(relays.size(), 4u);
    EXPECT_TRUE(IsTorqueMulti(relays[0]));
    for (int id = 1; id <= 2; ++id) {
        const std::optional<MoveEntry> first = MoveOf(relays[1], id);
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->angle, 300);
        EXPECT_EQ(first->time, 100);
    }
    EXPECT_TRUE(IsTorqueMulti(relays[2]));
    ASSERT_TRUE(MoveOf(relays[3], 1).has_value());
    EXPECT_EQ(MoveOf(relays[3], 1)->time, 0);
    EXPECT_TRUE(FramesOf(m_lines, "output").empty());
    EXPECT_FALSE(requests.robotOutput);  // the run ended
}

// An LED option on channel 1 from tick 5 for 2 ticks: sent at tick 5 when playback passes it
// ("D" 0C, w0 = 400, w1 = w2 = FFFF, w3 = 20), not when playback starts at tick 6 inside it.
TEST_F(PlaybackE2eTest, AnLedOptionIsSentWhenPlaybackPassesItsStart) {
    StartSim(1);
    const std::filesystem::path folder = m_scratch.Path();
    ASSERT_TRUE(test::WritePoseFile(folder, "a.pos", UniformPose(1, 1, 0.0)));
    ASSERT_TRUE(test::WritePoseFile(folder, "b.pos", UniformPose(1, 1, 10.0)));
    CMotionData written = MakeMotion({{0, "a.pos"}, {8, "b.pos"}});
    written.AddLed(CLedData(3, 0, 10, 5, 2));
    ASSERT_TRUE(test::WriteMotionFile(folder, "led.mtn", written));
    const std::optional<CMotionData> motion =
        ReadMotionFile(folder / CProjectData::kMotionFolderName / "led.mtn");
    ASSERT_TRUE(motion.has_value());

    struct Case {
        int from;
        int ledFrames;
    };
    for (const Case c : {Case{0, 1}, Case{6, 0}}) {
        MotionPlayer player;
        PlaybackRequests requests;
        requests.robotOutput = true;
        ASSERT_TRUE(PlayMotion(player, *motion, m_output, folder, requests).startTimer);
        player.Seek(c.from);
        std::vector<int> times;
        Run([&] { return RunMotionTick(player, requests, m_inputs); },
            [&] { times.push_back(player.CurrentTime()); });
        EXPECT_EQ(times.front(), c.from);
        EXPECT_EQ(times.back(), 8);
        const std::vector<Bytes> outputs = FramesOf(m_lines, "output");
        ASSERT_EQ(static_cast<int>(outputs.size()), c.ledFrames) << "from " << c.from;
        if (c.ledFrames == 1) {
            EXPECT_EQ(outputs[0], (Bytes{0x44, 0x0C, 0x90, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x14, 0x00,
                                         0x00, 0x00, 0x00, 0x00}));
        }
        // The next case reads a log of its own.
        m_sim.reset();
        m_port.reset();
        m_servos = CServoTable();
        StartSim(1);
    }
}

// A scenario whose first entry starts at 20: ticks 0..19 move the displays on while the pose
// stays as it is and nothing goes to the robot; at tick 20 the entry's motion starts and its
// next pose is sent.
TEST_F(PlaybackE2eTest, BeforeTheFirstEntryTheDisplaysMoveAndThePoseStays) {
    StartSim(1);
    const std::filesystem::path folder = m_scratch.Path();
    ASSERT_TRUE(test::WritePoseFile(folder, "a.pos", UniformPose(1, 1, 10.0)));
    ASSERT_TRUE(test::WritePoseFile(folder, "b.pos", UniformPose(1, 1, 20.0)));
    ASSERT_TRUE(test::WriteMotionFile(folder, "m.mtn", MakeMotion({{0, "a.pos"}, {5, "b.pos"}})));
    CScenarioData written;
    written.Insert(tagSCENARIODATA{1, 20, 5, "m.mtn"});
    ASSERT_TRUE(test::WriteScenarioFile(folder, "s.sce", written));
    CScenarioData scenario;
    ASSERT_EQ(LoadScenario(folder / CProjectData::kScenarioFolderName / "s.sce", scenario),
              ScenarioFileStatus::Ok);
    m_output.Find(test::ServoTag(1))->Angle.Set(-7.0);

    ScenarioPlayer player;
    PlaybackRequests requests;
    requests.robotOutput = true;  // Run Scenario
    ASSERT_TRUE(PlayScenario(player, scenario, m_output, folder, requests).startTimer);
    std::vector<int> times;
    std::vector<int> angles;
    const std::vector<PlaybackTickOutcome> outcomes =
        Run([&] { return RunScenarioTick(player, requests, m_inputs, true); },
            [&] {
                times.push_back(player.CurrentTime());
                angles.push_back(m_output.Find(test::ServoTag(1))->Angle.Tenths());
            },
            21);

    ASSERT_EQ(outcomes.size(), 21u);
    for (int t = 0; t < 20; ++t) {
        EXPECT_EQ(times[static_cast<std::size_t>(t)], t);
        EXPECT_TRUE(outcomes[static_cast<std::size_t>(t)].updateDisplays) << t;
        EXPECT_FALSE(outcomes[static_cast<std::size_t>(t)].stopTimer) << t;
        EXPECT_EQ(angles[static_cast<std::size_t>(t)], -70) << t;
    }
    EXPECT_EQ(times[20], 20);
    EXPECT_EQ(angles[20], 100);
    const std::vector<Bytes> relays = FramesOf(m_lines, "relay");
    ASSERT_EQ(relays.size(), 2u);
    EXPECT_TRUE(IsTorqueMulti(relays[0]));
    ASSERT_TRUE(MoveOf(relays[1], 1).has_value());
    EXPECT_EQ(MoveOf(relays[1], 1)->angle, 200);
    EXPECT_EQ(MoveOf(relays[1], 1)->time, 50);
}

}  // namespace
}  // namespace zqx
