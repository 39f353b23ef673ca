/*
 * Exercises the pose editor's field edits on a three-servo project. EditServoField takes all the
 * field texts and clamps the edited value to its range. It then writes the pose entry, the
 * editor's torque flag or the project's group membership. It returns the texts to show, whether
 * the pose or the project changed, and the servo commands to send while synchronised or trimming.
 * ServoFieldsOf reads the texts back, so the tests check both the data and what is shown.
 * Capture-threshold edits and the torque and compliance copy between poses are tested on their
 * own.
 */
#include "core/editors/pose_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/servo_table.h"

namespace zqx {
namespace {

// A project of three servos (ids 1, 2, 3) with limits -150..150 around initial angle 0 (servo 2:
// initial 10, limits -20..30), two groups, and the pose reset to the table.
struct PoseRig {
    CProjectData project;
    CPoseData pose;
    PoseEditorState editor;
    // The row, spin step, synchronised and trimming flags, trims and max-torque limit of an edit.
    // Tests change these after construction.
    PoseEditContext context;

    PoseRig() {
        CServoTable& servos = project.EnsureServoTable();
        for (int id = 1; id <= 3; ++id) {
            CServoParamData row;
            row.Id = id;
            row.Name = "S00" + std::to_string(id);
            row.InitAngle.Set(id == 2 ? 10.0 : 0.0);
            row.RLimit.Set(id == 2 ? 30.0 : 150.0);
            row.LRimit.Set(id == 2 ? -20.0 : -150.0);
            row.Torq = 100;
            row.Slo = 32;
            row.RevSlo = 30;
            row.Punch = 8;
            servos.Append(row);
        }
        for (const char* name : {"ARM", "LEG"}) {
            tagGROUPDATA group;
            group.Name = name;
            project.Groups.Add(group);
        }
        // One pose entry per servo row, tagged with the servo's name (S001 for servo 1), so a pose
        // row and a servo row share an index.
        pose.BuildFromServoTable(servos, PoseKind::Pose);
        editor.ResetTorque(&servos, 2);
        context.row = 0;
        // Each spin step moves the angle by 2.5 degrees, so one step up from +010.0 gives 12.5.
        context.spinStep = 2.5;
    }

    ServoFieldTexts Fields() const { return ServoFieldsOf(project, pose, editor, context.row); }
    PoseEditOutcome Edit(ServoField field, int step, const ServoFieldTexts& fields) {
        return EditServoField(field, step, fields, context, project, pose, editor);
    }
    // Only the angle text is replaced, so the other fields go back as they were read.
    PoseEditOutcome EditAngle(const std::string& text, int step = 0) {
        ServoFieldTexts fields = Fields();
        fields.angle = text;
        return Edit(ServoField::Angle, step, fields);
    }
    int Angle(int row = 0) const { return pose.Get(row)->Angle.Tenths(); }
};

TEST(PoseEditTest, AngleFromTheFieldAndTheSpinStaysWithinTheServosLimits) {
    struct Case {
        const char* what;
        int row;
        const char* text;
        int step;
        int angle;  // tenths, relative to the initial angle
    };
    // Typed text is read loosely and kept to tenths, then clamped to the servo's limits minus its
    // initial angle. A spin adds ±2.5 to the typed value before clamping. For example, +148.0 spun
    // up is 150.5, held at 150.0. Servo 2's -029.0 spun down is -31.5, held at -30.0, because its
    // minimum -20 lies 30 below its initial 10.
    const Case cases[] = {
        {"typed", 0, "+045.5", 0, 455},
        {"typed loosely", 0, " -12.34", 0, -123},
        {"above the maximum", 0, "+200.0", 0, 1500},
        {"below the minimum", 0, "-999.9", 0, -1500},
        {"not a number", 0, "abc", 0, 0},
        {"spin up", 0, "+010.0", 1, 125},
        {"spin down", 0, "+010.0", -1, 75},
        {"spin stops at the maximum", 0, "+148.0", 1, 1500},
        {"no step past the maximum", 0, "+150.0", 1, 1500},
        {"spin stops at the minimum", 0, "-149.0", -1, -1500},
        {"down from the maximum", 0, "+150.0", -1, 1475},
        // Servo 2: initial 10, absolute limits -20..30, so the pose angle runs -30..+20.
        {"relative to the initial angle", 1, "+025.0", 0, 200},
        {"spin to the relative minimum", 1, "-029.0", -1, -300},
    };
    for (const Case& c : cases) {
        PoseRig rig;
        rig.context.row = c.row;
        const PoseEditOutcome out = rig.EditAngle(c.text, c.step);
        EXPECT_TRUE(out.applied) << c.what;
        EXPECT_EQ(rig.Angle(c.row), c.angle) << c.what;
        EXPECT_EQ(out.fields.angle, rig.pose.Get(c.row)->Angle.Text()) << c.what;
        EXPECT_TRUE(out.sends.empty()) << c.what;  // neither synchronised nor trimming
    }
}

TEST(PoseEditTest, OnlyARealChangeOfThePoseAsksForTheChangeMark) {
    PoseRig rig;
    // The second identical edit leaves the pose as it was, so it reports no pose change, and an
    // angle edit does not mark the project changed.
    EXPECT_TRUE(rig.EditAngle("+001.0").poseChanged);
    EXPECT_FALSE(rig.EditAngle("+001.0").poseChanged);
    EXPECT_FALSE(rig.EditAngle("+001.0").projectChanged);
}

TEST(PoseEditTest, TorqueAndComplianceFieldsAndSpinsKeepTheirRanges) {
    struct Case {
        const char* what;
        ServoField field;
        const char* text;
        int step;
        std::int32_t limit;
        int maxTorque, complianceR, complianceL;
    };
    // Max torque is clamped to 0..maxTorqueLimit whatever the table's 100 says, so a limit of 80
    // holds a typed 90 at 80. Compliance is clamped to 1..255. A spin moves by 1 and stops at
    // those bounds. The fields not edited keep 100 and 30.
    const Case cases[] = {
        {"max torque typed", ServoField::MaxTorque, "70", 0, 100, 70, 30, 30},
        {"max torque above the type's", ServoField::MaxTorque, "120", 0, 100, 100, 30, 30},
        {"max torque of a weaker type", ServoField::MaxTorque, "90", 0, 80, 80, 30, 30},
        {"max torque spin stops at the limit", ServoField::MaxTorque, "100", 1, 100, 100, 30, 30},
        {"max torque spin up", ServoField::MaxTorque, "99", 1, 100, 100, 30, 30},
        {"max torque below 0", ServoField::MaxTorque, "-5", 0, 100, 0, 30, 30},
        {"max torque spin stops at 0", ServoField::MaxTorque, "0", -1, 100, 0, 30, 30},
        {"compliance R typed", ServoField::ComplianceR, "12", 0, 100, 100, 12, 30},
        {"compliance R 0 is 1", ServoField::ComplianceR, "0", 0, 100, 100, 1, 30},
        {"compliance L 300 is 255", ServoField::ComplianceL, "300", 0, 100, 100, 30, 255},
        {"compliance L spin stops at 255", ServoField::ComplianceL, "255", 1, 100, 100, 30, 255},
        {"compliance R spin stops at 1", ServoField::ComplianceR, "1", -1, 100, 100, 1, 30},
    };
    for (const Case& c : cases) {
        PoseRig rig;
        rig.context.maxTorqueLimit = c.limit;
        ServoFieldTexts fields = rig.Fields();
        EXPECT_EQ(fields.complianceR, "30");  // BuildFromServoTable: both from RevSlo
        switch (c.field) {
            case ServoField::MaxTorque:
                fields.maxTorque = c.text;
                break;
            case ServoField::ComplianceR:
                fields.complianceR = c.text;
                break;
            default:
                fields.complianceL = c.text;
                break;
        }
        const PoseEditOutcome out = rig.Edit(c.field, c.step, fields);
        const tagPOSEDATA& e = *rig.pose.Get(0);
        EXPECT_EQ(e.MaxTorque.Value(), c.maxTorque) << c.what;
        EXPECT_EQ(e.ComplianceR.Value(), c.complianceR) << c.what;
        EXPECT_EQ(e.ComplianceL.Value(), c.complianceL) << c.what;
        EXPECT_EQ(out.fields.maxTorque, std::to_string(c.maxTorque)) << c.what;
        EXPECT_EQ(out.fields.complianceL, std::to_string(c.complianceL)) << c.what;
    }
}

TEST(PoseEditTest, AServoBelongsToTheOneGroupChosenAndTheGroupListIsTheProjects) {
    PoseRig rig;
    // Members is indexed by servo id, and the data may put one servo in several groups.
    rig.project.Groups.Get(0)->Members[1] = 1;  // servo 1 in ARM and LEG
    rig.project.Groups.Get(1)->Members[1] = 1;
    rig.project.Groups.Get(1)->Members[2] = 1;  // servo 2 in LEG
    EXPECT_EQ(rig.Fields().group, 2);           // shown: the last group holding it
    EXPECT_EQ(GroupComboIndexOfServo(rig.project.Groups, 1, /*first=*/true), 1);

    ServoFieldTexts fields = rig.Fields();
    fields.group = 1;
    // Combo index 1 (ARM) makes servo 1 a member of ARM only. Membership lives in the project, so
    // the project is marked changed and the pose is not.
    PoseEditOutcome out = rig.Edit(ServoField::Group, 0, fields);
    EXPECT_TRUE(out.projectChanged);
    EXPECT_FALSE(out.poseChanged);
    EXPECT_EQ(out.fields.group, 1);
    EXPECT_EQ(rig.project.Groups.Get(0)->Members[1], 1);
    EXPECT_EQ(rig.project.Groups.Get(1)->Members[1], 0);
    EXPECT_EQ(rig.project.Groups.Get(1)->Members[2], 1);  // other servos keep theirs

    fields.group = 0;  // "----------------"
    // Index 0 takes the servo out of every group. Repeating it changes nothing, so no project
    // change is reported.
    EXPECT_TRUE(rig.Edit(ServoField::Group, 0, fields).projectChanged);
    EXPECT_EQ(GroupComboIndexOfServo(rig.project.Groups, 1), 0);
    EXPECT_FALSE(rig.Edit(ServoField::Group, 0, fields).projectChanged);

    fields.group = 3;  // no such group: the membership stays as it is
    EXPECT_FALSE(rig.Edit(ServoField::Group, 0, fields).projectChanged);
    EXPECT_EQ(GroupComboIndexOfServo(rig.project.Groups, 1), 0);
}

TEST(PoseEditTest, TorqueCheckBoxSetsTheServosFlag) {
    PoseRig rig;
    ServoFieldTexts fields = rig.Fields();
    EXPECT_TRUE(fields.torqueOn);
    fields.torqueOn = false;
    // The torque flag lives in the editor state, not the pose, so turning it off reports no pose
    // change.
    const PoseEditOutcome out = rig.Edit(ServoField::Torque, 0, fields);
    EXPECT_FALSE(out.poseChanged);
    EXPECT_EQ(rig.editor.TorqueFlag(0, rig.project.ServoTable()->Get(0)), 0);
    EXPECT_FALSE(rig.Fields().torqueOn);
}

TEST(PoseEditTest, WhileSynchronisedEachFieldSendsWhatItChanged) {
    PoseRig rig;
    rig.context.row = 1;  // servo 2, initial 10.0
    rig.context.synchronised = true;
    rig.context.trims[1] = -7;
    ServoFieldTexts fields = rig.Fields();
    fields.angle = "+005.0";
    fields.maxTorque = "60";
    fields.complianceR = "11";
    fields.complianceL = "22";
    // Servo 2 at +5.0 over its initial 10.0 is 150 absolute tenths, and trim -7 gives 143, with
    // time 0. The move carries the typed compliances 11 and 22, the table's punch 8 and max torque
    // 60, even when the angle is the edited field.
    const ServoCommand move = ServoCommand::MoveCompliant(2, 150 - 7, 0, 11, 22, 8, 60);
    const ServoCommand torque = ServoCommand::SetTorque(2, 1);

    // An angle edit sends the move before the torque state; max-torque and compliance edits send
    // the torque state first.
    EXPECT_EQ(rig.Edit(ServoField::Angle, 0, fields).sends,
              (std::vector<ServoCommand>{move, torque}));
    EXPECT_EQ(rig.Edit(ServoField::MaxTorque, 0, fields).sends,
              (std::vector<ServoCommand>{torque, move}));
    EXPECT_EQ(rig.Edit(ServoField::ComplianceL, 0, fields).sends,
              (std::vector<ServoCommand>{torque, move}));
    fields.torqueOn = false;
    // Torque and group edits send only the servo's torque state, which is off after the checkbox
    // change.
    EXPECT_EQ(rig.Edit(ServoField::Torque, 0, fields).sends,
              std::vector<ServoCommand>{ServoCommand::SetTorque(2, 0)});
    EXPECT_EQ(rig.Edit(ServoField::Group, 0, fields).sends,
              std::vector<ServoCommand>{ServoCommand::SetTorque(2, 0)});
}

TEST(PoseEditTest, TrimmingMovesTheServoWithoutTrimAndAppliesTheAngleOnly) {
    PoseRig rig;
    rig.context.row = 1;
    rig.context.trimming = true;
    rig.context.synchronised = true;  // left on from before trimming: no compliant sends
    rig.context.trims[1] = 40;
    ServoFieldTexts fields = rig.Fields();
    fields.angle = "+001.5";
    fields.maxTorque = "10";
    fields.torqueOn = false;
    fields.group = 1;

    // While trimming, only the angle is applied, despite the other changed texts. The move is the
    // initial 100 plus the pose's 15 tenths, with the trim of 40 left out. The synchronised flag
    // adds no compliant move or torque send.
    const PoseEditOutcome out = rig.Edit(ServoField::Angle, 0, fields);

    EXPECT_EQ(out.sends, std::vector<ServoCommand>{ServoCommand::Move(2, 100 + 15, 0)});
    EXPECT_EQ(rig.Angle(1), 15);
    EXPECT_EQ(rig.pose.Get(1)->MaxTorque.Value(), 100);
    EXPECT_EQ(rig.editor.TorqueFlag(1, rig.project.ServoTable()->Get(1)), 1);
    EXPECT_EQ(GroupComboIndexOfServo(rig.project.Groups, 2), 0);
    EXPECT_FALSE(out.projectChanged);
}

TEST(PoseEditTest, ARowWithoutServoOrPoseEntryIsRefusedAndChangesNothing) {
    PoseRig rig;
    rig.context.synchronised = true;
    const CPoseData before = rig.pose;
    // Row -1 and row 3, past the three servos, are refused even while synchronised, and nothing is
    // sent.
    for (const int row : {-1, 3}) {
        rig.context.row = row;
        const PoseEditOutcome out = rig.EditAngle("+010.0");
        EXPECT_FALSE(out.applied);
        EXPECT_TRUE(out.sends.empty());
    }
    rig.context.row = 2;
    // Row 2 has a servo but no pose entry, which also refuses the edit.
    rig.pose.Entries().pop_back();
    EXPECT_FALSE(rig.EditAngle("+010.0").applied);
    // Putting the entry back restores the original pose, so the refused edits wrote nothing.
    rig.pose.Append(before.Entries().back());
    EXPECT_EQ(rig.pose, before);
}

TEST(PoseEditTest, CaptureThresholdFieldAndSpin) {
    struct Case {
        const char* text;
        int step;
        const char* shown;
        bool beep;
        std::int32_t setting;
    };
    // The threshold is shown in degrees with one decimal and kept in tenths, against a current
    // setting of 10. Typed values round, so 1.25 becomes 13 tenths, shown as +001.3. Values above
    // 10.0 or below 0 clamp to that bound with a beep, and unreadable text gives 0 without one. A
    // spin moves by 1.0 and clamps silently, so +009.5 spun up stops at 10.0.
    const Case cases[] = {
        {"1.25", 0, "+001.3", false, 13},    {"10.5", 0, "+010.0", true, 100},
        {"-0.05", 0, "+000.0", true, 0},     {"-0.1", 0, "+000.0", true, 0},
        {"-3", 0, "+000.0", true, 0},        {"abc", 0, "+000.0", false, 0},
        {"+009.5", 1, "+010.0", false, 100}, {"+010.0", 1, "+010.0", false, 100},
        {"+000.5", -1, "+000.0", false, 0},  {"+002.0", -1, "+001.0", false, 10},
    };
    for (const Case& c : cases) {
        const ThresholdEdit edit = EditCaptureThreshold(c.text, c.step, 10);
        EXPECT_EQ(edit.field.text, c.shown) << c.text;
        EXPECT_EQ(edit.field.beep, c.beep) << c.text;
        EXPECT_EQ(edit.captureSetting, c.setting) << c.text;
        EXPECT_EQ(edit.changed, c.setting != 10) << c.text;
    }
}

TEST(PoseEditTest, LoadTcCopiesTorqueAndSlopesRowByRowAndKeepsTheAngles) {
    PoseRig rig;
    rig.pose.Get(0)->Angle.Set(12.5);
    CPoseData source;
    for (int i = 0; i < 2; ++i) {
        tagPOSEDATA e;
        e.Tag = "X";  // the rows count, not the tags
        e.Angle.Set(-90.0);
        e.MaxTorque.Set(50 + i);
        e.ComplianceR.Set(5 + i);
        e.ComplianceL.Set(7 + i);
        source.Append(e);
    }
    // The copy goes by row position: source rows 0 and 1 give their max torque and compliances to
    // pose rows 0 and 1, while angles and tags stay. The result true says something changed.
    EXPECT_TRUE(CopyTorqueAndCompliance(source, rig.pose));
    EXPECT_EQ(rig.Angle(0), 125);
    EXPECT_EQ(rig.pose.Get(0)->Tag, "S001");
    EXPECT_EQ(rig.pose.Get(1)->MaxTorque.Value(), 51);
    EXPECT_EQ(rig.pose.Get(1)->ComplianceR.Value(), 6);
    EXPECT_EQ(rig.pose.Get(1)->ComplianceL.Value(), 8);
    EXPECT_EQ(rig.pose.Get(2)->MaxTorque.Value(), 100);  // beyond the source: kept
    // Copying again changes nothing, so the result is false.
    EXPECT_FALSE(CopyTorqueAndCompliance(source, rig.pose));
}

}  // namespace
}  // namespace zqx
