/*
 * Tests the G-sensor event window, which holds five rows of six G bounds, a time and a motion-slot
 * assignment, all as text except the assignment. G fields are limited to 0..1023 when opened or
 * checked. Stored events are loaded over the defaults, and the rows are written back as five
 * CEventData records. Those records are then packed into a byte image of 16 bytes per event with
 * little-endian 16-bit values. The project's motion-slot count decides which assignments survive
 * opening and storing.
 */
#include "core/windows/gsensor_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/model/project_data.h"

namespace zqx {
namespace {

// The nine fields are the row index, the six G bounds, the time and the assignment, in that order,
// as the load and store tests below rely on.
tagEVENTDATA Event(std::array<std::int32_t, tagEVENTDATA::kFieldCount> fields) {
    return tagEVENTDATA::FromFields(fields);
}

TEST(GSensorEventsTest, DefaultsAreTheFiveDirections) {
    const GSensorValues v = DefaultGSensorValues();
    using G = std::array<std::string, kGSensorFieldsPerRow>;
    EXPECT_EQ(v.rows[0].g, (G{"0", "1023", "0", "1023", "0", "420"}));
    EXPECT_EQ(v.rows[1].g, (G{"0", "1023", "0", "1023", "620", "1023"}));
    EXPECT_EQ(v.rows[2].g, (G{"0", "420", "0", "1023", "0", "1023"}));
    EXPECT_EQ(v.rows[3].g, (G{"620", "1023", "0", "1023", "0", "1023"}));
    EXPECT_EQ(v.rows[4].g, (G{"0", "0", "0", "0", "0", "0"}));
    std::vector<int> assignments;
    for (const GSensorRow& row : v.rows) {
        EXPECT_EQ(row.time, "125");
        assignments.push_back(row.assignment);
    }
    // Every default time is 125, and the five assignments are 0, 1, 2, 2, 3.
    EXPECT_EQ(assignments, (std::vector<int>{0, 1, 2, 2, 3}));
}

TEST(GSensorEventsTest, ClampOfAGField) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"2000", "1023"}, {"1024", "1023"}, {"1023", "1023"}, {"-1", "0"},
        {"-999", "0"},    {"0", "0"},       {"", ""},         {"-", "-"},
        {"-0", "-0"},     {"abc", "abc"},   {"12a", "12a"},   {"99999", "1023"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClampGSensorField(c.typed), c.shown) << c.typed;
    }
}

TEST(GSensorEventsTest, EveryGFieldIsClampedButNotTheTimes) {
    GSensorValues v = DefaultGSensorValues();
    v.rows[0].g[0] = "2000";  // GX min of direction 1
    v.rows[4].g[3] = "-1";    // GY max of direction 5
    v.rows[2].g[5] = "";      // left alone
    v.rows[1].time = "9999";
    v.rows[3].time = "-5";
    GSensorValues expected = v;
    expected.rows[0].g[0] = "1023";
    expected.rows[4].g[3] = "0";

    // The result says whether any field changed, so a second pass over limited values returns
    // false. The times 9999 and -5 are not limited.
    EXPECT_TRUE(ClampGSensorFields(v));
    EXPECT_EQ(v, expected);
    EXPECT_FALSE(ClampGSensorFields(v));
}

TEST(GSensorEventsTest, StoredEventsAreLoadedOverTheDefaults) {
    CEventData events;
    events.Add(Event({0, 10, 20, 30, 40, 50, 60, 700, 0}));
    events.Add(Event({1, 5000, -3, 0, 0, 0, 0, -12, 22}));
    events.Add(Event({2, 1, 2, 3, 4, 5, 6, 7, 23}));  // slot 23 of 22 does not exist

    // With 22 slots, assignment 22 is kept but 23 falls back to 0, as row 2 shows. Row 1's 5000
    // and -3 are limited to 1023 and 0 on opening.
    const GSensorValues v = OpenGSensorEvents(events, 22);

    using G = std::array<std::string, kGSensorFieldsPerRow>;
    EXPECT_EQ(v.rows[0].g, (G{"10", "20", "30", "40", "50", "60"}));
    EXPECT_EQ(v.rows[0].time, "700");
    EXPECT_EQ(v.rows[0].assignment, 0);
    EXPECT_EQ(v.rows[1].g, (G{"1023", "0", "0", "0", "0", "0"}));  // clamped on opening
    EXPECT_EQ(v.rows[1].time, "-12");                              // times are not
    EXPECT_EQ(v.rows[1].assignment, 22);
    EXPECT_EQ(v.rows[2].assignment, 0);
    // Rows without a stored event keep their defaults.
    EXPECT_EQ(v.rows[3], DefaultGSensorValues().rows[3]);
    EXPECT_EQ(v.rows[4], DefaultGSensorValues().rows[4]);
}

TEST(GSensorEventsTest, StoreReplacesTheEventsByFiveRows) {
    CEventData events;
    for (int i = 0; i < 7; ++i) {
        events.Add(Event({i, 1, 1, 1, 1, 1, 1, 1, 1}));
    }
    GSensorValues v = DefaultGSensorValues();
    v.rows[0].g = {"", "x", "12a", " 7", "+3", "1023"};
    v.rows[0].time = "";
    v.rows[1].assignment = -1;  // nothing chosen
    v.rows[4].assignment = 4;   // beyond the 3 slots

    // The seven stored events are replaced by five, one per row, each starting with its row index.
    StoreGSensorEvents(v, 3, events);

    ASSERT_EQ(events.Count(), 5);
    // Text that does not read as a number stores 0: "" and "x" give 0, while "12a" gives 12, " 7"
    // gives 7 and "+3" gives 3. The empty time stores 0 too.
    EXPECT_EQ(events.Records()[0], Event({0, 0, 0, 12, 7, 3, 1023, 0, 0}));
    // An unchosen assignment (-1) stores 0.
    EXPECT_EQ(events.Records()[1], Event({1, 0, 1023, 0, 1023, 620, 1023, 125, 0}));
    EXPECT_EQ(events.Records()[2], Event({2, 0, 420, 0, 1023, 0, 1023, 125, 2}));
    EXPECT_EQ(events.Records()[3], Event({3, 620, 1023, 0, 1023, 0, 1023, 125, 2}));
    // Assignment 4 exceeds the 3 slots and stores 0, while rows 2 and 3 keep their 2.
    EXPECT_EQ(events.Records()[4], Event({4, 0, 0, 0, 0, 0, 0, 125, 0}));
}

TEST(GSensorEventsTest, ProjectWithoutEventsStoresTheDefaults) {
    CProjectData project;  // no servo table: 60 motion slots
    ASSERT_EQ(GSensorMotionSlots(project), 60);

    const GSensorValues opened = OpenGSensorEvents(project.Events, GSensorMotionSlots(project));
    EXPECT_EQ(opened, DefaultGSensorValues());

    // The defaults are stored into project.Events and the image is built from those stored
    // records.
    const GSensorEventImageBytes image = StoreAndBuildGSensorImage(project);
    ASSERT_EQ(project.Events.Count(), 5);
    EXPECT_EQ(project.Events.Records()[1], Event({1, 0, 1023, 0, 1023, 620, 1023, 125, 1}));
    // Direction 2: GZ min 620 = 0x026C, slot 1 written as 0, 125 ms.
    EXPECT_EQ(image[16 + 8], 0x6C);
    EXPECT_EQ(image[16 + 9], 0x02);
    EXPECT_EQ(image[16 + 12], 0x00);
    EXPECT_EQ(image[16 + 13], 0x00);
    EXPECT_EQ(image[16 + 14], 125);
}

TEST(GSensorEventsTest, ImageOfTwoEvents) {
    CEventData events;
    events.Add(Event({0, 1, 1023, 0, 420, 620, 2, 125, 0}));  // NONE
    events.Add(Event({1, 0, 0, 0, 0, 0, 0, 100000, 1}));      // motion slot 1, time too big

    const GSensorEventImageBytes image = GSensorEventImage(events);

    // Each 16-byte record holds the six G bounds, then the assignment minus one, then the time
    // limited to 32767. So NONE (0) becomes 0xFFFF, slot 1 becomes 0, and 100000 ms becomes
    // 0x7FFF. A minimum above its maximum, as in GZ here, is written as given.
    const std::vector<std::uint8_t> first = {
        0x01, 0x00, 0xFF, 0x03, 0x00, 0x00, 0xA4, 0x01,  // GX 1..1023, GY 0..420
        0x6C, 0x02, 0x02, 0x00, 0xFF, 0xFF, 0x7D, 0x00,  // GZ 620..2, slot -1, 125 ms
    };
    const std::vector<std::uint8_t> second = {
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0xFF, 0x7F,  // slot 0, 32767 ms
    };
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.begin() + 16), first);
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 16, image.begin() + 32), second);
    // Space after the written events stays zero.
    EXPECT_TRUE(
        std::all_of(image.begin() + 32, image.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(GSensorEventsTest, ImageTakesTheFirstFiveEvents) {
    CEventData events;
    for (int i = 0; i < 6; ++i) {
        events.Add(Event({i, i + 1, 0, 0, 0, 0, 0, 0, 0}));
    }
    const GSensorEventImageBytes image = GSensorEventImage(events);
    // Only the first five events are written: the fifth's GX minimum, 5, sits at byte 64, and
    // everything from byte 80 (5 × 16) is zero.
    EXPECT_EQ(image[4 * 16], 5);
    EXPECT_TRUE(
        std::all_of(image.begin() + 80, image.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(GSensorEventsTest, AssignChoicesFollowTheMotionSlots) {
    CProjectData project;
    project.EnsureServoTable().Rows().resize(20);  // 22 motion slots
    const int slots = GSensorMotionSlots(project);
    ASSERT_EQ(slots, 22);

    const std::vector<std::string> english = GSensorAssignChoices(slots, Language::English);
    // The list is NONE followed by one two-digit-numbered entry per slot, so it has slots + 1
    // entries. With 0 slots only NONE remains.
    ASSERT_EQ(english.size(), 23u);
    EXPECT_EQ(english[0], "NONE");
    EXPECT_EQ(english[1], "Motion Slot 01");
    EXPECT_EQ(english[22], "Motion Slot 22");
    const std::vector<std::string> japanese = GSensorAssignChoices(2, Language::Japanese);
    EXPECT_EQ(japanese, (std::vector<std::string>{"なし", "ﾓｰｼｮﾝｽﾛｯﾄ 01", "ﾓｰｼｮﾝｽﾛｯﾄ 02"}));
    EXPECT_EQ(GSensorAssignChoices(0, Language::English), std::vector<std::string>{"NONE"});
}

}  // namespace
}  // namespace zqx
