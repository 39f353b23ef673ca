/*
 * Drives the per-tick playback functions against in-memory poses and motions. PlayMotion and
 * PlayScenario decide whether the timer may start and set the restart request. Each RunMotionTick
 * or RunScenarioTick then advances the player, or only re-renders on a restart or stop request. It
 * writes the interpolated pose into the output pose and builds robot sends only while robot output
 * is requested. It reports whether the displays update, whether the timer stops and which message
 * to show. The requests are shared state: a tick clears restart, and a tick that stops the timer
 * clears robot output.
 */
#include "core/editors/playback_tick.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/editors/motion_player.h"
#include "core/editors/scenario_player.h"
#include "playback_fakes.h"

namespace zqx {
namespace {

using test::AngleTenths;
using test::FakeMotions;
using test::FakePoses;
using test::MakeMotion;
using test::MakePose;
using test::MakeServos;

// Servo 1 goes from 0 to 30 degrees over ticks 0..10; an LED on channel 1 runs over 5..7.
class PlaybackTickTest : public ::testing::Test {
protected:
    // Keyframes at ticks 0 and 10 take servo 1 to 300 tenths over 10 ticks, so each tick adds 30
    // tenths, as the tables below expect.
    PlaybackTickTest() {
        m_poses.Put("a.pos", MakePose({{1, 0.0}}));
        m_poses.Put("b.pos", MakePose({{1, 30.0}}));
        m_motion = MakeMotion({{0, "a.pos"}, {10, "b.pos"}});
        m_motion.AddLed(CLedData(1, 0, 10, 5, 2));
        m_inputs.servos = &m_servos;
        // The output starts at 99.0 degrees (990 tenths), a value no tick produces, so a test can
        // tell an untouched output from a rendered one.
        m_output = MakePose({{1, 99.0}});
    }

    FakePoses m_poses;
    MotionPlayer m_player{m_poses.Reader()};
    CMotionData m_motion;
    CServoTable m_servos = MakeServos({1});
    PlaybackSendInputs m_inputs;
    CPoseData m_output;
};

// A play with robot output from the start to the end: per tick the time, the angle, what goes
// to the robot and whether the timer stops.
TEST_F(PlaybackTickTest, RunMotionFromStartToEnd) {
    // One expected tick: the time after the tick, servo 1's output angle in tenths, the goal angle
    // and time of a pose send when one is expected, whether LED 1 is sent, and whether the timer
    // stops.
    struct Tick {
        int time;
        int servo1;
        std::optional<int> poseAngle;  // sent goal angle of servo 1
        std::optional<int> poseTime;
        bool led1;
        bool stop;
    };
    // Pose sends go out only at keyframes. At 0 the goal is the next keyframe's 300 tenths over 10
    // ticks, sent as time 100; at the last keyframe the same 300 is sent with time 0. The LED goes
    // out only at its start tick 5, and the timer stops at the end time 10.
    const Tick ticks[] = {
        {0, 0, 300, 100, false, false}, {1, 30, {}, {}, false, false},
        {2, 60, {}, {}, false, false},  {3, 90, {}, {}, false, false},
        {4, 120, {}, {}, false, false}, {5, 150, {}, {}, true, false},
        {6, 180, {}, {}, false, false}, {7, 210, {}, {}, false, false},
        {8, 240, {}, {}, false, false}, {9, 270, {}, {}, false, false},
        {10, 300, 300, 0, false, true},
    };
    ASSERT_EQ(m_player.Load(m_motion, m_output, "proj"), MotionPlayResult::Ok);
    // The fields are restart, stop and robot output. Restart makes the first tick render time 0
    // instead of stepping to 1.
    PlaybackRequests requests{true, false, true};  // Run Motion
    for (const Tick& tick : ticks) {
        const PlaybackTickOutcome outcome = RunMotionTick(m_player, requests, m_inputs);
        EXPECT_FALSE(requests.restart);
        EXPECT_EQ(m_player.CurrentTime(), tick.time);
        EXPECT_EQ(outcome.message, 0) << tick.time;
        EXPECT_TRUE(outcome.updateDisplays) << tick.time;
        EXPECT_EQ(AngleTenths(m_output, 1), tick.servo1) << tick.time;
        EXPECT_EQ(outcome.sends.sendPose, tick.poseAngle.has_value()) << tick.time;
        if (tick.poseAngle && outcome.sends.sendPose) {
            ASSERT_EQ(outcome.sends.pose.size(), 1u);
            EXPECT_EQ(outcome.sends.pose[0].Angle, tick.poseAngle) << tick.time;
            EXPECT_EQ(outcome.sends.pose[0].Time, tick.poseTime) << tick.time;
        }
        EXPECT_EQ(outcome.sends.led1.has_value(), tick.led1) << tick.time;
        EXPECT_EQ(outcome.stopTimer, tick.stop) << tick.time;
    }
    // Stopping at the end ends the run on the robot.
    EXPECT_FALSE(requests.robotOutput);
    EXPECT_FALSE(requests.stop);
}

// Each case starts from time 3, with the buzzer already stepped. With no request the player steps
// to 4. Restart re-renders 3 and forgets the option state, so the buzzer counts as changed again.
// A stop request re-renders 3, stops the timer and clears stop and robot output.
TEST_F(PlaybackTickTest, RequestsChooseTheStep) {
    struct Case {
        const char* what;
        PlaybackRequests requests;
        int time;  // after the tick, from time 3
        bool stop;
        bool optionsForgotten;
    };
    const Case cases[] = {
        {"play on", {false, false, false}, 4, false, false},
        {"restart", {true, false, false}, 3, false, true},
        {"render once", {false, true, false}, 3, true, false},
        {"restart and stop", {true, true, true}, 3, true, true},
    };
    m_motion.AddBuzzer(CBuzzerData(2, 1, 0, 10));  // active over the whole motion
    for (const Case& c : cases) {
        MotionPlayer player(m_poses.Reader());
        ASSERT_EQ(player.Load(m_motion, m_output, "proj"), MotionPlayResult::Ok);
        ASSERT_EQ(player.Seek(3), MotionPlayResult::Ok);
        ASSERT_EQ(player.Step(0), MotionPlayResult::Ok);  // the buzzer is now held, unchanged
        PlaybackRequests requests = c.requests;
        const PlaybackTickOutcome outcome = RunMotionTick(player, requests, m_inputs);
        EXPECT_EQ(player.CurrentTime(), c.time) << c.what;
        EXPECT_EQ(outcome.stopTimer, c.stop) << c.what;
        // The buzzer reads as changed only when restart cleared the option state; otherwise it was
        // already reported at 3.
        EXPECT_EQ(player.Buzzer().changed, c.optionsForgotten) << c.what;
        EXPECT_FALSE(requests.restart) << c.what;
        if (c.stop) {
            EXPECT_FALSE(requests.stop) << c.what;
            EXPECT_FALSE(requests.robotOutput) << c.what;
        }
        // The held buzzer goes to the robot again only when forgotten, and only with robot output.
        EXPECT_EQ(outcome.sends.buzzer.has_value(), c.optionsForgotten && c.requests.robotOutput)
            << c.what;
    }
}

// A 57-tick motion sought to its end. A stop request alone renders that frame, updates the
// displays and stops the timer. 57 ticks read as 00:05:70, and servo 1 sits at the last keyframe's
// 300 tenths.
TEST_F(PlaybackTickTest, ToEndRendersOneFrame) {
    CMotionData motion = MakeMotion({{0, "a.pos"}, {57, "b.pos"}});
    ASSERT_EQ(m_player.Load(motion, m_output, "proj"), MotionPlayResult::Ok);
    ASSERT_EQ(m_player.Seek(m_player.EndTime()), MotionPlayResult::End);
    PlaybackRequests requests{false, true, false};
    const PlaybackTickOutcome outcome = RunMotionTick(m_player, requests, m_inputs);
    EXPECT_TRUE(outcome.updateDisplays);
    EXPECT_TRUE(outcome.stopTimer);
    EXPECT_EQ(m_player.PlayTime().text, "00:05:70");
    EXPECT_EQ(AngleTenths(m_output, 1), 300);
}

TEST_F(PlaybackTickTest, MotionFailuresStopTheTimer) {
    struct Case {
        const char* what;
        bool load;
        const char* missingPose;
        int message;
    };
    // Without a loaded motion the tick stops with message 0. When the second keyframe's pose
    // cannot be read, it stops with the pose-missing message. Either way there is no display
    // update and no send, robot output is cleared, and the output keeps 990.
    const Case cases[] = {
        {"not loaded", false, "", 0},
        {"pose missing", true, "b.pos", kMsgMotionPoseMissing},
    };
    for (const Case& c : cases) {
        // Each case gets its own copy, so removing a pose leaves the fixture's files as they are;
        // the copy's own Reader is handed to the player.
        FakePoses poses = m_poses;
        poses.Remove(c.missingPose);
        MotionPlayer player(poses.Reader());
        if (c.load) {
            ASSERT_EQ(player.Load(m_motion, m_output, "proj"), MotionPlayResult::Ok);
        }
        PlaybackRequests requests{true, false, true};
        const PlaybackTickOutcome outcome = RunMotionTick(player, requests, m_inputs);
        EXPECT_TRUE(outcome.stopTimer) << c.what;
        EXPECT_EQ(outcome.message, c.message) << c.what;
        EXPECT_FALSE(outcome.updateDisplays) << c.what;
        EXPECT_TRUE(outcome.sends.Empty()) << c.what;
        EXPECT_FALSE(requests.robotOutput) << c.what;
        EXPECT_EQ(AngleTenths(m_output, 1), 990) << c.what;
    }
}

TEST_F(PlaybackTickTest, PlayStartsOnlyWhatCanPlay) {
    struct Case {
        const char* what;
        CMotionData motion;
        bool loadedAt7;  // the player already plays the fixture's motion, at 7
        bool robotOutput;
        int message;
        int time;  // of the player after play
    };
    // This motion's only keyframe is at tick 3, so nothing gives a pose at tick 0 and it counts as
    // unplayable.
    CMotionData ledFirst = MakeMotion({{3, "a.pos"}});
    ledFirst.AddLed(CLedData(1, 0, 10, 1, 1));
    // A refusal leaves a loaded player where it was (7) and sets neither the timer nor restart. A
    // successful play loads, starts the timer and asks for restart. Without robot output a loaded
    // player resumes at 7; with it, play starts over at 0.
    const Case cases[] = {
        {"empty motion", CMotionData(), false, false, kMsgNoPlayableMotion, 0},
        {"empty motion, player loaded", CMotionData(), true, false, kMsgNoPlayableMotion, 7},
        {"no pose at the start", ledFirst, false, false, kMsgNoPlayableMotion, 0},
        {"first play", m_motion, false, false, 0, 0},
        {"resume", m_motion, true, false, 0, 7},
        {"Run Motion", m_motion, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        MotionPlayer player(m_poses.Reader());
        if (c.loadedAt7) {
            ASSERT_EQ(player.Load(m_motion, m_output, "proj"), MotionPlayResult::Ok);
            ASSERT_EQ(player.Seek(7), MotionPlayResult::Ok);
        }
        PlaybackRequests requests{false, false, c.robotOutput};
        const PlaybackStart start = PlayMotion(player, c.motion, m_output, "proj", requests);
        EXPECT_EQ(start.message, c.message) << c.what;
        EXPECT_EQ(start.startTimer, c.message == 0) << c.what;
        EXPECT_EQ(requests.restart, c.message == 0) << c.what;
        EXPECT_EQ(player.IsLoaded(), c.message == 0 || c.loadedAt7) << c.what;
        EXPECT_EQ(player.CurrentTime(), c.time) << c.what;
    }

    ScenarioPlayer scenarioPlayer;
    PlaybackRequests requests;
    const PlaybackStart start =
        PlayScenario(scenarioPlayer, CScenarioData(), m_output, "proj", requests);
    EXPECT_EQ(start.message, kMsgNoPlayableScenario);
    EXPECT_FALSE(start.startTimer);
    EXPECT_FALSE(requests.restart);
}

// A scenario whose only entry (the motion above) starts at 20.
class ScenarioTickTest : public PlaybackTickTest {
protected:
    // The entry places the fixture motion at tick 20, so its 10 ticks cover scenario ticks 20..30
    // and the timer stops at 30.
    ScenarioTickTest() {
        m_motions.Put("m.mtn", m_motion);
        m_scenario.Insert(tagSCENARIODATA{1, 20, 10, "m.mtn"});
    }

    FakeMotions m_motions;
    CScenarioData m_scenario;
};

TEST_F(ScenarioTickTest, BeforeTheFirstEntryTheDisplaysMoveAndThePoseStays) {
    ScenarioPlayer player(m_motions.Reader(), m_poses.Reader());
    PlaybackRequests requests{false, false, true};  // Run Scenario
    ASSERT_EQ(PlayScenario(player, m_scenario, m_output, "proj", requests).startTimer, true);
    ASSERT_TRUE(requests.restart);
    // Before 20 no motion is active: the displays still update each tick, but the output keeps 990
    // and nothing is sent. From 20 on, servo 1 follows the motion; at 24 it is 30 × 4 = 120
    // tenths, and from 30 it holds 300.
    for (int time = 0; time <= 30; ++time) {
        const PlaybackTickOutcome outcome = RunScenarioTick(player, requests, m_inputs, true);
        ASSERT_EQ(player.CurrentTime(), time);
        EXPECT_TRUE(outcome.updateDisplays) << time;
        EXPECT_EQ(outcome.message, 0) << time;
        EXPECT_EQ(outcome.stopTimer, time == 30) << time;
        if (time < 20) {
            EXPECT_EQ(AngleTenths(m_output, 1), 990) << time;
            EXPECT_TRUE(outcome.sends.Empty()) << time;
        } else {
            EXPECT_EQ(AngleTenths(m_output, 1), 30 * std::min(time - 20, 10)) << time;
            EXPECT_EQ(outcome.sends.sendPose, time == 20 || time == 30) << time;  // keyframes
            EXPECT_EQ(outcome.sends.led1.has_value(), time == 25) << time;
        }
    }
}

TEST_F(ScenarioTickTest, ScenarioFailuresAndTheirMessages) {
    struct Case {
        const char* what;
        bool load;
        bool projectLoaded;
        const char* motion;  // the entry's motion
        int message;
    };
    m_motions.Put("lost.mtn", MakeMotion({{0, "lost.pos"}}));
    // Without a loaded scenario the message depends on the project flag: the scenario-not-set
    // message when no project is loaded, and 0 once one is. A loaded scenario whose entry names an
    // unknown motion, or a motion whose pose was never put, stops with the matching message.
    const Case cases[] = {
        {"not loaded", false, false, "m.mtn", kMsgScenarioNotSet},
        {"not loaded after Load Project", false, true, "m.mtn", 0},
        {"motion missing", true, true, "none.mtn", kMsgScenarioMotionMissing},
        {"pose missing", true, true, "lost.mtn", kMsgMotionPoseMissing},
    };
    for (const Case& c : cases) {
        CScenarioData scenario;
        scenario.Insert(tagSCENARIODATA{1, 0, 10, c.motion});
        ScenarioPlayer player(m_motions.Reader(), m_poses.Reader());
        if (c.load) {
            ASSERT_EQ(player.Load(scenario, m_output, "proj"), ScenarioPlayResult::Ok);
        }
        PlaybackRequests requests{true, false, true};
        const PlaybackTickOutcome outcome =
            RunScenarioTick(player, requests, m_inputs, c.projectLoaded);
        EXPECT_TRUE(outcome.stopTimer) << c.what;
        EXPECT_EQ(outcome.message, c.message) << c.what;
        EXPECT_FALSE(outcome.updateDisplays) << c.what;
        EXPECT_FALSE(requests.robotOutput) << c.what;
    }
}

}  // namespace
}  // namespace zqx
