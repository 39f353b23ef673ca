/*
 * Checks the caption table and its string lookup. Japanese texts sit at ids 101..799 and their
 * English texts at the same number plus 1000. FindCaptionString looks up a raw id. LoadCaption
 * takes only the base number and picks the language, either passed in or taken from the global
 * flag. Missing numbers yield empty text.
 */
#include "core/base/captions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/base/language.h"

namespace zqx {
namespace {

// Each table row's number must appear once and lie within the Japanese id range.
TEST(CaptionsTest, NumbersAreUniqueAndInRange) {
    std::set<int> numbers;
    for (const CaptionRow& row : CaptionTable()) {
        EXPECT_TRUE(numbers.insert(row.number).second) << "duplicate caption " << row.number;
        EXPECT_GE(row.number, 101);
        EXPECT_LE(row.number, 799);
    }
    EXPECT_FALSE(numbers.empty());
}

TEST(CaptionsTest, EveryStringHasItsCounterpart) {
    // Walk the whole id space: every Japanese N has
    // its English N + 1000 and every English N + 1000 its Japanese N, none of them empty.
    int japanese = 0;
    int english = 0;
    // The loop starts below zero and stops past 1799 so that strings stored outside both id ranges
    // would be caught by the else branch.
    for (int id = -10; id < 2200; ++id) {
        const std::optional<std::string_view> text = FindCaptionString(id);
        if (!text.has_value()) {
            continue;
        }
        EXPECT_FALSE(text->empty()) << id;
        if (id >= 101 && id <= 799) {
            ++japanese;
            EXPECT_TRUE(FindCaptionString(id + 1000).has_value()) << id;
        } else if (id >= 1101 && id <= 1799) {
            ++english;
            EXPECT_TRUE(FindCaptionString(id - 1000).has_value()) << id;
        } else {
            ADD_FAILURE() << "caption string outside 101..799 and 1101..1799: " << id;
        }
    }
    // With every id paired to its partner, equal counts plus a count equal to the table size mean
    // each row has one Japanese and one English string.
    EXPECT_EQ(japanese, english);
    EXPECT_EQ(static_cast<std::size_t>(japanese), CaptionTable().size());
}

// Numbers need not be consecutive: 125 lies between kSynchOn and kStartTrimming and has no
// caption, as the missing-number test confirms.
TEST(CaptionsTest, FixedNumbers) {
    EXPECT_EQ(caption::kDisconnect, 121);
    EXPECT_EQ(caption::kConnect, 122);
    EXPECT_EQ(caption::kSynchOff, 123);
    EXPECT_EQ(caption::kSynchOn, 124);
    EXPECT_EQ(caption::kStartTrimming, 126);
    EXPECT_EQ(caption::kStopTrimming, 245);
    // FindCaptionString takes the stored id, so the English texts are reached at base number plus
    // 1000.
    EXPECT_EQ(FindCaptionString(1121), "Disconnect");
    EXPECT_EQ(FindCaptionString(1122), "Connect");
    EXPECT_EQ(FindCaptionString(1123), "Synch OFF");
    EXPECT_EQ(FindCaptionString(1124), "Synch ON");
    EXPECT_EQ(FindCaptionString(1126), "Start Trimming");
    EXPECT_EQ(FindCaptionString(1245), "Stop Trimming");
    EXPECT_EQ(FindCaptionString(122), "接続");
}

// Each expected English text must match exactly as written, including the leading space of the
// temp-save tip.
TEST(CaptionsTest, EnglishAsGiven) {
    using namespace caption;
    struct Case {
        int number;
        const char* english;
    };
    const Case cases[] = {
        {kCommunicationGroup, "Communication"},
        {kTrimmingTransfer, "Trimming Tranfser"},
        {kMovePosesAltogether, "Move Poses altogether"},
        {kMoveMotionsAltogether, "Move Motions altogether"},
        {kInfoTotalTime, "Total Time"},
        {kTipTempSave, " Save Temp Pose"},
        {kTipAllServoTorqueOn, "All Servo Torque ON"},
        {kTipMotionZoomIn, "Zoom In"},
        {kTipScenarioZoomIn, "Zoon In"},
        {kTipScenarioZoomOut, "Zoom Out"},
        {kTipMakePose, "Make"},
        {kTipDeleteFilename, "Deletion of File Name"},
        {kTipLoadTC, "Load Torque&Compliance Slope"},
        {kMainWindowTitle, "Motion Editor for ZQX70"},
        {kTreePose, "POSE"},
        {kTreeMotion, "MOTION"},
        {kTreeScenario, "SCENARIO"},
        {kProjectFileFilter, "Project File (*.prj)|*.prj|All files (*.*)|*.*||"},
        {kManualFile, "ZQX-70ME_EN_manual.pdf"},
        {kMenuRobotProperty, "Robot Propaty"},
        {kMenuTransferTrimFromFile, "Transfer Trim Data from File"},
        {kMenuJyroSetting, "Jyro Setting"},
        {kMenuManual, "Manual[pdf]"},
        {kMenuAbout, "About ...."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadCaption(c.number, Language::English), c.english) << c.number;
    }
}

TEST(CaptionsTest, JapaneseAsQuoted) {
    using namespace caption;
    EXPECT_EQ(LoadCaption(kMainWindowTitle, Language::Japanese), "モーションエディタ ZQX-70用");
    EXPECT_EQ(LoadCaption(kTreePose, Language::Japanese), "ﾎﾟｰｽﾞ");
    EXPECT_EQ(LoadCaption(kTreeMotion, Language::Japanese), "ﾓｰｼｮﾝ");
    EXPECT_EQ(LoadCaption(kTreeScenario, Language::Japanese), "ｼﾅﾘｵ");
    EXPECT_EQ(LoadCaption(kManualFile, Language::Japanese), "ZQX-70ME_取扱説明書.pdf");
}

// The filter is a '|' separated list that ends in "||", so a translation must keep the separator
// count and the patterns.
TEST(CaptionsTest, FilterKeepsItsShapeInJapanese) {
    // Same number of '|' separated fields and the same patterns in both languages.
    const std::string ja = LoadCaption(caption::kProjectFileFilter, Language::Japanese);
    const std::string en = LoadCaption(caption::kProjectFileFilter, Language::English);
    EXPECT_EQ(std::count(ja.begin(), ja.end(), '|'), std::count(en.begin(), en.end(), '|'));
    EXPECT_NE(ja.find("|*.prj|"), std::string::npos);
    EXPECT_TRUE(ja.ends_with("|*.*||"));
}

TEST(CaptionsTest, MissingNumbersGiveEmptyText) {
    for (int n : {0, 100, 125, 800, 999, -1}) {
        EXPECT_EQ(LoadCaption(n, Language::English), "") << n;
        EXPECT_EQ(LoadCaption(n, Language::Japanese), "") << n;
    }
    // Callers pass N, never N + 1000.
    EXPECT_EQ(LoadCaption(1122, Language::Japanese), "");
    EXPECT_EQ(LoadCaption(1122, Language::English), "");
    // The extreme int values lie in neither id range and must give no text.
    EXPECT_FALSE(FindCaptionString(-2147483647 - 1).has_value());
    EXPECT_FALSE(FindCaptionString(2147483647).has_value());
}

// The language flag is global, so the test saves it and restores it at the end; EXPECT failures do
// not stop the test, so the restore still runs.
TEST(CaptionsTest, CurrentLanguageFollowsTheFlag) {
    const Language saved = UILanguage();
    SetUILanguage(Language::Japanese);
    EXPECT_EQ(LoadCaption(caption::kConnect), "接続");
    SetUILanguage(Language::English);
    EXPECT_EQ(LoadCaption(caption::kConnect), "Connect");
    SetUILanguage(saved);
}

}  // namespace
}  // namespace zqx
