/*
 * Keeps one capture flag per servo position and builds the rows of the capture selection window
 * from the servo table, the pose and the pose editor. Every flag read goes through IsSelected's
 * bounds check, so RowFlags and CaptureSelectionRows report a position at or past kFlagCount as
 * not selected.
 */
#include "core/editors/capture_selection.h"

#include <cstdio>

namespace zqx {

namespace {

// snprintf truncates and always terminates, so the result is at most 31 characters; here it only
// formats "%2d" and "%3d".
std::string Printf(const char* format, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

bool CaptureSelection::IsSelected(int row) const {
    return row >= 0 && row < kFlagCount && m_flags[static_cast<std::size_t>(row)];
}

// Clearing first makes a position missing from `rows` end unselected; a duplicate row just sets
// the same flag again.
void CaptureSelection::Apply(std::span<const int> rows) {
    m_flags.fill(false);
    for (const int row : rows) {
        if (row >= 0 && row < kFlagCount) {
            m_flags[static_cast<std::size_t>(row)] = true;
        }
    }
}

std::vector<int> CaptureSelection::SelectedRows() const {
    std::vector<int> rows;
    for (int row = 0; row < kFlagCount; ++row) {
        if (m_flags[static_cast<std::size_t>(row)]) {
            rows.push_back(row);
        }
    }
    return rows;
}

// A rowCount of zero or less gives an empty vector.
std::vector<bool> CaptureSelection::RowFlags(int rowCount) const {
    std::vector<bool> flags;
    for (int row = 0; row < rowCount; ++row) {
        flags.push_back(IsSelected(row));
    }
    return flags;
}

std::vector<CaptureSelectionRow> CaptureSelectionRows(const CProjectData& project,
                                                      const CPoseData* pose,
                                                      const PoseEditorState& editor,
                                                      const CaptureSelection& selection) {
    namespace col = capture_selection_column;
    std::vector<CaptureSelectionRow> rows;
    const CServoTable* servos = project.ServoTable();
    // Without a servo table the window gets no rows at all.
    if (servos == nullptr) {
        return rows;
    }
    for (int i = 0; i < static_cast<int>(servos->Size()); ++i) {
        const CServoParamData& servo = servos->Rows()[static_cast<std::size_t>(i)];
        CaptureSelectionRow row;
        // Shown one-based: position 0 becomes " 1".
        row.columns[col::kIndex] = Printf("%2d", i + 1);
        row.columns[col::kName] = servo.Part;
        row.columns[col::kId] = Printf("%3d", servo.Id);
        // A null pose or a missing entry leaves the angle column empty.
        const tagPOSEDATA* entry = pose != nullptr ? pose->Get(i) : nullptr;
        row.columns[col::kAngle] = entry != nullptr ? entry->Angle.Text() : std::string();
        row.columns[col::kGroup] = GroupNameOfServo(project.Groups, servo.Id);
        row.columns[col::kTorque] = editor.TorqueFlag(i, &servo) != 0 ? "ON " : "OFF";
        row.selected = selection.IsSelected(i);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace zqx
