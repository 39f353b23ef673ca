#pragma once

// The language of the user interface. It is chosen once at start-up, before the first window
// exists, and never changes afterwards: the choice itself is a pure function of the system's
// language name, the state of the left Shift key and an optional explicit override (the
// programs' `--lang ja|en` option), so that it can be tested without a desktop. The chosen
// language is then stored in one process-wide flag (SetUILanguage) that the text lookups
// (GetUIText, LoadCaption) read. The flag is atomic, so a worker thread may look texts up.

#include <optional>
#include <string>
#include <string_view>

namespace zqx {

enum class Language { Japanese, English };

// Japanese exactly when the first 8 characters of `systemLanguageName` are "Japanese" (case
// sensitive) and the left Shift key is not held; English otherwise. An override wins over both.
Language ChooseLanguage(std::string_view systemLanguageName, bool leftShiftHeld,
                        std::optional<Language> override = std::nullopt);

// The English name of the system language, as the Windows locale query gives it, derived from
// the POSIX locale variables: the first non-empty of LC_ALL, LC_MESSAGES, LANG decides (as
// POSIX does). A value whose language part is "ja" ("ja", "ja_JP.UTF-8", "ja.eucJP",
// "ja@cjknarrow") gives "Japanese"; anything else, including "C", "POSIX" and all three empty,
// gives "English".
std::string LanguageNameFromLocale(std::string_view lcAll, std::string_view lcMessages,
                                   std::string_view lang);

// LanguageNameFromLocale over the real environment (unset variables count as empty).
std::string SystemLanguageName();

// The value of the `--lang` option: "ja" gives Japanese, "en" English; anything else (including
// an empty value and other spellings) is nullopt, a usage error for the caller to report.
std::optional<Language> ParseLanguageOption(std::string_view value);

// The process-wide language flag. English until set; set once at start-up.
void SetUILanguage(Language language);
Language UILanguage();

}  // namespace zqx
