#include "core/editors/playback_sends.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/editors/motion_player.h"
#include "core/editors/scenario_player.h"
#include "core/link/clock.h"
#include "playback_fakes.h"
#include "support/scripted_port.h"

namespace zqx {
namespace {

using test::FakeMotions;
using test::FakePoses;
using test::MakeMotion;
using test::MakePose;
using test::MakeServos;
using test::ScriptedPort;

// Servo 1 (initial angle 5.0, punch 7, trim 3, torque on) and servo 2 (torque off):
// keyframe 0 at 0 degrees, keyframe 10 at 30 degrees (servo 2 at -12.5).
class PlaybackSendsTest : public ::testing::Test {
protected:
    PlaybackSendsTest() {
        m_poses.Put("a.pos", MakePose({{1, 0.0}, {2, 0.0}}));
        m_poses.Put("b.pos", MakePose({{1, 30.0, 90, 4, 6}, {2, -12.5, 50, 2, 3}}));
        m_motion = MakeMotion({{0, "a.pos"}, {10, "b.pos"}});
        m_motion.AddLed(CLedData(1, 0, 10, 5, 3));
        m_motion.AddLed(CLedData(2, 1, 10, 5, 1));
        m_motion.AddBuzzer(CBuzzerData(3, 1, 5, 2));
        m_servos = MakeServos({1, 2});
        m_servos.Rows()[0].InitAngle.Set(5.0);
        m_servos.Rows()[0].Punch = 7;
        m_servos.Rows()[1].InitAngle.Set(0.0);
        m_inputs.servos = &m_servos;
        m_inputs.trims[0] = 3;
        m_inputs.torqueFlags = {1, 0};
        m_output = MakePose({{1, 0.0}, {2, 0.0}});
    }

    FakePoses m_poses;
    MotionPlayer m_player{m_poses.Reader()};
    CMotionData m_motion;
    CServoTable m_servos;
    PlaybackSendInputs m_inputs;
    CPoseData m_output;
};

TEST_F(PlaybackSendsTest, AtAKeyframeTheRobotIsSentThePoseOfTheNextKeyframe) {
    ASSERT_EQ(m_player.Load(m_motion, m_output, "proj"), MotionPlayResult::Ok);
    ASSERT_EQ(m_player.Step(0), MotionPlayResult::Ok);
    const PlaybackSends sends = BuildPlaybackSends(m_player, m_inputs);
    ASSERT_TRUE(sends.sendPose);
    ASSERT_EQ(sends.pose.size(), 2u);
    const ServoMultiEntry& s1 = sends.pose[0];
    EXPECT_EQ(s1.Id, 1);
    EXPECT_EQ(s1.Angle, 50 + 300 + 3);  // (initial + pose) in tenths, plus the trim
    EXPECT_EQ(s1.Time, 100);            // the segment's 10 ticks
    EXPECT_EQ(s1.SlopeA, 4);
    EXPECT_EQ(s1.SlopeB, 6);
    EXPECT_EQ(s1.MaxTorque, 90);
    EXPECT_EQ(s1.Punch, 7);
    EXPECT_EQ(s1.TorqueMode, 1);
    const ServoMultiEntry& s2 = sends.pose[1];
    EXPECT_EQ(s2.Id, 2);
    EXPECT_EQ(s2.Angle, -125);
    EXPECT_EQ(s2.Time, 100);
    EXPECT_EQ(s2.MaxTorque, 50);
    EXPECT_EQ(s2.TorqueMode, 0);
}

// Playing every tick from 0, and starting inside the options at 6: what each tick sends.
TEST_F(PlaybackSendsTest, WhatEachTickSends) {
    struct Tick {
        int time;
        bool pose;
        int poseTime;  // goal time of the pose entries
        std::optional<PlaybackOutput> led1, led2, buzzer;
    };
    const PlaybackOutput led1{400, 30};
    const PlaybackOutput led2{400, 10};
    const PlaybackOutput buzzer{4, 20};
    const Tick played[] = {
        {0, true, 100, {}, {}, {}},        {1, false, 0, {}, {}, {}}, {4, false, 0, {}, {}, {}},
        {5, false, 0, led1, led2, buzzer}, {6, false, 0, {}, {}, {}}, {9, false, 0, {}, {}, {}},
        {10, true, 0, {}, {}, {}},  // the last keyframe: reach it at once
    };
    ASSERT_EQ(m_player.Load(m_motion, m_output, "proj"), MotionPlayResult::Ok);
    for (const Tick& tick : played) {
        // Each tick is reached by a step from the one before it.
        ASSERT_GE(m_player.Seek(tick.time - 1), MotionPlayResult::Ok);
        ASSERT_GE(m_player.Step(tick.time == 0 ? 0 : 1), MotionPlayResult::Ok);
        const PlaybackSends sends = BuildPlaybackSends(m_player, m_inputs);
        EXPECT_EQ(sends.sendPose, tick.pose) << tick.time;
        if (tick.pose) {
            ASSERT_EQ(sends.pose.size(), 2u) << tick.time;
            EXPECT_EQ(sends.pose[0].Time, tick.poseTime) << tick.time;
        }
        EXPECT_EQ(sends.led1, tick.led1) << tick.time;
        EXPECT_EQ(sends.led2, tick.led2) << tick.time;
        EXPECT_EQ(sends.buzzer, tick.buzzer) << tick.time;
    }

    // Started at 6, inside all three options: the LEDs were switched at 5 and are not sent,
    // the buzzer is.
    m_player.Reset();
    ASSERT_EQ(m_player.Load(m_motion, m_output, "proj"), MotionPlayResult::Ok);
    ASSERT_EQ(m_player.Seek(6), MotionPlayResult::Ok);
    PlaybackSends sends = BuildPlaybackSends(m_player, m_inputs);
    EXPECT_FALSE(sends.sendPose);
    EXPECT_FALSE(sends.led1);
    EXPECT_FALSE(sends.led2);
    EXPECT_EQ(sends.buzzer, buzzer);
    // A second tick at the same time (render once) sends nothing again.
    ASSERT_EQ(m_player.Step(0), MotionPlayResult::Ok);
    EXPECT_TRUE(BuildPlaybackSends(m_player, m_inputs).Empty());
    // After the options are forgotten (restart) the same tick sends the LEDs at their start.
    ASSERT_EQ(m_player.Seek(5), MotionPlayResult::Ok);
    m_player.ClearOptionState();
    ASSERT_EQ(m_player.Step(0), MotionPlayResult::Ok);
    sends = BuildPlaybackSends(m_player, m_inputs);
    EXPECT_EQ(sends.led1, led1);
    EXPECT_EQ(sends.led2, led2);
    EXPECT_EQ(sends.buzzer, buzzer);
}

TEST_F(PlaybackSendsTest, NothingWithoutASegmentAndNoServoThePoseLacks) {
    EXPECT_TRUE(BuildPlaybackSends(m_player, m_inputs).Empty());
    ASSERT_EQ(m_player.Load(m_motion, m_output, "proj"), MotionPlayResult::Ok);
    EXPECT_TRUE(BuildPlaybackSends(m_player, m_inputs).Empty());  // not stepped yet

    m_poses.Put("b.pos", MakePose({{2, 10.0}}));
    ASSERT_EQ(m_player.Step(0), MotionPlayResult::Ok);
    const PlaybackSends sends = BuildPlaybackSends(m_player, m_inputs);
    ASSERT_TRUE(sends.sendPose);
    ASSERT_EQ(sends.pose.size(), 1u);
    EXPECT_EQ(sends.pose[0].Id, 2);
    EXPECT_EQ(sends.pose[0].Angle, 100);
}

TEST_F(PlaybackSendsTest, AScenarioSendsWhatItsEntrysMotionReached) {
    FakeMotions motions;
    motions.Put("m.mtn", m_motion);
    CScenarioData scenario;
    scenario.Insert(tagSCENARIODATA{1, 3, 20, "m.mtn"});
    ScenarioPlayer player(motions.Reader(), m_poses.Reader());
    ASSERT_EQ(player.Load(scenario, m_output, "proj"), ScenarioPlayResult::Ok);
    ASSERT_EQ(player.Seek(2), ScenarioPlayResult::NotLoaded);
    EXPECT_TRUE(BuildPlaybackSends(player.Motion(), m_inputs).Empty());
    ASSERT_EQ(player.Step(1), ScenarioPlayResult::Ok);
    EXPECT_TRUE(BuildPlaybackSends(player.Motion(), m_inputs).sendPose);
    for (int time = 4; time <= 8; ++time) {  // the motion's tick 5 at 8
        ASSERT_EQ(player.Step(1), ScenarioPlayResult::Ok);
    }
    const PlaybackSends sends = BuildPlaybackSends(player.Motion(), m_inputs);
    EXPECT_EQ(sends.led1, (PlaybackOutput{400, 30}));
}

// Sending: the same bytes as the protocol's own operations, and each failing kind reported once.
TEST_F(PlaybackSendsTest, SendingAndItsFailures) {
    PlaybackSends sends;
    sends.sendPose = true;
    for (int id = 1; id <= 30; ++id) {
        sends.pose.push_back(ServoMultiEntry{id, 10 * id, 100, 1, 1, 0, 100, 1});
    }
    sends.led1 = PlaybackOutput{400, 30};
    sends.led2 = PlaybackOutput{400, 10};
    sends.buzzer = PlaybackOutput{4, 20};

    ManualClock clock;
    ScriptedPort expectedPort;
    const RobotLink expectedLink(&expectedPort, clock);
    ASSERT_GT(SendWholePose(expectedLink, sends.pose), 0);
    ASSERT_EQ(BoardSetLed1(expectedLink, 400, 30), kOutputFrameSize);
    ASSERT_EQ(BoardSetLed2(expectedLink, 400, 10), kOutputFrameSize);
    ASSERT_EQ(BoardSetBuzzer(expectedLink, 4, 20), kOutputFrameSize);
    const int writes = static_cast<int>(expectedPort.Writes().size());
    // The torque packet, two move packets (24 + 6 servos), two LED frames and the buzzer.
    EXPECT_EQ(PlaybackFrameCount(sends), 6);
    EXPECT_EQ(PlaybackFrameCount(PlaybackSends{}), 0);
    const int led2Write = writes - 1;  // the LED 2 frame is the last write but one

    struct Case {
        const char* what;
        int failingWrite;  // 0: none
        std::vector<int> messages;
    };
    const Case cases[] = {
        {"all sent", 0, {}},
        {"torque packet", 1, {kMsgServoTransferFailed}},
        {"last move packet", writes - 4, {kMsgServoTransferFailed}},
        {"LED 2", led2Write, {kMsgLedFailed}},
        {"buzzer", writes, {kMsgBuzzerFailed}},
    };
    for (const Case& c : cases) {
        ScriptedPort port;
        if (c.failingWrite > 0) {
            port.LimitWrite(c.failingWrite, 0);
        }
        EXPECT_EQ(SendPlayback(RobotLink(&port, clock), sends), c.messages) << c.what;
        if (c.failingWrite == 0) {
            EXPECT_EQ(port.WrittenBlocks(), expectedPort.WrittenBlocks());
        }
        // A failed send keeps the later ones from nothing: the last write is the buzzer.
        EXPECT_EQ(port.Writes().back().bytes, expectedPort.Writes().back().bytes) << c.what;
    }

    // A device that goes away in the middle of the tick fails every kind alike: one message
    // says the robot was lost, not one per kind.
    ScriptedPort lostPort;
    lostPort.LoseAtWrite(3);
    EXPECT_EQ(SendPlayback(RobotLink(&lostPort, clock), sends), std::vector<int>{kMsgRobotLost});

    const std::vector<int> all = {kMsgServoTransferFailed, kMsgLedFailed, kMsgBuzzerFailed};
    EXPECT_EQ(SendPlayback(RobotLink(nullptr, clock), sends), all);
    EXPECT_TRUE(SendPlayback(RobotLink(nullptr, clock), PlaybackSends{}).empty());
}

}  // namespace
}  // namespace zqx
