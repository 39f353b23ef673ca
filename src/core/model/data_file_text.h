#pragma once

// Small text rules shared by the readers and writers of the data files (pose, motion, scenario,
// servo parameter table, trimming file): count lines, and the checks a writer makes so that it
// never writes a line its reader would split or refuse.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/base/decimal_text.h"

namespace zqx {

// A count line of a data file: a run of decimal digits, spaces and tabs allowed around it, no
// sign. nullopt for anything else (empty, negative, other characters). Values beyond the int32
// range saturate at its maximum: no file can hold that many lines.
std::optional<std::int32_t> ParseCountLine(std::string_view text);

// True when text holds a CR or an LF byte (it cannot stand inside one line of a file).
bool HasLineBreak(std::string_view text);

// True when date is exactly 8 ASCII digits (YYYYMMDD), as the header line needs.
bool IsHeaderDate(std::string_view date);

}  // namespace zqx
