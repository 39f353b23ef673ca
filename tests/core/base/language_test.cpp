/*
 * Tests how the user-interface language is chosen. ChooseLanguage picks Japanese or English from a
 * language name, a Shift flag and an optional override. LanguageNameFromLocale turns the LC_ALL,
 * LC_MESSAGES and LANG values into such a name, and SystemLanguageName reads those values from the
 * real environment. ParseLanguageOption accepts the command-line codes, and SetUILanguage and
 * UILanguage keep a process-wide setting. Tests that change the environment or the process-wide
 * setting put back the earlier values, so later tests see what they started with.
 */
#include "core/base/language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace zqx {
namespace {

// The name match is case-sensitive: "japanese" and "Japanes" fall to English, while "Japanese
// (Japan)" still counts as Japanese. With no override, Shift forces English even for a Japanese
// name. Every other name, the empty one included, gives English.
TEST(LanguageTest, ChooseLanguage) {
    struct Case {
        const char* name;
        bool shift;
        // When set, this decides the result alone; neither the name nor Shift is looked at.
        std::optional<Language> override;
        Language expected;
    };
    const Case cases[] = {
        {"Japanese", false, std::nullopt, Language::Japanese},
        {"Japanese (Japan)", false, std::nullopt, Language::Japanese},
        {"Japanese", true, std::nullopt, Language::English},
        {"English", false, std::nullopt, Language::English},
        {"English", true, std::nullopt, Language::English},
        {"German", false, std::nullopt, Language::English},
        {"Japanes", false, std::nullopt, Language::English},
        {"japanese", false, std::nullopt, Language::English},
        {"", false, std::nullopt, Language::English},
        // An override wins over the name and over Shift.
        {"English", false, Language::Japanese, Language::Japanese},
        {"Japanese", true, Language::Japanese, Language::Japanese},
        {"Japanese", false, Language::English, Language::English},
        {"", true, Language::English, Language::English},
    };
    for (const Case& c : cases) {
        // The message leaves out the override, so a failing override row is identified by its name
        // and Shift values.
        EXPECT_EQ(ChooseLanguage(c.name, c.shift, c.override), c.expected)
            << "name '" << c.name << "' shift " << c.shift;
    }
}

// The first non-empty variable wins, in the order LC_ALL, LC_MESSAGES, LANG. Only the language
// part before '_', '.' or '@' is compared with "ja". C, POSIX, an empty value and every other
// language give "English".
TEST(LanguageTest, LanguageNameFromLocale) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {"", "", "ja_JP.UTF-8", "Japanese"},
        {"", "", "ja", "Japanese"},
        {"", "", "ja_JP.eucJP", "Japanese"},
        {"", "", "ja.UTF-8", "Japanese"},
        {"", "", "ja@modifier", "Japanese"},
        {"", "", "en_US", "English"},
        {"", "", "en_US.UTF-8", "English"},
        {"", "", "C", "English"},
        {"", "", "POSIX", "English"},
        {"", "", "C.UTF-8", "English"},
        {"", "", "", "English"},
        {"", "", "de_DE.UTF-8", "English"},
        // Only the language part "ja" counts: "jav" is not Japanese.
        {"", "", "jav_ID", "English"},
        // The first non-empty variable decides.
        {"en_US.UTF-8", "", "ja_JP.UTF-8", "English"},
        {"ja_JP.UTF-8", "", "en_US.UTF-8", "Japanese"},
        {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", "English"},
        {"", "ja_JP.UTF-8", "en_US.UTF-8", "Japanese"},
        {"", "en_GB.UTF-8", "ja_JP.UTF-8", "English"},
        {"", "", "ja_JP.UTF-8", "Japanese"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageNameFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
            << "LC_ALL '" << c.lcAll << "' LC_MESSAGES '" << c.lcMessages << "' LANG '" << c.lang
            << "'";
    }
}

// The derived name goes straight into ChooseLanguage, so Shift still switches a Japanese locale to
// English.
TEST(LanguageTest, LocaleNameFeedsTheChoice) {
    EXPECT_EQ(ChooseLanguage(LanguageNameFromLocale("", "", "ja_JP.UTF-8"), false),
              Language::Japanese);
    EXPECT_EQ(ChooseLanguage(LanguageNameFromLocale("", "", "ja_JP.UTF-8"), true),
              Language::English);
    EXPECT_EQ(ChooseLanguage(LanguageNameFromLocale("", "", "en_US"), false), Language::English);
}

// Reads the real environment; the test sets the three variables itself and restores them.
class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // std::nullopt records that a variable was unset, so TearDown can remove it instead of
            // leaving it set to an empty string.
            m_saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        // m_saved[i] belongs to kNames[i] because SetUp pushed the values in the same order.
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (m_saved[i].has_value()) {
                // The final argument 1 overwrites whatever value the test body left behind.
                setenv(kNames[i], m_saved[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }

    // The order of these names is also the order of the entries in m_saved.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> m_saved;
};

TEST_F(EnvironmentTest, SystemLanguageNameReadsTheEnvironment) {
    // With LANG set alone, LANG decides. Setting LC_ALL=C then overrides it. With all three unset,
    // the result is English.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(SystemLanguageName(), "Japanese");
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(SystemLanguageName(), "English");
    unsetenv("LC_ALL");
    unsetenv("LANG");
    EXPECT_EQ(SystemLanguageName(), "English");
}

TEST(LanguageTest, ParseLanguageOption) {
    // Only the exact lowercase two-letter codes are accepted. There is no case folding, trimming
    // or long form, and any other input gives std::nullopt.
    EXPECT_EQ(ParseLanguageOption("ja"), Language::Japanese);
    EXPECT_EQ(ParseLanguageOption("en"), Language::English);
    for (const char* bad : {"", "JA", "EN", "jp", "japanese", "english", "ja ", " en", "e"}) {
        EXPECT_FALSE(ParseLanguageOption(bad).has_value()) << "'" << bad << "'";
    }
}

TEST(LanguageTest, FlagIsSetAndRead) {
    // The setting is process-wide, so the earlier value is put back at the end for the tests that
    // follow.
    const Language saved = UILanguage();
    SetUILanguage(Language::Japanese);
    EXPECT_EQ(UILanguage(), Language::Japanese);
    SetUILanguage(Language::English);
    EXPECT_EQ(UILanguage(), Language::English);
    SetUILanguage(saved);
}

}  // namespace
}  // namespace zqx
