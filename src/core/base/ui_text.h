#pragma once

// The message texts. A constant table of 113 rows, numbers 0 to 112, each with its Japanese
// (UTF-8) and English text; text 0 is the application title and the caption of every message
// box, the others are message bodies. GetUIText looks a number up in the current language (the
// process-wide flag of language.h) or in an explicit one; an unknown number yields
// "ID:<number> not found". Both columns of a row carry the same placeholders in the same order,
// so either is formatted with the same arguments.
//
// Placeholders are formatted type-safely by FormatText: the arguments are integers or strings,
// paired with the placeholders in order, and an argument string is inserted verbatim (it is never
// read as a pattern). Supported forms, exactly those the table uses plus their obvious relatives:
//   %d, %<width>d, %0<width>d   decimal integer, space or zero padded to width ("%02d": 3 -> "03")
//   %s, %<width>s               string, space padded to width
//   %%                          a literal '%'
// Anything else after a '%' is not a placeholder and is copied as it stands. A placeholder that
// has no argument left, or whose argument is of the other kind, is copied as it stands too (its
// argument, if any, is still used up, so later placeholders keep their pairing); extra arguments
// are ignored. Formatting never fails and never reads past its arguments.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/base/language.h"

namespace zqx {

// Number of rows of the message text table (numbers 0..112).
inline constexpr int kUITextCount = 116;
// Text 0: the application title, the caption of every message box.
inline constexpr int kAppTitleText = 0;

struct UITextRow {
    int number;
    std::string_view japanese;
    std::string_view english;
};

// The whole table in its order (for tests and tools).
std::span<const UITextRow> UITextTable();

// The text of the first row whose number equals `number`, or nullopt when there is none.
std::optional<std::string_view> FindUIText(int number, Language language);

// The text of the first row whose number equals `number`; "ID:<number> not found" when none.
std::string GetUIText(int number, Language language);
// The same in the current language (UILanguage()).
std::string GetUIText(int number);

// The integer types a TextArg takes: every integral type except bool and the character types,
// so that neither a flag nor a character is formatted as a number by mistake.
template <typename T>
concept TextArgInteger =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
    !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
    !std::is_same_v<T, char32_t>;

// One formatting argument: an integer or a string (the string is copied).
class TextArg {
public:
    template <TextArgInteger T>
    TextArg(T value) : m_isInteger(true), m_integer(static_cast<std::int64_t>(value)) {}
    TextArg(std::string_view value) : m_string(value) {}
    TextArg(const std::string& value) : m_string(value) {}
    TextArg(const char* value) : m_string(value != nullptr ? value : "") {}

    bool IsInteger() const { return m_isInteger; }
    std::int64_t Integer() const { return m_integer; }
    const std::string& String() const { return m_string; }

private:
    bool m_isInteger = false;
    std::int64_t m_integer = 0;
    std::string m_string;
};

// `pattern` with its placeholders replaced by `args` in order (see the rules above).
std::string FormatText(std::string_view pattern, std::span<const TextArg> args);
std::string FormatText(std::string_view pattern, std::initializer_list<TextArg> args);

// The placeholders of `pattern` in order, each as its text ("%d", "%02d", "%s"); "%%" and text
// that is not a supported placeholder are not listed.
std::vector<std::string> ListPlaceholders(std::string_view pattern);

// GetUIText(number, ...) formatted with `args`. A miss gives the "ID:<number> not found" text.
std::string FormatUIText(int number, Language language, std::initializer_list<TextArg> args);
std::string FormatUIText(int number, std::initializer_list<TextArg> args);

}  // namespace zqx
