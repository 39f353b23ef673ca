/*
 * Tests the controller key-assignment rules: the table that ties each input's name, index and
 * image record together; the selector choice lists in English and Japanese; the key-table image
 * built from window values; and loading and storing assignments in a CControlData, where stored
 * texts are matched against the choice texts of the reading language. The helpers find inputs by
 * name and read little-endian words from the image, so each check names inputs as the controller
 * does. StoredSet builds a full set of 25 keys through StoreControllerKeys, so the loading tests
 * start from what a store leaves behind.
 */
#include "core/windows/controller_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/link/protocol.h"
#include "core/model/project_data.h"
#include "core/model/servo_table.h"

namespace zqx {
namespace {

// Three motion slots, then two scenario slots. With these counts the slot list has seven entries:
// NONE, three motions, two scenarios and G-Sensor.
constexpr ControllerSlotCounts kThreeAndTwo{3, 2};

// Input indexes by name, so that the tests read as the controller does.
int IndexOf(std::string_view name) {
    // A linear search over the input table. An unknown name records a non-fatal failure and
    // returns -1, so the test goes on and is reported as failed.
    for (const ControllerInput& input : ControllerInputs()) {
        if (input.name == name) {
            return input.index;
        }
    }
    ADD_FAILURE() << "no input " << name;
    return -1;
}

std::uint16_t WordAt(const std::vector<std::uint8_t>& image, std::size_t at) {
    // Low byte first: bytes 0x2D, 0x01 give 0x012D, which is 301.
    return static_cast<std::uint16_t>(image[at] | (image[at + 1] << 8));
}

// The value word of record r.
int RecordValue(const std::vector<std::uint8_t>& image, int record) {
    // An 8-byte header comes first, then one 12-byte record per input, with the value word at
    // offset 8 inside each record. Record 0's value is at byte 16; record 24's is at 8 + 288 + 8 =
    // 304.
    return WordAt(image, 8 + 12 * static_cast<std::size_t>(record) + 8);
}

int RecordOf(std::string_view name) {
    // The record position differs from the input index: SELECT has index 3 but is record 0.
    return ControllerInputOfIndex(IndexOf(name))->record;
}

// A stored set of 25 assignments as Update leaves it, with the texts given by input name.
CControlData StoredSet(Language language, const std::vector<std::pair<int, std::string>>& texts,
                       int value = 1, int expo = 1) {
    CControlData keys;
    // The J22 defaults are stored first, so all 25 keys exist and each text below replaces an
    // existing key's text instead of adding a record.
    StoreControllerKeys(DefaultControllerKeys(ControllerModel::J22), kThreeAndTwo, language, keys);
    for (const auto& [index, text] : texts) {
        keys.SetTextOfKey(index, text);
    }
    // These are raw stored fields. Loading holds them to their ranges, and the window shows Value
    // minus one as the threshold position.
    keys.Value = value;
    keys.Expo = expo;
    return keys;
}

TEST(ControllerKeysTest, InputTableIsAPermutationOfRecordsAndIndexes) {
    std::set<int> records;
    std::set<int> indexes;
    for (const ControllerInput& input : ControllerInputs()) {
        records.insert(input.record);
        indexes.insert(input.index);
        // ControllerInputOfIndex must return a pointer into this same table, so the comparison is
        // by identity.
        EXPECT_EQ(ControllerInputOfIndex(input.index), &input);
    }
    // 25 distinct records and 25 distinct indexes, with the largest index 24.
    EXPECT_EQ(records.size(), 25u);
    EXPECT_EQ(indexes.size(), 25u);
    EXPECT_EQ(*indexes.rbegin(), 24);
    // The names the data transfer window shows by input index.
    const std::vector<std::string_view> names = {"F1",
                                                 "MODE",
                                                 "F2",
                                                 "SELECT",
                                                 "START",
                                                 "Left Stick",
                                                 "Right Stick",
                                                 "L1",
                                                 "R1",
                                                 "L2",
                                                 "R2",
                                                 "L3",
                                                 "R3",
                                                 "2",
                                                 "3",
                                                 "1",
                                                 "4",
                                                 "Up",
                                                 "Right",
                                                 "Left",
                                                 "Down",
                                                 "Left Stick Up",
                                                 "Left Stick Left",
                                                 "Left Stick Right",
                                                 "Left Stick Down"};
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(ControllerInputName(i), names[static_cast<std::size_t>(i)]) << i;
    }
    // Indexes outside 0..24 give an empty name and a null input.
    EXPECT_EQ(ControllerInputName(-1), "");
    EXPECT_EQ(ControllerInputName(25), "");
    EXPECT_EQ(ControllerInputOfIndex(25), nullptr);
}

TEST(ControllerKeysTest, SlotChoicesListNoneMotionsScenariosAndGSensor) {
    const std::vector<SelectorChoice> english =
        SelectorChoices(SelectorKind::Slot, 3, 2, Language::English);
    // Motion slot n has value n, scenario slot n has value 100 + n, and G-Sensor is 400, whatever
    // the counts.
    const std::vector<SelectorChoice> expected = {
        {"NONE", 0},           {"Motion Slot 01", 1},     {"Motion Slot 02", 2},
        {"Motion Slot 03", 3}, {"Scenario Slot 01", 101}, {"Scenario Slot 02", 102},
        {"G-Sensor", 400}};
    EXPECT_EQ(english, expected);

    const std::vector<SelectorChoice> japanese =
        SelectorChoices(SelectorKind::Slot, 3, 2, Language::Japanese);
    ASSERT_EQ(japanese.size(), 7u);
    EXPECT_EQ(japanese[0], (SelectorChoice{"なし", 0}));
    EXPECT_EQ(japanese[2], (SelectorChoice{"ﾓｰｼｮﾝｽﾛｯﾄ 02", 2}));
    EXPECT_EQ(japanese[5], (SelectorChoice{"ｼﾅﾘｵｽﾛｯﾄ 02", 102}));
    EXPECT_EQ(japanese[6], (SelectorChoice{"Gｾﾝｻ", 400}));

    // With no slots, only NONE and G-Sensor remain.
    EXPECT_EQ(SelectorChoices(SelectorKind::Slot, 0, 0, Language::English).size(), 2u);
}

TEST(ControllerKeysTest, FunctionAndModeChoicesInBothLanguages) {
    struct Case {
        SelectorKind kind;
        Language language;
        std::vector<SelectorChoice> choices;
    };
    const Case cases[] = {
        {SelectorKind::Function,
         Language::English,
         {{"Non", 0}, {"G-Sensor ON/OFF", 300}, {"Sound ON/OFF", 301}, {"Torque OFF", 500}}},
        {SelectorKind::Function,
         Language::Japanese,
         {{"なし", 0}, {"Gｾﾝｻ ON/OFF", 300}, {"ｻｳﾝﾄﾞ ON/OFF", 301}, {"ﾄﾙｸ OFF", 500}}},
        {SelectorKind::Mode,
         Language::English,
         {{"Non", 0}, {"START", 600}, {"Moving", 620}, {"Analog", 650}}},
        {SelectorKind::Mode,
         Language::Japanese,
         {{"なし", 0}, {"START", 600}, {"移動", 620}, {"ｱﾅﾛｸﾞ", 650}}},
    };
    for (const Case& c : cases) {
        // The slot counts passed here do not change these lists. Their empty entry reads "Non",
        // not the slot list's "NONE".
        EXPECT_EQ(SelectorChoices(c.kind, 60, 10, c.language), c.choices);
    }
}

TEST(ControllerKeysTest, DefaultsAndFixedInputs) {
    // The threshold is a list position, 0 by default, and expo is held as text.
    const ControllerKeysValues values = DefaultControllerKeys(ControllerModel::J26);
    EXPECT_EQ(values.model, ControllerModel::J26);
    EXPECT_EQ(values.threshold, 0);
    EXPECT_EQ(values.expo, "1");
    const std::vector<std::uint8_t> image = BuildKeyTableImage(values, kThreeAndTwo);
    struct Case {
        std::string_view name;
        int value;
        bool fixed;
    };
    // Defaults as image values: MODE 300, F2 500, SELECT 301, START 600, Right Stick 650. Only
    // MODE, START and Right Stick have a fixed choice position.
    const Case cases[] = {
        {"F1", 0, false},           {"MODE", 300, true},  {"F2", 500, false},
        {"SELECT", 301, false},     {"START", 600, true}, {"Left Stick", 0, false},
        {"Right Stick", 650, true}, {"L1", 0, false},     {"Left Stick Down", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecordValue(image, RecordOf(c.name)), c.value) << c.name;
        EXPECT_EQ(FixedChoicePosition(IndexOf(c.name)).has_value(), c.fixed) << c.name;
    }
}

TEST(ControllerKeysTest, ImageHeaderRecordsAndZeroTail) {
    ControllerKeysValues values = DefaultControllerKeys(ControllerModel::J22);
    // The threshold list position plus one goes into header word 1: 126 becomes 127.
    values.threshold = 126;  // "127"
    values.expo = "64";
    // Choices are positions in the slot list for 3/2 slots. Position 5 writes 102, position 6
    // writes 400, position 2 writes 2, and -1 writes 0.
    values.choices[static_cast<std::size_t>(IndexOf("L1"))] = 5;     // Scenario Slot 02
    values.choices[static_cast<std::size_t>(IndexOf("R3"))] = 6;     // G-Sensor
    values.choices[static_cast<std::size_t>(IndexOf("Up"))] = 2;     // Motion Slot 02
    values.choices[static_cast<std::size_t>(IndexOf("Down"))] = -1;  // no choice
    const std::vector<std::uint8_t> image = BuildKeyTableImage(values, kThreeAndTwo);

    // Header words hold, in order: 25 records, the threshold 127, expo 64, and a zero word.
    ASSERT_EQ(image.size(), static_cast<std::size_t>(kKeyTableSize));
    EXPECT_EQ(WordAt(image, 0), 25);
    EXPECT_EQ(WordAt(image, 2), 127);
    EXPECT_EQ(WordAt(image, 4), 64);
    EXPECT_EQ(WordAt(image, 6), 0);
    // Record 0 is SELECT, not the first selector on screen.
    EXPECT_EQ(WordAt(image, 8), 0x0008);
    EXPECT_EQ(RecordValue(image, 0), 301);
    // In each record, words 0–2 are the input's code words, words 3 and 5 are zero, and word 4 is
    // the value.
    for (const ControllerInput& input : ControllerInputs()) {
        const std::size_t at = 8 + 12 * static_cast<std::size_t>(input.record);
        EXPECT_EQ(WordAt(image, at), input.code[0]) << input.name;
        EXPECT_EQ(WordAt(image, at + 2), input.code[1]) << input.name;
        EXPECT_EQ(WordAt(image, at + 4), input.code[2]) << input.name;
        EXPECT_EQ(WordAt(image, at + 6), 0) << input.name;
        EXPECT_EQ(WordAt(image, at + 10), 0) << input.name;
    }
    EXPECT_EQ(RecordValue(image, RecordOf("L1")), 102);
    EXPECT_EQ(RecordValue(image, RecordOf("R3")), 400);
    EXPECT_EQ(RecordValue(image, RecordOf("Up")), 2);
    EXPECT_EQ(RecordValue(image, RecordOf("Down")), 0);
    // Left Stick Down, the last record, has code word 2 0x0081.
    EXPECT_EQ(WordAt(image, 8 + 12 * 24 + 4), 0x0081);
    // The last record ends at 8 + 25 × 12 = 308; every byte from there to kKeyTableSize is zero.
    for (std::size_t at = 308; at < image.size(); ++at) {
        ASSERT_EQ(image[at], 0) << at;
    }
}

TEST(ControllerKeysTest, LoadingSelectsStoredTextsAcrossEncodings) {
    // "ﾓｰｼｮﾝｽﾛｯﾄ 02" as a Japanese system stores it (CP932).
    const std::string cp932MotionSlot2 = "\xD3\xB0\xBC\xAE\xDD\xBD\xDB\xAF\xC4\x20\x30\x32";
    // Read in Japanese, L1's text in the other encoding still matches and gives position 2. L2
    // names a slot beyond the three motion slots and R2 holds English text, so both keep the
    // default 0. F1 is read against the function list (position 3) and Left Stick against the mode
    // list (position 2).
    const CControlData keys = StoredSet(Language::Japanese,
                                        {{IndexOf("L1"), cp932MotionSlot2},
                                         {IndexOf("R1"), "ｼﾅﾘｵｽﾛｯﾄ 02"},
                                         {IndexOf("L2"), "ﾓｰｼｮﾝｽﾛｯﾄ 04"},    // beyond 3 slots
                                         {IndexOf("R2"), "Motion Slot 01"},  // other language
                                         {IndexOf("F1"), "ﾄﾙｸ OFF"},
                                         {IndexOf("Left Stick"), "移動"}},
                                        42, 17);
    const ControllerKeysValues values =
        LoadControllerKeys(&keys, kThreeAndTwo, Language::Japanese, ControllerModel::J22);
    const auto choice = [&](std::string_view name) {
        return values.choices[static_cast<std::size_t>(IndexOf(name))];
    };
    EXPECT_EQ(choice("L1"), 2);
    EXPECT_EQ(choice("R1"), 5);
    EXPECT_EQ(choice("L2"), 0);  // default "NONE"
    EXPECT_EQ(choice("R2"), 0);
    EXPECT_EQ(choice("F1"), 3);
    EXPECT_EQ(choice("Left Stick"), 2);
    // The threshold position is the stored Value minus one: 42 gives 41.
    EXPECT_EQ(values.threshold, 41);
    EXPECT_EQ(values.expo, "17");

    // The same set read in English: every Japanese text leaves the default; only the English
    // text is taken.
    const ControllerKeysValues english =
        LoadControllerKeys(&keys, kThreeAndTwo, Language::English, ControllerModel::J22);
    // In English only R2's "Motion Slot 01" matches, at position 1.
    ControllerKeysValues expected = DefaultControllerKeys(ControllerModel::J22);
    expected.choices[static_cast<std::size_t>(IndexOf("R2"))] = 1;
    EXPECT_EQ(english.choices, expected.choices);
}

TEST(ControllerKeysTest, LoadingStopsAtTheStoredCountAndKeepsFixedInputs) {
    // Fewer than 25 assignments: keys 0..count-1 are read, Threshold and Expo stay default.
    CControlData few;
    few.Add(0, "Sound ON/OFF");                // F1
    few.Add(1, "Non");                         // MODE: never loaded
    few.Add(2, "Non");                         // F2
    few.Add(IndexOf("L1"), "Motion Slot 01");  // key 7, but only 4 stored: not read
    few.Value = 99;
    few.Expo = 99;
    ControllerKeysValues values =
        LoadControllerKeys(&few, kThreeAndTwo, Language::English, ControllerModel::J22);
    ControllerKeysValues expected = DefaultControllerKeys(ControllerModel::J22);
    expected.choices[0] = 2;
    expected.choices[2] = 0;
    EXPECT_EQ(values, expected);

    // The fixed inputs keep their choice whatever is stored for them.
    const CControlData fixed =
        StoredSet(Language::English,
                  {{kModeInput, "Non"}, {kStartInput, "Moving"}, {kRightStickInput, "Non"}});
    // The stored texts of the fixed inputs are skipped, so the result equals the defaults.
    values = LoadControllerKeys(&fixed, kThreeAndTwo, Language::English, ControllerModel::J22);
    EXPECT_EQ(values.choices, DefaultControllerKeys(ControllerModel::J22).choices);

    // No project: the defaults.
    EXPECT_EQ(LoadControllerKeys(nullptr, kThreeAndTwo, Language::English, ControllerModel::J26),
              DefaultControllerKeys(ControllerModel::J26));
}

TEST(ControllerKeysTest, StoredThresholdAndExpoAreHeldToTheirRanges) {
    struct Case {
        int value;
        int expo;
        int threshold;  // list position
        std::string expoText;
    };
    // Value gives a threshold position held to 0..126 (0 and 1 give 0; 127 and 500 give 126). Expo
    // is held to 0..127, so -3 gives "0" and 900 gives "127".
    const Case cases[] = {
        {1, 0, 0, "0"}, {127, 127, 126, "127"}, {0, -3, 0, "0"}, {500, 900, 126, "127"}};
    for (const Case& c : cases) {
        const CControlData keys = StoredSet(Language::English, {}, c.value, c.expo);
        const ControllerKeysValues values =
            LoadControllerKeys(&keys, kThreeAndTwo, Language::English, ControllerModel::J22);
        EXPECT_EQ(values.threshold, c.threshold) << c.value;
        EXPECT_EQ(values.expo, c.expoText) << c.expo;
    }
}

TEST(ControllerKeysTest, ExpoFieldOnLeaveAndItsValue) {
    struct Case {
        std::string_view text;
        std::string_view onLeave;
        int value;
    };
    // On leaving the field, numeric text is clamped to 0..127 and anything else stays as typed.
    // ExpoValue reads non-numbers as 0 and skips a leading space: " 12" gives 12.
    const Case cases[] = {
        {"200", "127", 127}, {"128", "127", 127}, {"127", "127", 127}, {"-5", "0", 0},
        {"0", "0", 0},       {"64", "64", 64},    {"", "", 0},         {"ab", "ab", 0},
        {"-", "-", 0},       {" 12", " 12", 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExpoTextOnLeave(c.text), c.onLeave) << c.text;
        EXPECT_EQ(ExpoValue(c.text), c.value) << c.text;
    }
}

TEST(ControllerKeysTest, StoreSetsOrAddsEveryKeyAndRoundTrips) {
    // Two records share L1's key; storing sets both and adds one record for each of the other 24
    // keys, giving 26. Revision is left unchanged.
    CControlData keys;
    keys.Add(IndexOf("L1"), "old text");
    keys.Add(IndexOf("L1"), "second record of the same key");
    keys.Revision = 7;
    ControllerKeysValues values = DefaultControllerKeys(ControllerModel::J22);
    values.choices[static_cast<std::size_t>(IndexOf("L1"))] = 5;
    values.choices[static_cast<std::size_t>(IndexOf("4"))] = 6;
    values.threshold = 9;
    values.expo = "33";
    // Value is stored as threshold + 1 (9 gives 10) and Expo as the number in the text. The
    // defaults store MODE as "G-Sensor ON/OFF" and SELECT as "Sound ON/OFF".
    StoreControllerKeys(values, kThreeAndTwo, Language::English, keys);

    EXPECT_EQ(keys.Count(), 2 + 24);  // L1 set (both records), the other 24 added
    EXPECT_EQ(*keys.TextOfKey(IndexOf("L1")), "Scenario Slot 02");
    EXPECT_EQ(keys.Get(1)->Text, "Scenario Slot 02");
    EXPECT_EQ(*keys.TextOfKey(IndexOf("4")), "G-Sensor");
    EXPECT_EQ(*keys.TextOfKey(kModeInput), "G-Sensor ON/OFF");
    EXPECT_EQ(*keys.TextOfKey(IndexOf("SELECT")), "Sound ON/OFF");
    EXPECT_EQ(keys.Value, 10);
    EXPECT_EQ(keys.Expo, 33);
    EXPECT_EQ(keys.Revision, 7);

    // Opening again shows what was stored.
    EXPECT_EQ(LoadControllerKeys(&keys, kThreeAndTwo, Language::English, ControllerModel::J22),
              values);
}

TEST(ControllerKeysTest, InputsAssignedToASlot) {
    CControlData keys = StoredSet(Language::English, {{IndexOf("L1"), "Motion Slot 02"},
                                                      {IndexOf("Up"), "Motion Slot 02"},
                                                      {IndexOf("R1"), "Scenario Slot 01"},
                                                      {IndexOf("F1"), "Motion Slot 02"}});
    // Inputs are listed in index order. F1 is not listed even though its stored text reads "Motion
    // Slot 02".
    EXPECT_EQ(InputsAssignedTo(keys, MotionSlotValue(2), 3, 2, Language::English),
              (std::vector<int>{IndexOf("L1"), IndexOf("Up")}));
    EXPECT_EQ(InputsAssignedTo(keys, ScenarioSlotValue(1), 3, 2, Language::English),
              std::vector<int>{IndexOf("R1")});
    EXPECT_TRUE(InputsAssignedTo(keys, MotionSlotValue(3), 3, 2, Language::English).empty());
    // A slot beyond the counts, or the texts read in the other language: none.
    EXPECT_TRUE(InputsAssignedTo(keys, MotionSlotValue(2), 1, 2, Language::English).empty());
    EXPECT_TRUE(InputsAssignedTo(keys, MotionSlotValue(2), 3, 2, Language::Japanese).empty());
}

TEST(ControllerKeysTest, ModelsAndSlotCountsOfTheProject) {
    EXPECT_EQ(ControllerModelName(ControllerModel::J22), "HVD-J22");
    EXPECT_EQ(ControllerModelName(ControllerModel::J26), "HVD-J26");
    EXPECT_EQ(ControllerModelOf(1), ControllerModel::J26);
    EXPECT_EQ(ControllerModelOf(7), ControllerModel::J22);
    EXPECT_FALSE(ModelHasInput(ControllerModel::J26, IndexOf("F1")));
    EXPECT_FALSE(ModelHasInput(ControllerModel::J26, IndexOf("F2")));
    EXPECT_TRUE(ModelHasInput(ControllerModel::J26, IndexOf("MODE")));
    EXPECT_TRUE(ModelHasInput(ControllerModel::J22, IndexOf("F1")));

    // A project without servos gives 60 motion and 10 scenario slots. Appending 20 servos changes
    // only the motion count.
    CProjectData project([] { return 1u; });
    EXPECT_EQ(ControllerSlotCountsOf(project), (ControllerSlotCounts{60, 10}));
    CServoTable& servos = project.EnsureServoTable();
    for (int i = 0; i < 20; ++i) {
        servos.Append(CServoParamData{});
    }
    EXPECT_EQ(ControllerSlotCountsOf(project),
              (ControllerSlotCounts{MotionSlotsForServoCount(20), 10}));
    // 13046 / (500 + 93) = 13046 / 593 = 22.
    EXPECT_EQ(MotionSlotsForServoCount(20), 13046 / (25 * 20 + 93));
}

}  // namespace
}  // namespace zqx
