#pragma once

// The servo ID window: a small modal chooser that the new project window opens when the number
// of servos grows. It asks how the IDs of the servo rows are to be assigned: renumber every row
// by its position, or keep the IDs and give each new row the smallest ID no listed row uses.
// The dialog keeps its radio buttons in ServoIdWindowValues; ServoIdWindowResult turns the
// closing button into the window's result and AssignServoIds applies that result to the rows.

#include <span>

#include "core/model/servo_table.h"

namespace zqx {

// The window's result; the numbers are the result codes of the window.
enum class ServoIdChoice : int {
    Cancelled = 0,   // "Cancel" or the close box
    Initialize = 1,  // "Initialize Servo ID"
    FindUnused = 2,  // "Look for mint condition of the Servo ID"
};

// New rows take IDs from this range when looking for unused ones.
inline constexpr int kFirstFreeServoId = 1;
inline constexpr int kLastFreeServoId = 299;

struct ServoIdWindowValues {
    // The selected radio button; the window opens with "Look for mint condition" selected.
    ServoIdChoice selection = ServoIdChoice::FindUnused;

    bool operator==(const ServoIdWindowValues&) const = default;
};

// The result when the window closes: "Register" gives the selected choice, anything else
// (Cancel, the close box) Cancelled. A selection other than the two choices counts as
// cancelled.
ServoIdChoice ServoIdWindowResult(const ServoIdWindowValues& values, bool registerPressed);

// Applies the choice when the listed rows grow from oldCount to newCount (rows beyond oldCount
// are the new ones; rows.size() must be at least newCount, the counts are limited to it):
// - Cancelled: nothing changes;
// - Initialize: rows 0..newCount-1 get ID = position + 1;
// - FindUnused: rows 0..oldCount-1 keep their IDs; each new row, in row order, gets the smallest
//   ID from 1 to 299 that no row 0..newCount-1 uses yet (the new rows' old IDs do not count).
//   A new row keeps its ID when the range is used up.
// Returns true when any ID changed.
bool AssignServoIds(std::span<CServoParamData> rows, int oldCount, int newCount,
                    ServoIdChoice choice);

}  // namespace zqx
