#include "core/view3d/fixed_text.h"

#include "core/base/text_encoding.h"

namespace zqx {

namespace {

// A CP932 lead byte: the first of a two-byte character.
bool IsCp932Lead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace

std::string FitFixedText(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return std::string(text);
    }
    std::size_t end = 0;
    if (IsValidUtf8(text)) {
        // Back off over the continuation bytes of the character the limit falls into.
        end = maxBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
    } else {
        // CP932, as files from Japanese systems hold it: whole two-byte characters only.
        while (end < maxBytes) {
            const std::size_t width = IsCp932Lead(static_cast<unsigned char>(text[end])) ? 2 : 1;
            if (end + width > maxBytes) {
                break;
            }
            end += width;
        }
    }
    return std::string(text.substr(0, end));
}

}  // namespace zqx
