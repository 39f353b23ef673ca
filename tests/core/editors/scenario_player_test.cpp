/*
 * Drives a scenario player, which plays a list of timed entries that each name a motion file,
 * through fake motion and pose readers that count and record every path they are asked for. Load
 * only takes the scenario and the output pose. Step and Seek then move a tick time that picks the
 * current entry and read that entry's motion when the player enters it. Interpolate writes the
 * motion's angles into the output pose. The tests trace times, entries, servo angles and read
 * counts tick by tick, then cover seeking, gaps between entries, unreadable or out-of-project
 * files, Reset, and the default readers over real project folders.
 */
#include "core/editors/scenario_player.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/model/motion_file.h"
#include "core/model/pose_file.h"
#include "core/model/servo_table.h"
#include "playback_fakes.h"
#include "support/scratch_dir.h"

namespace zqx {
namespace {

using test::AngleTenths;
using test::FakeMotions;
using test::FakePoses;
using test::MakeMotion;
using test::MakePose;
using test::MakeServos;

constexpr ScenarioPlayResult kOk = ScenarioPlayResult::Ok;
constexpr ScenarioPlayResult kEnd = ScenarioPlayResult::End;
constexpr ScenarioPlayResult kBefore = ScenarioPlayResult::BeforeFirstEntry;
constexpr ScenarioPlayResult kNotLoaded = ScenarioPlayResult::NotLoaded;
constexpr ScenarioPlayResult kMotionUnreadable = ScenarioPlayResult::MotionUnreadable;
constexpr ScenarioPlayResult kPoseUnreadable = ScenarioPlayResult::PoseUnreadable;

// The numeric values are fixed: progress results are zero or positive and failures are negative,
// from -1 for an unloaded player to -3 for an unreadable pose.
TEST(ScenarioPlayerTest, ResultCodesAreTheNumbersTheCallersShow) {
    EXPECT_EQ(static_cast<int>(kOk), 0);
    EXPECT_EQ(static_cast<int>(kEnd), 1);
    EXPECT_EQ(static_cast<int>(kBefore), 2);
    EXPECT_EQ(static_cast<int>(kNotLoaded), -1);
    EXPECT_EQ(static_cast<int>(kMotionUnreadable), -2);
    EXPECT_EQ(static_cast<int>(kPoseUnreadable), -3);
}

// Fields go in the order id, start tick, play length and motion file name, so Entry(2, 30, 5,
// fall.mtn) starts fall at tick 30 for 5 ticks.
tagSCENARIODATA Entry(int id, int start, int play, std::string motion) {
    return tagSCENARIODATA{id, start, play, std::move(motion)};
}

// "rise" goes from 0 to 30 degrees in 10 ticks, "fall" from 30 back to 0 in 5. The scenario
// plays rise at 20 (for 10 ticks) and fall at 30 (for 5): it ends at 35.
class ScenarioPlayerFixture : public ::testing::Test {
protected:
    ScenarioPlayerFixture() {
        m_poses.Put("low.pos", MakePose({{1, 0.0}}));
        m_poses.Put("high.pos", MakePose({{1, 30.0}}));
        m_motions.Put("rise.mtn", MakeMotion({{0, "low.pos"}, {10, "high.pos"}}));
        m_motions.Put("fall.mtn", MakeMotion({{0, "high.pos"}, {5, "low.pos"}}));
        m_scenario.Insert(Entry(1, 20, 10, "rise.mtn"));
        m_scenario.Insert(Entry(2, 30, 5, "fall.mtn"));
        // Servo 1 starts at 99 degrees, 990 tenths, which no motion here produces, so a later 990
        // shows that the output was not written.
        m_output = MakePose({{1, 99.0}});
    }

    // Every fixture load uses the folder proj, so the readers are asked for paths such as
    // proj/Motion/rise.mtn.
    ScenarioPlayResult Load() { return m_player.Load(m_scenario, m_output, "proj"); }
    std::optional<int> Servo1() const { return AngleTenths(m_output, 1); }

    FakePoses m_poses;
    FakeMotions m_motions;
    // Declared after both fakes so that their readers exist when the player is built, since
    // members are initialized in declaration order.
    ScenarioPlayer m_player{m_motions.Reader(), m_poses.Reader()};
    CScenarioData m_scenario;
    CPoseData m_output;
    CServoTable m_servos = MakeServos({1});
};

TEST_F(ScenarioPlayerFixture, LoadAndOperationsBeforeIt) {
    // Before a successful Load every operation reports kNotLoaded, and an empty scenario cannot be
    // loaded either.
    EXPECT_EQ(m_player.Step(1), kNotLoaded);
    EXPECT_EQ(m_player.Seek(1), kNotLoaded);
    EXPECT_EQ(m_player.Interpolate(m_servos), kNotLoaded);
    const CScenarioData empty;
    EXPECT_EQ(m_player.Load(empty, m_output, "proj"), kNotLoaded);
    EXPECT_FALSE(m_player.IsLoaded());

    ASSERT_EQ(Load(), kOk);
    // Load reads no motion file yet. The end, 35, is the last entry's start of 30 plus its play
    // length of 5, and no entry is current until the time reaches one.
    EXPECT_EQ(m_player.StartTime(), 0);
    EXPECT_EQ(m_player.EndTime(), 35);
    EXPECT_EQ(m_player.CurrentTime(), 0);
    EXPECT_EQ(m_player.EntryCount(), 2);
    EXPECT_EQ(m_player.CurrentEntry(), -1);
    EXPECT_EQ(m_motions.ReadCount(), 0);
}

// Every tick of the scenario from 0: the result, the entry, the angle (none: interpolation is
// skipped before the first entry) and the motion files read at that tick.
TEST_F(ScenarioPlayerFixture, SteppingThroughTheScenario) {
    struct Tick {
        int time;
        ScenarioPlayResult result;
        int entry;
        std::optional<int> servo1;
        int motionReads;
    };
    // At 25, rise is 5 of its 10 ticks in, so half of 30 degrees gives 150 tenths. At 32, fall is
    // 2 of its 5 ticks in, so 30 less 2 times 6 degrees gives 180. Each motion is read once, on
    // the tick its entry begins.
    const Tick ticks[] = {
        {0, kBefore, -1, std::nullopt, 0},
        {19, kBefore, -1, std::nullopt, 0},
        {20, kOk, 0, 0, 1},
        {21, kOk, 0, 30, 0},
        {25, kOk, 0, 150, 0},
        {29, kOk, 0, 270, 0},
        {30, kOk, 1, 300, 1},
        {32, kOk, 1, 180, 0},
        {35, kEnd, 1, 0, 0},
    };
    ASSERT_EQ(Load(), kOk);
    int now = -1;
    for (const Tick& tick : ticks) {
        ScenarioPlayResult result = kOk;
        int reads = 0;
        while (now < tick.time) {
            const int before = m_motions.ReadCount();
            // The first call steps by zero so that tick 0 itself is evaluated. Every later call
            // moves one tick, which keeps now equal to the player's time.
            result = m_player.Step(now < 0 ? 0 : 1);
            reads += m_motions.ReadCount() - before;
            ++now;
            if (now < tick.time && result == kBefore) {
                EXPECT_EQ(Servo1(), 990) << now;  // the pose does not move before the first
            }
        }
        ASSERT_EQ(m_player.CurrentTime(), tick.time);
        EXPECT_EQ(result, tick.result) << tick.time;
        EXPECT_EQ(m_player.CurrentEntry(), tick.entry) << tick.time;
        EXPECT_EQ(reads, tick.motionReads) << tick.time;
        if (tick.servo1) {
            ASSERT_EQ(m_player.Interpolate(m_servos), kOk) << tick.time;
            EXPECT_EQ(Servo1(), tick.servo1) << tick.time;
        } else {
            // Before the first entry there is no motion to interpolate: this is reported as
            // kMotionUnreadable and the output is left untouched.
            EXPECT_EQ(m_player.Interpolate(m_servos), kMotionUnreadable) << tick.time;
            EXPECT_EQ(Servo1(), 990) << tick.time;
        }
    }
    // Stepping past the end keeps reporting kEnd, with the time held at 35 and fall's own time at
    // its last tick, 5.
    EXPECT_EQ(m_player.Step(1), kEnd);
    EXPECT_EQ(m_player.CurrentTime(), 35);
    EXPECT_EQ(m_player.Motion().CurrentTime(), 5);
    EXPECT_EQ(m_motions.Reads().front(), std::filesystem::path("proj") / "Motion" / "rise.mtn");
    // Each motion read its two poses once, and fall its last keyframe once more.
    EXPECT_EQ(m_poses.ReadCount(), 5);
}

// Seeks in order: where the scenario lands, the entry, the inner motion's time and the motion
// files read.
TEST_F(ScenarioPlayerFixture, Seeking) {
    struct Case {
        int seek;
        ScenarioPlayResult result;
        int time;
        int entry;
        int innerTime;
        int motionReads;
    };
    // Seeks inside the current entry (27, then 25) read nothing. Moving to another entry (33, then
    // back to 21) reads that entry's motion again, and 99 stops at the end, 35. Seeks before the
    // first entry (-4 lands at 0, 19 at 19) report kNotLoaded and leave the entry and inner time
    // from the seek to 21.
    const Case cases[] = {
        {27, kOk, 27, 0, 7, 1},        {25, kOk, 25, 0, 5, 0}, {33, kOk, 33, 1, 3, 1},
        {99, kEnd, 35, 1, 5, 0},       {21, kOk, 21, 0, 1, 1}, {-4, kNotLoaded, 0, 0, 1, 0},
        {19, kNotLoaded, 19, 0, 1, 0},
    };
    ASSERT_EQ(Load(), kOk);
    for (const Case& c : cases) {
        const int before = m_motions.ReadCount();
        EXPECT_EQ(m_player.Seek(c.seek), c.result) << c.seek;
        EXPECT_EQ(m_player.CurrentTime(), c.time) << c.seek;
        EXPECT_EQ(m_player.CurrentEntry(), c.entry) << c.seek;
        EXPECT_EQ(m_player.Motion().CurrentTime(), c.innerTime) << c.seek;
        EXPECT_EQ(m_motions.ReadCount() - before, c.motionReads) << c.seek;
    }
    // Coming back into the same entry from before the first one plays its motion from the start.
    EXPECT_EQ(m_player.Step(1), kOk);
    EXPECT_EQ(m_player.CurrentEntry(), 0);
    EXPECT_EQ(m_player.Motion().CurrentTime(), 0);
    // Three reads came from the seeks to 27, 33 and 21. This fourth read is rise again, on
    // re-entering entry 0 from tick 19.
    EXPECT_EQ(m_motions.ReadCount(), 4);
    ASSERT_EQ(m_player.Interpolate(m_servos), kOk);
    EXPECT_EQ(Servo1(), 0);
}

TEST_F(ScenarioPlayerFixture, AGapBelongsToTheEntryBeforeIt) {
    CScenarioData gapped;
    // Fall's entry plays only 4 ticks, yet the motion itself lasts 5 and the next entry starts at
    // 10, which leaves a gap from 4 to 9.
    gapped.Insert(Entry(1, 0, 4, "fall.mtn"));
    gapped.Insert(Entry(2, 10, 10, "rise.mtn"));
    ASSERT_EQ(m_player.Load(gapped, m_output, "proj"), kOk);
    for (int time = 0; time <= 9; ++time) {
        EXPECT_EQ(m_player.Step(time == 0 ? 0 : 1), kOk) << time;
        EXPECT_EQ(m_player.CurrentEntry(), 0) << time;
        ASSERT_EQ(m_player.Interpolate(m_servos), kOk);
        // At tick 3, fall has gone 3 of its 5 ticks from 30 down to 0 degrees: 300 less 3 times 60
        // gives 120 tenths. From tick 5 on, the end pose is held.
        EXPECT_EQ(Servo1(), time < 5 ? 300 - 60 * time : 0) << time;  // fall ends at 5
    }
    EXPECT_EQ(m_player.Step(1), kOk);
    EXPECT_EQ(m_player.CurrentEntry(), 1);
    // One read per entry: staying in the first entry through the gap reads nothing further.
    EXPECT_EQ(m_motions.ReadCount(), 2);
}

TEST_F(ScenarioPlayerFixture, FailuresOfTheEntrysFiles) {
    struct Case {
        const char* what;
        const char* motion;  // the motion of the first entry
        ScenarioPlayResult step;
    };
    // A motion with no keyframes, one naming a pose the fake lacks, and one reaching outside the
    // project for a pose.
    m_motions.Put("empty.mtn", CMotionData());
    m_motions.Put("lost.mtn", MakeMotion({{0, "low.pos"}, {3, "lost.pos"}}));
    // Names that leave the project folder are files that cannot be found, even where a file of
    // that name exists ("rise.mtn", "high.pos" are there): the reader is never asked for them.
    m_motions.Put("sneaky.mtn", MakeMotion({{0, "low.pos"}, {3, "../../outside/high.pos"}}));
    const Case cases[] = {
        {"missing motion", "none.mtn", kMotionUnreadable},
        {"motion without keyframes", "empty.mtn", kMotionUnreadable},
        {"motion with a missing pose", "lost.mtn", kPoseUnreadable},
        {"motion outside the project", "../../outside/rise.mtn", kMotionUnreadable},
        {"motion by an absolute path", "/outside/rise.mtn", kMotionUnreadable},
        {"pose outside the project", "sneaky.mtn", kPoseUnreadable},
    };
    for (const Case& c : cases) {
        CScenarioData scenario;
        scenario.Insert(Entry(1, 0, 5, c.motion));
        // A fresh player for each case, so nothing loaded by an earlier case can hide the failure.
        ScenarioPlayer player(m_motions.Reader(), m_poses.Reader());
        // Load reads no files, so it succeeds in every case; the failure shows up only on the
        // first Step, and again on Seek.
        ASSERT_EQ(player.Load(scenario, m_output, "proj"), kOk) << c.what;
        EXPECT_EQ(player.Step(0), c.step) << c.what;
        EXPECT_EQ(player.Seek(2), c.step) << c.what;
        // Whichever file failed, no motion is left to interpolate: the answer is kMotionUnreadable
        // and servo 1 stays at 990.
        EXPECT_EQ(player.Interpolate(m_servos), kMotionUnreadable) << c.what;
        EXPECT_EQ(Servo1(), 990) << c.what;
    }
    // Every path either fake was asked for sits one folder below proj, so none of the names with
    // parent steps or absolute roots reached a reader.
    for (const auto* reads : {&m_motions.Reads(), &m_poses.Reads()}) {
        for (const std::filesystem::path& path : *reads) {
            EXPECT_EQ(path.parent_path().parent_path(), std::filesystem::path("proj")) << path;
        }
    }
}

TEST_F(ScenarioPlayerFixture, ResetForgetsTheScenarioAndItsMotion) {
    ASSERT_EQ(Load(), kOk);
    ASSERT_EQ(m_player.Seek(32), kOk);
    // Reset also drops the inner motion, so the player answers as if it had never been loaded.
    m_player.Reset();
    EXPECT_FALSE(m_player.IsLoaded());
    EXPECT_FALSE(m_player.Motion().IsLoaded());
    EXPECT_EQ(m_player.CurrentEntry(), -1);
    EXPECT_EQ(m_player.CurrentTime(), 0);
    EXPECT_EQ(m_player.EndTime(), 0);
    EXPECT_EQ(m_player.Step(1), kNotLoaded);
    EXPECT_EQ(m_player.Interpolate(m_servos), kNotLoaded);

    // A scenario edited meanwhile plays anew: its entry's motion is read again.
    m_scenario.Update(2, Entry(2, 30, 5, "rise.mtn"), CScenarioData::kUpdateMotionName);
    ASSERT_EQ(Load(), kOk);
    // At 32 the new entry plays rise 2 ticks in, which is 6 degrees, so the output reads 60
    // tenths. The last read is rise.mtn because the earlier load was forgotten.
    ASSERT_EQ(m_player.Seek(32), kOk);
    EXPECT_EQ(m_motions.Reads().back().filename(), "rise.mtn");
    ASSERT_EQ(m_player.Interpolate(m_servos), kOk);
    EXPECT_EQ(Servo1(), 60);
    EXPECT_EQ(m_player.PlayTime().text, "00:03:20");
}

// The program's readers: motions from folder/Motion, poses from folder/Pose, as files.
TEST(ScenarioPlayerFilesTest, PlaysTheProjectsFiles) {
    // A scratch folder laid out as a project, with the Pose and Motion subfolders that the readers
    // look in.
    test::ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "Pose");
    std::filesystem::create_directories(dir.Path() / "Motion");
    ASSERT_EQ(SavePose(dir.Path() / "Pose" / "low.pos", MakePose({{1, 0.0}}), "20240101"),
              PoseStatus::Ok);
    ASSERT_EQ(SavePose(dir.Path() / "Pose" / "high.pos", MakePose({{1, 30.0}}), "20240101"),
              PoseStatus::Ok);
    ASSERT_EQ(SaveMotion(dir.Path() / "Motion" / "rise.mtn",
                         MakeMotion({{0, "low.pos"}, {10, "high.pos"}}), "20240101"),
              MotionFileStatus::Ok);
    CScenarioData scenario;
    scenario.Insert(Entry(1, 0, 10, "rise.mtn"));
    scenario.Insert(Entry(2, 10, 10, "gone.mtn"));
    CPoseData output = MakePose({{1, 99.0}});
    const CServoTable servos = MakeServos({1});

    ScenarioPlayer player;
    ASSERT_EQ(player.Load(scenario, output, dir.Path()), kOk);
    ASSERT_EQ(player.Seek(4), kOk);
    ASSERT_EQ(player.Interpolate(servos), kOk);
    // Tick 4 of rise is four tenths of the way to 30 degrees, which is 12 degrees or 120 tenths.
    EXPECT_EQ(AngleTenths(output, 1), 120);
    // The second entry names gone.mtn, which was never saved, so seeking into it fails.
    EXPECT_EQ(player.Seek(12), kMotionUnreadable);

    // With high.pos deleted, a motion player still loads but its first step reports the missing
    // pose.
    std::filesystem::remove(dir.Path() / "Pose" / "high.pos");
    MotionPlayer motionPlayer;
    const CMotionData motion = MakeMotion({{0, "low.pos"}, {10, "high.pos"}});
    ASSERT_EQ(motionPlayer.Load(motion, output, dir.Path()), MotionPlayResult::Ok);
    EXPECT_EQ(motionPlayer.Step(0), MotionPlayResult::PoseUnreadable);
}

}  // namespace
}  // namespace zqx
