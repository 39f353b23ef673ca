/*
 * Tests for the fixed-width text fields: a signed angle with one decimal, a four-digit number that
 * can also be empty or a dash, and an unsigned version number. Each test either sets a field from
 * a number or parses a text, then checks the text, the value and validity together.
 */
#include "core/model/fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace zqx {
namespace {

TEST(AngleFieldTest, SetRoundsHalfAwayFromZeroAndClamps) {
    struct Case {
        double in;
        const char* text;
        float value;
    };
    // Halves round away from zero, so -12.25 becomes -012.3 and 0.05 becomes +000.1. -0.04 rounds
    // to zero and is written with a plus sign. Inputs beyond ±999.9, such as 1000 or 999.94, clamp
    // to that limit.
    const Case cases[] = {
        {1000.0, "+999.9", 999.9f},  {-1000.0, "-999.9", -999.9f}, {-0.04, "+000.0", 0.0f},
        {0.05, "+000.1", 0.1f},      {-0.05, "-000.1", -0.1f},     {-12.25, "-012.3", -12.3f},
        {12.25, "+012.3", 12.3f},    {0.7, "+000.7", 0.7f},        {90.0, "+090.0", 90.0f},
        {-45.0, "-045.0", -45.0f},   {999.94, "+999.9", 999.9f},   {0.0, "+000.0", 0.0f},
        {123.456, "+123.5", 123.5f}, {-0.7, "-000.7", -0.7f},
    };
    for (const Case& c : cases) {
        CAngleField a;
        a.Set(c.in);
        EXPECT_EQ(a.Text(), c.text) << c.in;
        EXPECT_FLOAT_EQ(a.Value(), c.value) << c.in;
        EXPECT_TRUE(a.Valid()) << c.in;
    }
}

// Infinities clamp to the largest text of their sign, and NaN falls to zero, so the six-character
// text always stays in its format.
TEST(AngleFieldTest, NonFiniteInputsStayWithinTheText) {
    CAngleField a;
    a.Set(std::numeric_limits<double>::infinity());
    EXPECT_EQ(a.Text(), "+999.9");
    a.Set(-std::numeric_limits<double>::infinity());
    EXPECT_EQ(a.Text(), "-999.9");
    a.Set(std::nan(""));
    EXPECT_EQ(a.Text(), "+000.0");
    EXPECT_EQ(a.Value(), 0.0f);
}

TEST(AngleFieldTest, TenthsFollowTheRoundedValue) {
    CAngleField a;
    a.Set(-12.25);
    EXPECT_EQ(a.Tenths(), -123);
    a.Set(0.7);
    EXPECT_EQ(a.Tenths(), 7);
    // SetTenths clamps as Set does: 123456 tenths become 9999, the most the text can hold, and the
    // field reads +999.9.
    a.SetTenths(123456);
    EXPECT_EQ(a.Tenths(), 9999);
    EXPECT_EQ(a.Text(), "+999.9");
}

TEST(AngleFieldTest, ParseReadsDigitsAndKeepsTheText) {
    struct Case {
        const char* text;
        float value;
        bool valid;
    };
    // Parse keeps the given text unchanged. "######" is an empty field, invalid with value 0.
    // "+012x5" still reads 12.5, so the separator position is skipped rather than checked.
    const Case cases[] = {
        {"######", 0.0f, false},   {"+090.0", 90.0f, true},
        {"-012.5", -12.5f, true},  {"+000.0", 0.0f, true},
        {"-999.9", -999.9f, true}, {"+012x5", 12.5f, true},  // position 4 is not examined
    };
    for (const Case& c : cases) {
        CAngleField a;
        a.Parse(c.text);
        EXPECT_FLOAT_EQ(a.Value(), c.value) << c.text;
        EXPECT_EQ(a.Valid(), c.valid) << c.text;
        EXPECT_EQ(a.Text(), c.text) << c.text;
    }
}

// SetEmpty writes the empty marker and clears validity. A later Set makes the field valid again.
TEST(AngleFieldTest, SetAfterEmptyIsValidAgain) {
    CAngleField a;
    a.SetEmpty();
    EXPECT_FALSE(a.Valid());
    EXPECT_EQ(a.Text(), "######");
    a.Set(1.0);
    EXPECT_TRUE(a.Valid());
    EXPECT_EQ(a.Text(), "+001.0");
}

TEST(DigitFieldTest, ParseKnowsEmptyAndDash) {
    struct Case {
        const char* text;
        CDigitField::State state;
        int value;
    };
    // Four '#' parse as Empty and four '-' as Dash, both with value 0. Digit texts keep their
    // leading zeros in Text.
    const Case cases[] = {
        {"####", CDigitField::State::Empty, 0},    {"----", CDigitField::State::Dash, 0},
        {"0123", CDigitField::State::Number, 123}, {"9999", CDigitField::State::Number, 9999},
        {"0000", CDigitField::State::Number, 0},
    };
    for (const Case& c : cases) {
        CDigitField d;
        d.Parse(c.text);
        EXPECT_EQ(d.GetState(), c.state) << c.text;
        EXPECT_EQ(d.Value(), c.value) << c.text;
        EXPECT_EQ(d.Text(), c.text) << c.text;
    }
}

TEST(DigitFieldTest, SetWritesFourDigitsAndNeverOverflowsTheText) {
    struct Case {
        int in;
        const char* text;
        int value;
    };
    // Each case starts from a dash, and Set always leaves a Number. 10000 clamps to 9999 and -5 to
    // 0, so the text stays four digits.
    const Case cases[] = {
        {42, "0042", 42},      {0, "0000", 0},  {9999, "9999", 9999},
        {10000, "9999", 9999}, {-5, "0000", 0},
    };
    for (const Case& c : cases) {
        CDigitField d;
        d.Parse("----");
        d.Set(c.in);
        EXPECT_EQ(d.Text(), c.text) << c.in;
        EXPECT_EQ(d.Value(), c.value) << c.in;
        EXPECT_EQ(d.GetState(), CDigitField::State::Number) << c.in;
    }
}

TEST(VersionFieldTest, SetAndParse) {
    struct SetCase {
        double in;
        const char* text;
    };
    // Versions carry no sign and round halves up to one decimal: 0.05 gives "000.1" and 2.25 gives
    // "002.3".
    const SetCase sets[] = {
        {0.5, "000.5"}, {100.0, "100.0"}, {1.0, "001.0"}, {0.05, "000.1"}, {2.25, "002.3"}};
    for (const SetCase& c : sets) {
        CVersionField v;
        v.Set(c.in);
        EXPECT_EQ(v.Text(), c.text) << c.in;
        EXPECT_TRUE(v.Valid());
    }

    // The five-'#' marker parses as invalid with value 0. A later valid parse restores validity
    // and keeps the parsed text.
    CVersionField v;
    v.Parse("#####");
    EXPECT_FALSE(v.Valid());
    EXPECT_EQ(v.Value(), 0.0f);
    v.Parse("001.0");
    EXPECT_TRUE(v.Valid());
    EXPECT_FLOAT_EQ(v.Value(), 1.0f);
    v.Parse("100.0");
    EXPECT_FLOAT_EQ(v.Value(), 100.0f);
    EXPECT_EQ(v.Text(), "100.0");
}

}  // namespace
}  // namespace zqx
