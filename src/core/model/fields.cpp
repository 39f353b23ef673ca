/*
 * Gives the fixed-width fields their number and file text. Set paths round or clamp the number and
 * rebuild the text from it. Parse paths keep the given text byte for byte and read the number from
 * digit positions fixed by the format. Texts made only of '#', or for CDigitField of '-', stand
 * for the empty or dash state and give value 0.
 */
#include "core/model/fields.h"

#include <algorithm>
#include <cmath>

namespace zqx {

namespace {

// Digit value of position i of a fixed-width text; positions past the end count as '0'.
int DigitAt(std::string_view text, std::size_t i) {
    return i < text.size() ? text[i] - '0' : 0;
}

// "+012.3" / "012.3": the digits of |tenths| with a '.' before the last one.
std::string TenthsDigits(std::int64_t absTenths) {
    // Only four digits are written: 1234 gives "123.4" and 12345 also gives "234.5", so every
    // caller first clamps to 9999.
    std::string s(5, '0');
    s[4] = static_cast<char>('0' + absTenths % 10);
    s[3] = '.';
    s[2] = static_cast<char>('0' + (absTenths / 10) % 10);
    s[1] = static_cast<char>('0' + (absTenths / 100) % 10);
    s[0] = static_cast<char>('0' + (absTenths / 1000) % 10);
    return s;
}

}  // namespace

std::int64_t RoundToTenths(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    // n = trunc(|v| * 10 + 0.5) with the sign of v: half away from zero, in double arithmetic.
    const double magnitude = std::min(std::fabs(v) * 10.0 + 0.5, 9.0e17);
    // Truncation after adding 0.5 rounds: 2.349 gives 23.49 + 0.5 = 23.99, which truncates to 23.
    const auto n = static_cast<std::int64_t>(magnitude);
    return v < 0 ? -n : n;
}

void CAngleField::Set(double degrees) {
    if (std::isnan(degrees)) {
        degrees = 0.0;
    }
    // Clamping before rounding keeps the text within three digits: 999.96 becomes 999.9 (9999
    // tenths), not 1000.0.
    degrees = std::clamp(degrees, -999.9, 999.9);
    SetTenths(RoundToTenths(degrees));
}

void CAngleField::SetTenths(std::int64_t tenths) {
    const std::int64_t n = std::clamp<std::int64_t>(tenths, -kMaxTenths, kMaxTenths);
    m_value = static_cast<float>(static_cast<double>(n) / 10.0);
    // Zero gets "+", so SetTenths(0) gives "+000.0".
    m_text = (n < 0 ? "-" : "+") + TenthsDigits(n < 0 ? -n : n);
    m_valid = true;
}

void CAngleField::Parse(std::string_view text) {
    m_text = std::string(text);
    if (text == "######") {
        m_value = 0.0f;
        m_valid = false;
        return;
    }
    // Positions 1, 2, 3 and 5 skip the sign at 0 and the point at 4: "+090.0" gives 900 tenths, or
    // 90.0. A short "+12" counts its missing places as '0' and reads as 120.0.
    const int tenths =
        1000 * DigitAt(text, 1) + 100 * DigitAt(text, 2) + 10 * DigitAt(text, 3) + DigitAt(text, 5);
    // Only '-' makes the value negative; any other first byte reads as positive.
    const bool negative = !text.empty() && text[0] == '-';
    m_value = static_cast<float>((negative ? -tenths : tenths) / 10.0);
    m_valid = true;
}

void CAngleField::SetEmpty() {
    m_value = 0.0f;
    m_text = "######";
    m_valid = false;
}

int CAngleField::Tenths() const {
    // m_value is a float, so 90.1 is not held exactly; rounding, not truncating, recovers 901.
    return static_cast<int>(RoundToTenths(m_value));
}

void CDigitField::Set(int value) {
    // Values below 0 become 0 and show "0000"; values above 9999 show "9999".
    m_value = std::clamp(value, 0, 9999);
    m_text = std::string(4, '0');
    int v = m_value;
    // Digits fill from the right, so 42 gives "0042".
    for (int i = 3; i >= 0; --i) {
        m_text[static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    m_state = State::Number;
}

void CDigitField::Parse(std::string_view text) {
    m_text = std::string(text);
    if (text == "####") {
        m_value = 0;
        m_state = State::Empty;
        return;
    }
    if (text == "----") {
        m_value = 0;
        m_state = State::Dash;
        return;
    }
    m_value =
        1000 * DigitAt(text, 0) + 100 * DigitAt(text, 1) + 10 * DigitAt(text, 2) + DigitAt(text, 3);
    m_state = State::Number;
}

void CVersionField::Set(double value) {
    // Negative values become "000.0" and 1000.0 becomes "999.9"; the text has no sign.
    const std::int64_t n = std::clamp<std::int64_t>(RoundToTenths(value), 0, 9999);
    m_value = static_cast<float>(static_cast<double>(n) / 10.0);
    m_text = TenthsDigits(n);
    m_valid = true;
}

void CVersionField::Parse(std::string_view text) {
    m_text = std::string(text);
    if (text == "#####") {
        m_value = 0.0f;
        m_valid = false;
        return;
    }
    const int tenths =
        1000 * DigitAt(text, 0) + 100 * DigitAt(text, 1) + 10 * DigitAt(text, 2) + DigitAt(text, 4);
    m_value = static_cast<float>(tenths / 10.0);
    m_valid = true;
}

}  // namespace zqx
