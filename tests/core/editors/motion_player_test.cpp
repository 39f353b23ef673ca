/*
 * Tests MotionPlayer, which steps a CMotionData tick by tick between its pose keyframes. It reads
 * the two poses of the current segment through the reader that FakePoses supplies, interpolates
 * servo angles into an output CPoseData, and reports the LED and buzzer options held at the
 * current time. Load must succeed first. Step or Seek must then bring in a segment before
 * Interpolate will write anything. The fixture's motion has pose keyframes at 0, 10 and 15.
 * FakePoses counts the file reads, so the tests can check that poses are read again only when the
 * segment changes.
 */
#include "core/editors/motion_player.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/model/servo_table.h"
#include "playback_fakes.h"

namespace zqx {
namespace {

using test::AngleTenths;
using test::FakePoses;
using test::MakeMotion;
using test::MakePose;
using test::MakeServos;

// Short names for the result codes. Ok and End compare as 0 and 1, so ASSERT_GE against kOk below
// accepts either one.
constexpr MotionPlayResult kOk = MotionPlayResult::Ok;
constexpr MotionPlayResult kEnd = MotionPlayResult::End;
constexpr MotionPlayResult kNotLoaded = MotionPlayResult::NotLoaded;
constexpr MotionPlayResult kPoseUnreadable = MotionPlayResult::PoseUnreadable;

TEST(MotionPlayerTest, ResultCodesAreTheNumbersTheCallersShow) {
    EXPECT_EQ(static_cast<int>(kOk), 0);
    EXPECT_EQ(static_cast<int>(kEnd), 1);
    EXPECT_EQ(static_cast<int>(kNotLoaded), -1);
    EXPECT_EQ(static_cast<int>(kPoseUnreadable), -2);
}

// Three pose keyframes: 0 (servo 1 at 0 degrees), 10 (30 degrees), 15 (-10 degrees).
class MotionPlayerFixture : public ::testing::Test {
protected:
    MotionPlayerFixture() {
        // The third value in a pose entry is the servo's MaxTorque: at tick 10 the output's
        // MaxTorque is 60, taken from up.pos.
        m_poses.Put("zero.pos", MakePose({{1, 0.0, 80, 2, 3}, {2, 10.0}}));
        m_poses.Put("up.pos", MakePose({{1, 30.0, 60, 4, 5}, {2, 10.0}}));
        m_poses.Put("down.pos", MakePose({{1, -10.0}, {2, 10.0}}));
        m_motion = MakeMotion({{0, "zero.pos"}, {10, "up.pos"}, {15, "down.pos"}});
        // Each servo starts at 99 degrees, so a servo the player never writes still reads 990
        // tenths.
        m_output = MakePose({{1, 99.0}, {2, 99.0}});
    }

    MotionPlayResult Load() { return m_player.Load(m_motion, m_output, "proj"); }
    std::optional<int> Servo1() const { return AngleTenths(m_output, 1); }

    FakePoses m_poses;
    MotionPlayer m_player{m_poses.Reader()};
    CMotionData m_motion;
    CPoseData m_output;
    CServoTable m_servos = MakeServos({1, 2});
};

TEST_F(MotionPlayerFixture, LoadRefusesMotionsWithoutAPoseAtTheStart) {
    struct Case {
        const char* what;
        CMotionData motion;
        MotionPlayResult result;
    };
    // The LED keyframe at time 2 comes before the first pose at 5, so the earliest keyframe holds
    // no pose and the motion is refused. With the pose also at 2, it loads.
    CMotionData ledFirst = MakeMotion({{5, "zero.pos"}});
    ledFirst.AddLed(CLedData(1, 0, 10, 2, 4));  // the first keyframe (2) holds no pose
    CMotionData poseAfterLed = MakeMotion({{2, "zero.pos"}});
    poseAfterLed.AddLed(CLedData(1, 0, 10, 2, 4));
    const Case cases[] = {
        {"empty", CMotionData(), kNotLoaded},
        {"LED before the first pose", ledFirst, kNotLoaded},
        {"LED with the first pose", poseAfterLed, kOk},
    };
    for (const Case& c : cases) {
        MotionPlayer player(m_poses.Reader());
        EXPECT_EQ(player.Load(c.motion, m_output, "proj"), c.result) << c.what;
        EXPECT_EQ(player.IsLoaded(), c.result == kOk) << c.what;
    }
    EXPECT_EQ(m_poses.ReadCount(), 0);  // loading reads no pose
}

TEST_F(MotionPlayerFixture, OperationsBeforeLoadAreRefused) {
    EXPECT_EQ(m_player.Step(1), kNotLoaded);
    EXPECT_EQ(m_player.Seek(3), kNotLoaded);
    EXPECT_EQ(m_player.Interpolate(m_servos), kNotLoaded);
    // Loaded but never stepped: there is no segment to interpolate yet.
    ASSERT_EQ(Load(), kOk);
    // Interpolate is refused and the output keeps its 990 tenths.
    EXPECT_EQ(m_player.Interpolate(m_servos), kNotLoaded);
    EXPECT_EQ(Servo1(), 990);
}

TEST_F(MotionPlayerFixture, LoadSetsTheTimesAndTheFirstSegment) {
    // The buzzer runs from 9 for 6 ticks, so EndTime is 15, past the last pose keyframe at 9.
    CMotionData late = MakeMotion({{4, "zero.pos"}, {9, "up.pos"}});
    late.AddBuzzer(CBuzzerData(1, 1, 9, 6));
    ASSERT_EQ(m_player.Load(late, m_output, "proj"), kOk);
    EXPECT_EQ(m_player.StartTime(), 4);
    EXPECT_EQ(m_player.EndTime(), 15);
    EXPECT_EQ(m_player.CurrentTime(), 0);
    EXPECT_EQ(m_player.KeyframeCount(), 2);
    EXPECT_EQ(m_player.FromIndex(), 0);
    EXPECT_EQ(m_player.ToIndex(), 1);
    // The first step brings the time up to the first keyframe.
    EXPECT_EQ(m_player.Step(0), kOk);
    EXPECT_EQ(m_player.CurrentTime(), 4);
    EXPECT_TRUE(m_player.AtKeyframe());
}

// Every tick from 0 to the end: the segment, the angle and the pose files read at that tick.
TEST_F(MotionPlayerFixture, SteppingAcrossKeyframes) {
    struct Tick {
        int time;
        MotionPlayResult result;
        int from, to;
        bool atKeyframe;
        int segment;
        int servo1;  // tenths
        int reads;   // pose files read by this tick
    };
    // Worked angles: servo 1 goes from 0 to 30 degrees over ticks 0 to 10, which is 3 degrees a
    // tick, so tick 5 gives 150 tenths. From 10 to 15 it goes from 30 to -10, which is -8 a tick,
    // so tick 14 gives 30 - 32 = -2 degrees, or -20 tenths. Reads: tick 0 reads two files and tick
    // 10 reads two, up.pos included. At 15, from and to are the same keyframe and only one file is
    // read.
    const Tick ticks[] = {
        {0, kOk, 0, 1, true, 10, 0, 2},     {1, kOk, 0, 1, false, 10, 30, 0},
        {2, kOk, 0, 1, false, 10, 60, 0},   {5, kOk, 0, 1, false, 10, 150, 0},
        {9, kOk, 0, 1, false, 10, 270, 0},  {10, kOk, 1, 2, true, 5, 300, 2},
        {11, kOk, 1, 2, false, 5, 220, 0},  {14, kOk, 1, 2, false, 5, -20, 0},
        {15, kEnd, 2, 2, true, 0, -100, 1},
    };
    ASSERT_EQ(Load(), kOk);
    int now = -1;
    for (const Tick& tick : ticks) {
        MotionPlayResult result = kOk;
        int reads = 0;
        // Step through the ticks the table leaves out; their reads count for the next row.
        while (now < tick.time) {
            const int before = m_poses.ReadCount();
            // The first call is Step(0) and lands on time 0. Each later call is Step(1) and moves
            // one tick.
            result = m_player.Step(now < 0 ? 0 : 1);
            reads += m_poses.ReadCount() - before;
            ++now;
        }
        ASSERT_EQ(m_player.CurrentTime(), tick.time);
        EXPECT_EQ(result, tick.result) << tick.time;
        EXPECT_EQ(m_player.FromIndex(), tick.from) << tick.time;
        EXPECT_EQ(m_player.ToIndex(), tick.to) << tick.time;
        EXPECT_EQ(m_player.AtKeyframe(), tick.atKeyframe) << tick.time;
        EXPECT_EQ(m_player.SegmentLength(), tick.segment) << tick.time;
        EXPECT_EQ(reads, tick.reads) << tick.time;
        ASSERT_EQ(m_player.Interpolate(m_servos), kOk);
        EXPECT_EQ(Servo1(), tick.servo1) << tick.time;
        // Servo 2 holds 10 degrees in every pose, so it stays at 100 tenths throughout.
        EXPECT_EQ(AngleTenths(m_output, 2), 100) << tick.time;
    }
    // The end holds: further steps stay at the last keyframe and read nothing.
    const int reads = m_poses.ReadCount();
    EXPECT_EQ(m_player.Step(1), kEnd);
    EXPECT_EQ(m_player.Seek(15), kEnd);
    EXPECT_EQ(m_player.CurrentTime(), 15);
    EXPECT_EQ(m_poses.ReadCount(), reads);
    // The files were read from the project's pose folder.
    EXPECT_EQ(m_poses.Reads().front(), std::filesystem::path("proj") / "Pose" / "zero.pos");
}

TEST_F(MotionPlayerFixture, InterpolationRoundsToTenthsHalfAwayFromZero) {
    struct Case {
        double a0, a1;
        int t1, t;
        int tenths;
    };
    // Worked rounding: 90 to -90 over 7 ticks at tick 3 gives 90 - 180*3/7 = 12.857, which becomes
    // 129. 0 to 0.1 at half gives 0.05 degrees, half a tenth, which rounds up to 1. -12.25 rounds
    // to -123. 999.9 - 1999.8/3 = 333.3 gives 3333.
    const Case cases[] = {
        {0.0, 10.0, 3, 1, 33},       {0.0, 10.0, 3, 2, 67},      {0.0, 0.1, 2, 1, 1},
        {0.0, -0.1, 2, 1, -1},       {-12.3, -12.2, 2, 1, -123}, {12.2, 12.3, 2, 1, 123},
        {-5.0, 5.0, 4, 2, 0},        {90.0, -90.0, 7, 3, 129},   {0.0, 30.0, 10, 10, 300},
        {999.9, -999.9, 3, 1, 3333},
    };
    for (const Case& c : cases) {
        FakePoses poses;
        poses.Put("a.pos", MakePose({{1, c.a0}}));
        poses.Put("b.pos", MakePose({{1, c.a1}}));
        const CMotionData motion = MakeMotion({{0, "a.pos"}, {c.t1, "b.pos"}});
        MotionPlayer player(poses.Reader());
        ASSERT_EQ(player.Load(motion, m_output, "proj"), kOk);
        // When c.t equals t1 the seek lands on the last keyframe and returns End, which this
        // accepts.
        ASSERT_GE(player.Seek(c.t), kOk);
        ASSERT_EQ(player.Interpolate(m_servos), kOk);
        EXPECT_EQ(Servo1(), c.tenths) << c.a0 << " -> " << c.a1 << " at " << c.t << "/" << c.t1;
    }
}

TEST_F(MotionPlayerFixture, OutputTakesTorqueAndSlopesFromTheFromPose) {
    ASSERT_EQ(Load(), kOk);
    // At 3 the from pose is zero.pos and at 10 it is up.pos. Both ticks must copy the torque and
    // compliance from whichever pose is the from pose.
    for (int time : {3, 10}) {
        ASSERT_EQ(m_player.Seek(time), kOk);
        ASSERT_EQ(m_player.Interpolate(m_servos), kOk);
        const tagPOSEDATA* out = m_output.Find("S001");
        ASSERT_NE(out, nullptr);
        const tagPOSEDATA* from = m_player.FromPose()->Find("S001");
        EXPECT_EQ(out->MaxTorque, from->MaxTorque) << time;
        EXPECT_EQ(out->ComplianceR, from->ComplianceR) << time;
        EXPECT_EQ(out->ComplianceL, from->ComplianceL) << time;
    }
    EXPECT_EQ(m_output.Find("S001")->MaxTorque.Value(), 60);  // the pose at 10
}

// Seeks in order: where the player lands, and which seeks read the segment's poses again.
TEST_F(MotionPlayerFixture, SeekingReadsPosesOnlyWhenTheSegmentChanges) {
    struct Case {
        int seek;
        int time;
        MotionPlayResult result;
        int reads;
        int servo1;
    };
    // Worked cases: 12 enters segment 10..15 and reads two files, giving 30 - 8*2 = 14 degrees. 3
    // returns to segment 0..10 and reads two, giving 9 degrees. -7 clamps to 0, and 40 clamps to
    // the end at 15 with one read. Seeks that stay in the loaded segment read nothing.
    const Case cases[] = {
        {12, 12, kOk, 2, 140}, {13, 13, kOk, 0, 60},    {10, 10, kOk, 0, 300},
        {3, 3, kOk, 2, 90},    {0, 0, kOk, 0, 0},       {-7, 0, kOk, 0, 0},
        {9, 9, kOk, 0, 270},   {40, 15, kEnd, 1, -100}, {15, 15, kEnd, 0, -100},
        {14, 14, kOk, 2, -20},
    };
    ASSERT_EQ(Load(), kOk);
    for (const Case& c : cases) {
        const int before = m_poses.ReadCount();
        EXPECT_EQ(m_player.Seek(c.seek), c.result) << c.seek;
        EXPECT_EQ(m_player.CurrentTime(), c.time) << c.seek;
        EXPECT_EQ(m_poses.ReadCount() - before, c.reads) << c.seek;
        ASSERT_EQ(m_player.Interpolate(m_servos), kOk);
        EXPECT_EQ(Servo1(), c.servo1) << c.seek;
    }
}

// Past the last pose keyframe, from and to both stay at index 2 and AtKeyframe is false. No file
// is read, and servo 1 holds -10 degrees until the LED's end at 20 returns End.
TEST_F(MotionPlayerFixture, LastKeyframeIsKeptWhileOptionsRunOn) {
    // The LED at the last keyframe makes the motion run 5 ticks past it.
    m_motion.AddLed(CLedData(9, 0, 20, 15, 5));
    ASSERT_EQ(Load(), kOk);
    ASSERT_EQ(m_player.EndTime(), 20);
    ASSERT_EQ(m_player.Seek(15), kOk);
    const int reads = m_poses.ReadCount();
    for (int time = 16; time <= 20; ++time) {
        EXPECT_EQ(m_player.Step(1), time == 20 ? kEnd : kOk) << time;
        EXPECT_EQ(m_player.FromIndex(), 2) << time;
        EXPECT_EQ(m_player.ToIndex(), 2) << time;
        EXPECT_FALSE(m_player.AtKeyframe()) << time;
        ASSERT_EQ(m_player.Interpolate(m_servos), kOk);
        EXPECT_EQ(Servo1(), -100) << time;
    }
    EXPECT_EQ(m_poses.ReadCount(), reads);
}

TEST_F(MotionPlayerFixture, UnreadablePoseFailsTheStepUntilItCanBeRead) {
    m_poses.Remove("up.pos");
    ASSERT_EQ(Load(), kOk);
    // up.pos is missing, so the first segment cannot load. Interpolate then has no segment and
    // leaves the output alone.
    EXPECT_EQ(m_player.Step(0), kPoseUnreadable);
    EXPECT_EQ(m_player.Interpolate(m_servos), kNotLoaded);
    EXPECT_EQ(Servo1(), 990);  // the output is left alone
    // Every failed step tries again; once the file is there the segment loads.
    EXPECT_EQ(m_player.Step(0), kPoseUnreadable);
    m_poses.Put("up.pos", MakePose({{1, 30.0}}));
    EXPECT_EQ(m_player.Step(1), kOk);
    ASSERT_EQ(m_player.Interpolate(m_servos), kOk);
    // 30 tenths is 3 degrees, one tick into the new 0-to-30 segment.
    EXPECT_EQ(Servo1(), 30);
}

TEST_F(MotionPlayerFixture, ServosMissingFromAPose) {
    m_poses.Put("zero.pos", MakePose({{1, 0.0}}));     // no servo 2
    m_poses.Put("up.pos", MakePose({{2, 50.0}}));      // no servo 1
    CPoseData output = MakePose({{2, 7.0}});           // no servo 1 either
    const CServoTable servos = MakeServos({1, 2, 3});  // servo 3 in no pose
    ASSERT_EQ(m_player.Load(m_motion, output, "proj"), kOk);
    ASSERT_EQ(m_player.Seek(5), kOk);
    ASSERT_EQ(m_player.Interpolate(servos), kOk);
    // The to pose lacks servo 1, so servo 1 is held at the from pose's 0 degrees. The from pose
    // lacks servo 2, so servo 2 is not driven even though up.pos gives it 50.
    EXPECT_EQ(AngleTenths(output, 1), 0);   // held at the from pose, entry added to the output
    EXPECT_EQ(AngleTenths(output, 2), 70);  // not driven: left as it was
    EXPECT_EQ(AngleTenths(output, 3), std::nullopt);
}

// LED channel 1 over 3..6, LED channel 2 over 5..5 then 6..8, the buzzer over 6..7.
class MotionOptionsTest : public MotionPlayerFixture {
protected:
    // Arguments as the class comment traces them: id, channel, then start time and length. Ranges
    // include their end tick, so 3 for 3 ticks covers 3..6.
    MotionOptionsTest() {
        m_motion.AddLed(CLedData(1, 0, 11, 3, 3));
        m_motion.AddLed(CLedData(2, 1, 12, 5, 0));
        m_motion.AddLed(CLedData(3, 1, 13, 6, 2));
        m_motion.AddBuzzer(CBuzzerData(4, 2, 6, 1));
    }

    // The option ids held, 0 for none, and the changed flags, as "led1 led2 buzzer".
    std::string Options() const {
        std::string text;
        auto add = [&](const auto& held) {
            text += held.option ? std::to_string(held.option->Id()) : "0";
            text += held.changed ? "* " : " ";
        };
        add(m_player.Led(0));
        add(m_player.Led(1));
        add(m_player.Buzzer());
        return text;
    }
};

TEST_F(MotionOptionsTest, ChangesAreReportedOnceAsPlaybackPasses) {
    // A newly held option is starred once, at the first tick it is held. An option that ends, like
    // LED 1 at tick 7, just drops to 0 with no star.
    const char* expected[] = {
        "0 0 0 ",   "0 0 0 ", "0 0 0 ", "1* 0 0 ", "1 0 0 ", "1 2* 0 ",
        "1 3* 4* ", "0 3 4 ", "0 3 0 ", "0 0 0 ",  "0 0 0 ",
    };
    ASSERT_EQ(Load(), kOk);
    for (int time = 0; time <= 10; ++time) {
        ASSERT_GE(m_player.Step(time == 0 ? 0 : 1), kOk);
        EXPECT_EQ(Options(), expected[time]) << time;
    }
}

TEST_F(MotionOptionsTest, ClearAndSeekReportTheActiveOptionsAgain) {
    ASSERT_EQ(Load(), kOk);
    ASSERT_EQ(m_player.Seek(6), kOk);  // started inside every option
    // A seek reports every held option as changed, and the next Step(0) clears the stars.
    EXPECT_EQ(Options(), "1* 3* 4* ");
    ASSERT_EQ(m_player.Step(0), kOk);
    EXPECT_EQ(Options(), "1 3 4 ");
    m_player.ClearOptionState();
    EXPECT_EQ(Options(), "0 0 0 ");
    ASSERT_EQ(m_player.Step(0), kOk);
    EXPECT_EQ(Options(), "1* 3* 4* ");
    // An option edited in place is another option.
    m_motion.UpdateLed(1, 0, 40, 3, 3);
    ASSERT_EQ(m_player.Step(0), kOk);
    EXPECT_EQ(Options(), "1* 3 4 ");
}

TEST_F(MotionOptionsTest, ResetForgetsEverythingAndAReloadReadsAgain) {
    ASSERT_EQ(Load(), kOk);
    ASSERT_EQ(m_player.Seek(6), kOk);
    m_player.Reset();
    EXPECT_FALSE(m_player.IsLoaded());
    EXPECT_FALSE(m_player.FromPose().has_value());
    EXPECT_FALSE(m_player.ToPose().has_value());
    EXPECT_EQ(m_player.FromIndex(), -1);
    EXPECT_EQ(m_player.ToIndex(), -1);
    EXPECT_EQ(m_player.CurrentTime(), 0);
    EXPECT_EQ(Options(), "0 0 0 ");
    EXPECT_EQ(m_player.Step(1), kNotLoaded);
    EXPECT_EQ(m_player.Interpolate(m_servos), kNotLoaded);

    const int reads = m_poses.ReadCount();
    ASSERT_EQ(Load(), kOk);
    ASSERT_EQ(m_player.Seek(6), kOk);
    // After Reset and a reload, the seek reads both poses of the segment again.
    EXPECT_EQ(m_poses.ReadCount() - reads, 2);
    EXPECT_EQ(Options(), "1* 3* 4* ");
    EXPECT_EQ(m_player.PlayTime().text, "00:00:60");
}

}  // namespace
}  // namespace zqx
