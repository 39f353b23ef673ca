/*
 * Works out the interface language and keeps it in one atomic process-wide value.
 * SystemLanguageName passes LC_ALL, LC_MESSAGES and LANG to LanguageNameFromLocale. ChooseLanguage
 * weighs that name against the Shift state and an override parsed by ParseLanguageOption.
 * SetUILanguage stores a choice, and UILanguage reads it.
 */
#include "core/base/language.h"

#include <atomic>
#include <cstdlib>

namespace zqx {

namespace {

// Relaxed ordering is enough, because only this value is shared and no other data is published
// along with it.
std::atomic<Language> g_uiLanguage{Language::English};

std::string_view EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

// True when the locale value names the Japanese language: "ja" followed by the end of the
// value or by the territory, codeset or modifier separator.
bool IsJapaneseLocale(std::string_view value) {
    // A third character that is not a separator fails, so "jax" is not Japanese.
    if (!value.starts_with("ja")) {
        return false;
    }
    if (value.size() == 2) {
        return true;
    }
    const char next = value[2];
    return next == '_' || next == '.' || next == '@';
}

}  // namespace

Language ChooseLanguage(std::string_view systemLanguageName, bool leftShiftHeld,
                        std::optional<Language> override) {
    // The override beats the Shift key, which beats the system name.
    if (override.has_value()) {
        return *override;
    }
    if (leftShiftHeld) {
        return Language::English;
    }
    return systemLanguageName.starts_with("Japanese") ? Language::Japanese : Language::English;
}

std::string LanguageNameFromLocale(std::string_view lcAll, std::string_view lcMessages,
                                   std::string_view lang) {
    // Only the first non-empty variable is looked at, so LC_ALL="C" with LANG="ja_JP" gives
    // English.
    std::string_view deciding = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    return IsJapaneseLocale(deciding) ? "Japanese" : "English";
}

std::string SystemLanguageName() {
    return LanguageNameFromLocale(EnvironmentValue("LC_ALL"), EnvironmentValue("LC_MESSAGES"),
                                  EnvironmentValue("LANG"));
}

std::optional<Language> ParseLanguageOption(std::string_view value) {
    if (value == "ja") {
        return Language::Japanese;
    }
    if (value == "en") {
        return Language::English;
    }
    return std::nullopt;
}

void SetUILanguage(Language language) {
    g_uiLanguage.store(language, std::memory_order_relaxed);
}

Language UILanguage() {
    return g_uiLanguage.load(std::memory_order_relaxed);
}

}  // namespace zqx
