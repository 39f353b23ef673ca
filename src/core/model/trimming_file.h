#pragma once

// The trimming file: the board's 48 trim values (signed tenths of a degree) as text, saved from
// and transferred to the robot by the Project menu's trim file commands. Line 1 is the header
// "MOTION_EDITOR_TRIMMING_FILE,ZQX70,2.2.0.1", lines 2 to 49 trim[0]..trim[47] written with
// "%d". Lines end with CR LF when written; LF or CR LF are read. A different format from the
// trim pose file (.trm) of the pose file reader, which shares the extension the save dialog
// offers: IsTrimmingFile tells the two apart by the first line, and ReadMarkedTrimmingFile reads
// only a file that says it is a trimming file (the robot trim commands of zqx70).

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include "core/model/trim_table.h"

namespace zqx {

inline constexpr std::string_view kTrimmingFileHeader = "MOTION_EDITOR_TRIMMING_FILE,ZQX70,2.2.0.1";
// What IsTrimmingFile looks for at the start of the first line.
inline constexpr std::string_view kTrimmingFileMark = "MOTION_EDITOR_TRIMMING_FILE";

enum class TrimmingFileStatus : int {
    Ok = 0,
    // Read: the file cannot be opened or read (missing, a folder, larger than kMaxFileSize).
    // Write: the file cannot be created or written (the previous file stays as it was).
    FileError = 1,
    // ReadMarkedTrimmingFile: the first line does not begin with kTrimmingFileMark.
    // ReadTrimmingFileForTransfer: the file is a pose or trim pose file.
    NotTrimmingFile = 2,
};

struct TrimmingFileResult {
    TrimmingFileStatus status = TrimmingFileStatus::Ok;
    TrimTable trims{};  // all zero unless status is Ok
};

// Skips line 1 unchecked (any length), then reads up to 48 lines with the usual decimal rule
// (leading blanks, optional sign, digits; anything else 0), each value clamped to the int16
// range. When the file ends early every missing value repeats the last one read (zeros when no
// value line was read). Lines after the 48th are ignored.
TrimmingFileResult ReadTrimmingFile(const std::filesystem::path& path);

// As ReadTrimmingFile, for a file that must be a trimming file: one whose first line does not begin
// with kTrimmingFileMark (a trim pose file, say) is refused with NotTrimmingFile.
TrimmingFileResult ReadMarkedTrimmingFile(const std::filesystem::path& path);

// As ReadTrimmingFile, for the editor's transfer of a trimming file to the board: the first line
// is not examined, except that a pose or trim pose file (IsPoseFileText), which the same open
// dialog offers, is refused with NotTrimmingFile. Read as a trimming file it would give 48 zeros
// and wipe the board's stored trims.
TrimmingFileResult ReadTrimmingFileForTransfer(const std::filesystem::path& path);

// The trims of a trimming file's text (as ReadTrimmingFile, without the file access).
TrimTable ParseTrimmingText(std::string_view text);

// Writes the header line and the 48 values, each line ended by CR LF.
TrimmingFileStatus WriteTrimmingFile(const std::filesystem::path& path, const TrimTable& trims);

// True when the first line of the bytes begins with "MOTION_EDITOR_TRIMMING_FILE".
bool IsTrimmingFileText(std::string_view bytes);
// The same test on the start of a file; false when the file cannot be read.
bool IsTrimmingFile(const std::filesystem::path& path);

}  // namespace zqx
