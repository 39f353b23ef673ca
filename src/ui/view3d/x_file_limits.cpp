#include "ui/view3d/x_file_limits.h"

#include <algorithm>
#include <cctype>

namespace zqx {

namespace {

constexpr std::size_t kHeaderSize = 16;  // "xof 0303txt 0032"
constexpr std::uint64_t kAlwaysAllowed = 1u << 20;

// Text: a count is a whole number that opens a field: it follows a '{' or the ';' that ends
// the field before it, and a ';' ends it. Numbers after a ',' are elements of an array (DeclData
// holds raw 32-bit words there); comments and quoted strings are passed over; numbers that are
// part of a name, a fraction or an exponent are not whole numbers.
bool TextCountsPlausible(std::string_view text, std::uint64_t limit) {
    char lastMark = '{';  // the last character that is not blank, a number or a name
    std::size_t i = kHeaderSize;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '#' || (c == '/' && i + 1 < text.size() && text[i + 1] == '/')) {
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
            continue;
        }
        if (c == '"') {
            ++i;
            while (i < text.size() && text[i] != '"') {
                ++i;
            }
            ++i;
            lastMark = '"';
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            if (std::isspace(static_cast<unsigned char>(c)) == 0) {
                lastMark = c;
            }
            ++i;
            continue;
        }
        const char before = i > 0 ? text[i - 1] : ' ';
        const bool opensField = (lastMark == '{' || lastMark == ';') &&
                                std::isalnum(static_cast<unsigned char>(before)) == 0 &&
                                before != '_';
        std::uint64_t value = 0;
        bool over = false;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
            value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
            over = over || value > limit;
        }
        lastMark = '0';
        if (!opensField || !over) {
            continue;
        }
        std::size_t next = i;
        while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next])) != 0) {
            ++next;
        }
        if (next < text.size() && text[next] == ';') {
            return false;
        }
    }
    return true;
}

std::uint32_t Word(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

std::uint32_t DoubleWord(std::string_view bytes, std::size_t at) {
    return Word(bytes, at) | Word(bytes, at + 2) << 16;
}

// Binary: tokens of a 16-bit code and their payloads; whole numbers stand alone (3) or in
// lists (6), and the number that opens a list is a count. A token the scan does not know ends it:
// the importer judges the rest.
bool BinaryCountsPlausible(std::string_view bytes, std::uint64_t limit, std::size_t floatSize) {
    std::size_t at = kHeaderSize;
    auto remains = [&](std::uint64_t n) { return bytes.size() - at >= n; };
    while (remains(2)) {
        const std::uint32_t token = Word(bytes, at);
        at += 2;
        switch (token) {
            case 1:  // name: length, characters
            case 2:  // string: length, characters, terminator
                if (!remains(4)) {
                    return true;
                }
                at += 4 + std::uint64_t{DoubleWord(bytes, at)} + (token == 2 ? 2 : 0);
                break;
            case 3:  // whole number
                if (!remains(4)) {
                    return true;
                }
                if (DoubleWord(bytes, at) > limit) {
                    return false;
                }
                at += 4;
                break;
            case 5:  // GUID
                at += 16;
                break;
            case 6: {  // list of whole numbers: a count leads it (its other values may be raw
                       // 32-bit words, as in DeclData)
                if (!remains(8)) {
                    return true;
                }
                const std::uint64_t count = DoubleWord(bytes, at);
                if (count > 0 && DoubleWord(bytes, at + 4) > limit) {
                    return false;
                }
                at += 4 + count * 4;
                break;
            }
            case 7:  // list of floating-point numbers
                if (!remains(4)) {
                    return true;
                }
                at += 4 + std::uint64_t{DoubleWord(bytes, at)} * floatSize;
                break;
            default:
                if ((token >= 0x0a && token <= 0x14) || token == 0x1f ||
                    (token >= 0x28 && token <= 0x34)) {
                    break;  // punctuation and type keywords carry nothing
                }
                return true;
        }
        if (at > bytes.size()) {
            return true;
        }
    }
    return true;
}

}  // namespace

std::uint64_t XFileCountLimit(std::uint64_t fileSize) {
    return std::max(fileSize, kAlwaysAllowed);
}

bool XFileCountsPlausible(std::string_view bytes) {
    if (bytes.size() < kHeaderSize || bytes.substr(0, 4) != "xof ") {
        return true;
    }
    const std::uint64_t limit = XFileCountLimit(bytes.size());
    const std::string_view format = bytes.substr(8, 4);
    if (format == "txt ") {
        return TextCountsPlausible(bytes, limit);
    }
    if (format == "bin ") {
        return BinaryCountsPlausible(bytes, limit, bytes.substr(12, 4) == "0064" ? 8 : 4);
    }
    return true;
}

}  // namespace zqx
