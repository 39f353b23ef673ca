/*
 * Reads and writes the trim table as text, one value per TrimTable entry after a header line. The
 * three readers share the same steps, ReadFileBytes and then ParseTrimmingText. They differ only
 * in which first-line test gates the parse: none, the trimming-file mark, or the refusal of
 * pose-file text. WriteTrimmingFile builds the whole text in memory and hands it to
 * WriteFileAtomically. IsTrimmingFile reads only as many bytes as the mark is long.
 */
#include "core/model/trimming_file.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include "core/model/data_file_text.h"
#include "core/model/file_io.h"
#include "core/model/pose_file.h"

namespace zqx {

namespace {

// Clamps before narrowing so out-of-range values saturate rather than wrap: 40000 becomes 32767
// and -40000 becomes -32768.
std::int16_t ToTrim(std::int32_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

TrimTable ParseTrimmingText(std::string_view text) {
    LineSplitter lines(text);
    lines.Next();  // line 1: the header, not examined
    TrimTable trims{};
    // Carries the last value read forward. With a header followed by "5" and "-3", entries 0 and 1
    // get 5 and -3 and every later entry repeats -3. With only a header, every entry stays 0.
    std::int16_t last = 0;
    for (std::int16_t& trim : trims) {
        if (const std::optional<std::string_view> line = lines.Next()) {
            last = ToTrim(ParseLeadingDecimal(*line));
        }
        trim = last;
    }
    return trims;
}

TrimmingFileResult ReadTrimmingFile(const std::filesystem::path& path) {
    TrimmingFileResult result;
    // No content test here: any readable file parses. On failure trims keep their zero-initialised
    // value.
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        result.status = TrimmingFileStatus::FileError;
        return result;
    }
    result.trims = ParseTrimmingText(*bytes);
    return result;
}

TrimmingFileResult ReadMarkedTrimmingFile(const std::filesystem::path& path) {
    TrimmingFileResult result;
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        result.status = TrimmingFileStatus::FileError;
    } else if (!IsTrimmingFileText(*bytes)) {
        result.status = TrimmingFileStatus::NotTrimmingFile;
    } else {
        result.trims = ParseTrimmingText(*bytes);
    }
    return result;
}

TrimmingFileResult ReadTrimmingFileForTransfer(const std::filesystem::path& path) {
    TrimmingFileResult result;
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        result.status = TrimmingFileStatus::FileError;
    } else if (IsPoseFileText(*bytes)) {
        result.status = TrimmingFileStatus::NotTrimmingFile;
    } else {
        result.trims = ParseTrimmingText(*bytes);
    }
    return result;
}

TrimmingFileStatus WriteTrimmingFile(const std::filesystem::path& path, const TrimTable& trims) {
    std::string text = std::string(kTrimmingFileHeader) + "\r\n";
    for (const std::int16_t trim : trims) {
        text += std::to_string(trim) + "\r\n";
    }
    return WriteFileAtomically(path, text) == WriteStatus::Ok ? TrimmingFileStatus::Ok
                                                              : TrimmingFileStatus::FileError;
}

bool IsTrimmingFileText(std::string_view bytes) {
    // substr stops at the end of the input, so text shorter than the mark, including empty text,
    // compares unequal instead of throwing.
    return bytes.substr(0, kTrimmingFileMark.size()) == kTrimmingFileMark;
}

bool IsTrimmingFile(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path give false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string start(kTrimmingFileMark.size(), '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    // Cuts the buffer to the bytes actually read, so a file shorter than the mark is compared
    // without NUL padding and fails.
    start.resize(static_cast<std::size_t>(in.gcount()));
    return IsTrimmingFileText(start);
}

}  // namespace zqx
