#pragma once

// Small text rules shared by the readers and writers of the data files (pose, motion, scenario,
// servo parameter table, trimming file): reading numbers the way the formats define them, and
// the checks a writer makes so that it never writes a line its reader would split or refuse.

#include <cstdint>
#include <optional>
#include <string_view>

namespace zqx {

// The leading decimal number of a text: leading blanks (space, \t, \n, \v, \f, \r), an optional
// sign, then decimal digits. value is clamped to the int32 range; overflow tells that it had to
// be; digits is false when no digit followed.
struct LeadingDecimal {
    std::int32_t value = 0;
    bool overflow = false;
    bool digits = false;
};
LeadingDecimal ScanLeadingDecimal(std::string_view text);

// The usual decimal-text-to-integer rule (C atoi): leading blanks (space, \t, \n, \v, \f, \r),
// an optional sign, then the leading decimal digits; text without digits reads as 0. Saturates
// at the int32 range instead of overflowing.
std::int32_t ParseLeadingDecimal(std::string_view text);

// A text field's leading decimal number with an optional fraction: leading blanks, an optional
// sign, digits with an optional decimal point; the longest such prefix counts, and a text without
// one reads as 0 (so do values that are not finite). Independent of the process locale.
double ParseLeadingDouble(std::string_view text);

// A count line of a data file: a run of decimal digits, spaces and tabs allowed around it, no
// sign. nullopt for anything else (empty, negative, other characters). Values beyond the int32
// range saturate at its maximum: no file can hold that many lines.
std::optional<std::int32_t> ParseCountLine(std::string_view text);

// True when text holds a CR or an LF byte (it cannot stand inside one line of a file).
bool HasLineBreak(std::string_view text);

// True when date is exactly 8 ASCII digits (YYYYMMDD), as the header line needs.
bool IsHeaderDate(std::string_view date);

}  // namespace zqx
