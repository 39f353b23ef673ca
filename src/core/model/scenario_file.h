#pragma once

// The scenario file (.sce): one CScenarioData as text. Line 1 is the 22-character header "ZQX7"
// + "SCEN" + "TX0001" + date, line 2 the number of entries, line 3 the comment line
// "// ID, StartTime, PlayTime, MotionName"; then one entry per line: ID,StartTime,PlayTime,
// MotionName. Any line after line 2 that begins with "//" is a comment. Lines end with LF when
// written; LF or CR LF are read.
//
// LoadScenario reads the entries in file order (no re-sorting) into a local scenario and hands
// it to the target only when the whole file is good; on any failure the target's entries are
// cleared and nothing else of it changes. SaveScenario never writes an entry line its reader
// would split differently, and writes through a temporary file, so a failed save keeps the
// previous file.

#include <filesystem>
#include <string_view>

#include "core/model/scenario_data.h"

namespace zqx {

inline constexpr std::string_view kScenarioFileComment = "// ID, StartTime, PlayTime, MotionName";

enum class ScenarioFileStatus : int {
    Ok = 0,
    // Load: the path does not end in "sce" (case-sensitive) or the file cannot be read (missing,
    // a folder, larger than kMaxFileSize). Save: the file cannot be created or written.
    FileError = 1,
    // Load: the header's kind is not "SCEN" (or there is no line 1). Save: the scenario has no
    // entries, or the date is not 8 digits.
    FormatError = 2,
    // Load: an entry line has fewer than four fields; also any other malformed line: line 2 missing
    // or not a plain decimal number, a motion name over 255 bytes or holding a CR, any line longer
    // than kMaxLineLength. Save: a motion name that cannot be stored (empty, over 255 bytes, or
    // holding ',', CR or LF).
    BadLine = 3,
    // Load: the number of entries read differs from line 2.
    CountMismatch = 4,
    // Load: an entry line has more than four fields.
    TooManyFields = 5,
    // Load: the target already has entries (the pose reader's code for the same rule).
    NotEmpty = 6,
};

ScenarioFileStatus LoadScenario(const std::filesystem::path& path, CScenarioData& target);

// Writes the scenario with the given date (YYYYMMDD, normally TodayYYYYMMDD()), entries in list
// order.
ScenarioFileStatus SaveScenario(const std::filesystem::path& path, const CScenarioData& scenario,
                                std::string_view date);

}  // namespace zqx
