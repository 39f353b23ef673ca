/*
 * Tests GyroWindow, which keeps ten editable gyro settings built from a CJyroData and writes them
 * back. Each setting has four corrections per servo, for servos 0..47, kept as tenths within ±300
 * and shown as signed padded text. It also has a name, two filters, a value and a correction type.
 * Settings missing from the data are zeroed and named by number in the UI language, which
 * LanguageScope sets for a test. Select and the row builders turn the stored numbers back into
 * window texts.
 */
#include "core/windows/gyro_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui_language.h"
#include "window_test_support.h"

namespace zqx {
namespace {

using LanguageScope = test::UILanguageScope;

// Marks the first X+ and last Z- corrections and the low filter, so records from different sources
// compare unequal.
tagJYROGDATA NamedRecord(std::string name, std::int32_t mark) {
    tagJYROGDATA r;
    r.Name = std::move(name);
    r.XPlus[0] = mark;
    r.ZMinus[47] = -mark;
    r.LowFilter = mark;
    return r;
}

TEST(GyroWindowTest, ProjectWithoutRecordsOpensWithTenNumberedZeroSettings) {
    for (const auto& [language, first, last] :
         {std::tuple{Language::English, "Gyro 1", "Gyro 10"},
          std::tuple{Language::Japanese, "ｼﾞｬｲﾛ 1", "ｼﾞｬｲﾛ 10"}}) {
        LanguageScope scope(language);
        // With no stored records the window still holds ten, each all zero except a name numbered
        // from 1.
        const GyroWindow window{CJyroData{}};
        EXPECT_EQ(window.Records().front().Name, first);
        EXPECT_EQ(window.Records().back().Name, last);
        tagJYROGDATA zero;
        for (const tagJYROGDATA& r : window.Records()) {
            zero.Name = r.Name;
            EXPECT_EQ(r, zero);
        }
    }
}

TEST(GyroWindowTest, StoredRecordsComeFirstAndUpdateWritesTenKeepingTheRest) {
    LanguageScope scope(Language::English);
    CJyroData stored;
    stored.Revision = 7;
    for (int i = 0; i < 12; ++i) {
        stored.Add(NamedRecord("G" + std::to_string(i), i + 1));
    }
    CJyroData two;
    two.Add(NamedRecord("Walk", 5));
    two.Add(NamedRecord("Run", 6));

    // Two stored records fill the first two settings, and the rest get numbered default names.
    // StoreInto then leaves exactly ten records.
    GyroWindow fromTwo(two);
    EXPECT_EQ(fromTwo.Records()[1], NamedRecord("Run", 6));
    EXPECT_EQ(fromTwo.Records()[2].Name, "Gyro 3");
    fromTwo.StoreInto(two);
    ASSERT_EQ(two.Count(), 10);
    EXPECT_EQ(two.Get(0)->Name, "Walk");
    EXPECT_EQ(two.Get(9)->Name, "Gyro 10");

    // A file with more than ten records: the ten are edited, the others stay behind them.
    GyroWindow fromTwelve(stored);
    // Initialise(0) zeroes the first setting, the only change written back. Records 10 and 11 and
    // revision 7 remain.
    fromTwelve.Initialise(0);
    CJyroData project = stored;
    fromTwelve.StoreInto(project);
    ASSERT_EQ(project.Count(), 12);
    EXPECT_EQ(project.Revision, 7);
    EXPECT_EQ(project.Get(0)->XPlus[0], 0);
    EXPECT_EQ(*project.Get(1), *stored.Get(1));
    EXPECT_EQ(*project.Get(11), *stored.Get(11));
}

TEST(GyroWindowTest, CorrectionsAreHeldWithin300TruncatedToTenthsAndShown) {
    struct Case {
        std::string typed;
        std::int32_t stored;
        std::string shown;
    };
    // Typed values are cut toward zero to tenths and limited to ±300. "-12.34" stores -123,
    // "300.09" stores 3000, and "-0.05" stores 0 and shows "+000.0", while "-0.5" keeps its sign
    // as "-000.5". Empty or unreadable text stores 0.
    const std::vector<Case> cases{
        {"400", 3000, "+300.0"},    {"-12.34", -123, "-012.3"}, {"-400", -3000, "-300.0"},
        {"", 0, "+000.0"},          {"-0.05", 0, "+000.0"},     {"12.5", 125, "+012.5"},
        {"0.7", 7, "+000.7"},       {"abc", 0, "+000.0"},       {"-0.5", -5, "-000.5"},
        {"300.09", 3000, "+300.0"},
    };
    for (const Case& c : cases) {
        GyroWindow window{CJyroData{}};
        // RegisterCorrections takes the setting, the servo and four texts, and returns the shown
        // texts when it accepts them.
        const auto shown = window.RegisterCorrections(2, 5, {c.typed, c.typed, c.typed, c.typed});
        ASSERT_TRUE(shown) << c.typed;
        EXPECT_EQ(*shown, (GyroCorrectionTexts{c.shown, c.shown, c.shown, c.shown})) << c.typed;
        const tagJYROGDATA& r = window.Records()[2];
        EXPECT_EQ(r.XPlus[5], c.stored) << c.typed;
        EXPECT_EQ(r.ZMinus[5], c.stored) << c.typed;
    }
}

TEST(GyroWindowTest, EachFieldGoesIntoItsOwnAxisOfTheSelectedServoAndSetting) {
    GyroWindow window{CJyroData{}};
    // The four texts go to X+, X-, Z+ and Z- in that order, and only at setting 3, servo 47.
    ASSERT_TRUE(window.RegisterCorrections(3, 47, {"1", "-2", "3", "-4"}));
    const tagJYROGDATA& r = window.Records()[3];
    EXPECT_EQ(r.XPlus[47], 10);
    EXPECT_EQ(r.XMinus[47], -20);
    EXPECT_EQ(r.ZPlus[47], 30);
    EXPECT_EQ(r.ZMinus[47], -40);
    EXPECT_EQ(window.Select(3, 47).corrections,
              (GyroCorrectionTexts{"+001.0", "-002.0", "+003.0", "-004.0"}));
    // Nothing else moved.
    EXPECT_EQ(r.XPlus[46], 0);
    EXPECT_EQ(window.Records()[2].XPlus[47], 0);

    // Initialise clears the one setting.
    window.RegisterCorrections(4, 0, {"9", "9", "9", "9"});
    // Setting 4 keeps its 9, stored as 90 tenths.
    window.Initialise(3);
    EXPECT_EQ(window.Records()[3].ZMinus[47], 0);
    EXPECT_EQ(window.Records()[4].XPlus[0], 90);
}

TEST(GyroWindowTest, RegisterSettingNeedsAName) {
    GyroWindow window{CJyroData{}};
    const GyroWindow::Settings before = window.Records();
    GyroWindowValues edited = window.Select(1, 0);
    edited.lowFilter = "50";
    edited.value = "9";
    edited.correctionType = kGyroQuantityOfChange;
    // An empty name or one holding a comma or line break is refused, and no setting changes.
    for (const std::string name : {"", "a,b", "line\nbreak"}) {
        edited.name = name;
        EXPECT_FALSE(window.RegisterSetting(edited)) << name;
        EXPECT_EQ(window.Records(), before) << name;
    }

    edited.name = "Stand";
    edited.noiseFilter = "123";  // two digits are read
    ASSERT_TRUE(window.RegisterSetting(edited));
    const tagJYROGDATA& r = window.Records()[1];
    EXPECT_EQ(r.Name, "Stand");
    EXPECT_EQ(r.LowFilter, 50);
    EXPECT_EQ(r.NoiseFilter, 12);
    EXPECT_EQ(r.Value, 9);
    EXPECT_EQ(r.CorrectionType, kGyroQuantityOfChange);

    const GyroSettingRow row = window.SettingRows()[1];
    // The row shows the 1-based number, the name, both filters with a percent sign, the correction
    // type's label and the value. Setting 0's default type shows a different label.
    EXPECT_EQ(row, (GyroSettingRow{"2", "Stand", "50 %", "12 %", "変化量", "9"}));
    EXPECT_EQ(window.SettingRows()[0][4], "最大値");
}

TEST(GyroWindowTest, LongNamesAreCutWithoutSplittingACharacter) {
    GyroWindow window{CJyroData{}};
    GyroWindowValues v = window.Select(0, 0);
    v.name = std::string(40, 'a');
    ASSERT_TRUE(window.RegisterSetting(v));
    // Names keep at most 31 bytes: 40 letters keep 31. Fifteen 3-byte characters (45 bytes) keep
    // ten, 30 bytes, because an eleventh would reach 33.
    EXPECT_EQ(window.Records()[0].Name, std::string(31, 'a'));
    v.name = "ｼﾞｬｲﾛｼﾞｬｲﾛｼﾞｬｲﾛ";  // 3 bytes a character
    ASSERT_TRUE(window.RegisterSetting(v));
    EXPECT_EQ(window.Records()[0].Name, "ｼﾞｬｲﾛｼﾞｬｲﾛ");  // 30 bytes
}

TEST(GyroWindowTest, ServosPastThe48thShowBlankCorrectionsAndTakeNone) {
    ServoCatalogue catalogue;
    catalogue.Append(test::ServoType("QM-100", 3, -135, 135));
    CServoTable table = test::ServoRows(50, 3);
    // Row 1 gets type 99, which the catalogue lacks, so its type shows as "QMxxx".
    table.Rows()[1].Type = 99;
    GyroWindow window{CJyroData{}};
    window.RegisterCorrections(0, 47, {"1", "1", "1", "1"});

    // Each row shows the number, id, part, type name and the four corrections of the chosen
    // setting. Rows past the 48th have blank corrections.
    const std::vector<GyroServoRow> rows = window.ServoRows(0, &table, catalogue);
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows[0],
              (GyroServoRow{"1", "1", "Part 1", "QM-100", "+000.0", "+000.0", "+000.0", "+000.0"}));
    EXPECT_EQ(rows[1][3], "QMxxx");
    EXPECT_EQ(rows[47][4], "+001.0");
    EXPECT_EQ(rows[48], (GyroServoRow{"49", "49", "Part 49", "QM-100", "", "", "", ""}));

    const GyroWindow::Settings before = window.Records();
    // Servo 48 and servo -1 are refused without any change, and Select of servo 49 gives empty
    // texts.
    EXPECT_FALSE(window.RegisterCorrections(0, 48, {"5", "5", "5", "5"}));
    EXPECT_FALSE(window.RegisterCorrections(0, -1, {"5", "5", "5", "5"}));
    EXPECT_EQ(window.Records(), before);
    EXPECT_EQ(window.Select(0, 49).corrections, GyroCorrectionTexts{});
    // Without a servo table there are no rows.
    EXPECT_TRUE(window.ServoRows(0, nullptr, catalogue).empty());
}

}  // namespace
}  // namespace zqx
