#pragma once

// The pose editor's rules for the selected servo: its property fields (angle with its spin,
// maximum torque, compliance R and L, the torque check box and the group combo box), the capture
// threshold field with its spin, and Load TC's copy of torque and compliance.
//
// How it works: the pane hands over the fields' texts as the user left them (or a spin step of
// one of them); EditServoField reads the edited field by its rule, applies every field to the
// selected row (the pose entry at the row's position, its torque flag and the group list of the
// project, which is where group membership lives) and returns the fields as they are to be shown,
// whether the pose or the project changed (the caller sets the change mark of the current slot,
// or 0x01) and the servo commands to send, in order. Nothing here sends or shows anything. A row
// without a servo or a pose entry is refused and nothing changes.
//
// What an edit sends: while trimming, an angle edit moves the servo with ServoMove to
// (initial + angle) x 10, goal time 0 and no trim (the board runs with zero trims then); no other
// field is applied. Otherwise, while synchronised: an angle edit sends ServoMoveCompliant with the
// goal angle plus the row's trim, goal time 0, compliance R and L as slopes A and B, the servo's
// punch and the maximum torque field, then ServoSetTorque with the servo's torque flag; the
// maximum torque and compliance fields send ServoSetTorque then the same ServoMoveCompliant; the
// torque check box and the group combo box send ServoSetTorque.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/editors/servo_list.h"
#include "core/link/pose_send.h"
#include "core/model/decimal_field.h"
#include "core/model/group_data.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/trim_table.h"

namespace zqx {

// The compliance fields' range.
inline constexpr int kMinCompliance = 1;
inline constexpr int kMaxCompliance = 255;
// The first item of the group combo box: the servo is in no group.
inline constexpr std::string_view kNoGroupItem = "----------------";

// The servo property fields that can be edited, as the pane shows them.
struct ServoFieldTexts {
    std::string angle;  // six-character angle text ("+090.0")
    std::string maxTorque;
    std::string complianceR;
    std::string complianceL;
    bool torqueOn = false;
    int group = 0;  // index in the group combo box: 0 none, k the project's group k - 1

    bool operator==(const ServoFieldTexts&) const = default;
};

// The group combo index of a servo: 1 + the position of the last group (or, with `first`, the
// first group) whose members hold the id; 0 when none does.
int GroupComboIndexOfServo(const CGroupData& groups, std::int32_t servoId, bool first = false);

// Makes the servo a member of the group at combo index `comboIndex` and of no other group (0:
// of none). An index beyond the groups is refused. True when the membership changed.
bool SetServoGroup(CGroupData& groups, std::int32_t servoId, int comboIndex);

// The fields of row `row` (pose entry and servo-table row at that position); empty texts when
// the pose has no entry there.
ServoFieldTexts ServoFieldsOf(const CProjectData& project, const CPoseData& pose,
                              const PoseEditorState& editor, int row);

enum class ServoField { Angle, MaxTorque, ComplianceR, ComplianceL, Torque, Group };

// What an edit needs to know besides the fields.
struct PoseEditContext {
    int row = -1;               // the selected servo row
    bool trimming = false;      // the trim pose is edited (slot 3)
    bool synchronised = false;  // "Synch" is on: edits go to the robot at once
    double spinStep = 1.0;      // the angle spin's step, degrees (settings' Spin)
    TrimTable trims{};          // the board's trims as last read
    std::int32_t maxTorqueLimit = kUnknownTypeMaxTorque;  // MaxTorqueFieldLimit of the servo
};

struct PoseEditOutcome {
    bool applied = false;             // false: refused, nothing changed
    ServoFieldTexts fields;           // what the fields show now
    bool poseChanged = false;         // set the change mark of the current pose slot
    bool projectChanged = false;      // the group list changed: set the project's mark
    std::vector<ServoCommand> sends;  // to send in order (message 68 once when any fails)
};

// The selected servo's angle in tenths from the field's text: the text read as degrees, held so
// that initial + angle lies within the servo's limits; a spin step (step -1 or +1) then moves it
// by the spin step setting toward the lower or higher limit, only while it is not at that limit,
// and stops at the limit.
int ServoAngleFromField(std::string_view text, int step, const CServoParamData& servo,
                        double spinStep);
// A whole-number field: the text read as an integer (or the spin step added), held in lo..hi.
int WholeFieldValue(std::string_view text, int step, int lo, int hi);

// Edits `field` (step 0: its text as left; -1 / +1: a step of its spin) and applies the fields to
// the selected row as described above.
PoseEditOutcome EditServoField(ServoField field, int step, const ServoFieldTexts& fields,
                               const PoseEditContext& context, CProjectData& project,
                               CPoseData& pose, PoseEditorState& editor);

// The capture threshold field left (step 0) or its spin used (step -1 / +1): the field's text
// rewritten (beeping when the value was outside 0.0..10.0) and the capture setting in tenths.
struct ThresholdEdit {
    FieldLeave field;
    std::int32_t captureSetting = 0;
    bool changed = false;  // the project's capture setting differs: set the project's mark
};
ThresholdEdit EditCaptureThreshold(std::string_view text, int step, std::int32_t captureSetting);

// Load TC: copies, entry by entry in order, the maximum torque and the CW/CCW slopes (compliance
// R and L) of `source` into `target`, as far as both reach; the angles stay. True when anything
// changed.
bool CopyTorqueAndCompliance(const CPoseData& source, CPoseData& target);

}  // namespace zqx
