/*
 * Builds the pose editor's servo list and keeps the torque flags of its pane. RefreshServoList
 * copies the pose and, unless trimming, clamps the copy with ClampPoseToServos. It then builds
 * each row from the shown pose entry and the servo-table row at the same position, through
 * ServoListRowTexts and ColourServoListRow. It changes no input and reports what the caller must
 * apply. PoseEditorState's flag vectors may be shorter than the table: reads fall back to
 * defaults, and writes grow the vectors.
 */
#include "core/editors/servo_list.h"

#include <algorithm>
#include <cstdio>

#include "core/model/fields.h"

namespace zqx {

namespace {

// A negative index is ignored. Growing fills the new places with fill before the flag is set:
// flags of size 2, with index 4 set off and fill 1, become [a, b, 1, 1, 0].
void SetFlag(std::vector<int>& flags, int index, bool on, int fill) {
    if (index < 0) {
        return;
    }
    if (static_cast<std::size_t>(index) >= flags.size()) {
        flags.resize(static_cast<std::size_t>(index) + 1, fill);
    }
    flags[static_cast<std::size_t>(index)] = on ? 1 : 0;
}

// The text is cut to the 31 characters the buffer holds.
std::string Printf(const char* format, int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// Goes through CAngleField so the limit columns use the same text form as the pose angle column.
std::string AngleTextOfTenths(std::int64_t tenths) {
    CAngleField field;
    field.SetTenths(tenths);
    return field.Text();
}

}  // namespace

int PoseEditorState::TorqueFlag(int row, const CServoParamData* servo) const {
    // A stored flag wins over the servo's use setting; a row beyond the vector falls back to it,
    // and a null servo gives 0.
    if (row >= 0 && static_cast<std::size_t>(row) < torqueFlags.size()) {
        return torqueFlags[static_cast<std::size_t>(row)];
    }
    return servo != nullptr && servo->UseServo != 0 ? 1 : 0;
}

bool PoseEditorState::GroupTorqueOn(int group) const {
    if (group < 0 || static_cast<std::size_t>(group) >= groupTorque.size()) {
        // A group without a flag counts as on.
        return true;
    }
    return groupTorque[static_cast<std::size_t>(group)] != 0;
}

void PoseEditorState::SetServoTorque(int row, bool on) {
    SetFlag(torqueFlags, row, on, 1);
}

void PoseEditorState::SetGroupTorque(int group, bool on) {
    SetFlag(groupTorque, group, on, 1);
}

void PoseEditorState::ResetTorque(const CServoTable* servos, std::size_t groupCount) {
    // The flags are rebuilt in table order. With a null table no row flag is left, so TorqueFlag
    // falls back to each servo's use setting.
    torqueFlags.clear();
    if (servos != nullptr) {
        for (const CServoParamData& row : servos->Rows()) {
            torqueFlags.push_back(row.UseServo != 0 ? 1 : 0);
        }
    }
    groupTorque.assign(groupCount, 1);
}

void PoseEditorState::SetAllTorque(bool on, std::size_t servoCount, std::size_t groupCount) {
    torqueFlags.assign(servoCount, on ? 1 : 0);
    groupTorque.assign(groupCount, on ? 1 : 0);
}

std::string GroupNameOfServo(const CGroupData& groups, std::int32_t servoId) {
    std::string name = " ";
    // servoId indexes Members directly, so an id outside the member count gives " ".
    if (servoId < 0 || static_cast<std::size_t>(servoId) >= tagGROUPDATA::kMemberCount) {
        return name;
    }
    // There is no break, so a later matching group overwrites an earlier one and the last match
    // wins.
    for (const tagGROUPDATA& group : groups.Records()) {
        if (group.Members[static_cast<std::size_t>(servoId)] != 0) {
            name = group.Name;
        }
    }
    return name;
}

ServoListTexts ServoListRowTexts(int index, const tagPOSEDATA& entry, const CServoParamData* servo,
                                 const CGroupData& groups, bool torqueOn, bool trimming) {
    namespace col = servo_list_column;
    ServoListTexts t;
    t[col::kIndex] = Printf("%2d", index + 1);
    t[col::kAngle] = entry.Angle.Text();
    if (trimming) {
        t[col::kMaxTorque] = "---";
        t[col::kSlope] = "---/---";
    } else {
        t[col::kMaxTorque] = Printf("%3d", entry.MaxTorque.Value());
        t[col::kSlope] = Printf("%3d", entry.ComplianceR.Value()) + "/" +
                         Printf("%3d", entry.ComplianceL.Value());
    }
    t[col::kTorque] = torqueOn ? "ON " : "OFF";
    if (servo == nullptr) {
        return t;
    }
    // The limits are shown relative to the initial angle. Example: RLimit at 1500 tenths and an
    // initial angle of 300 show 1200 tenths.
    const int init = servo->InitAngle.Tenths();
    t[col::kName] = servo->Part;
    t[col::kId] = Printf("%3d", servo->Id);
    t[col::kMaxAngle] = AngleTextOfTenths(servo->RLimit.Tenths() - init);
    t[col::kMinAngle] = AngleTextOfTenths(servo->LRimit.Tenths() - init);
    // Any Rotate value other than 0 or 1 shows "-".
    t[col::kDirection] = servo->Rotate == 0 ? "P" : (servo->Rotate == 1 ? "N" : "-");
    t[col::kGroup] = GroupNameOfServo(groups, servo->Id);
    t[col::kUse] = servo->UseServo != 0 ? "o" : "x";
    return t;
}

void ColourServoListRow(ServoListRow& row, int index, bool backgroundColor,
                        std::uint32_t listColor) {
    row.textColor = row.used ? kUsedTextColor : kUnusedTextColor;
    // Only odd indexes (the second, fourth and so on of the rows shown) take the list colour.
    row.background = (backgroundColor && index % 2 == 1) ? listColor : kRowBackground;
}

bool ClampPoseToServos(CPoseData& pose, const CServoTable& servos) {
    bool changed = false;
    for (int i = 0; i < pose.Size(); ++i) {
        const CServoParamData* servo = servos.Get(i);
        // Pose entries beyond the servo table get no row from Get and are left as they are.
        if (servo == nullptr) {
            continue;
        }
        tagPOSEDATA& entry = *pose.Get(i);
        const PoseAngleRange range = PoseAngleRangeOf(*servo);
        const int angle = entry.Angle.Tenths();
        const int held = std::clamp(angle, range.low, range.high);
        // The angle is written back only when clamping moves it, so changed is true only for a
        // real correction.
        if (held != angle) {
            entry.Angle.SetTenths(held);
            changed = true;
        }
        // A negative Torq counts as 0. Only a field holding a number is limited; other field
        // states are left alone.
        const int limit = std::max(servo->Torq, 0);
        if (entry.MaxTorque.GetState() == CDigitField::State::Number &&
            entry.MaxTorque.Value() > limit) {
            entry.MaxTorque.Set(limit);
            changed = true;
        }
    }
    return changed;
}

std::int32_t MaxTorqueFieldLimit(const CServoParamData& servo, const ServoCatalogue& catalogue) {
    const ServoTypeEntry* type = catalogue.FindByCode(servo.Type);
    return type != nullptr ? type->record.MaxTorque() : kUnknownTypeMaxTorque;
}

std::string CaptureThresholdText(std::int32_t captureSetting) {
    // Example: 123 gives 12.3 and "+012.3"; -45 gives -4.5 and "-04.5", since the sign then comes
    // from the number itself.
    const double degrees = static_cast<double>(captureSetting) / 10.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, degrees < 0.0 ? "%05.1f" : "+%05.1f", degrees);
    return buf;
}

ServoListView RefreshServoList(const CProjectData& project, const CPoseData& pose,
                               const ServoListContext& context, const PoseEditorState& editor,
                               std::uint32_t listColor, int shownRows, RefreshCause cause) {
    ServoListView view;
    view.captureThreshold = CaptureThresholdText(project.CaptureSetting);
    const CServoTable* servos = project.ServoTable();

    const CPoseData* shown = &pose;
    // Trimming shows the pose unchanged, as does a project without a servo table.
    if (!context.trimming && servos != nullptr) {
        CPoseData held = pose;
        // Clamping works on a copy, so the caller's pose stays unchanged. The copy is kept only
        // when something changed, and the rows are then built from it.
        if (ClampPoseToServos(held, *servos)) {
            view.clamped = true;
            view.correctedPose = std::move(held);
            shown = &*view.correctedPose;
        }
    }

    view.rows.reserve(static_cast<std::size_t>(shown->Size()));
    for (int i = 0; i < shown->Size(); ++i) {
        const CServoParamData* servo = servos != nullptr ? servos->Get(i) : nullptr;
        ServoListRow row;
        row.columns = ServoListRowTexts(i, *shown->Get(i), servo, project.Groups,
                                        editor.TorqueFlag(i, servo) != 0, context.trimming);
        row.used = servo != nullptr && servo->UseServo != 0;
        ColourServoListRow(row, i, editor.backgroundColor, listColor);
        view.rows.push_back(std::move(row));
    }

    // A row count that differs from shownRows asks for a rebuild that selects the first row; for
    // an empty pose, selectRow stays -1.
    view.rebuilt = shownRows != shown->Size();
    if (view.rebuilt && !view.rows.empty()) {
        view.selectRow = 0;
        view.selectRowUsable = view.rows.front().used;
    }

    // A playback tick still returns the corrected pose, but it never sets the mark and never asks
    // for the notice.
    if (view.clamped && cause != RefreshCause::PlaybackTick) {
        view.markSet = context.poseMark;
        view.showCorrectedNotice = !context.correctedNoticeShown;
    }
    return view;
}

}  // namespace zqx
