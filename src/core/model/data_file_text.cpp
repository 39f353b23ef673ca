/*
 * Reads a count line as a non-negative int32 and checks two writer rules: no CR or LF inside a
 * field, and a header date of exactly eight digits. The helpers keep no state and do not depend on
 * one another.
 */
#include "core/model/data_file_text.h"

#include <limits>

namespace zqx {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<std::int32_t> ParseCountLine(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // Capping inside the loop keeps value within int64 however many digits follow: once it is
        // held at 2147483647, 2147483647 * 10 + 9 still fits.
        if (value > std::numeric_limits<std::int32_t>::max()) {
            value = std::numeric_limits<std::int32_t>::max();
        }
    }
    return static_cast<std::int32_t>(value);
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool IsHeaderDate(std::string_view date) {
    if (date.size() != 8) {
        return false;
    }
    for (const char c : date) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace zqx
