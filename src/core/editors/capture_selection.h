#pragma once

// The capture selection: which servos Select Capture reads from the robot, and the rows of the
// "Caputure Selection Setting" window that chooses them.
//
// CaptureSelection holds one flag per servo position of the project's servo table (1 =
// selected), all clear at start. The main window owns one for the whole run, so the window
// offers the previous choice again each time it opens. Only the first 48 positions have a flag:
// asking about a later position gives "not selected", and a later position handed to Apply is
// left out, so nothing is ever written beyond the flags.
//
// The window shows one row per servo-table row (CaptureSelectionRows), selected where the flag
// is set. Its OK clears every flag and then sets those of the rows selected (Apply); its Cancel
// leaves the flags alone.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/editors/servo_list.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/servo_table.h"

namespace zqx {

class CaptureSelection {
public:
    static constexpr int kFlagCount = kMaxServoCount;

    // The flag of a servo position; false for a position without one.
    bool IsSelected(int row) const;
    // Clears every flag, then sets those of `rows` (positions without a flag are left out).
    void Apply(std::span<const int> rows);
    // The selected positions, ascending.
    std::vector<int> SelectedRows() const;
    // One flag per row of a table of `rowCount` rows, as the capture takes them.
    std::vector<bool> RowFlags(int rowCount) const;

private:
    std::array<bool, kFlagCount> m_flags{};
};

// What the window's list holds: the selected rows, ascending.
struct CaptureSelectionValues {
    std::vector<int> selectedRows;

    bool operator==(const CaptureSelectionValues&) const = default;
};

// Columns of the capture selection window.
namespace capture_selection_column {
inline constexpr int kIndex = 0;
inline constexpr int kName = 1;
inline constexpr int kId = 2;
inline constexpr int kAngle = 3;
inline constexpr int kGroup = 4;
inline constexpr int kTorque = 5;
inline constexpr int kCount = 6;
}  // namespace capture_selection_column

struct CaptureSelectionRow {
    std::array<std::string, capture_selection_column::kCount> columns;
    bool selected = false;

    bool operator==(const CaptureSelectionRow&) const = default;
};

// One row per servo-table row: position + 1 ("%2d"), the servo's name, its id ("%3d"), its angle
// in `pose` (the entry at the same position; blank without one), the name of the last group
// holding it (GroupNameOfServo) and "ON " / "OFF" from the pose editor's torque flag; selected
// where the capture flag is set.
std::vector<CaptureSelectionRow> CaptureSelectionRows(const CProjectData& project,
                                                      const CPoseData* pose,
                                                      const PoseEditorState& editor,
                                                      const CaptureSelection& selection);

}  // namespace zqx
