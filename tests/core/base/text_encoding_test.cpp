#include "core/base/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace zqx {
namespace {

TEST(TextEncodingTest, RecognisesWellFormedUtf8Only) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"Motion Slot 01", true},
        {"\xEF\xBE\x93\xEF\xBD\xB0\xEF\xBD\xBC\xEF\xBD\xAE\xEF\xBE\x9D", true},  // ﾓｰｼｮﾝ
        {"\xF0\x9F\x98\x80", true},                                              // U+1F600
        {"\xC0\xAF", false},                                                     // overlong '/'
        {"\xE0\x80\xAF", false},                                                 // overlong '/'
        {"\xED\xA0\x80", false},                                                 // a surrogate
        {"\xF4\x90\x80\x80", false},                                             // above U+10FFFF
        {"\xE3\x81", false},                                                     // cut short
        {"\xD3\xB0\xBC\xAE\xDD", false},  // ﾓｰｼｮﾝ in CP932
        {"\x82\xC8\x82\xB5", false},      // なし in CP932
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
    }
}

TEST(TextEncodingTest, StoredCp932TextIsTheSameTextAsItsUtf8Form) {
    // Half-width katakana, hiragana and kanji as a Japanese system stores them.
    EXPECT_TRUE(
        SameStoredText("\xD3\xB0\xBC\xAE\xDD\xBD\xDB\xAF\xC4 03",
                       "\xEF\xBE\x93\xEF\xBD\xB0\xEF\xBD\xBC\xEF\xBD\xAE\xEF\xBE\x9D\xEF\xBD"
                       "\xBD\xEF\xBE\x9B\xEF\xBD\xAF\xEF\xBE\x84 03"));  // ﾓｰｼｮﾝｽﾛｯﾄ 03
    EXPECT_TRUE(SameStoredText("\x82\xC8\x82\xB5", "\xE3\x81\xAA\xE3\x81\x97"));  // なし
    EXPECT_TRUE(SameStoredText("\x88\xDA\x93\xAE", "\xE7\xA7\xBB\xE5\x8B\x95"));  // 移動
    EXPECT_TRUE(SameStoredText("NONE", "NONE"));
    EXPECT_EQ(StoredTextAsUtf8("\x82\xC8\x82\xB5"), "\xE3\x81\xAA\xE3\x81\x97");
    EXPECT_EQ(StoredTextAsUtf8("G-Sensor"), "G-Sensor");
}

TEST(TextEncodingTest, DifferentOrBrokenTextsAreNotTheSame) {
    EXPECT_FALSE(SameStoredText("Motion Slot 3", "Motion Slot 03"));
    EXPECT_FALSE(SameStoredText("\x82\xC8", "\xE3\x81\xAA\xE3\x81\x97"));      // な alone
    EXPECT_FALSE(SameStoredText("\x82", "\xE3\x81\xAA"));                      // a lead byte alone
    EXPECT_FALSE(SameStoredText("\xE3\x81\xAA", "\xE3\x81\xAA\xE3\x81\x97"));  // UTF-8 prefix
    EXPECT_FALSE(Cp932ToUtf8("\x82").has_value());
    // Bytes that are neither UTF-8 nor CP932 stay as they are.
    EXPECT_EQ(StoredTextAsUtf8("\x82"), "\x82");
}

}  // namespace
}  // namespace zqx
