#pragma once

// Texts stored in the project's files are bytes: UTF-8 when this program or a UTF-8 system wrote
// them, CP932 (Shift-JIS as Japanese Windows systems write it) when they come from such a system.
// Where a stored text is compared with a text of the program (a choice of a list, a name), both
// forms count as the same text: the stored bytes are read as UTF-8 when they are valid UTF-8, and
// as CP932 otherwise.

#include <optional>
#include <string>
#include <string_view>

namespace zqx {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The CP932 bytes as UTF-8; nothing when they are not valid CP932.
std::optional<std::string> Cp932ToUtf8(std::string_view bytes);

// The UTF-8 form of a stored text: the bytes themselves when they are valid UTF-8, else their
// CP932 reading, else the bytes unchanged.
std::string StoredTextAsUtf8(std::string_view stored);

// Whether a stored text (UTF-8 or CP932) is the program's text `utf8`, character for character.
bool SameStoredText(std::string_view stored, std::string_view utf8);

}  // namespace zqx
