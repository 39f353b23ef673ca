#pragma once

// The bridge between the core's byte strings and Qt's QString. Texts the program makes (message
// texts, captions) are UTF-8. Names read from files are kept as bytes: they are shown as UTF-8
// when they are valid UTF-8, else as Shift-JIS (CP932; files made on Japanese Windows systems).
// Names typed by the user are stored as UTF-8.

#include <QString>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/base/ui_text.h"

namespace zqx {

// Caption string N in the current language.
QString Caption(int n);
// Message text `number` in the current language, formatted with `args`.
QString UIText(int number, std::initializer_list<TextArg> args = {});

// Bytes of a name as a QString: UTF-8 when valid, else CP932.
QString FromBytes(std::string_view bytes);
// A QString as the UTF-8 bytes the core stores.
std::string ToBytes(const QString& text);

// A file dialog filter of the caption table ("Name (*.ext)|*.ext|All files (*.*)|*.*||") in
// Qt's syntax ("Name (*.ext);;All files (*)"). Each description/pattern pair becomes one Qt
// filter; a description without the pattern in parentheses gets it appended, and "*.*" becomes
// "*" so that files without a dot are listed too.
QString QtFileFilter(std::string_view filter);

}  // namespace zqx
