#include "core/view3d/fixed_text.h"

#include "core/base/text_encoding.h"

namespace zqx {

std::string FitFixedText(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return std::string(text);
    }
    std::size_t end = maxBytes;
    if (IsValidUtf8(text)) {
        // Back off over the continuation bytes of the character the limit falls into.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
    }
    return std::string(text.substr(0, end));
}

}  // namespace zqx
