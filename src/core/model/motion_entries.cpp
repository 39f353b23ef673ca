/*
 * Turns the numbers of a motion record into its fixed-width motion-file text and back. Setters
 * pass each number through ClampToDigits and rebuild the text with MakeText, which pads every
 * field with FixedDigits. Parse works the other way: it cuts fields at fixed offsets with Field,
 * reads them with LeadingDigits, and keeps the line exactly as given. A parsed record's text may
 * therefore differ from what MakeText would produce for its numbers.
 */
#include "core/model/motion_entries.h"

#include <algorithm>
#include <limits>

namespace zqx {

namespace {

// Gives 10^width - 1; for example, width 6 gives 999999. With width at most 9, the product stays
// well inside int64.
std::int64_t MaxForDigits(int width) {
    std::int64_t max = 1;
    for (int i = 0; i < width; ++i) {
        max *= 10;
    }
    return max - 1;
}

std::int32_t ClampToDigits(std::int32_t value, std::int32_t max) {
    return std::clamp<std::int32_t>(value, 0, max);
}

// The field of text at [pos, pos + len), cut at the end of text.
std::string_view Field(std::string_view text, std::size_t pos, std::size_t len) {
    // Calling substr at a position past the end would throw, so a short line gives an empty field
    // instead, which reads as 0. For example, a 10-character LD line gets a duration of 0.
    return pos < text.size() ? text.substr(pos, len) : std::string_view{};
}

}  // namespace

std::int32_t LeadingDigits(std::string_view text) {
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
        // Checked after every digit, so a long run stops at the first overflow: "9999999999"
        // passes at nine digits and returns the int32 maximum at the tenth.
        if (value > std::numeric_limits<std::int32_t>::max()) {
            return std::numeric_limits<std::int32_t>::max();
        }
    }
    return static_cast<std::int32_t>(value);
}

std::string FixedDigits(std::int64_t value, int width) {
    width = std::clamp(width, 1, 9);
    // Clamping first keeps the text at exactly width characters: (1234567, 6) gives "999999" and
    // (-5, 2) gives "00".
    std::int64_t v = std::clamp<std::int64_t>(value, 0, MaxForDigits(width));
    std::string text(static_cast<std::size_t>(width), '0');
    // Fills from the last character backwards, so 42 at width 6 becomes "000042".
    for (int i = width - 1; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return text;
}

// --- CPoseNameData ---

CPoseNameData::CPoseNameData(std::int32_t id, std::int32_t time, std::string_view name)
    : m_id(id), m_time(time) {
    SetName(name);
}

std::string CPoseNameData::Name() const {
    // A text that is no longer than the prefix, which SetText allows, gives an empty name instead
    // of a substr past the end.
    return m_text.size() > kPrefix.size() ? m_text.substr(kPrefix.size()) : std::string();
}

void CPoseNameData::SetName(std::string_view name) {
    // Rebuilds the text from the prefix, so it replaces any whole line kept by SetText.
    m_text = std::string(kPrefix);
    m_text += name;
}

// --- CLedData ---

CLedData::CLedData() : m_text(MakeText(0, 0, 0, 0)) {}

CLedData::CLedData(std::int32_t id, std::int32_t channel, std::int32_t value, std::int32_t start,
                   std::int32_t duration)
    : m_id(id) {
    Set(channel, value, start, duration);
}

void CLedData::Set(std::int32_t channel, std::int32_t value, std::int32_t start,
                   std::int32_t duration) {
    m_channel = ClampToDigits(channel, kMaxChannel);
    m_value = ClampToDigits(value, kMaxValue);
    m_start = ClampToDigits(start, kMaxTime);
    m_duration = ClampToDigits(duration, kMaxTime);
    m_text = MakeText(m_channel, m_value, m_start, m_duration);
}

void CLedData::SetStart(std::int32_t start) {
    // Goes through Set so that the text follows the new start; a start of 100000000 is stored as
    // 99999999.
    Set(m_channel, m_value, start, m_duration);
}

void CLedData::Parse(std::string_view text) {
    m_channel = LeadingDigits(Field(text, 2, 2));
    m_value = LeadingDigits(Field(text, 4, 2));
    m_start = LeadingDigits(Field(text, 6, 8));
    m_duration = LeadingDigits(Field(text, 14, 8));
    // Parsed numbers need no clamp, because each field holds no more digits than its maximum
    // allows (2 digits give at most 99, 8 give at most 99999999).
    m_text = std::string(text);
}

std::string CLedData::MakeText(std::int32_t channel, std::int32_t value, std::int32_t start,
                               std::int32_t duration) {
    return "LD" + FixedDigits(channel, 2) + FixedDigits(value, 2) + FixedDigits(start, 8) +
           FixedDigits(duration, 8);
}

// --- CBuzzerData ---

CBuzzerData::CBuzzerData() : m_text(MakeText(0, 0, 0)) {}

CBuzzerData::CBuzzerData(std::int32_t id, std::int32_t value, std::int32_t start,
                         std::int32_t duration)
    : m_id(id) {
    Set(value, start, duration);
}

void CBuzzerData::Set(std::int32_t value, std::int32_t start, std::int32_t duration) {
    m_value = ClampToDigits(value, kMaxValue);
    m_start = ClampToDigits(start, kMaxTime);
    m_duration = ClampToDigits(duration, kMaxTime);
    m_text = MakeText(m_value, m_start, m_duration);
}

void CBuzzerData::SetStart(std::int32_t start) {
    Set(m_value, start, m_duration);
}

void CBuzzerData::Parse(std::string_view text) {
    m_value = LeadingDigits(Field(text, 2, 2));
    m_start = LeadingDigits(Field(text, 4, 8));
    m_duration = LeadingDigits(Field(text, 12, 8));
    m_text = std::string(text);
}

std::string CBuzzerData::MakeText(std::int32_t value, std::int32_t start, std::int32_t duration) {
    return "BZ" + FixedDigits(value, 2) + FixedDigits(start, 8) + FixedDigits(duration, 8);
}

// --- tagMOTIONDATA ---

tagMOTIONDATA::tagMOTIONDATA() : m_text(MakeText(0)) {}

tagMOTIONDATA::tagMOTIONDATA(std::int32_t time) {
    // Sets both the clamped time and the matching text, so a time of -3 gives "KFRM000000".
    SetTime(time);
}

void tagMOTIONDATA::SetTime(std::int32_t time) {
    m_time = ClampTime(time);
    m_text = MakeText(m_time);
}

void tagMOTIONDATA::Parse(std::string_view text) {
    // Six digits give at most 999999, which is kMaxTime, so the parsed time always lies in the
    // keyframe range.
    m_time = LeadingDigits(Field(text, 4, 6));
    m_text = std::string(text);
}

std::string tagMOTIONDATA::MakeText(std::int32_t time) {
    return "KFRM" + FixedDigits(time, 6);
}

std::int32_t tagMOTIONDATA::ClampTime(std::int32_t time) {
    return ClampToDigits(time, kMaxTime);
}

}  // namespace zqx
