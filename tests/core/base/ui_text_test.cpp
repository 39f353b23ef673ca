/*
 * Tests the two-language message table and its printf-like formatter. UITextTable lists rows
 * numbered from 0 to kUITextCount - 1. GetUIText and FindUIText look up a row in a given language
 * or in the process-wide one, and FormatText fills %d and %s placeholders from TextArg values.
 * FormatUIText combines the lookup with formatting, and ListPlaceholders lists only the
 * conversions the formatter supports. Chosen rows are pinned byte for byte, both columns must
 * carry the same placeholders and line breaks, and a lookup miss yields "ID:<n> not found".
 * LanguageGuard puts back the process-wide language after tests that change it.
 */
#include "core/base/ui_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "core/base/language.h"

namespace zqx {
namespace {

// Restores the process-wide language flag after a test that sets it.
class LanguageGuard {
public:
    // The language is saved on construction and restored in the destructor, so it comes back
    // however the test body ends.
    LanguageGuard() : m_saved(UILanguage()) {}
    ~LanguageGuard() { SetUILanguage(m_saved); }

private:
    Language m_saved;
};

// Numbers must be unique and both texts non-empty. Unique numbers, a table size equal to
// kUITextCount and every n below that count being present together prove the numbers are exactly 0
// through kUITextCount - 1, with no gaps and nothing out of range.
TEST(UITextTest, TableHoldsEveryNumberOnceInBothLanguages) {
    std::set<int> numbers;
    for (const UITextRow& row : UITextTable()) {
        EXPECT_TRUE(numbers.insert(row.number).second) << "duplicate row " << row.number;
        EXPECT_FALSE(row.japanese.empty()) << row.number;
        EXPECT_FALSE(row.english.empty()) << row.number;
    }
    EXPECT_EQ(UITextTable().size(), static_cast<std::size_t>(kUITextCount));
    for (int n = 0; n < kUITextCount; ++n) {
        EXPECT_TRUE(numbers.contains(n)) << n;
        EXPECT_TRUE(FindUIText(n, Language::Japanese).has_value()) << n;
        EXPECT_TRUE(FindUIText(n, Language::English).has_value()) << n;
    }
}

TEST(UITextTest, BindingEnglishRowsAreExact) {
    struct Case {
        int number;
        const char* text;
    };
    // Rows are pinned exactly as stored, including the '\r' in row 58 and the double space in row
    // 83. Rows 30 and 32 split the literal after \x88 because a hex escape would otherwise also
    // swallow the following digit 0 or 1.
    const Case cases[] = {
        {0, "ZaziraDavaro ZQX70"},
        {8, "Initial Pose is set in the Pose Editor.\nIs this OK with you?"},
        {13, "The Motion Data has not be set."},
        {16, "The Motion Data are overlapping.\nOverlapping time:%d"},
        {30,
         "The Loop Count is irregular.\xEF\xBC\x88"
         "0-255\xEF\xBC\x89"},
        {32,
         "Length is irregular.\xEF\xBC\x88"
         "1-600frame\xEF\xBC\x89"},
        {36, "Error in Initial Setting file(*.ini).\nApplication will now terminate."},
        {37, "Error in Servo Configuration file.\nApplication will now terminate"},
        {55, "Transfering Data is finished successfully."},
        {58,
         "Motion Data in the Scenario Data is not set in the motion slot.\rfile(%s) is not "
         "found in the motion slot."},
        {73, "No Servo is checked.."},
        {79, "The data path has not be set.\nSet it up on Initial Setting Window."},
        {83, "Cannot use  '-'"},
        {88,
         "The Setting of the Project was changed.\nPlease save the project to keep "
         "identification of the Project I"},
        {89, "\nDo you cancel data?"},
        {95, "Angle or Trque changed by system.\nPose Data need to be saved."},
        {105, "'OPTION' overlaps.\nOverlapping Time:%d-%d"},
        {107, "NONE"},
        {108, "Motion Slot %02d"},
        {109, "Scenario Slot %02d"},
        {110, "Gyro %d"},
        {112, "Use Kalmaris project file, ZQX70 is not Kalmaris."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetUIText(c.number, Language::English), c.text) << c.number;
    }
}

// Both full-width parentheses must be present, and no ASCII '(' may have replaced them.
TEST(UITextTest, FullWidthParenthesesAreKept) {
    // U+FF08 and U+FF09 in UTF-8, as rows 30 and 32 have always been written.
    for (int n : {30, 32}) {
        const std::string text = GetUIText(n, Language::English);
        EXPECT_NE(text.find("\xEF\xBC\x88"), std::string::npos) << n;
        EXPECT_NE(text.find("\xEF\xBC\x89"), std::string::npos) << n;
        EXPECT_EQ(text.find('('), std::string::npos) << n;
    }
}

// Rows 108 to 110 use half-width katakana, which are different code points from the full-width
// forms in row 0.
TEST(UITextTest, QuotedJapaneseRowsAreExact) {
    struct Case {
        int number;
        const char* text;
    };
    const Case cases[] = {
        {0, "モーションエディタ ZQX70"},
        {36, "初期設定ファイルが異常です\nアプリケーションを終了します"},
        {42, "編集中のプロジェクトデータがあります。\n保存しますか？"},
        {80, "トリミングモード中です。編集は行えません。"},
        {107, "なし"},
        {108, "ﾓｰｼｮﾝｽﾛｯﾄ %02d"},
        {109, "ｼﾅﾘｵｽﾛｯﾄ %02d"},
        {110, "ｼﾞｬｲﾛ %d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetUIText(c.number, Language::Japanese), c.text) << c.number;
    }
    // Half-width katakana: "ﾓ" is U+FF93, bytes EF BE 93.
    EXPECT_EQ(GetUIText(108, Language::Japanese).substr(0, 3), "\xEF\xBE\x93");
}

// Placeholders as printf sees them, found independently of the formatter.
std::vector<std::string> PrintfConversions(std::string_view text) {
    // Matches %, then flags, width, an optional precision and a letter or '%'. Unlike
    // ListPlaceholders it also reports "%%" and unsupported conversions: "100%%" gives {"%%"} here
    // but nothing there.
    static const std::regex kConversion("%[-+ #0]*[0-9]*(\\.[0-9]+)?[a-zA-Z%]");
    std::vector<std::string> result;
    // sregex_iterator works on std::string iterators, so the view is copied into a string that
    // lives through the whole loop.
    const std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), kConversion);
         it != std::sregex_iterator(); ++it) {
        result.push_back(it->str());
    }
    return result;
}

TEST(UITextTest, BothColumnsCarryTheSamePlaceholdersInOrder) {
    int rowsWithPlaceholders = 0;
    for (const UITextRow& row : UITextTable()) {
        const std::vector<std::string> english = PrintfConversions(row.english);
        EXPECT_EQ(PrintfConversions(row.japanese), english) << "row " << row.number;
        // Every conversion the table uses is one the formatter supports.
        EXPECT_EQ(ListPlaceholders(row.english), english) << "row " << row.number;
        EXPECT_EQ(ListPlaceholders(row.japanese), english) << "row " << row.number;
        if (!english.empty()) {
            ++rowsWithPlaceholders;
        }
    }
    // Adding or removing placeholders in any row changes this count.
    EXPECT_EQ(rowsWithPlaceholders, 17);  // 16 of the program's texts and the repeat count
}

TEST(UITextTest, BothColumnsCarryTheSameLineBreaks) {
    for (const UITextRow& row : UITextTable()) {
        for (char c : {'\n', '\r'}) {
            // Both '\n' and '\r' are counted per row, so a dialog lays out the same number of
            // lines in either language.
            EXPECT_EQ(std::count(row.japanese.begin(), row.japanese.end(), c),
                      std::count(row.english.begin(), row.english.end(), c))
                << "row " << row.number;
        }
    }
}

TEST(UITextTest, MissGivesNotFoundText) {
    // The miss text contains the requested number, so this line also shows that kUITextCount is
    // 116. INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
    // int.
    EXPECT_EQ(GetUIText(kUITextCount, Language::English), "ID:116 not found");
    EXPECT_EQ(GetUIText(-1, Language::English), "ID:-1 not found");
    EXPECT_EQ(GetUIText(kUITextCount, Language::Japanese), "ID:116 not found");
    EXPECT_EQ(GetUIText(-2147483647 - 1, Language::English), "ID:-2147483648 not found");
    EXPECT_FALSE(FindUIText(kUITextCount, Language::English).has_value());
    // Returned by value: a second miss does not change the first result.
    const std::string first = GetUIText(200, Language::English);
    const std::string second = GetUIText(300, Language::English);
    EXPECT_EQ(first, "ID:200 not found");
    EXPECT_EQ(second, "ID:300 not found");
}

TEST(UITextTest, CurrentLanguageFollowsTheFlag) {
    // Calls without a language argument follow the process-wide setting, which the guard restores
    // afterwards.
    LanguageGuard guard;
    SetUILanguage(Language::Japanese);
    EXPECT_EQ(GetUIText(107), "なし");
    EXPECT_EQ(FormatUIText(110, {3}), "ｼﾞｬｲﾛ 3");
    SetUILanguage(Language::English);
    EXPECT_EQ(GetUIText(107), "NONE");
    EXPECT_EQ(FormatUIText(110, {3}), "Gyro 3");
    EXPECT_EQ(GetUIText(kUITextCount), "ID:116 not found");
}

// Width pads on the left, and zero padding goes after the sign: -5 with %03d gives "-05". A value
// wider than the width is not cut. Argument text is inserted once and never scanned again, and %%
// gives one '%' without using an argument. A missing argument leaves the placeholder as written. A
// wrong kind also leaves it, but uses up the argument: in "%d and %s" the "x" is spent on %d and
// "y" fills %s.
TEST(FormatTextTest, Cases) {
    struct Case {
        const char* pattern;
        std::vector<TextArg> args;
        const char* expected;
    };
    const Case cases[] = {
        {"%02d", {3}, "03"},
        {"%02d", {123}, "123"},
        {"%02d", {-3}, "-3"},
        {"%03d", {-5}, "-05"},
        {"%3d", {7}, "  7"},
        {"%d", {0}, "0"},
        {"%d", {-2147483647 - 1}, "-2147483648"},
        {"Time:%d-%d", {10, 20}, "Time:10-20"},
        {"file(%s) missing", {"a%db%s%%.mtn"}, "file(a%db%s%%.mtn) missing"},
        {"%s", {std::string("x")}, "x"},
        {"%s", {std::string_view("")}, ""},
        {"%4s|", {"ab"}, "  ab|"},
        {"100%%", {}, "100%"},
        {"%%d", {5}, "%d"},
        {"no placeholders", {1, "x"}, "no placeholders"},
        // Too few arguments: the placeholder stays as it stands.
        {"%d-%d", {1}, "1-%d"},
        {"Slot %02d", {}, "Slot %02d"},
        // Mismatched kind: the placeholder stays, its argument is used up.
        {"%d", {"7"}, "%d"},
        {"%s", {7}, "%s"},
        {"%d and %s", {"x", "y"}, "%d and y"},
        // Not supported placeholders are plain text.
        {"%x %5.1f %-3d %", {1, 2, 3}, "%x %5.1f %-3d %"},
        {"%", {1}, "%"},
        {"50% done %d", {9}, "50% done 9"},
        {"%05s", {"a"}, "%05s"},
        {"%1234d", {1}, "%1234d"},
        // Extra arguments are ignored.
        {"%d", {1, 2, 3}, "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatText(c.pattern, c.args), c.expected) << c.pattern;
    }
}

// Neither a flag nor a character is taken for a number.
static_assert(!std::is_constructible_v<TextArg, bool>);
static_assert(!std::is_constructible_v<TextArg, char>);
// Only char and bool are refused among these: unsigned char, short, long long and unsigned are all
// accepted by the next test and print as numbers.
static_assert(std::is_constructible_v<TextArg, int>);
static_assert(std::is_constructible_v<TextArg, std::string>);

TEST(FormatTextTest, IntegerKinds) {
    const unsigned char byte = 200;
    const long long big = 1234567890123LL;
    const short negative = -7;
    // 200 stored in an unsigned char prints as a number rather than a character, and 1234567890123
    // prints in full beyond 32 bits.
    EXPECT_EQ(FormatText("%d %d %d %d", {byte, big, negative, 42u}), "200 1234567890123 -7 42");
}

TEST(FormatTextTest, UserTextIsNeverAPattern) {
    // The name is full of conversions, but as an argument it is copied in literally and never read
    // as a pattern.
    const std::string name = "%s%s%s%n%d";
    EXPECT_EQ(FormatUIText(58, Language::English, {name}),
              "Motion Data in the Scenario Data is not set in the motion slot.\rfile(%s%s%s%n%d) "
              "is not found in the motion slot.");
}

TEST(FormatTextTest, TableRowsFormat) {
    EXPECT_EQ(FormatUIText(108, Language::English, {3}), "Motion Slot 03");
    EXPECT_EQ(FormatUIText(109, Language::English, {12}), "Scenario Slot 12");
    EXPECT_EQ(FormatUIText(108, Language::Japanese, {3}), "ﾓｰｼｮﾝｽﾛｯﾄ 03");
    // Row 106 takes two numbers and row 71 takes one ID. Row 0 has no placeholders and needs no
    // arguments, and a miss ignores any arguments it is given.
    EXPECT_EQ(FormatUIText(106, Language::English, {10, 25}),
              "'MOTION' overlaps.\nOverlapping Time:10-25");
    EXPECT_EQ(FormatUIText(71, Language::English, {17}),
              "A servo(ID:17) in unavailable range is detected.\nThe angle of this servo will not "
              "be updated.");
    EXPECT_EQ(FormatUIText(0, Language::English, {}), "ZaziraDavaro ZQX70");
    EXPECT_EQ(FormatUIText(kUITextCount, Language::English, {5}), "ID:116 not found");
}

TEST(FormatTextTest, ListPlaceholders) {
    // Only supported conversions are listed, in order. %%, %x and a lone % are left out.
    EXPECT_EQ(ListPlaceholders("a %d b %02d c %s %% %x %"),
              (std::vector<std::string>{"%d", "%02d", "%s"}));
    EXPECT_TRUE(ListPlaceholders("").empty());
    EXPECT_TRUE(ListPlaceholders("100%%").empty());
}

}  // namespace
}  // namespace zqx
