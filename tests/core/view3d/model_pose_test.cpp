/*
 * Tests ApplyModelPose, which turns the frames of a 3D model from a servo table, an optional pose
 * and a mesh name table, along with InitialModelPose and MissingFrameNotice. A result lists the
 * frame poses in the order they were set and names a frame that was not found. Each test builds a
 * Robot whose table and pose grow in step and passes a FrameLookup telling which frames exist. It
 * then compares the last pose set for a frame with AxisRotation. The cases trace the angle
 * arithmetic: servo and record initial angles, reversal by Rotate, links scaled by their ratio and
 * offset, loops and deep chains, preview angles, and servos that are unused or absent.
 */
#include "core/view3d/model_pose.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/model/pose_data.h"
#include "core/model/servo_table.h"
#include "support/matrix_near.h"
#include "support/servo_rows.h"

namespace zqx {
namespace {

using test::ExpectMatrixNear;

// Only axis, frame name, servo id and the record's initial angle are set; the other fields keep
// their defaults.
tagMESHNAMEDATA Record(int servoId, int axis, std::string frame, int initAngle = 0) {
    tagMESHNAMEDATA r;
    r.Axis = static_cast<std::uint8_t>(axis);
    r.FrameName = std::move(frame);
    r.ServoId = servoId;
    r.InitAngle = initAngle;
    return r;
}

// A record turned by another record's angle: linkId names the servo id it follows, ratio is a
// percentage and offset is in degrees.
tagMESHNAMEDATA Linked(int servoId, int axis, std::string frame, int linkId, int ratio,
                       int offset) {
    tagMESHNAMEDATA r = Record(servoId, axis, std::move(frame));
    r.LinkId = linkId;
    r.LinkRatio = ratio;
    r.LinkOffset = offset;
    return r;
}

// A servo table with these ids and the pose of it with the given angles (degrees).
struct Robot {
    CServoTable table;
    CPoseData pose;
    CMeshNameData meshNames;

    // Appends a table row and a pose entry with the same tag, so that row and entry meet by servo
    // id, and returns the new row for further settings.
    CServoParamData& Add(int id, double angle) {
        table.Append(test::ServoRow(id));
        tagPOSEDATA entry;
        entry.Tag = test::ServoTag(id);
        entry.Angle.Set(angle);
        pose.Append(entry);
        return table.Rows().back();
    }
};

// Every frame name counts as present in the model.
FrameLookup AllFrames() {
    return [](std::string_view) { return true; };
}

// Every frame counts as present except those named in missing.
FrameLookup FramesExcept(std::set<std::string> missing) {
    return [missing = std::move(missing)](std::string_view f) {
        return missing.count(std::string(f)) == 0;
    };
}

// The pose set last for a frame; fails the test when the frame was not posed.
glm::mat4 PoseOf(const ModelPoseResult& result, const std::string& frame) {
    // Searches from the end, because a frame may be posed more than once and the last pose is the
    // one that holds.
    for (auto it = result.poses.rbegin(); it != result.poses.rend(); ++it) {
        if (it->frame == frame) {
            return it->pose;
        }
    }
    ADD_FAILURE() << "frame " << frame << " was not posed";
    return glm::mat4(1.0f);
}

// True when any pose in the result names the frame.
bool Posed(const ModelPoseResult& result, const std::string& frame) {
    for (const FramePose& p : result.poses) {
        if (p.frame == frame) {
            return true;
        }
    }
    return false;
}

TEST(ModelPoseTest, AReversedServoTurnsItsFrameByTheNegatedAngleAndTheRecordsInitialAngle) {
    Robot robot;
    // Rotate 1 reverses the servo: its pose angle of 30 counts as -30 before the record's initial
    // angle is added.
    robot.Add(4, 30.0).Rotate = 1;
    robot.table.Rows().back().InitAngle.Set(0.0);
    robot.meshNames.Append(Record(4, 4, "thigh", 10));  // -Y
    const ModelPoseResult r =
        ApplyModelPose(robot.table, &robot.pose, robot.meshNames, false, AllFrames());
    ASSERT_FALSE(r.missingFrame);
    // -(-30 + 10) = 20 degrees about Y
    ExpectMatrixNear(PoseOf(r, "thigh"), AxisRotation(1, 20));
}

TEST(ModelPoseTest, TheServosInitialAngleAndRotateTurnItsOwnFrame) {
    const struct {
        double pose;
        double init;
        int rotate;
        int axis;
        int recordInit;
        double expected;  // about the positive axis
    } cases[] = {
        {12.5, 0.0, 0, 0, 0, 12.5},  {12.5, 10.0, 0, 1, 0, 22.5}, {12.5, 10.0, 1, 2, 0, -22.5},
        {12.5, 10.0, 1, 5, 5, 17.5}, {-7.0, 0.0, 0, 3, -3, 10.0}, {0.0, 0.0, 0, 2, 90, 90.0},
    };
    // The angle is pose plus the servo's initial angle, negated when Rotate is 1, plus the
    // record's initial angle. Case four: -(12.5 + 10) + 5 = -17.5 about -Z, which is 17.5 about
    // +Z. Case five: -7 - 3 = -10 about -X, which is 10 about +X.
    for (const auto& c : cases) {
        Robot robot;
        CServoParamData& row = robot.Add(2, c.pose);
        row.InitAngle.Set(c.init);
        row.Rotate = c.rotate;
        robot.meshNames.Append(Record(2, c.axis, "f", c.recordInit));
        const ModelPoseResult r =
            ApplyModelPose(robot.table, &robot.pose, robot.meshNames, false, AllFrames());
        SCOPED_TRACE(testing::Message()
                     << "pose " << c.pose << " init " << c.init << " axis " << c.axis);
        ExpectMatrixNear(PoseOf(r, "f"), AxisRotation(c.axis % 3, c.expected));
    }
}

TEST(ModelPoseTest, ALinkedFrameFollowsThePlainPoseAngleWhateverTheServosInitAndRotate) {
    const struct {
        double init;
        int rotate;
    } servos[] = {{0.0, 0}, {15.5, 1}, {-20.0, 0}, {90.0, 1}};
    // The linked hand takes 40 * 50% + 5 = 25 in every case, since the servo's initial angle and
    // Rotate do not reach linked records.
    for (const auto& s : servos) {
        Robot robot;
        CServoParamData& row = robot.Add(3, 40.0);
        row.InitAngle.Set(s.init);
        row.Rotate = s.rotate;
        robot.meshNames.Append(Record(3, 0, "elbow"));
        robot.meshNames.Append(Linked(9, 0, "hand", 3, 50, 5));  // servo 9 is not in the table
        const ModelPoseResult r =
            ApplyModelPose(robot.table, &robot.pose, robot.meshNames, false, AllFrames());
        SCOPED_TRACE(testing::Message() << "init " << s.init << " rotate " << s.rotate);
        ExpectMatrixNear(PoseOf(r, "hand"), AxisRotation(0, 25));  // 40 * 50% + 5
    }
}

TEST(ModelPoseTest, LinkedAnglesAreWholeDegreesThroughAChain) {
    const struct {
        double pose;
        int ratio;
        double first;   // the frame linked to the servo: its angle + offset 1
        double second;  // linked to the first at 50%: trunc(first's angle * 50%) + 0
    } cases[] = {
        {40.9, 100, 41, 20},
        {-12.7, 100, -11, -6},
        {33.0, 50, 17, 8},
        {-33.0, 50, -15, -8},
    };
    // Worked cases for "middle": -12.7 at 100% truncates to -12, and offset 1 gives -11. -33 at
    // 50% is -16.5, which truncates to -16, and offset 1 gives -15. The expected "lower" values
    // equal half of those figures before the offset, truncated: -12 to -6 and -16 to -8.
    for (const auto& c : cases) {
        Robot robot;
        robot.Add(3, c.pose);
        robot.meshNames.Append(Record(3, 0, "upper"));
        // Comes before the record it follows, so the result must not depend on the order of the
        // records.
        robot.meshNames.Append(Linked(30, 1, "lower", 31, 50, 0));  // before its target
        robot.meshNames.Append(Linked(31, 1, "middle", 3, c.ratio, 1));
        const ModelPoseResult r =
            ApplyModelPose(robot.table, &robot.pose, robot.meshNames, false, AllFrames());
        SCOPED_TRACE(testing::Message() << "pose " << c.pose << " ratio " << c.ratio);
        ExpectMatrixNear(PoseOf(r, "middle"), AxisRotation(1, c.first));
        ExpectMatrixNear(PoseOf(r, "lower"), AxisRotation(1, c.second));
    }
}

TEST(ModelPoseTest, AUsedServoOfItsOwnTurnsALinkedRecordInPassOneOnly) {
    Robot robot;
    robot.Add(3, 40.0);
    robot.Add(9, -10.0);
    robot.meshNames.Append(Record(3, 0, "elbow"));
    robot.meshNames.Append(Linked(9, 0, "hand", 3, 50, 5));
    const ModelPoseResult r =
        ApplyModelPose(robot.table, &robot.pose, robot.meshNames, false, AllFrames());
    // Servo 9 is in the table and in use, so the hand takes its own angle of -10 instead of the
    // link's 25 and is posed only once; the two poses are elbow and hand.
    ExpectMatrixNear(PoseOf(r, "hand"), AxisRotation(0, -10));
    EXPECT_EQ(r.poses.size(), 2u);

    // Without its servo in use, the frame follows the link again.
    robot.table.FindById(9)->UseServo = 0;
    const ModelPoseResult unused =
        ApplyModelPose(robot.table, &robot.pose, robot.meshNames, false, AllFrames());
    ExpectMatrixNear(PoseOf(unused, "hand"), AxisRotation(0, 25));
}

TEST(ModelPoseTest, AMissingFrameStopsPassOneAndIsNamed) {
    Robot robot;
    robot.Add(1, 10.0);
    robot.Add(2, 20.0).UseServo = 0;  // its frame must exist all the same
    robot.Add(3, 30.0);
    robot.meshNames.Append(Record(1, 0, "head"));
    robot.meshNames.Append(Record(2, 0, "neck"));
    robot.meshNames.Append(Record(3, 0, "arm"));
    robot.meshNames.Append(Record(20, 0, "chest", 15));  // pass 3 is not reached
    // Servo 2 is not in use, yet its missing frame still ends the pass: only head was posed before
    // it, and chest is never reached.
    const ModelPoseResult r =
        ApplyModelPose(robot.table, &robot.pose, robot.meshNames, false, FramesExcept({"neck"}));
    ASSERT_TRUE(r.missingFrame);
    EXPECT_EQ(*r.missingFrame, "neck");
    ASSERT_EQ(r.poses.size(), 1u);
    EXPECT_EQ(r.poses[0].frame, "head");
}

TEST(ModelPoseTest, FramesOfNoServoInUseTakeTheirInitialAngle) {
    Robot robot;
    robot.Add(1, 10.0);
    robot.Add(2, 20.0).UseServo = 0;
    robot.meshNames.Append(Record(1, 0, "head", 1));
    robot.meshNames.Append(Record(2, 1, "neck", 7));       // unused servo: its initial angle
    robot.meshNames.Append(Record(20, 3, "chest", 15));    // no such servo: its initial angle
    robot.meshNames.Append(Record(0, 0, "base", 30));      // servo id 0: not posed
    robot.meshNames.Append(Record(128, 0, "beyond", 30));  // beyond 1..127: not posed
    robot.meshNames.Append(Record(21, 0, "gone", 30));     // missing frames are skipped
    // head: 10 + 1 = 11. neck and chest take only their record's initial angle, about the record's
    // axis. Ids 0 and 128 are left out, and the missing "gone" is skipped without being named, so
    // three poses result.
    const ModelPoseResult r =
        ApplyModelPose(robot.table, &robot.pose, robot.meshNames, false, FramesExcept({"gone"}));
    ASSERT_FALSE(r.missingFrame);
    ExpectMatrixNear(PoseOf(r, "head"), AxisRotation(0, 11));
    ExpectMatrixNear(PoseOf(r, "neck"), AxisRotation(1, 7));
    ExpectMatrixNear(PoseOf(r, "chest"), AxisRotation(3, 15));
    EXPECT_FALSE(Posed(r, "base"));
    EXPECT_FALSE(Posed(r, "beyond"));
    EXPECT_FALSE(Posed(r, "gone"));
    EXPECT_EQ(r.poses.size(), 3u);
}

TEST(ModelPoseTest, RowsWithoutAPoseEntryOrWithoutAPoseTakeZero) {
    Robot robot;
    robot.Add(1, 25.0).InitAngle.Set(5.0);
    robot.table.Append(test::ServoRow(2));  // no entry in the pose
    robot.table.Rows().back().InitAngle.Set(-4.0);
    robot.meshNames.Append(Record(1, 0, "a"));
    robot.meshNames.Append(Record(2, 0, "b"));
    // Row 2 has no pose entry and so counts as 0, giving b the servo's -4. a gets 25 + 5 = 30, and
    // with no pose at all it gets 0 + 5.
    const ModelPoseResult r =
        ApplyModelPose(robot.table, &robot.pose, robot.meshNames, false, AllFrames());
    ExpectMatrixNear(PoseOf(r, "a"), AxisRotation(0, 30));
    ExpectMatrixNear(PoseOf(r, "b"), AxisRotation(0, -4));
    const ModelPoseResult none =
        ApplyModelPose(robot.table, nullptr, robot.meshNames, false, AllFrames());
    ExpectMatrixNear(PoseOf(none, "a"), AxisRotation(0, 5));
}

TEST(ModelPoseTest, PreviewShowsThePreviewAnglesAndLinksFollowThem) {
    Robot robot;
    CServoParamData& row = robot.Add(3, 40.0);
    row.InitAngle.Set(12.0);
    row.Rotate = 1;
    tagMESHNAMEDATA elbow = Record(3, 0, "elbow", 5);
    elbow.PreviewAngle = 30;
    robot.meshNames.Append(elbow);
    robot.meshNames.Append(Linked(9, 0, "hand", 3, 50, 5));
    const ModelPoseResult r =
        ApplyModelPose(robot.table, &robot.pose, robot.meshNames, true, AllFrames());
    ExpectMatrixNear(PoseOf(r, "elbow"), AxisRotation(0, 35));  // preview 30 + initial 5
    ExpectMatrixNear(PoseOf(r, "hand"), AxisRotation(0, 20));   // 30 * 50% + 5
}

TEST(ModelPoseTest, LinksThatLoopOrRunLongStillEnd) {
    Robot robot;
    robot.Add(1, 40.0);
    robot.meshNames.Append(Record(1, 0, "servo frame"));
    robot.meshNames.Append(Linked(10, 0, "a", 11, 100, 1));  // 10 -> 11 -> 10
    robot.meshNames.Append(Linked(11, 0, "b", 10, 100, 2));
    robot.meshNames.Append(Linked(12, 0, "self", 12, 100, 3));
    robot.meshNames.Append(Linked(13, 0, "dangling", 99, 100, 4));  // no record of servo 99
    robot.meshNames.Append(Linked(0, 0, "no servo", 1, 50, 0));     // servo id 0 follows too
    robot.meshNames.Append(Linked(0, 0, "no servo 2", 1, 25, 0));   // and shares no slot
    // A loop, a self link and a link to a servo with no record each leave a record with just its
    // offset. The two id-0 records each follow servo 1 on their own ratio: 40 * 50% = 20 and 40 *
    // 25% = 10.
    const ModelPoseResult r =
        ApplyModelPose(robot.table, &robot.pose, robot.meshNames, false, AllFrames());
    ExpectMatrixNear(PoseOf(r, "a"), AxisRotation(0, 1));
    ExpectMatrixNear(PoseOf(r, "b"), AxisRotation(0, 2));
    ExpectMatrixNear(PoseOf(r, "self"), AxisRotation(0, 3));
    ExpectMatrixNear(PoseOf(r, "dangling"), AxisRotation(0, 4));
    ExpectMatrixNear(PoseOf(r, "no servo"), AxisRotation(0, 20));
    ExpectMatrixNear(PoseOf(r, "no servo 2"), AxisRotation(0, 10));

    // A chain far deeper than any stack would take, each record linked to the next and the last
    // to the servo; servo ids beyond 127 are not remembered between records.
    constexpr int kDepth = 200000;
    Robot deep;
    deep.Add(1, 40.0);
    deep.meshNames.Append(Record(1, 0, "servo frame"));
    for (int i = 0; i < kDepth; ++i) {
        const int id = 1000 + i;
        const int next = i + 1 == kDepth ? 1 : id + 1;
        deep.meshNames.Append(Linked(id, 2, "link " + std::to_string(i), next, 100, i % 2));
    }
    const ModelPoseResult d =
        ApplyModelPose(deep.table, &deep.pose, deep.meshNames, false, AllFrames());
    // Every frame is posed once: the servo frame first, then the links in order. Link 0 comes to
    // 40, and the last link, which follows servo 1 with offset 1, comes to 41.
    ASSERT_EQ(d.poses.size(), static_cast<std::size_t>(kDepth) + 1);
    ExpectMatrixNear(d.poses[1].pose, AxisRotation(2, 40));
    ExpectMatrixNear(d.poses.back().pose, AxisRotation(2, 41));
}

TEST(ModelPoseTest, TheLoadTurnsTheFramesOfTheListedServosToTheirInitialAngle) {
    tagMODELSETTINGDATA setting;
    setting.SCN = 4;
    setting.ServoLines[0] = "+1 head";
    setting.ServoLines[1] = "!spare";
    setting.ServoLines[2] = "+9 no record";
    setting.ServoLines[3] = "+7 right elbow";
    setting.ServoLines[4] = "+20 beyond SCN";
    CMeshNameData meshNames;
    meshNames.Append(Record(0, 0, "no servo", 45));  // a '!' line names no servo
    meshNames.Append(Record(1, 1, "head", 10));
    meshNames.Append(Record(7, 5, "r_elbow", -5));
    meshNames.Append(Record(20, 0, "chest", 35));

    // Only the first SCN = 4 lines are read, so "+20" and chest are ignored. "!spare" names no
    // servo, so the id-0 record stays unposed, and servo 9 has no record. That leaves head at 10
    // and r_elbow at -5, each about its record's axis.
    const ModelPoseResult r = InitialModelPose(setting, meshNames, AllFrames());
    ASSERT_FALSE(r.missingFrame);
    ASSERT_EQ(r.poses.size(), 2u);
    EXPECT_EQ(r.poses[0].frame, "head");
    ExpectMatrixNear(r.poses[0].pose, AxisRotation(1, 10));
    EXPECT_EQ(r.poses[1].frame, "r_elbow");
    ExpectMatrixNear(r.poses[1].pose, AxisRotation(5, -5));

    // The missing head is named and nothing is posed, not even r_elbow, which comes after it.
    const ModelPoseResult missing = InitialModelPose(setting, meshNames, FramesExcept({"head"}));
    ASSERT_TRUE(missing.missingFrame);
    EXPECT_EQ(*missing.missingFrame, "head");
    EXPECT_TRUE(missing.poses.empty());
}

// Posed every 100 ms, a missing frame is told once, again only for another model (Reset) or a
// table whose ids or use flags changed; other changes of the table tell nothing new.
TEST(ModelPoseTest, AMissingFrameIsToldOncePerModelAndServoTable) {
    Robot robot;
    robot.Add(1, 0.0);
    robot.Add(2, 0.0);
    MissingFrameNotice notice;
    // The first call tells; a second call with the same table does not, and neither does a change
    // of an initial angle.
    EXPECT_TRUE(notice.ShouldTell(robot.table));
    EXPECT_FALSE(notice.ShouldTell(robot.table));
    robot.table.Rows()[0].InitAngle.Set(10.0);
    EXPECT_FALSE(notice.ShouldTell(robot.table));

    robot.table.Rows()[1].UseServo = 0;
    // A changed use flag or servo id makes the notice tell again, once.
    EXPECT_TRUE(notice.ShouldTell(robot.table));
    robot.table.Rows()[1].Id = 7;
    EXPECT_TRUE(notice.ShouldTell(robot.table));
    EXPECT_FALSE(notice.ShouldTell(robot.table));

    // Reset, for another model, makes the next call tell even with an unchanged table.
    notice.Reset();
    EXPECT_TRUE(notice.ShouldTell(robot.table));
}

}  // namespace
}  // namespace zqx
