/*
 * Reads numbers from text by three separate rules, none of which uses the locale. The first is an
 * atoi-like int32 scan that reports clamping and whether any digit appeared. The second reads a
 * leading fixed-notation double, and the third a whole-text int64 in decimal or hexadecimal. The
 * blanks and the sign are handled here, and only the rest of the text goes to std::from_chars.
 */
#include "core/base/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace zqx {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

LeadingDecimal ScanLeadingDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The magnitude stops growing once it is past every int32 value.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    LeadingDecimal result;
    std::int64_t magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        result.digits = true;
        // Capping at kLimit + 1 keeps magnitude * 10 well inside int64 however many digits follow,
        // yet still separates the edges: "-2147483648" gives 2147483648 (kLimit), which negates to
        // exactly the int32 minimum without overflow, while "2147483648" or "-2147483649" land
        // outside the range and set overflow.
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), kLimit + 1);
    }
    std::int64_t value = negative ? -magnitude : magnitude;
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    result.overflow = value < kMin || value > kMax;
    result.value = static_cast<std::int32_t>(std::clamp(value, kMin, kMax));
    return result;
}

std::int32_t ParseLeadingDecimal(std::string_view text) {
    return ScanLeadingDecimal(text).value;
}

double ParseLeadingDouble(std::string_view text) {
    // Only spaces and tabs are skipped here, unlike the wider blank set in ScanLeadingDecimal.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // No digits, a magnitude out of double range, or a non-finite result all read as 0;
    // chars_format::fixed leaves any exponent unread.
    if (result.ec != std::errc() || !std::isfinite(value)) {
        return 0.0;
    }
    return negative ? -value : value;
}

std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
    int base = 10;
    bool negative = false;
    // The hex prefix needs at least one more character and is tested before any sign, so "0x"
    // alone and "-0x1F" both fail the decimal parse at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // from_chars accepts neither a second sign nor an empty number; it reports overflow.
    if (text.empty() || text[0] == '-' || text[0] == '+') {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    // Negating cannot overflow, because value is at most the int64 maximum.
    return negative ? -value : value;
}

}  // namespace zqx
