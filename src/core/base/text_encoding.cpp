/*
 * Decides whether stored bytes are UTF-8 and, when they are not, reads them as CP932 through
 * iconv. IsValidUtf8 is consulted first both when converting a stored text and when comparing one,
 * so a byte string that is valid UTF-8 is never given a CP932 reading.
 */
#include "core/base/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <vector>

namespace zqx {

bool IsValidUtf8(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        int length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // A lead of 0xC0 or 0xC1 could only start an overlong two-byte form, and a lead above 0xF4
        // starts a code point beyond U+10FFFF, so both are rejected here.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (at + static_cast<std::size_t>(length) > bytes.size()) {
            return false;
        }
        for (int i = 1; i < length; ++i) {
            const auto trail = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
            if ((trail & 0xC0u) != 0x80u) {
                return false;
            }
            code = (code << 6) | (trail & 0x3Fu);
        }
        // E0 80 80 decodes to 0, which is below 0x800 and so rejected as an overlong form.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return false;
        }
        at += static_cast<std::size_t>(length);
    }
    return true;
}

std::optional<std::string> Cp932ToUtf8(std::string_view bytes) {
    const iconv_t converter = iconv_open("UTF-8", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    // A CP932 character is one or two bytes and becomes at most three bytes of UTF-8.
    std::vector<char> in(bytes.begin(), bytes.end());
    // Three output bytes per input byte cover the worst case, so the output buffer never runs out
    // during the single iconv call.
    std::vector<char> out(bytes.size() * 3 + 4);
    char* inAt = in.data();
    std::size_t inLeft = in.size();
    char* outAt = out.data();
    std::size_t outLeft = out.size();
    const std::size_t converted = iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
    iconv_close(converter);
    // A truncated final double-byte character leaves input unconverted, so it is rejected just
    // like an invalid sequence.
    if (converted == static_cast<std::size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    return std::string(out.data(), out.size() - outLeft);
}

std::string StoredTextAsUtf8(std::string_view stored) {
    if (IsValidUtf8(stored)) {
        return std::string(stored);
    }
    if (std::optional<std::string> decoded = Cp932ToUtf8(stored)) {
        return *std::move(decoded);
    }
    return std::string(stored);
}

bool SameStoredText(std::string_view stored, std::string_view utf8) {
    if (stored == utf8) {
        return true;
    }
    // Valid UTF-8 that already differs byte for byte is not tried as CP932, in line with
    // StoredTextAsUtf8.
    if (IsValidUtf8(stored)) {
        return false;
    }
    const std::optional<std::string> decoded = Cp932ToUtf8(stored);
    return decoded.has_value() && *decoded == utf8;
}

}  // namespace zqx
