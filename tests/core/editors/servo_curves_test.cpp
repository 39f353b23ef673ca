/*
 * Checks that servo curves, sampled from a motion's poses read once up front, match what the
 * motion player writes when it plays that motion one tick at a time. One helper replays the motion
 * through the player and records, for each requested row, the angle in tenths written at each
 * tick, or kNoSample. Another helper flattens the sampled curves into the same shape so the two
 * can be compared directly. The fixture holds four fake poses, one of which lacks servo 2, and a
 * table of servos 1 to 3. The tests compare hand-made and random motions tick for tick, then check
 * limits, keyframes, unplayable motions and unreadable poses.
 */
#include "core/editors/servo_curves.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "playback_fakes.h"

namespace zqx {
namespace {

using test::FakePoses;
using test::MakeMotion;
using test::MakePose;
using test::MakeServos;
using test::ServoTag;

// What the motion player shows at every tick when it plays the motion from its start to its
// end one step at a time: for each row, the output angle the player wrote at that tick, or
// kNoSample when it wrote none (a failed step, or a from pose without the servo).
std::vector<std::vector<int>> PlayedTenths(const CMotionData& motion, const CServoTable& servos,
                                           const std::vector<int>& rows, FakePoses& files) {
    // The largest storable angle seeds every output entry; an entry still holding it after
    // Interpolate was not written at that tick.
    constexpr int kUntouched = CAngleField::kMaxTenths;
    std::vector<std::vector<int>> played(rows.size());
    MotionPlayer player(files.Reader());
    CPoseData output;
    // On a failed load each row keeps an empty sample list, so the result is rows.size() empty
    // vectors.
    if (player.Load(motion, output, "proj") != MotionPlayResult::Ok) {
        return played;
    }
    // Stepping by zero evaluates the start tick; each later step advances one tick.
    MotionPlayResult step = player.Step(0);
    while (true) {
        // The output is rebuilt at the seed value every tick, one entry per table row, so a value
        // left from an earlier tick is never mistaken for one written now.
        output.Clear();
        for (const CServoParamData& row : servos.Rows()) {
            tagPOSEDATA e;
            e.Tag = row.Name;
            e.Angle.SetTenths(kUntouched);
            output.Append(std::move(e));
        }
        // End still counts as a played tick, so the last tick is sampled. Any failure result skips
        // Interpolate and records kNoSample for every row.
        const bool stepped = step == MotionPlayResult::Ok || step == MotionPlayResult::End;
        if (stepped) {
            EXPECT_EQ(player.Interpolate(servos), MotionPlayResult::Ok);
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The output has one entry per table row in table order, so a requested row indexes it
            // directly.
            const int written = output.Get(rows[i])->Angle.Tenths();
            played[i].push_back(stepped && written != kUntouched ? written : kNoSample);
        }
        // Checked after recording, so the end tick is included: a motion from 0 to 10 yields 11
        // samples per row.
        if (player.CurrentTime() >= player.EndTime()) {
            break;
        }
        step = player.Step(1);
    }
    return played;
}

// Curves are kept in the order they come, which the tests match against the order of rows passed
// to the sampler.
std::vector<std::vector<int>> SampledTenths(const ServoCurves& curves) {
    std::vector<std::vector<int>> sampled;
    for (const ServoCurve& curve : curves.curves) {
        sampled.push_back(curve.tenths);
    }
    return sampled;
}

class ServoCurvesTest : public ::testing::Test {
protected:
    ServoCurvesTest() {
        // Servo 2 does not move between zero and up, and no2 lacks servo 2 entirely.
        m_files.Put("zero.pos", MakePose({{1, 0.0}, {2, 10.0}, {3, -45.5}}));
        m_files.Put("up.pos", MakePose({{1, 30.0}, {2, 10.0}, {3, 12.3}}));
        m_files.Put("down.pos", MakePose({{1, -10.0}, {2, -0.1}, {3, 90.0}}));
        m_files.Put("no2.pos", MakePose({{1, 5.0}, {3, 0.5}}));
    }

    ServoCurves Sample(const CMotionData& motion, const std::vector<int>& rows) {
        // Poses are read through the same fake the player uses, under the folder proj.
        const MotionPoses poses = ReadMotionPoses(motion, "proj", m_files.Reader());
        return SampleServoCurves(motion, m_servos, rows, poses);
    }

    // The curves equal, tick for tick, what the player shows.
    void ExpectAsPlayed(const CMotionData& motion, const std::vector<int>& rows) {
        const ServoCurves curves = Sample(motion, rows);
        EXPECT_EQ(SampledTenths(curves), PlayedTenths(motion, m_servos, rows, m_files));
    }

    FakePoses m_files;
    // Rows 0, 1 and 2 hold servos 1, 2 and 3.
    CServoTable m_servos = MakeServos({1, 2, 3});
};

TEST_F(ServoCurvesTest, SamplesEveryTickAsThePlayerSteps) {
    struct Case {
        const char* what;
        CMotionData motion;
    };
    CMotionData buzzerAfterLast = MakeMotion({{0, "zero.pos"}, {10, "up.pos"}, {15, "down.pos"}});
    buzzerAfterLast.AddBuzzer(CBuzzerData(1, 0, 12, 20));  // the motion lasts until 32
    CMotionData ledBetween = MakeMotion({{0, "zero.pos"}, {9, "down.pos"}});
    ledBetween.AddLed(CLedData(1, 0, 0, 4, 2));  // a keyframe without a pose at 4
    CMotionData twoReferences = MakeMotion({{0, "zero.pos"}, {6, "up.pos"}});
    twoReferences.AddPoseName(CPoseNameData(7, 6, "down.pos"));  // the first one counts
    const Case cases[] = {
        {"three poses", MakeMotion({{0, "zero.pos"}, {10, "up.pos"}, {15, "down.pos"}})},
        {"held after the last pose", buzzerAfterLast},
        {"keyframe without a pose", ledBetween},
        {"second reference in a keyframe", twoReferences},
        {"first keyframe after 0", MakeMotion({{7, "up.pos"}, {10, "zero.pos"}})},
        {"one keyframe", MakeMotion({{0, "down.pos"}})},
        {"rounding of thirds", MakeMotion({{0, "zero.pos"}, {3, "no2.pos"}, {6, "up.pos"}})},
        {"to pose without a servo", MakeMotion({{0, "zero.pos"}, {5, "no2.pos"}})},
        {"from pose without a servo", MakeMotion({{0, "no2.pos"}, {5, "zero.pos"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectAsPlayed(c.motion, {0, 1, 2});
    }
    // Spot checks of what the player computes: servo 1 from 0 to 30 degrees over 10 ticks.
    const ServoCurves curves = Sample(cases[0].motion, {0});
    // Up goes from 0 to 30 degrees over ticks 0 to 10, which is 3 degrees a tick, so tick 3 gives
    // 90 tenths. From 10 to 15 it falls 8 degrees a tick, so tick 12 gives 140.
    EXPECT_EQ(curves.curves[0].At(3, curves.start), 90);
    EXPECT_EQ(curves.curves[0].At(12, curves.start), 140);  // 30 -> -10 over 5 ticks
    EXPECT_EQ(curves.curves[0].At(15, curves.start), -100);
    EXPECT_EQ(curves.curves[0].At(16, curves.start), kNoSample);  // past the end
    // A from pose without the servo leaves a gap, as the player leaves its output alone.
    const ServoCurves gap = Sample(cases[8].motion, {1});
    // Row 1 is servo 2, which no2 lacks, so ticks 0 to 4 are empty; tick 5 reaches zero.pos with
    // 10 degrees.
    EXPECT_EQ(gap.curves[0].At(4, 0), kNoSample);
    EXPECT_EQ(gap.curves[0].At(5, 0), 100);
}

TEST_F(ServoCurvesTest, RandomMotionsSampleAsPlayed) {
    // A fixed seed makes every run repeat the same motions.
    std::mt19937 random(20261213);
    // Angles are drawn in tenths, so each pose lies between -135.0 and 135.0 degrees.
    std::uniform_int_distribution<int> angle(-1350, 1350);
    std::uniform_int_distribution<int> gap(1, 40);
    for (int n = 0; n < 8; ++n) {
        m_files.Put("r" + std::to_string(n) + ".pos", MakePose({{1, angle(random) / 10.0},
                                                                {2, angle(random) / 10.0},
                                                                {3, angle(random) / 10.0}}));
    }
    std::uniform_int_distribution<int> pick(0, 7);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        CMotionData motion;
        int time = 0;
        // Rounds cycle through 1 to 9 pose keyframes, spaced 1 to 40 ticks apart.
        const int keyframes = 1 + round % 9;
        for (int k = 0; k < keyframes; ++k) {
            motion.AddPoseName(CPoseNameData(k, time, "r" + std::to_string(pick(random)) + ".pos"));
            time += gap(random);
        }
        if (round % 3 == 0) {
            // Every third round also adds an LED item placed at the time after the last pose
            // keyframe.
            motion.AddLed(CLedData(1, 1, 0, time, gap(random)));
        }
        // Rows are requested out of table order, so the curves must follow the order of the
        // request.
        ExpectAsPlayed(motion, {2, 0, 1});
    }
}

TEST_F(ServoCurvesTest, CurvesCarryTheServosLimitsAndTheKeyframes) {
    CServoParamData& servo = m_servos.Rows()[1];
    servo.Part = "Left knee";
    servo.InitAngle.Set(10.0);
    servo.RLimit.Set(-80.0);  // the limits may be given either way round
    servo.LRimit.Set(120.5);
    CMotionData motion = MakeMotion({{0, "zero.pos"}, {10, "up.pos"}});
    motion.AddBuzzer(CBuzzerData(1, 0, 5, 1));  // a keyframe without a pose at 5
    // Row 7 is left out, the other rows keep the requested order, and the buzzer keyframe at 5 is
    // not counted among the keyframes.
    const ServoCurves curves = Sample(motion, {1, 7, 0});
    EXPECT_EQ(curves.status, ServoCurvesStatus::Ok);
    EXPECT_EQ(curves.start, 0);
    EXPECT_EQ(curves.end, 10);
    EXPECT_EQ(curves.keyframes, (std::vector<std::int32_t>{0, 10}));
    ASSERT_EQ(curves.curves.size(), 2u);  // row 7 is not in the table
    EXPECT_EQ(curves.curves[0].row, 1);
    EXPECT_EQ(curves.curves[0].tag, ServoTag(2));
    EXPECT_EQ(curves.curves[0].part, "Left knee");
    // The range is each limit less the initial angle, in tenths: -80 less 10 gives -900, and 120.5
    // less 10 gives 1105.
    EXPECT_EQ(curves.curves[0].range, (PoseAngleRange{-900, 1105}));
    EXPECT_EQ(curves.curves[1].row, 0);
    // Ticks 0 to 10 inclusive give 11 samples.
    EXPECT_EQ(curves.curves[0].tenths.size(), 11u);
}

TEST_F(ServoCurvesTest, MotionsThePlayerCannotPlayHaveNoCurves) {
    CMotionData ledFirst = MakeMotion({{5, "zero.pos"}});
    ledFirst.AddLed(CLedData(1, 0, 10, 2, 4));
    for (const CMotionData& motion : {CMotionData(), ledFirst}) {
        const ServoCurves curves = Sample(motion, {0});
        EXPECT_EQ(curves.status, ServoCurvesStatus::NotPlayable);
        EXPECT_TRUE(curves.curves.empty());
        // The player fails to load these motions too, so its replay holds one empty list for the
        // single row requested.
        EXPECT_EQ(PlayedTenths(motion, m_servos, {0}, m_files), std::vector<std::vector<int>>(1));
    }
}

TEST_F(ServoCurvesTest, AnUnreadablePoseLeavesItsSegmentsEmptyAndIsNamed) {
    const CMotionData motion =
        MakeMotion({{0, "zero.pos"}, {4, "missing.pos"}, {8, "up.pos"}, {12, "down.pos"}});
    const ServoCurves curves = Sample(motion, {0});
    // The status is joined by the name of the pose that could not be read.
    EXPECT_EQ(curves.status, ServoCurvesStatus::PoseUnreadable);
    EXPECT_EQ(curves.unreadablePose, "missing.pos");
    const std::vector<int>& tenths = curves.curves[0].tenths;
    // Ticks 0 to 12, where only ticks 8 to 12, from up to down, can have samples.
    ASSERT_EQ(tenths.size(), 13u);
    for (int t = 0; t <= 12; ++t) {
        // The segments 0..4 and 4..8 both need the missing pose.
        EXPECT_EQ(tenths[static_cast<std::size_t>(t)] == kNoSample, t < 8) << t;
    }
    // The player leaves the same ticks unwritten.
    ExpectAsPlayed(motion, {0});
    // Each pose is read once, however many keyframes name it.
    FakePoses counted;
    counted.Put("zero.pos", MakePose({{1, 0.0}}));
    ReadMotionPoses(MakeMotion({{0, "zero.pos"}, {4, "zero.pos"}, {8, "zero.pos"}}), "proj",
                    counted.Reader());
    // The single recorded path is the pose name joined to the project folder's Pose subfolder.
    EXPECT_EQ(counted.Reads(),
              std::vector<std::filesystem::path>{std::filesystem::path("proj/Pose/zero.pos")});
}

}  // namespace
}  // namespace zqx
