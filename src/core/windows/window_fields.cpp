/*
 * Formats and reads the tenths-of-a-degree angles of the gyro and motion windows, checks record
 * names before they are stored, and names a servo row's type from the catalogue.
 */
#include "core/windows/window_fields.h"

#include <algorithm>
#include <cstdio>

#include "core/base/captions.h"
#include "core/model/decimal_field.h"

namespace zqx {

std::string TenthsAngleText(std::int32_t tenths) {
    const double degrees = static_cast<double>(tenths) / 10.0;
    char buf[32];
    // The negative format's width of 6 counts the minus sign, so -125 gives "-012.5" and 125 gives
    // "+012.5".
    if (tenths >= 0) {
        std::snprintf(buf, sizeof buf, "+%05.1f", degrees);
    } else {
        std::snprintf(buf, sizeof buf, "%06.1f", degrees);
    }
    return buf;
}

std::int32_t TypedTenthsWithin(std::string_view text, TenthsRange range) {
    // Taking max(low, high) as the upper bound keeps std::clamp's requirement that high is not
    // below low; a reversed range such as {50, 10} always yields 50.
    return std::clamp(TypedTenths(text), range.low, std::max(range.low, range.high));
}

std::optional<std::string> StorableName(std::string_view typed, std::size_t maxBytes) {
    if (typed.empty() || typed.find_first_of(std::string_view(",\r\n\0", 4)) != typed.npos) {
        return std::nullopt;
    }
    std::size_t end = std::min(typed.size(), maxBytes);
    // Back up over continuation bytes so that the cut falls before a character's first byte.
    if (end < typed.size()) {
        while (end > 0 && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80) {
            --end;
        }
    }
    // The cut is empty when maxBytes is 0 or when the first character alone is longer than
    // maxBytes.
    if (end == 0) {
        return std::nullopt;
    }
    return std::string(typed.substr(0, end));
}

std::string ServoTypeColumnText(const CServoParamData& row, const ServoCatalogue& catalogue) {
    const ServoTypeEntry* type = catalogue.FindByCode(row.Type);
    return type != nullptr ? type->name : LoadCaption(caption::kUnknownServoType);
}

}  // namespace zqx
