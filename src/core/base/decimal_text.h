#pragma once

// Reading numbers from text, independent of the process locale: decimal numbers the way the
// settings file, the data files and the dialog fields define them, and whole numbers the way the
// command lines of the tool and the simulator take them.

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

// A whole number that is the whole text: an optional sign and decimal digits ("-12", "+7",
// "0042"), or "0x" (or "0X") and hexadecimal digits without a sign ("0x1F"). Nothing for any other
// text (blanks, an empty number, a second sign, trailing characters) and for a magnitude above
// the largest int64.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text);

}  // namespace zqx
