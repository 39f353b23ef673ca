#include "core/model/decimal_field.h"

#include <gtest/gtest.h>

#include <limits>

namespace zqx {
namespace {

// Typed seconds in ticks of 0.1 s: the decimal text's value times 10, truncated, without the
// floating-point product's error taking a tick off ("6.1" is held as 6.0999...).
TEST(DecimalFieldTest, TypedTenthsTruncatesTheTextsValueTimesTen) {
    struct Case {
        const char* text;
        std::int32_t tenths;
    };
    const Case cases[] = {
        {"6.1", 61},   {"61.0", 610}, {"0.3", 3},
        {"6.19", 61},  {"0.05", 0},   {" 12.7s", 127},
        {"-0.15", -1}, {"", 0},       {"abc", 0},
        {"4.35", 43},  {"600", 6000}, {"9999999999", std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypedTenths(c.text), c.tenths) << c.text;
    }
}

}  // namespace
}  // namespace zqx
