/*
 * Tests the single-line entries of a motion file: keyframe headers, LED options, buzzer options
 * and pose names. Each entry stores its numbers together with a fixed-width text built from them.
 * Out-of-range numbers are clamped to their field width, setters rebuild the text, and Parse reads
 * the numbers while keeping the original line. The helpers FixedDigits and LeadingDigits are
 * tested too.
 */
#include "core/model/motion_entries.h"

#include <gtest/gtest.h>

#include <limits>

namespace zqx {
namespace {

// These extremes test clamping in constructors and saturation in LeadingDigits.
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// Widths are 6 digits after "KFRM"; 2+2+8+8 after "LD" (channel, value, start, duration); and
// 2+8+8 after "BZ" (value, start, duration). The id appears in no text.
TEST(MotionEntriesTest, TextsOfTheMotionFile) {
    EXPECT_EQ(tagMOTIONDATA(0).Text(), "KFRM000000");
    EXPECT_EQ(tagMOTIONDATA(150).Text(), "KFRM000150");
    EXPECT_EQ(tagMOTIONDATA().Text(), "KFRM000000");
    EXPECT_EQ(CLedData(7, 1, 0, 150, 40).Text(), "LD01000000015000000040");
    EXPECT_EQ(CLedData().Text(), "LD00000000000000000000");
    EXPECT_EQ(CBuzzerData(7, 0, 150, 40).Text(), "BZ000000015000000040");
    EXPECT_EQ(CBuzzerData().Text(), "BZ000000000000000000");
    EXPECT_EQ(CPoseNameData(1, 0, "stand.pos").Text(), "PNMEstand.pos");
}

// Numbers that do not fit their digits are clamped: the text keeps its width and shows
// exactly the number that is stored.
TEST(MotionEntriesTest, OutOfRangeNumbersAreClampedToTheirDigits) {
    const struct {
        std::int32_t in;
        std::int32_t time;
        const char* text;
    } keyframes[] = {{-1, 0, "KFRM000000"},
                     {999999, 999999, "KFRM999999"},
                     {1000000, 999999, "KFRM999999"},
                     {kIntMax, 999999, "KFRM999999"},
                     {kIntMin, 0, "KFRM000000"}};
    for (const auto& c : keyframes) {
        tagMOTIONDATA k(c.in);
        EXPECT_EQ(k.Time(), c.time) << c.in;
        EXPECT_EQ(k.Text(), c.text) << c.in;
    }

    // Channel 100 becomes 99, value -3 becomes 0, the largest int start becomes 99999999 and
    // duration -40 becomes 0.
    const CLedData led(1, 100, -3, kIntMax, -40);
    EXPECT_EQ(led.Channel(), 99);
    EXPECT_EQ(led.Value(), 0);
    EXPECT_EQ(led.Start(), 99999999);
    EXPECT_EQ(led.Duration(), 0);
    EXPECT_EQ(led.Text(), "LD99009999999900000000");
    EXPECT_EQ(led.Text().size(), CLedData::kTextLength);

    // Value 123 becomes 99, the smallest int start becomes 0, and the nine-digit duration becomes
    // 99999999.
    const CBuzzerData buzzer(1, 123, kIntMin, 100000000);
    EXPECT_EQ(buzzer.Value(), 99);
    EXPECT_EQ(buzzer.Start(), 0);
    EXPECT_EQ(buzzer.Duration(), 99999999);
    EXPECT_EQ(buzzer.Text(), "BZ990000000099999999");
    EXPECT_EQ(buzzer.Text().size(), CBuzzerData::kTextLength);

    EXPECT_EQ(FixedDigits(-5, 2), "00");
    EXPECT_EQ(FixedDigits(123, 2), "99");
    EXPECT_EQ(FixedDigits(7, 3), "007");
}

TEST(MotionEntriesTest, SettersRegenerateTheText) {
    CLedData led(3, 0, 0, 10, 5);
    // Set takes channel, value, start and duration. The id, 3, is left untouched.
    led.Set(1, 2, 20, 30);
    EXPECT_EQ(led.Text(), "LD01020000002000000030");
    led.SetStart(25);
    EXPECT_EQ(led.Text(), "LD01020000002500000030");
    EXPECT_EQ(led.Id(), 3);

    CBuzzerData buzzer(4, 1, 0, 0);
    buzzer.SetStart(12);
    EXPECT_EQ(buzzer.Text(), "BZ010000001200000000");

    tagMOTIONDATA k(5);
    k.SetTime(42);
    EXPECT_EQ(k.Text(), "KFRM000042");

    CPoseNameData pose(1, 0, "a.pos");
    pose.SetName("walk1.pos");
    EXPECT_EQ(pose.Text(), "PNMEwalk1.pos");
    EXPECT_EQ(pose.Name(), "walk1.pos");
}

TEST(MotionEntriesTest, ParseReadsTheNumbersAndKeepsTheLine) {
    CLedData led;
    // Each number is read from its own fixed columns.
    led.Parse("LD01020000015000000040");
    EXPECT_EQ(led.Channel(), 1);
    EXPECT_EQ(led.Value(), 2);
    EXPECT_EQ(led.Start(), 150);
    EXPECT_EQ(led.Duration(), 40);
    EXPECT_EQ(led.Text(), "LD01020000015000000040");

    CBuzzerData buzzer;
    buzzer.Parse("BZ030000015000000040");
    EXPECT_EQ(buzzer.Value(), 3);
    EXPECT_EQ(buzzer.Start(), 150);
    EXPECT_EQ(buzzer.Duration(), 40);
    EXPECT_EQ(buzzer.Text(), "BZ030000015000000040");

    tagMOTIONDATA k;
    k.Parse("KFRM000150");
    EXPECT_EQ(k.Time(), 150);
    EXPECT_EQ(k.Text(), "KFRM000150");

    // Signs and other characters are not digits: a field reads as far as its digits go.
    CLedData odd;
    // "-1" reads as 0 because '-' ends the digits, and "x2" reads as 0 as well. Start lies in
    // separate columns, so it is unaffected.
    odd.Parse("LD-1x20000015000000040");
    EXPECT_EQ(odd.Channel(), 0);
    EXPECT_EQ(odd.Value(), 0);
    EXPECT_EQ(odd.Start(), 150);
    CLedData shortLine;
    // Fields missing from a short line read as 0.
    shortLine.Parse("LD01");
    EXPECT_EQ(shortLine.Channel(), 1);
    EXPECT_EQ(shortLine.Start(), 0);
}

// The name is whatever follows the first four characters, so a text of four characters or fewer
// gives an empty name.
TEST(MotionEntriesTest, PoseNameIsTheTextAfterItsPrefix) {
    CPoseNameData pose;
    pose.SetText("PNMEstand.pos");
    EXPECT_EQ(pose.Name(), "stand.pos");
    pose.SetText("PNME");
    EXPECT_EQ(pose.Name(), "");
    pose.SetText("PN");
    EXPECT_EQ(pose.Name(), "");
}

TEST(MotionEntriesTest, KeyframeHasEntriesOfAnyKind) {
    tagMOTIONDATA k(10);
    // Any kind of entry counts, so a buzzer alone is enough.
    EXPECT_FALSE(k.HasEntries());
    k.Buzzers.emplace_back(1, 0, 10, 5);
    EXPECT_TRUE(k.HasEntries());
}

// Digits are read from the start up to the first non-digit. An empty string gives 0, and a value
// beyond int32 saturates at the maximum.
TEST(MotionEntriesTest, LeadingDigitsSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(LeadingDigits("000123"), 123);
    EXPECT_EQ(LeadingDigits(""), 0);
    EXPECT_EQ(LeadingDigits("12a4"), 12);
    EXPECT_EQ(LeadingDigits("99999999999999"), kIntMax);
}

}  // namespace
}  // namespace zqx
