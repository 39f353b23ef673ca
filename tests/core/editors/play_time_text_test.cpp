/*
 * Checks that a count of tenths of a second turns into mm:ss:hh text and back. The count is held
 * within 0..35999, the last digit is always 0, and parsing accepts only that exact two-digit
 * shape.
 */
#include "core/editors/play_time_text.h"

#include <gtest/gtest.h>

namespace zqx {
namespace {

TEST(PlayTimeTextTest, TicksAndTexts) {
    struct Case {
        int ticks;
        int kept;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "00:00:00"},         {1234, 1234, "02:03:40"}, {57, 57, "00:05:70"},
        {599, 599, "00:59:90"},     {600, 600, "01:00:00"},   {35999, 35999, "59:59:90"},
        {36000, 35999, "59:59:90"}, {-5, 0, "00:00:00"},
    };
    for (const Case& c : cases) {
        const PlayTimeText t = MakePlayTimeText(c.ticks);
        EXPECT_EQ(t.ticks, c.kept) << c.ticks;
        EXPECT_EQ(t.text, c.text) << c.ticks;
        EXPECT_EQ(ParsePlayTimeText(t.text), c.kept) << c.ticks;
    }
}

TEST(PlayTimeTextTest, ReadingBack) {
    // Parsing drops the extra hundredth, so 45 becomes 4 tenths, and it does not range-check the
    // fields.
    EXPECT_EQ(ParsePlayTimeText("02:03:45"), 1234);  // hundredths count in tenths
    EXPECT_EQ(ParsePlayTimeText("00:00:09"), 0);
    EXPECT_EQ(ParsePlayTimeText("99:99:99"), 99 * 600 + 99 * 10 + 9);
    for (const char* bad : {"", "0:00:00", "00-00-00", "00:0a:00", "00:00:000", "+0:00:00"}) {
        EXPECT_FALSE(ParsePlayTimeText(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace zqx
