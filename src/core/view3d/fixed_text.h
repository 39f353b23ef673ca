#pragma once

// The 3D files hold their texts in fixed-size character fields: a longer text is cut to the
// field's size, at a character boundary when the text is UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace zqx {

// The text cut to at most maxBytes bytes. A valid UTF-8 text is cut before the character that
// does not fit whole; other bytes (CP932 files) are cut at the byte limit.
std::string FitFixedText(std::string_view text, std::size_t maxBytes);

}  // namespace zqx
