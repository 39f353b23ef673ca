/*
 * Turns the servo ID chooser's closing button and radio selection into a result, then renumbers
 * servo rows by that result and reports whether any row's ID actually changed.
 */
#include "core/windows/servo_id_window.h"

#include <algorithm>
#include <cstddef>
#include <set>

namespace zqx {

ServoIdChoice ServoIdWindowResult(const ServoIdWindowValues& values, bool registerPressed) {
    if (!registerPressed) {
        return ServoIdChoice::Cancelled;
    }
    if (values.selection == ServoIdChoice::Initialize ||
        values.selection == ServoIdChoice::FindUnused) {
        return values.selection;
    }
    return ServoIdChoice::Cancelled;
}

bool AssignServoIds(std::span<CServoParamData> rows, int oldCount, int newCount,
                    ServoIdChoice choice) {
    const int size = static_cast<int>(rows.size());
    // newCount is clamped first so that oldCount <= newCount <= size holds. With 10 rows, newCount
    // 12 and oldCount 11 both become 10, so no row counts as new.
    newCount = std::clamp(newCount, 0, size);
    oldCount = std::clamp(oldCount, 0, newCount);
    bool changed = false;
    const auto assign = [&](int row, int id) {
        CServoParamData& r = rows[static_cast<std::size_t>(row)];
        // Once any assignment differs, changed stays true.
        changed = changed || r.Id != id;
        r.Id = id;
    };

    switch (choice) {
        case ServoIdChoice::Cancelled:
            break;
        case ServoIdChoice::Initialize:
            for (int row = 0; row < newCount; ++row) {
                assign(row, row + 1);
            }
            break;
        case ServoIdChoice::FindUnused: {
            std::set<int> used;
            for (int row = 0; row < oldCount; ++row) {
                used.insert(rows[static_cast<std::size_t>(row)].Id);
            }
            // candidate only grows, and each assigned ID joins used, so old IDs {1,2,4} with two
            // new rows give them 3 and 5.
            int candidate = kFirstFreeServoId;
            for (int row = oldCount; row < newCount; ++row) {
                while (candidate <= kLastFreeServoId && used.contains(candidate)) {
                    ++candidate;
                }
                if (candidate > kLastFreeServoId) {
                    // Once the range is used up, the remaining new rows keep whatever ID they had.
                    break;
                }
                assign(row, candidate);
                used.insert(candidate);
            }
            break;
        }
    }
    return changed;
}

}  // namespace zqx
