#pragma once

// Byte-level file helpers shared by every file format: whole-file reads with a size guard, a
// line splitter that knows the line limit of the formats, atomic writes (temporary file beside
// the target, then rename, so a failed save never destroys the previous file), and the
// 22-character header line of the data files.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zqx {

// Longest line the formats hold, line end excluded.
inline constexpr std::size_t kMaxLineLength = 4095;

// Largest file any reader accepts; larger files are refused before they are read.
inline constexpr std::uintmax_t kMaxFileSize = 64u * 1024u * 1024u;

// The whole file as bytes; nullopt when it cannot be opened or read, is not a regular file, or
// is larger than maxSize.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path,
                                         std::uintmax_t maxSize = kMaxFileSize);

// Splits text into lines. Lf: a line ends at LF and one CR before it is dropped (LF and CR LF
// files read alike). CrOrLf: CR and LF both end a line, so CR LF yields an empty line between.
class LineSplitter {
public:
    enum class Endings { Lf, CrOrLf };

    explicit LineSplitter(std::string_view text, Endings endings = Endings::Lf);

    // The next line without its terminator; nullopt at the end of the text. A final line
    // without a terminator is still a line; an empty text has no lines.
    std::optional<std::string_view> Next();
    // 1-based number of the line returned last.
    int LineNumber() const { return m_lineNumber; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    Endings m_endings;
    int m_lineNumber = 0;
};

enum class WriteStatus : int { Ok = 0, CannotCreate = 1, WriteFailed = 2 };

// Writes bytes to a temporary file in the target's folder and renames it over the target. On
// any failure the temporary file is removed and the target is left as it was.
WriteStatus WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Today's local date as YYYYMMDD.
std::string TodayYYYYMMDD();

// The first four characters of every data file header.
inline constexpr std::string_view kDataFileMagic = "ZQX7";
// "ZQX7" + kind (4 characters) + "TX" + "0001" + date (8 characters): 22 characters.
std::string DataFileHeader(std::string_view kind, std::string_view date);

// The text after the last '\' or '/' of a path string (the whole text when there is none).
std::string FileNameOfPath(std::string_view path);

// True when text ends with suffix, compared byte for byte.
bool EndsWith(std::string_view text, std::string_view suffix);

}  // namespace zqx
