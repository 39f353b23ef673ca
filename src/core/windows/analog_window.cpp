/*
 * Implements AnalogWindow's working copy of the ten analog patterns, and the field helpers the
 * dialog calls. Values are held in tenths of a degree, per pattern, per stick direction and per
 * servo position. Block is the one lookup from a pattern and a direction to the stored array, and
 * every value edit goes through it, so a pattern number out of range is clamped rather than
 * refused. Field texts are read with TypedTenths and shown with TenthsAngleText.
 */
#include "core/windows/analog_window.h"

#include <algorithm>

#include "core/base/captions.h"
#include "core/base/text_encoding.h"
#include "core/base/ui_text.h"
#include "core/model/decimal_field.h"

namespace zqx {

namespace {

// One degree is 10 tenths. It is the size of a spin step and the factor that scales a type's angle
// limits.
constexpr std::int32_t kOneDegree = 10;  // tenths

// The shown value of a field in tenths: the typed value held within the range; a value in
// (-0.1, 0] reads as 0 already, since tenths are truncated toward zero.
std::int32_t FieldTenths(std::string_view text, TenthsRange range) {
    return TypedTenthsWithin(text, range);
}

// Each pattern gets the generic caption followed by its index, so index 3 reads as the caption
// plus " 3". The constructor then copies the stored patterns over these.
AnalogWindow::Patterns DefaultPatterns() {
    AnalogWindow::Patterns patterns;
    for (int i = 0; i < kAnalogPatternCount; ++i) {
        patterns[static_cast<std::size_t>(i)].Name =
            FormatText("%s %d", {LoadCaption(caption::kAnalogTypeName), i});
    }
    return patterns;
}

}  // namespace

TenthsRange AnalogRangeOf(const CServoParamData& servo, const ServoCatalogue& catalogue) {
    const ServoTypeEntry* type = catalogue.FindByCode(servo.Type);
    // A type whose limits are both 0 is treated like a missing type; otherwise its range would be
    // 0..0.
    if (type == nullptr || (type->record.MinAngle() == 0 && type->record.MaxAngle() == 0)) {
        return kAnalogUnknownTypeRange;
    }
    // Example: limits -135 and 135 give -2700..2700 tenths. min and max keep the bounds in order
    // even when MinAngle exceeds MaxAngle.
    const std::int32_t a = 2 * kOneDegree * type->record.MinAngle();
    const std::int32_t b = 2 * kOneDegree * type->record.MaxAngle();
    return {std::min(a, b), std::max(a, b)};
}

std::string LeaveAnalogField(std::string_view text, TenthsRange range) {
    return TenthsAngleText(FieldTenths(text, range));
}

std::string StepAnalogField(std::string_view text, int step, TenthsRange range) {
    // The step starts from the typed text, not from a clamped value: "12.3" plus one click gives
    // 133. max keeps std::clamp's bounds ordered, so an inverted range pins the value to low.
    const std::int32_t tenths = TypedTenths(text) + (step > 0 ? kOneDegree : -kOneDegree);
    return TenthsAngleText(std::clamp(tenths, range.low, std::max(range.low, range.high)));
}

bool AnalogLoadResetEnabled(const StickChecks& checks) {
    return std::any_of(checks.begin(), checks.end(), [](bool c) { return c; });
}

bool AnalogCopyPatternEnabled(int origin, int target) {
    return origin != target;
}

AnalogWindow::AnalogWindow(const CAnalogData& stored) : m_records(DefaultPatterns(), stored) {
    // Pattern 0's name is set after the stored patterns are copied, so any name stored for it is
    // replaced. Rename never changes it.
    m_records.shown[0].Name = LoadCaption(caption::kAnalogDefaultName);
}

int AnalogWindow::PatternIndex(int pattern) {
    // Out-of-range numbers go to the nearest end: -1 selects pattern 0 and 12 selects pattern 9.
    return std::clamp(pattern, 0, kAnalogPatternCount - 1);
}

tagANALOGDATA::Block& AnalogWindow::Block(int pattern, StickDirection direction) {
    tagANALOGDATA& p = m_records.shown[static_cast<std::size_t>(PatternIndex(pattern))];
    switch (direction) {
        case StickDirection::Up:
            return p.Up;
        case StickDirection::Down:
            return p.Down;
        case StickDirection::Left:
            return p.Left;
        case StickDirection::Right:
            // Right falls through to the return after the switch, so every path yields a block,
            // even for a value outside the four enumerators.
            break;
    }
    return p.Right;
}

const tagANALOGDATA::Block& AnalogWindow::Values(int pattern, StickDirection direction) const {
    // Reuses Block's lookup by casting away const. The result is only handed out as a const
    // reference.
    return const_cast<AnalogWindow*>(this)->Block(pattern, direction);
}

StickTexts AnalogWindow::FieldTexts(int pattern, int servo) const {
    StickTexts texts;
    // A servo past the pattern's positions keeps four empty strings. This is why its fields and
    // list row show blank.
    if (HasValues(servo)) {
        for (int d = 0; d < kStickDirectionCount; ++d) {
            texts[static_cast<std::size_t>(d)] = TenthsAngleText(
                Values(pattern, static_cast<StickDirection>(d))[static_cast<std::size_t>(servo)]);
        }
    }
    return texts;
}

void AnalogWindow::Select(AnalogWindowValues& values) const {
    values.pattern = PatternIndex(values.pattern);
    // Only a negative servo is raised to 0. A servo past the positions stays as it is and gets
    // blank fields.
    values.servo = std::max(values.servo, 0);
    values.name = m_records.shown[static_cast<std::size_t>(values.pattern)].Name;
    values.fields = FieldTexts(values.pattern, values.servo);
}

AnalogRename AnalogWindow::Rename(int pattern, std::string_view name) {
    pattern = PatternIndex(pattern);
    // An empty result from StorableName, or pattern 0, leaves everything unchanged.
    const std::optional<std::string> stored = StorableName(name, tagANALOGDATA::kNameMax);
    if (pattern == 0 || !stored) {
        return AnalogRename::Unchanged;
    }
    // The stored (cut) form is compared with every other pattern's name, so a name that matches
    // another only after cutting counts as taken. Renaming a pattern to its own name succeeds.
    for (int i = 0; i < kAnalogPatternCount; ++i) {
        if (i != pattern && SameStoredText(m_records.shown[static_cast<std::size_t>(i)].Name,
                                           StoredTextAsUtf8(*stored))) {
            return AnalogRename::NameTaken;
        }
    }
    m_records.shown[static_cast<std::size_t>(pattern)].Name = *stored;
    return AnalogRename::Renamed;
}

bool AnalogWindow::Register(int pattern, int servo, const StickTexts& fields, TenthsRange range) {
    if (!HasValues(servo)) {
        return false;
    }
    // Each direction's text is read and held within the range on its own. With -3000..3000, the
    // text "400" stores 3000.
    for (int d = 0; d < kStickDirectionCount; ++d) {
        Block(pattern, static_cast<StickDirection>(d))[static_cast<std::size_t>(servo)] =
            FieldTenths(fields[static_cast<std::size_t>(d)], range);
    }
    return true;
}

void AnalogWindow::LoadPose(int pattern, const CPoseData& pose, const CServoTable& servos,
                            const ServoCatalogue& catalogue, const StickChecks& checks) {
    for (const tagPOSEDATA& entry : pose.Entries()) {
        // The servo is found by the entry's tag. A position without a place in the pattern skips
        // the entry, so Get is only reached for positions 0..47.
        const int position = servos.IndexOfName(entry.Tag);
        if (!HasValues(position) || !entry.Angle.Valid()) {
            continue;
        }
        const TenthsRange range = AnalogRangeOf(*servos.Get(position), catalogue);
        // Each servo is clamped to its own type's range. The one clamped value then goes into
        // every checked direction.
        const std::int32_t tenths =
            std::clamp(TypedTenths(entry.Angle.Text()), range.low, std::max(range.low, range.high));
        for (int d = 0; d < kStickDirectionCount; ++d) {
            if (checks[static_cast<std::size_t>(d)]) {
                Block(pattern, static_cast<StickDirection>(d))[static_cast<std::size_t>(position)] =
                    tenths;
            }
        }
    }
}

void AnalogWindow::Reset(int pattern, const StickChecks& checks) {
    for (int d = 0; d < kStickDirectionCount; ++d) {
        if (checks[static_cast<std::size_t>(d)]) {
            Block(pattern, static_cast<StickDirection>(d)).fill(0);
        }
    }
}

bool AnalogWindow::CopyPattern(int origin, int target) {
    // Both numbers are clamped first, so two out-of-range numbers that land on the same pattern
    // count as equal and nothing is copied.
    origin = PatternIndex(origin);
    target = PatternIndex(target);
    if (!AnalogCopyPatternEnabled(origin, target)) {
        return false;
    }
    for (int d = 0; d < kStickDirectionCount; ++d) {
        const auto direction = static_cast<StickDirection>(d);
        // Whole blocks are assigned, so every position of the target is replaced while its Name is
        // left as it was.
        Block(target, direction) = Block(origin, direction);
    }
    return true;
}

void AnalogWindow::CopyContents(int pattern, StickDirection origin, StickDirection target,
                                bool reverse) {
    // The origin block is taken as a copy before the target is written. With origin equal to
    // target and reverse set, every value is negated.
    const tagANALOGDATA::Block from = Block(pattern, origin);
    tagANALOGDATA::Block& to = Block(pattern, target);
    for (std::size_t i = 0; i < from.size(); ++i) {
        to[i] = reverse ? -from[i] : from[i];
    }
}

std::vector<AnalogServoRow> AnalogWindow::ServoRows(int pattern, const CServoTable* servos) const {
    std::vector<AnalogServoRow> rows;
    if (servos == nullptr) {
        return rows;
    }
    const std::vector<CServoParamData>& table = servos->Rows();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const CServoParamData& servo = table[i];
        // Rotate 0 shows the P caption, 1 shows the N caption, and any other value shows the
        // unknown caption.
        const int direction = servo.Rotate == 0   ? caption::kAnalogDirectionP
                              : servo.Rotate == 1 ? caption::kAnalogDirectionN
                                                  : caption::kAnalogDirectionUnknown;
        AnalogServoRow row{servo.Part, std::to_string(servo.Id), LoadCaption(direction)};
        const StickTexts values = FieldTexts(pattern, static_cast<int>(i));
        // The four values fill the columns after Name, ID and Direction. They are blank for rows
        // past position 47.
        std::copy(values.begin(), values.end(), row.begin() + 3);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> AnalogWindow::Names() const {
    std::vector<std::string> names;
    for (const tagANALOGDATA& p : m_records.shown) {
        names.push_back(p.Name);
    }
    return names;
}

void AnalogWindow::StoreInto(CAnalogData& project) const {
    m_records.StoreInto(project);
}

}  // namespace zqx
