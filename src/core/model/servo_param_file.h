#pragma once

// The servo parameter table file ("init0000.prm"): a CSV export of the servo table, written
// each time the servo parameter window closes and never read back by the system. Line 1 is the
// 22-character header "ZQX7" + "PRAM" + "TX0001" + date, line 2 the table's element count
// (its Count field), line 3 the column comment, then one row of 16 comma-separated values per
// servo in table order. Lines end with LF. Written through a temporary file, so a failed save
// keeps the previous file.
//
// The editor only writes the file. The reader below is for the tools that look at a written
// file (and for the round-trip tests): it takes what the writer makes, LF or CR LF line ends.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/model/servo_table.h"

namespace zqx {

inline constexpr std::string_view kServoParamFileComment =
    "// Id, Name, Part, Rotate, Version, Comspeed, RLimit, LRimit, InitAngle, Torq, Time, "
    "Margine, RevMarg, Slo, RevSlo, Punch";

enum class ServoParamFileStatus : int {
    Ok = 0,
    CannotCreate = 1,  // the file cannot be created or written
    // A text that cannot stand as one CSV field (a Name, Part, version or angle text holding
    // ',', CR or LF), or a date that is not 8 digits. Nothing is written and the table is not
    // changed.
    BadText = 2,
};

// Writes the table. After the texts have been checked, the table's header buffer is refilled
// ("PRAM", date) before writing, as the system does. Line 2 is table.Count as it is; every row
// of the table is written, even when Count differs from the number of rows.
ServoParamFileStatus SaveServoParamFile(const std::filesystem::path& path, CServoTable& table,
                                        std::string_view date);

// The Version column: the version text without its leading '0' characters ("001.0" -> "1.0",
// "000.5" -> ".5", "100.0" stays).
std::string ServoParamVersionText(const CVersionField& version);

enum class ServoParamReadStatus : int {
    Ok = 0,
    FileError = 1,    // the file cannot be read (missing, a folder, too large)
    FormatError = 2,  // line 1 is not a "PRAM" header, or line 3 is not the column comment
    BadLine = 3,      // a line too long, a missing or bad count, or a row that is not 16 values
                      // of their kinds
};

struct ServoParamFileRead {
    ServoParamReadStatus status = ServoParamReadStatus::Ok;
    CServoTable table;  // Header, Count and the rows; empty unless status is Ok
    int line = 0;       // the 1-based line at fault
};

// Reads the text of a servo parameter table file. Count is the stated count (the writer writes
// the table's Count as it is, whatever the number of rows). Type, Loaded and UseServo keep the
// values of a new row.
ServoParamFileRead ParseServoParamText(std::string_view text);
ServoParamFileRead ReadServoParamFile(const std::filesystem::path& path);

}  // namespace zqx
