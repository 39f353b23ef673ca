/*
 * Applies the pose editor's edits for one servo row to the pose entry, the editor's torque flags
 * and the project's group list, and works out the servo commands that follow. EditServoField reads
 * every field through ServoAngleFromField or WholeFieldValue, with the spin step given only to the
 * edited field. It writes the values back and returns the texts to show with change flags. Group
 * membership is read and written through GroupComboIndexOfServo and SetServoGroup.
 */
#include "core/editors/pose_edit.h"

#include <algorithm>
#include <cstdint>

#include "core/base/decimal_text.h"
#include "core/link/link_procedure.h"
#include "core/model/fields.h"
#include "core/model/servo_table.h"

namespace zqx {

namespace {

// Ids outside the member array have no group slot: they read as in no group and cannot be changed.
bool IsMemberId(std::int32_t servoId) {
    return servoId >= 0 && static_cast<std::size_t>(servoId) < tagGROUPDATA::kMemberCount;
}

// A value moved one step toward `step`'s side, only while it is not at the limit on that side.
int StepWithin(int value, int step, int amount, int lo, int hi) {
    // With amount 10, lo -1350 and value -1345, a step of -1 gives -1350, not -1355. At -1350 the
    // value stays.
    if (step < 0 && value > lo) {
        return std::max(value - amount, lo);
    }
    if (step > 0 && value < hi) {
        return std::min(value + amount, hi);
    }
    return value;
}

}  // namespace

int GroupComboIndexOfServo(const CGroupData& groups, std::int32_t servoId, bool first) {
    if (!IsMemberId(servoId)) {
        return 0;
    }
    int index = 0;
    // Without first, every group is checked and the last hit is kept: a servo in groups 0 and 2
    // gives 3, or 1 with first.
    for (int g = 0; g < groups.Count(); ++g) {
        if (groups.Get(g)->Members[static_cast<std::size_t>(servoId)] != 0) {
            index = g + 1;
            if (first) {
                break;
            }
        }
    }
    return index;
}

bool SetServoGroup(CGroupData& groups, std::int32_t servoId, int comboIndex) {
    if (!IsMemberId(servoId) || comboIndex < 0 || comboIndex > groups.Count()) {
        return false;
    }
    bool changed = false;
    // Membership compares as zero or nonzero, so a nonzero value other than 1 is rewritten only
    // when the servo must leave that group. comboIndex 0 clears the servo from every group.
    for (int g = 0; g < groups.Count(); ++g) {
        std::int32_t& member = groups.Get(g)->Members[static_cast<std::size_t>(servoId)];
        const std::int32_t wanted = g + 1 == comboIndex ? 1 : 0;
        if ((member != 0) != (wanted != 0)) {
            member = wanted;
            changed = true;
        }
    }
    return changed;
}

ServoFieldTexts ServoFieldsOf(const CProjectData& project, const CPoseData& pose,
                              const PoseEditorState& editor, int row) {
    ServoFieldTexts fields;
    const tagPOSEDATA* entry = pose.Get(row);
    if (entry == nullptr) {
        return fields;
    }
    const CServoParamData* servo =
        project.ServoTable() != nullptr ? project.ServoTable()->Get(row) : nullptr;
    fields.angle = entry->Angle.Text();
    fields.maxTorque = std::to_string(entry->MaxTorque.Value());
    fields.complianceR = std::to_string(entry->ComplianceR.Value());
    fields.complianceL = std::to_string(entry->ComplianceL.Value());
    fields.torqueOn = editor.TorqueFlag(row, servo) != 0;
    fields.group = servo != nullptr ? GroupComboIndexOfServo(project.Groups, servo->Id) : 0;
    return fields;
}

int ServoAngleFromField(std::string_view text, int step, const CServoParamData& servo,
                        double spinStep) {
    const PoseAngleRange range = PoseAngleRangeOf(servo);
    const int lo = range.low;
    const int hi = range.high;
    // Typed degrees become tenths and are clamped to the servo's range before the spin moves them.
    // With spin step 1.0 the amount is 10, so "+090.0" stepped up gives 910 when the limit allows.
    const std::int64_t read =
        std::clamp<std::int64_t>(RoundToTenths(ParseLeadingDouble(text)), lo, hi);
    const int amount = static_cast<int>(
        std::clamp<std::int64_t>(RoundToTenths(spinStep), 0, CAngleField::kMaxTenths));
    return StepWithin(static_cast<int>(read), step, amount, lo, hi);
}

int WholeFieldValue(std::string_view text, int step, int lo, int hi) {
    // "300" with hi 255 and step +1 is clamped to 255 first and then stays there.
    const int read = std::clamp(ParseLeadingDecimal(text), lo, hi);
    return StepWithin(read, step, 1, lo, hi);
}

PoseEditOutcome EditServoField(ServoField field, int step, const ServoFieldTexts& fields,
                               const PoseEditContext& context, CProjectData& project,
                               CPoseData& pose, PoseEditorState& editor) {
    PoseEditOutcome out;
    CServoTable* servos = project.ServoTable();
    const CServoParamData* servo = servos != nullptr ? servos->Get(context.row) : nullptr;
    tagPOSEDATA* entry = pose.Get(context.row);
    if (servo == nullptr || entry == nullptr) {
        return out;
    }
    // Only the edited field gets the step; every other field is re-read from its text with step 0,
    // and all of them are applied together.
    const auto stepOf = [field, step](ServoField f) { return f == field ? step : 0; };
    const tagPOSEDATA before = *entry;
    out.applied = true;

    const int angle =
        ServoAngleFromField(fields.angle, stepOf(ServoField::Angle), *servo, context.spinStep);
    entry->Angle.SetTenths(angle);
    out.fields = fields;
    out.fields.angle = entry->Angle.Text();

    if (context.trimming) {
        if (field == ServoField::Angle) {
            // While trimming the move goes out whether Synch is on or not, and the other fields
            // are neither read nor applied.
            out.sends.push_back(
                ServoCommand::Move(servo->Id, servo->InitAngle.Tenths() + angle, 0));
        }
        out.poseChanged = !(before == *entry);
        return out;
    }

    // A negative limit is raised to 0, so the range 0..limit handed to the clamp stays ordered.
    const int limit = std::max<std::int32_t>(context.maxTorqueLimit, 0);
    const int maxTorque =
        WholeFieldValue(fields.maxTorque, stepOf(ServoField::MaxTorque), 0, limit);
    const int complianceR = WholeFieldValue(fields.complianceR, stepOf(ServoField::ComplianceR),
                                            kMinCompliance, kMaxCompliance);
    const int complianceL = WholeFieldValue(fields.complianceL, stepOf(ServoField::ComplianceL),
                                            kMinCompliance, kMaxCompliance);
    entry->MaxTorque.Set(maxTorque);
    entry->ComplianceR.Set(complianceR);
    entry->ComplianceL.Set(complianceL);
    editor.SetServoTorque(context.row, fields.torqueOn);
    out.projectChanged = SetServoGroup(project.Groups, servo->Id, fields.group);
    out.fields.maxTorque = std::to_string(maxTorque);
    out.fields.complianceR = std::to_string(complianceR);
    out.fields.complianceL = std::to_string(complianceL);
    // The combo is re-read from the group list, so a refused index shows the servo's actual group.
    out.fields.group = GroupComboIndexOfServo(project.Groups, servo->Id);
    out.poseChanged = !(before == *entry);

    if (context.synchronised) {
        // The move uses the clamped values just written to the entry, not the texts as typed.
        const ServoCommand move = ServoCommand::MoveCompliant(
            servo->Id, PoseGoalAngle(*servo, entry->Angle, TrimOfRow(context.trims, context.row)),
            0, complianceR, complianceL, servo->Punch, maxTorque);
        const ServoCommand torque = ServoCommand::SetTorque(servo->Id, fields.torqueOn ? 1 : 0);
        switch (field) {
            case ServoField::Angle:
                out.sends = {move, torque};
                break;
            case ServoField::MaxTorque:
            case ServoField::ComplianceR:
            case ServoField::ComplianceL:
                out.sends = {torque, move};
                break;
            case ServoField::Torque:
            case ServoField::Group:
                out.sends = {torque};
                break;
        }
    }
    return out;
}

ThresholdEdit EditCaptureThreshold(std::string_view text, int step, std::int32_t captureSetting) {
    ThresholdEdit edit;
    edit.field = step == 0 ? LeaveThresholdField(text) : StepThresholdField(text, step);
    // The setting is read from the rewritten text, so the value compared and stored is the one the
    // field now shows.
    edit.captureSetting = ClampedTenths(ParseLeadingDouble(edit.field.text));
    edit.changed = edit.captureSetting != captureSetting;
    return edit;
}

bool CopyTorqueAndCompliance(const CPoseData& source, CPoseData& target) {
    bool changed = false;
    // Entries pair by position, not by servo name. Entries past the shorter pose are left as they
    // are.
    const int n = std::min(source.Size(), target.Size());
    for (int i = 0; i < n; ++i) {
        const tagPOSEDATA& from = *source.Get(i);
        tagPOSEDATA& to = *target.Get(i);
        const tagPOSEDATA before = to;
        to.MaxTorque = from.MaxTorque;
        to.ComplianceR = from.ComplianceR;
        to.ComplianceL = from.ComplianceL;
        changed = changed || !(before == to);
    }
    return changed;
}

}  // namespace zqx
