#pragma once

// The real-time analog motion window's rules. AnalogWindow is the window's working copy: the ten
// patterns of the project, made when the window opens and written back only by Update
// (StoreInto). The dialog keeps its fields in AnalogWindowValues and calls the operations here;
// the servo list's texts come from ServoRows.
//
// Values are held per servo position 0..47 of the servo table. A servo further down a larger
// table has no place in a pattern: its row shows blank values, nothing can be registered for it,
// and Load Pose, Reset and the copies touch positions 0..47 only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/analog_data.h"
#include "core/model/pose_data.h"
#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"
#include "core/windows/window_fields.h"

namespace zqx {

inline constexpr int kAnalogPatternCount = 10;
// The range of a servo whose type is not in the catalogue: -300.0 .. +300.0 degrees.
inline constexpr TenthsRange kAnalogUnknownTypeRange{-3000, 3000};
// Characters a value field and the name field take.
inline constexpr int kAnalogValueChars = 7;
inline constexpr int kAnalogNameChars = 30;

// The stick directions in the order of the value fields, the servo list's columns after
// "Direction" and the "Copy Contents" lists: Up, Down, Left, Right.
enum class StickDirection : int { Up = 0, Down = 1, Left = 2, Right = 3 };
inline constexpr int kStickDirectionCount = 4;
using StickTexts = std::array<std::string, kStickDirectionCount>;  // indexed by StickDirection
using StickChecks = std::array<bool, kStickDirectionCount>;        // indexed by StickDirection

// Columns of the servo list: Name, ID, Direction, Up, Down, Left, Right.
inline constexpr int kAnalogServoColumns = 7;
using AnalogServoRow = std::array<std::string, kAnalogServoColumns>;

struct AnalogWindowValues {
    int pattern = 0;           // selected pattern
    int servo = 0;             // selected row of the servo list
    std::string name;          // the name field
    StickTexts fields;         // the four value fields
    StickChecks loadChecks{};  // "Load / Reset" check boxes
    int copyOrigin = 0;        // "Copy Pattern" lists
    int copyTarget = 0;
    StickDirection contentsOrigin = StickDirection::Up;  // "Copy Contents" lists
    StickDirection contentsTarget = StickDirection::Up;
    bool reverse = false;

    bool operator==(const AnalogWindowValues&) const = default;
};

// The result of "Change name".
enum class AnalogRename {
    Renamed,    // the pattern took the name
    Unchanged,  // empty name, pattern 0, or a name the project file cannot store: nothing happens
    NameTaken,  // another pattern has this name: message 82, nothing changes
};

// The range of a servo's values: 2 x the lower and 2 x the upper angle limit of its type in the
// catalogue, in tenths; -300.0 .. +300.0 when the type is not there (or its type file gave no
// limits).
TenthsRange AnalogRangeOf(const CServoParamData& servo, const ServoCatalogue& catalogue);

// Leaving a value field: the text held within the range, a value in (-0.1, 0] made 0, shown in
// the display format (truncated to tenths, as Register would store it).
std::string LeaveAnalogField(std::string_view text, TenthsRange range);
// A spin click: +1.0 (step > 0) or -1.0 degree, held within the range, shown in the display
// format.
std::string StepAnalogField(std::string_view text, int step, TenthsRange range);

// "Load Pose" and "Reset" are enabled while any check box is checked.
bool AnalogLoadResetEnabled(const StickChecks& checks);
// "Copy" of "Copy Pattern" is enabled while origin and target differ.
bool AnalogCopyPatternEnabled(int origin, int target);

class AnalogWindow {
public:
    using Patterns = std::array<tagANALOGDATA, kAnalogPatternCount>;

    // Ten zero patterns named "Type 0".."Type 9" (in the current language), the project's
    // stored patterns copied over them in order; pattern 0 is then named "Default".
    explicit AnalogWindow(const CAnalogData& stored);

    const Patterns& Records() const { return m_records.shown; }
    // The values of one direction of a pattern (index held within the patterns).
    const tagANALOGDATA::Block& Values(int pattern, StickDirection direction) const;

    // The fields after selecting a pattern and a servo: the pattern's name and the servo's four
    // values (blank for a servo without a place in the pattern).
    void Select(AnalogWindowValues& values) const;
    // The four value fields of the values' pattern and servo.
    StickTexts FieldTexts(int pattern, int servo) const;

    // Change name: the pattern takes `name` (cut to 31 bytes).
    AnalogRename Rename(int pattern, std::string_view name);

    // Register: the four fields held within the range, truncated to tenths and stored as the
    // servo's values. False (and no change) for a servo without a place in the pattern.
    bool Register(int pattern, int servo, const StickTexts& fields, TenthsRange range);

    // Load Pose: for every pose entry whose servo is in the table at positions 0..47, its angle
    // in tenths held within that servo's range goes into each checked direction of the pattern.
    // Entries without a servo in the table, or without an angle, are passed over.
    void LoadPose(int pattern, const CPoseData& pose, const CServoTable& servos,
                  const ServoCatalogue& catalogue, const StickChecks& checks);
    // Reset: every value of each checked direction of the pattern becomes 0.
    void Reset(int pattern, const StickChecks& checks);
    // Copy Pattern: all four directions of the origin pattern into the target; names stay.
    // False, changing nothing, when the two are the same pattern.
    bool CopyPattern(int origin, int target);
    // Copy Contents: the origin direction's values of the pattern, negated when `reverse`,
    // into the target direction.
    void CopyContents(int pattern, StickDirection origin, StickDirection target, bool reverse);

    // Rows of the servo list, one per servo of the table: its part name, ID, "P"/"N"/"?", then
    // the pattern's four values (blank past the 48th servo).
    std::vector<AnalogServoRow> ServoRows(int pattern, const CServoTable* servos) const;
    // The pattern names, in order (the three name lists).
    std::vector<std::string> Names() const;

    // Update: the project's patterns become the ten patterns. Patterns a project file held
    // beyond the tenth are kept after them, unchanged; the revision stays.
    void StoreInto(CAnalogData& project) const;

    static bool HasValues(int servo) {
        return servo >= 0 && servo < static_cast<int>(tagANALOGDATA::kServoPositions);
    }

private:
    static int PatternIndex(int pattern);
    tagANALOGDATA::Block& Block(int pattern, StickDirection direction);

    FixedRecords<tagANALOGDATA, kAnalogPatternCount> m_records;
};

}  // namespace zqx
