#pragma once

// The motion file (.mtn): one CMotionData as text. Line 1 is the 22-character header "ZQX7" +
// "EMTN" + "TX0001" + date, line 2 the number of keyframes, line 3 the two reserved 4-digit
// numbers (8 characters); then per keyframe a "KFRM" + 6-digit time line followed by its pose
// references ("PNME" + pose name), LED options ("LD" + 20 digits) and buzzer options ("BZ" + 18
// digits). Lines end with LF when written; LF or CR LF are read.
//
// LoadMotion builds the motion apart and hands it to the target only when the whole file is
// good; on any failure the target's keyframes are cleared and nothing else of it changes.
// SaveMotion never writes a line its reader would refuse or split, and writes through a
// temporary file, so a failed save keeps the previous file.

#include <filesystem>
#include <string_view>

#include "core/model/motion_data.h"

namespace zqx {

// Shortest pose reference line the reader takes ("PNME" + a name of at least 5 bytes).
inline constexpr std::size_t kMotionFileMinPoseLine = 9;

enum class MotionFileStatus : int {
    Ok = 0,
    // Load: the path does not end in "mtn" (case-sensitive) or the file cannot be read (missing,
    // a folder, larger than kMaxFileSize). Save: the file cannot be created or written.
    FileError = 1,
    // Load: the header's kind is not "EMTN" (or there is no line 1). Save: the motion has no
    // keyframes, or the date is not 8 digits.
    FormatError = 2,
    // Load: a line is malformed: line 2 missing or not a plain decimal number; line 3 not 8
    // characters; a KFRM line not 10, a PNME line shorter than 9 or with a name over 255 bytes,
    // an LD line not 22, a BZ line not 20; a PNME, LD or BZ line before the first KFRM line; a
    // CR inside a kept line; any line longer than kMaxLineLength.
    // Save: a text of the motion would not make such a line (wrong width or prefix, a pose name
    // shorter than 5 or longer than 255 bytes, a CR or LF byte).
    BadLine = 3,
    // Load: the number of KFRM lines differs from line 2.
    CountMismatch = 5,
    // Load: the target already has keyframes (the pose reader's code for the same rule).
    NotEmpty = 6,
};

MotionFileStatus LoadMotion(const std::filesystem::path& path, CMotionData& target);

// Writes the motion with the given date (YYYYMMDD, normally TodayYYYYMMDD()): keyframes in list
// order, within each its pose references, then LED options, then buzzer options. Texts are
// written verbatim, so a motion read from a file is written back byte for byte.
MotionFileStatus SaveMotion(const std::filesystem::path& path, const CMotionData& motion,
                            std::string_view date);

}  // namespace zqx
