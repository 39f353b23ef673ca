#include "core/editors/mirror_pose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/pose_data.h"
#include "core/model/servo_table.h"
#include "support/servo_rows.h"

namespace zqx {
namespace {

TEST(MirrorPoseTest, TheSideAndPartOfAServoName) {
    struct Case {
        std::string name;
        ServoSide side;
        std::string part;
    };
    const Case cases[] = {
        {"L Shoulder Pitch", ServoSide::Left, "shoulderpitch"},
        {"R Shoulder Pitch", ServoSide::Right, "shoulderpitch"},
        {"right_shoulder-pitch", ServoSide::Right, "shoulderpitch"},
        {"Knee L", ServoSide::Left, "knee"},
        {"Knee_R", ServoSide::Right, "knee"},
        {"LEFT knee", ServoSide::Left, "knee"},
        {"Knee Left", ServoSide::Left, "knee"},
        {"RightKnee", ServoSide::Right, "knee"},
        {"leftArm2", ServoSide::Left, "arm2"},
        // A letter in the middle, or a word that only begins with L or R, says no side.
        {"Hip R Yaw", ServoSide::None, "hipryaw"},
        {"Leg", ServoSide::None, "leg"},
        {"Roll", ServoSide::None, "roll"},
        {"Waist", ServoSide::None, "waist"},
        // UTF-8.
        {"\xE5\xB7\xA6\xE8\x82\xA9", ServoSide::Left, "\xE8\x82\xA9"},    // 左肩
        {"\xE8\x82\xA9 \xE5\x8F\xB3", ServoSide::Right, "\xE8\x82\xA9"},  // 肩 右
        // CP932: 左肩, 右 Knee, and キ (83 4C) whose second byte is no 'L'.
        {"\x8D\xB6\x8C\xA8", ServoSide::Left, "\x8C\xA8"},
        {"\x89\x45 Knee", ServoSide::Right, "knee"},
        {"\x83\x4C Knee", ServoSide::None, "\x83\x4Cknee"},
    };
    for (const Case& c : cases) {
        const ServoNameSide s = SideOfServoName(c.name);
        EXPECT_EQ(s.side, c.side) << c.name;
        EXPECT_EQ(s.part, c.part) << c.name;
    }
}

TEST(MirrorPoseTest, ServosThatTurnAcrossTheMirror) {
    const std::pair<std::string, bool> cases[] = {
        {"Waist", true},
        {"Head", true},
        {"neck", true},
        {"Hip Yaw", true},
        {"Torso Roll", true},
        {"Head Pan", true},
        {"Head Pitch", false},
        {"Neck Tilt", false},
        {"Knee", false},
        {"Chest", false},
        {"\xE8\x85\xB0", true},                                       // 腰
        {"\xE9\xA0\xAD", true},                                       // 頭
        {"\xE9\xA6\x96\xE3\x83\x94\xE3\x83\x83\xE3\x83\x81", false},  // 首ピッチ
        {"\xE8\x83\xB4\xE3\x83\xA8\xE3\x83\xBC", true},               // 胴ヨー
        {"\x8D\x98", true},                                           // 腰 in CP932
        {"\x93\xAA", true},                                           // 頭 in CP932
    };
    for (const auto& [name, across] : cases) {
        EXPECT_EQ(TurnsAcrossTheMirror(name), across) << name;
    }
}

CServoParamData Row(int id, const std::string& part, int rotate = 0, double min = -135.0,
                    double max = 135.0, double init = 0.0) {
    CServoParamData row = test::ServoRow(id);
    row.Part = part;
    row.Rotate = rotate;
    row.LRimit.Set(min);
    row.RLimit.Set(max);
    row.InitAngle.Set(init);
    return row;
}

CServoTable Table(const std::vector<CServoParamData>& rows) {
    CServoTable table;
    for (const CServoParamData& r : rows) {
        table.Append(r);
    }
    return table;
}

TEST(MirrorPoseTest, PairsAreFoundInRowOrderAndCanBeCorrected) {
    const CServoTable servos = Table({
        Row(1, "Head"), Row(2, "R Elbow"),
        Row(3, "R Elbow"),                       // a second right elbow: the first one pairs
        Row(4, "Left Elbow"), Row(5, "L Knee"),  // no right knee
        Row(6, "R Wrist"), Row(7, "\xE5\xB7\xA6\xE6\x89\x8B\xE9\xA6\x96"),  // 左手首, no partner
    });
    MirrorPairs pairs = FindMirrorPairs(servos);
    EXPECT_EQ(pairs.partner, (std::vector<int>{-1, 3, -1, 1, -1, -1, -1}));

    // The user pairs the knee with the wrist, then moves the elbow to the other right elbow.
    SetMirrorPartner(pairs, 4, 5);
    EXPECT_EQ(pairs.partner, (std::vector<int>{-1, 3, -1, 1, 5, 4, -1}));
    SetMirrorPartner(pairs, 3, 2);
    EXPECT_EQ(pairs.partner, (std::vector<int>{-1, -1, 3, 2, 5, 4, -1}));
    // Single again; a row outside the table changes nothing.
    SetMirrorPartner(pairs, 5, kSingleServo);
    SetMirrorPartner(pairs, 9, 0);
    SetMirrorPartner(pairs, 0, 9);
    EXPECT_EQ(pairs.partner, (std::vector<int>{-1, -1, 3, 2, -1, -1, -1}));
}

CPoseData PoseOf(const CServoTable& servos, const std::vector<double>& angles) {
    CPoseData pose;
    pose.BuildFromServoTable(servos, PoseKind::Pose);
    for (std::size_t i = 0; i < angles.size(); ++i) {
        pose.Get(static_cast<int>(i))->Angle.Set(angles[i]);
    }
    return pose;
}

std::vector<std::string> Angles(const CPoseData& pose) {
    std::vector<std::string> texts;
    for (const tagPOSEDATA& e : pose.Entries()) {
        texts.push_back(e.Angle.Text());
    }
    return texts;
}

TEST(MirrorPoseTest, TheSignFollowsTheDirectionsOfThePair) {
    const CServoTable servos = Table({
        // Both of direction P: mirror images turn the opposite way, the angle is negated.
        Row(1, "R Shoulder"),
        Row(2, "L Shoulder"),
        // P and N: the link already negates the N servo's angles, the angle is taken.
        Row(3, "R Elbow", 0),
        Row(4, "L Elbow", 1),
        // Both N.
        Row(5, "R Hip", 1),
        Row(6, "L Hip", 1),
        // Singles: the waist turns the other way, the chest keeps its angle.
        Row(7, "Waist"),
        Row(8, "Chest"),
    });
    const CPoseData pose = PoseOf(servos, {10.0, -2.5, 30.0, 40.0, 5.0, 0.0, 12.3, 7.0});
    const MirrorOutcome out = MirrorPose(pose, servos, FindMirrorPairs(servos));
    ASSERT_EQ(out.status, MirrorStatus::Ok);
    EXPECT_TRUE(out.changed);
    EXPECT_TRUE(out.clampedRows.empty());
    EXPECT_EQ(Angles(out.pose), (std::vector<std::string>{"+002.5", "-010.0", "+040.0", "+030.0",
                                                          "+000.0", "-005.0", "-012.3", "+007.0"}));
    // Mirroring twice gives the pose back.
    EXPECT_EQ(MirrorPose(out.pose, servos, FindMirrorPairs(servos)).pose, pose);
}

TEST(MirrorPoseTest, ResultsAreHeldWithinTheServosLimits) {
    // The left knee bends the other way and stops at 5 degrees: its limits are the right knee's
    // mirrored around its initial angle of 10.
    const CServoTable servos = Table({
        Row(1, "R Knee", 0, -5.0, 135.0, 10.0),
        Row(2, "L Knee", 0, -135.0, 5.0, -10.0),
    });
    const CPoseData pose = PoseOf(servos, {120.0, -80.0});
    const MirrorOutcome out = MirrorPose(pose, servos, FindMirrorPairs(servos));
    ASSERT_EQ(out.status, MirrorStatus::Ok);
    // The right knee may go -15..125 from its initial angle, the left one -125..15.
    EXPECT_EQ(Angles(out.pose), (std::vector<std::string>{"+080.0", "-120.0"}));
    EXPECT_TRUE(out.clampedRows.empty());

    const MirrorOutcome held =
        MirrorPose(PoseOf(servos, {130.0, -90.0}), servos, FindMirrorPairs(servos));
    EXPECT_EQ(Angles(held.pose), (std::vector<std::string>{"+090.0", "-125.0"}));
    EXPECT_EQ(held.clampedRows, std::vector<int>{1});
}

TEST(MirrorPoseTest, RefusesPosesAndPairsThatDoNotFitTheTable) {
    const CServoTable servos = Table({Row(1, "R Arm"), Row(2, "L Arm"), Row(3, "Waist")});
    const CPoseData pose = PoseOf(servos, {1.0, 2.0, 3.0});

    CPoseData missing = pose;
    missing.Entries().pop_back();
    EXPECT_EQ(MirrorPose(missing, servos, FindMirrorPairs(servos)).status,
              MirrorStatus::NoPoseEntry);

    const MirrorPairs bad[] = {{{1, 0}}, {{1, -1, -1}}, {{1, 0, 2}}, {{3, -1, -1}}};
    for (const MirrorPairs& p : bad) {
        EXPECT_EQ(MirrorPose(pose, servos, p).status, MirrorStatus::BadPairs);
    }

    // Nothing to mirror: the initial pose stays as it is.
    const MirrorOutcome zero = MirrorPose(PoseOf(servos, {}), servos, FindMirrorPairs(servos));
    EXPECT_EQ(zero.status, MirrorStatus::Ok);
    EXPECT_FALSE(zero.changed);
}

}  // namespace
}  // namespace zqx
