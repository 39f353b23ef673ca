#pragma once

// Text-backed numbers. Every value that a fixed-width text file stores is held in one of these
// fields: the number and the exact text that stands for it in the file. Setting the number
// regenerates the text from the rounded value; parsing a text sets the number and keeps the
// text verbatim, so that a file read and written again keeps its bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace zqx {

// Angle in degrees with 0.1 resolution, text "+090.0" (sign, three digits, '.', one digit).
// "######" is the empty angle (valid flag 0).
class CAngleField {
public:
    static constexpr int kTextLength = 6;
    static constexpr int kMaxTenths = 9999;

    CAngleField() = default;

    // Clamps to -999.9..+999.9 and rounds half away from zero to 0.1.
    void Set(double degrees);
    // Sets the angle from a whole number of tenths (clamped like Set).
    void SetTenths(std::int64_t tenths);
    // Reads a 6-character angle text; missing characters count as '0'. "######" is empty.
    void Parse(std::string_view text);
    // The empty angle: text "######", value 0, valid flag 0.
    void SetEmpty();

    float Value() const { return m_value; }
    // The value as whole tenths of a degree, rounded to the nearest integer.
    int Tenths() const;
    const std::string& Text() const { return m_text; }
    bool Valid() const { return m_valid; }

    bool operator==(const CAngleField&) const = default;

private:
    float m_value = 0.0f;
    std::string m_text = "+000.0";
    bool m_valid = true;
};

// Four-digit number, text "0042". "####" is the empty state, "----" the dash state.
class CDigitField {
public:
    static constexpr int kTextLength = 4;
    enum class State : int { Empty = 0, Number = 1, Dash = 2 };

    CDigitField() = default;

    // The text holds four digits: values are kept within 0..9999.
    void Set(int value);
    // Reads a 4-character text; "####" is empty, "----" a dash; missing characters count as '0'.
    void Parse(std::string_view text);

    int Value() const { return m_value; }
    const std::string& Text() const { return m_text; }
    State GetState() const { return m_state; }

    bool operator==(const CDigitField&) const = default;

private:
    int m_value = 0;
    std::string m_text = "0000";
    State m_state = State::Number;
};

// Version number with 0.1 resolution, text "100.0" (three digits, '.', one digit, no sign).
// "#####" is the empty version.
class CVersionField {
public:
    static constexpr int kTextLength = 5;

    CVersionField() = default;

    // Rounds half away from zero to 0.1; the text holds 000.0..999.9, so the value is kept there.
    void Set(double value);
    void Parse(std::string_view text);

    float Value() const { return m_value; }
    const std::string& Text() const { return m_text; }
    bool Valid() const { return m_valid; }

    bool operator==(const CVersionField&) const = default;

private:
    float m_value = 0.0f;
    std::string m_text = "000.0";
    bool m_valid = true;
};

// Rounds v to whole tenths, half away from zero: 0.05 -> 1, -12.25 -> -123.
std::int64_t RoundToTenths(double v);

}  // namespace zqx
