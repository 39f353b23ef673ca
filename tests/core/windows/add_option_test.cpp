/*
 * Checks the logic of the add-option dialog against settings loaded from the shipped ini file. The
 * definition names come from CInitData, and the dialog opens on the first of them. UpdateAddOption
 * turns a typed length in seconds into tenths times MotionMinFrame, checks it against the frame
 * bounds, and returns a status and the choice it built.
 */
#include "core/windows/add_option.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/model/servo_catalogue.h"
#include "support/scratch_dir.h"

namespace zqx {
namespace {

// The shipped settings file with the motion frame bounds replaced.
CInitData SettingsWithFrames(int minFrame, int maxFrame) {
    // Rewrites the exact "MotionMinFrame=1" and "MotionMaxFrame=600" lines of the shipped file,
    // then loads the result through a scratch file with an empty servo catalogue.
    std::ifstream in(std::filesystem::path(ZQX_SOURCE_DIR) / "data" / "ZaziraDavaroZQX70.ini",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string ini = text.str();
    const auto replace = [&ini](const std::string& from, const std::string& to) {
        const std::size_t at = ini.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        ini.replace(at, from.size(), to);
    };
    replace("MotionMinFrame=1\n", "MotionMinFrame=" + std::to_string(minFrame) + "\n");
    replace("MotionMaxFrame=600\n", "MotionMaxFrame=" + std::to_string(maxFrame) + "\n");
    test::ScratchDir dir;
    CInitData settings;
    EXPECT_TRUE(settings.Load(dir.Write("s.ini", ini), ServoCatalogue{}).Ok());
    return settings;
}

TEST(AddOptionTest, OpensOnTheFirstDefinitionOfTheSettings) {
    CInitData settings = SettingsWithFrames(1, 600);
    EXPECT_EQ(OptionDefinitionNames(settings),
              (std::vector<std::string>{"LED1", "LED2", "Buzzer"}));
    EXPECT_EQ(OpenAddOption(settings), (AddOptionValues{0, ""}));
    // After Release there are no definitions, so opening gives -1 and updating reports
    // NoDefinition.
    settings.Release();
    EXPECT_TRUE(OptionDefinitionNames(settings).empty());
    EXPECT_EQ(OpenAddOption(settings).definition, -1);
    EXPECT_EQ(UpdateAddOption({-1, "1"}, settings).status, AddOptionStatus::NoDefinition);
}

// Whole tenths are read from the start of the text, and the remainder is dropped. With a minimum
// of 10, "1" is 10 tenths, giving 100. "0.05" is 0 tenths, giving 0, which is below the minimum.
// "60.1" gives 6010, which is above 6000. Blank or trailing text around a number is allowed, while
// empty text gives NoLength.
TEST(AddOptionTest, LengthIsTenthsTimesTheMinimumFrameWithinTheBounds) {
    struct Case {
        int minFrame;
        int maxFrame;
        std::string text;
        AddOptionStatus status;
        int length;
    };
    const Case cases[] = {
        // MotionMinFrame 10, MotionMaxFrame 6000: 0.05 gives 0, 1 gives 100.
        {10, 6000, "0.05", AddOptionStatus::LengthIrregular, 0},
        {10, 6000, "1", AddOptionStatus::Ok, 100},
        {10, 6000, "0.1", AddOptionStatus::Ok, 10},
        {10, 6000, "60", AddOptionStatus::Ok, 6000},
        {10, 6000, "60.1", AddOptionStatus::LengthIrregular, 0},
        // The shipped bounds: seconds to ticks, cut, not rounded.
        {1, 600, "2.59", AddOptionStatus::Ok, 25},
        {1, 600, "60.0", AddOptionStatus::Ok, 600},
        {1, 600, "60.09", AddOptionStatus::Ok, 600},
        {1, 600, "60.1", AddOptionStatus::LengthIrregular, 0},
        {1, 600, "0.09", AddOptionStatus::LengthIrregular, 0},
        {1, 600, "-1", AddOptionStatus::LengthIrregular, 0},
        {1, 600, "abc", AddOptionStatus::LengthIrregular, 0},
        {1, 600, " 1.5s", AddOptionStatus::Ok, 15},
        {1, 600, "", AddOptionStatus::NoLength, 0},
        // Far beyond int: refused, not wrapped into a length that passes.
        {1, 600, "429496730", AddOptionStatus::LengthIrregular, 0},
        {1, 600, "1e300", AddOptionStatus::Ok, 10},  // "1", then text that is not a number
        {1, 600, std::string(400, '9'), AddOptionStatus::LengthIrregular, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " with " + std::to_string(c.minFrame) + ".." +
                     std::to_string(c.maxFrame));
        const CInitData settings = SettingsWithFrames(c.minFrame, c.maxFrame);
        const AddOptionResult result = UpdateAddOption({1, c.text}, settings);
        EXPECT_EQ(result.status, c.status);
        if (c.status == AddOptionStatus::Ok) {
            // The choice holds the definition, its kind and the length; in the shipped file each
            // kind equals its index.
            EXPECT_EQ(result.choice, (AddOptionChoice{1, 1, c.length}));
        }
    }
}

TEST(AddOptionTest, TheChoiceCarriesTheKindOfTheChosenDefinition) {
    const CInitData settings = SettingsWithFrames(1, 600);
    EXPECT_EQ(UpdateAddOption({2, "0.5"}, settings).choice, (AddOptionChoice{2, 2, 5}));
    EXPECT_EQ(UpdateAddOption({0, "0.5"}, settings).choice, (AddOptionChoice{0, 0, 5}));
    // There are only three definitions, so index 3 is refused.
    EXPECT_EQ(UpdateAddOption({3, "0.5"}, settings).status, AddOptionStatus::NoDefinition);
}

}  // namespace
}  // namespace zqx
