#pragma once

// What the gyro and the analog motion windows share: the angle tables they edit are whole tenths
// of a degree per servo position, shown as value / 10 with "+%05.1f" (0 or more) or "%06.1f"
// (negative), and typed as decimal numbers that are held within a range of tenths and truncated
// toward zero. The names these windows and the group window give their records are stored in the
// project file, which holds at most a fixed number of bytes and no ',' or line break.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"

namespace zqx {

// A range of tenths of a degree, both ends included.
struct TenthsRange {
    std::int32_t low = 0;
    std::int32_t high = 0;

    bool operator==(const TenthsRange&) const = default;
};

// value / 10 as "+%05.1f" when value >= 0, "%06.1f" when negative: 125 -> "+012.5",
// -125 -> "-012.5", 3000 -> "+300.0".
std::string TenthsAngleText(std::int32_t tenths);

// A typed decimal number in tenths: read as a decimal number (empty or no number = 0), times 10
// and truncated toward zero as the text means it ("-12.34" -> -123), held within `range`.
std::int32_t TypedTenthsWithin(std::string_view text, TenthsRange range);

// The name a record may store: the typed text cut to at most `maxBytes` bytes without splitting a
// UTF-8 character. Nothing for an empty text and for one holding ',', CR, LF or NUL (the project
// file could not store it).
std::optional<std::string> StorableName(std::string_view typed, std::size_t maxBytes);

// The working copy of a window that edits a fixed number of a record set's records: the stored
// records copied over the defaults in order, and those a file held beyond that number, which
// the window does not show but keeps.
template <typename Record, std::size_t N>
struct FixedRecords {
    std::array<Record, N> shown;
    std::vector<Record> beyond;

    // `defaults` with the stored records copied over them.
    template <typename Set>
    FixedRecords(std::array<Record, N> defaults, const Set& stored) : shown(std::move(defaults)) {
        const std::vector<Record>& records = stored.Records();
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (i < N) {
                shown[i] = records[i];
            } else {
                beyond.push_back(records[i]);
            }
        }
    }

    // The set's records become the shown ones followed by the ones beyond; the revision stays.
    template <typename Set>
    void StoreInto(Set& set) const {
        set.Clear();
        for (const Record& r : shown) {
            set.Add(r);
        }
        for (const Record& r : beyond) {
            set.Add(r);
        }
    }
};

// The servo type column of the configuration windows' servo lists: the name of the row's type
// in the catalogue, or "QMxxx" for a type the catalogue lacks.
std::string ServoTypeColumnText(const CServoParamData& row, const ServoCatalogue& catalogue);

}  // namespace zqx
