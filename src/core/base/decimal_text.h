#pragma once

// Reading decimal numbers from text the way the settings file, the data files and the dialog
// fields define them, independent of the process locale.

#include <cstdint>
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

}  // namespace zqx
