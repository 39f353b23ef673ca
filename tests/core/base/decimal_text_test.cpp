/*
 * Checks that ParseWholeNumber accepts only a complete signed decimal or a 0x-prefixed hex number
 * that fits in int64, and returns nullopt otherwise.
 */
#include "core/base/decimal_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace zqx {
namespace {

// A sign is allowed only before decimal digits, so "-0x1" and "0x-1" fail. Hex values need not fit
// in 32 bits, as 0xFFFFFFFF gives 4294967295.
TEST(ParseWholeNumberTest, TakesSignedDecimalOrPrefixedHexAndNothingElse) {
    struct Case {
        std::string text;
        std::optional<std::int64_t> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"0042", 42},
        {"+7", 7},
        {"-12", -12},
        {"-0", 0},
        {"0x1F", 31},
        {"0X1f", 31},
        {"0xFFFFFFFF", 0xFFFFFFFF},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775807", -INT64_MAX},
        // Not a whole number written in full.
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"0x", std::nullopt},
        {"0x-1", std::nullopt},
        {"-0x1", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.5", std::nullopt},
        {"12a", std::nullopt},
        {"1e3", std::nullopt},
        {"0xG", std::nullopt},
        // Past the int64 range.
        {"9223372036854775808", std::nullopt},
        {"0x10000000000000000", std::nullopt},
    };
    // The quotes in the message show leading or trailing spaces in a failing case.
    for (const Case& c : cases) {
        EXPECT_EQ(ParseWholeNumber(c.text), c.value) << "'" << c.text << "'";
    }
}

}  // namespace
}  // namespace zqx
