#pragma once

// The pose file (.pos) and the trim pose file (.trm): one CPoseData as text. Line 1 is the
// 22-character header "ZQX7" + kind ("POSE" or "TRMG") + "TX0001" + date, line 2 the number of
// servo lines, then one 26-character line per servo: tag(4) angle(6) reserved(4) max torque(4)
// compliance R(4) compliance L(4). A trim set writes "----" in the four 4-digit columns.
//
// LoadPose fills an empty CPoseData: it prepares the 64 default entries S001..S064, lets each
// servo line overwrite the default with its tag among the first `count`, and ends with exactly
// those `count` entries in tag order, whatever the order of the lines. On any failure the
// target's entries are cleared (its kind and header are not touched). SavePose never writes a
// line its reader would refuse: a pose whose texts do not fit the fixed widths is refused, and
// the file is written through a temporary file, so a failed save keeps the previous file.

#include <filesystem>
#include <string_view>

#include "core/model/pose_data.h"

namespace zqx {

// Default entries a pose file can address (S001..S064); a larger count cannot be met (code 5).
inline constexpr int kPoseFileMaxEntries = 64;
// Pose files (kind POSE) written before this date are refused.
inline constexpr int kPoseFileEarliestDate = 20070110;

// Codes (PoseStatus):
//  0 Ok;
//  1 FileError: the path does not end in "pos" or "trm" (case-sensitive), the file cannot be
//    read (missing, a folder, larger than kMaxFileSize);
//  2 FormatError: header kind not POSE/TRMG, a POSE header whose characters 10..21 are not all
//    digits or whose date is before 20070110, line 2 missing or not a plain decimal number;
//  3 LineLength: a servo line is not exactly 26 characters (an empty line included), or any line
//    is longer than kMaxLineLength;
//  5 CountMismatch: line 2 states more than 64 servos (only 64 default entries exist);
//  6 NotEmpty: the target already has entries.
PoseStatus LoadPose(const std::filesystem::path& path, CPoseData& target);

// Writes the pose with the given date (YYYYMMDD, normally TodayYYYYMMDD()). Codes:
//  0 Ok;
//  1 FileError: the file cannot be created or written (the previous file stays as it was);
//  2 FormatError: the pose has no entries or more than 64, its kind is neither pose nor trim
//    set, or date is not 8 digits;
//  3 LineLength: an entry would not make a 26-character line: a tag that is not 4 bytes, an
//    angle text that is not 6 bytes, (pose kind) a 4-digit text that is not 4 bytes, or a CR or
//    LF byte in any of them.
PoseStatus SavePose(const std::filesystem::path& path, const CPoseData& pose,
                    std::string_view date);

// True when the bytes begin as a pose or trim pose file does: "ZQX7" and the kind "POSE" or
// "TRMG". Tells such a file apart from the trimming file, which shares the .trm extension.
bool IsPoseFileText(std::string_view bytes);

}  // namespace zqx
