#pragma once

// The records of a motion: the keyframe (tagMOTIONDATA) and the three kinds of entries it owns,
// pose references (CPoseNameData), LED options (CLedData) and buzzer options (CBuzzerData).
//
// Each record keeps its numbers together with the fixed-width text that stands for it in the
// motion file. Setting a number regenerates the text; parsing a text sets the numbers and keeps
// the text verbatim. Every number of a text is zero-padded decimal without sign, so a number is
// clamped to what its digits can show (0..999999 for 6 digits, 0..99999999 for 8): the text
// never grows past its width and always shows the stored number.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zqx {

// A pose reference: "PNME" followed by the name of a pose file of the project's pose list.
class CPoseNameData {
public:
    static constexpr std::string_view kPrefix = "PNME";
    static constexpr std::size_t kNameMax = 255;  // bytes of the pose name

    CPoseNameData() = default;
    CPoseNameData(std::int32_t id, std::int32_t time, std::string_view name);

    std::int32_t Id() const { return m_id; }
    void SetId(std::int32_t id) { m_id = id; }
    // The time of the keyframe that holds the reference.
    std::int32_t Time() const { return m_time; }
    void SetTime(std::int32_t time) { m_time = time; }

    const std::string& Text() const { return m_text; }
    // The pose name: the text after its first 4 characters.
    std::string Name() const;
    void SetName(std::string_view name);
    // Keeps a whole "PNME..." line as the text.
    void SetText(std::string_view text) { m_text = std::string(text); }

    bool operator==(const CPoseNameData&) const = default;

private:
    std::int32_t m_id = 0;
    std::int32_t m_time = 0;
    std::string m_text{kPrefix};
};

// An LED option: "LD" + channel(2) + value(2) + start(8) + duration(8).
class CLedData {
public:
    static constexpr std::size_t kTextLength = 22;
    static constexpr std::int32_t kMaxChannel = 99;
    static constexpr std::int32_t kMaxValue = 99;
    static constexpr std::int32_t kMaxTime = 99999999;

    CLedData();
    CLedData(std::int32_t id, std::int32_t channel, std::int32_t value, std::int32_t start,
             std::int32_t duration);

    std::int32_t Id() const { return m_id; }
    void SetId(std::int32_t id) { m_id = id; }
    std::int32_t Channel() const { return m_channel; }  // 0 = LED 1, 1 = LED 2
    std::int32_t Value() const { return m_value; }
    std::int32_t Start() const { return m_start; }
    std::int32_t Duration() const { return m_duration; }
    const std::string& Text() const { return m_text; }

    // Each setter clamps to the field's digits and regenerates the text.
    void Set(std::int32_t channel, std::int32_t value, std::int32_t start, std::int32_t duration);
    void SetStart(std::int32_t start);

    // Reads a 22-character "LD" line: channel 2..3, value 4..5, start 6..13, duration 14..21.
    // Each number is the run of digits at the start of its field (0 when there is none).
    void Parse(std::string_view text);

    static std::string MakeText(std::int32_t channel, std::int32_t value, std::int32_t start,
                                std::int32_t duration);

    bool operator==(const CLedData&) const = default;

private:
    std::int32_t m_id = 0;
    std::int32_t m_channel = 0;
    std::int32_t m_value = 0;
    std::int32_t m_start = 0;
    std::int32_t m_duration = 0;
    std::string m_text;
};

// A buzzer option: "BZ" + value(2) + start(8) + duration(8).
class CBuzzerData {
public:
    static constexpr std::size_t kTextLength = 20;
    static constexpr std::int32_t kMaxValue = 99;
    static constexpr std::int32_t kMaxTime = 99999999;

    CBuzzerData();
    CBuzzerData(std::int32_t id, std::int32_t value, std::int32_t start, std::int32_t duration);

    std::int32_t Id() const { return m_id; }
    void SetId(std::int32_t id) { m_id = id; }
    std::int32_t Value() const { return m_value; }
    std::int32_t Start() const { return m_start; }
    std::int32_t Duration() const { return m_duration; }
    const std::string& Text() const { return m_text; }

    void Set(std::int32_t value, std::int32_t start, std::int32_t duration);
    void SetStart(std::int32_t start);

    // Reads a 20-character "BZ" line: value 2..3, start 4..11, duration 12..19.
    void Parse(std::string_view text);

    static std::string MakeText(std::int32_t value, std::int32_t start, std::int32_t duration);

    bool operator==(const CBuzzerData&) const = default;

private:
    std::int32_t m_id = 0;
    std::int32_t m_value = 0;
    std::int32_t m_start = 0;
    std::int32_t m_duration = 0;
    std::string m_text;
};

// A keyframe: a time with the entries placed at it. Its text is "KFRM" + time as 6 digits.
class tagMOTIONDATA {
public:
    static constexpr std::size_t kTextLength = 10;
    static constexpr std::int32_t kMaxTime = 999999;

    tagMOTIONDATA();
    explicit tagMOTIONDATA(std::int32_t time);

    std::int32_t Time() const { return m_time; }
    const std::string& Text() const { return m_text; }
    // Clamps to 0..999999 and regenerates the text. The entries' times are not touched.
    void SetTime(std::int32_t time);
    // Reads a "KFRM" line: time = the digits at 4..9; the text is kept verbatim.
    void Parse(std::string_view text);

    static std::string MakeText(std::int32_t time);
    static std::int32_t ClampTime(std::int32_t time);

    std::vector<CPoseNameData> Poses;
    std::vector<CLedData> Leds;
    std::vector<CBuzzerData> Buzzers;

    bool HasEntries() const { return !Poses.empty() || !Leds.empty() || !Buzzers.empty(); }

    bool operator==(const tagMOTIONDATA&) const = default;

private:
    std::int32_t m_time = 0;
    std::string m_text;
};

// The value of the run of decimal digits at the start of text (0 when it starts otherwise).
// Never negative; stops before it would exceed the int32 range.
std::int32_t LeadingDigits(std::string_view text);

// value as exactly width decimal digits, clamped to 0..10^width-1 first (width 1..9).
std::string FixedDigits(std::int64_t value, int width);

}  // namespace zqx
