/*
 * Implements the argument helpers that ArgCursor builds on: range-checked whole numbers, angles in
 * tenths of a degree, on/off words, splitting at a separator, and the texts of rule problems. Each
 * parser returns nothing on bad input and leaves recording the problem to the cursor.
 */
#include "cli/link/robot_args.h"

#include <algorithm>
#include <charconv>

#include "core/base/decimal_text.h"

namespace zqx::cli {

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// A whole number (ParseWholeNumber) from min to max.
std::optional<int> ParseIntIn(std::string_view text, int min, int max) {
    // The range check runs on the 64-bit value before the cast, so a value that passes fits int:
    // "300" with 0 to 255 gives nothing.
    const std::optional<std::int64_t> value = ParseWholeNumber(text);
    if (!value || *value < min || *value > max) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// Degrees with at most one decimal ("-12.5", "90") as tenths within +-kMaxAngleTenths.
std::optional<int> ParseTenths(std::string_view text) {
    // The sign comes off first so the digit checks see digits only: "-0.5" gives -5.
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::string_view whole = text;
    int decimal = 0;
    if (const std::size_t dot = text.find('.'); dot != std::string_view::npos) {
        whole = text.substr(0, dot);
        const std::string_view fraction = text.substr(dot + 1);
        // Exactly one digit must follow the dot: "5." and "5.25" give nothing.
        if (fraction.size() != 1 || fraction[0] < '0' || fraction[0] > '9') {
            return std::nullopt;
        }
        decimal = fraction[0] - '0';
    }
    // Six digits at most keep from_chars within int. Trace: "12.5" gives whole "12", decimal 5,
    // tenths 125.
    if (whole.empty() || whole.size() > 6 ||
        !std::all_of(whole.begin(), whole.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int degrees = 0;
    std::from_chars(whole.data(), whole.data() + whole.size(), degrees);
    const int tenths = degrees * 10 + decimal;
    // The bound applies to the magnitude: 3276.7 and -3276.7 pass, 3276.8 does not.
    if (tenths > kMaxAngleTenths) {
        return std::nullopt;
    }
    return negative ? -tenths : tenths;
}

std::optional<int> ParseOnOff(std::string_view text) {
    if (text == "on" || text == "1") {
        return 1;
    }
    if (text == "off" || text == "0") {
        return 0;
    }
    return std::nullopt;
}

// The parts of text between the separator.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    // Each separator ends one part, so "a::b" gives "a", "", "b"; the parts view into text.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The problem of an argument that breaks its rule: "what must be rule, not 'text'".
std::string RuleProblem(std::string_view what, std::string_view rule, std::string_view text) {
    return std::string(what) + " must be " + std::string(rule) + ", not " + Quoted(text);
}

std::string IntegerRule(int min, int max) {
    return "an integer from " + std::to_string(min) + " to " + std::to_string(max);
}

}  // namespace zqx::cli
