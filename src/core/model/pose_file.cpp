/*
 * Reads and writes the fixed-width pose and trim text. LoadPose hands the accepted extensions and
 * ReadPoseText to LoadDataFile. ReadPoseText checks the header and count lines, lets each servo
 * line overwrite one of 64 prepared defaults, and appends the first `count` of them to the target
 * only after every line has passed. SavePose builds the whole text in memory, one ServoLine per
 * entry, before a single write through a temporary file. IsPoseFileText looks only at the leading
 * magic and kind.
 */
#include "core/model/pose_file.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/data_file_reader.h"
#include "core/model/data_file_text.h"
#include "core/model/file_io.h"

namespace zqx {

namespace {

constexpr std::size_t kServoLineLength = 26;
constexpr std::string_view kKindPose = "POSE";
constexpr std::string_view kKindTrim = "TRMG";
constexpr std::string_view kDash = "----";

bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Checks line 1 and gives the kind, or nullopt for code 2.
std::optional<PoseKind> HeaderKind(std::string_view header) {
    // Characters 4..7 hold the kind. A header shorter than 8 gets an empty kind, which fails both
    // comparisons. A TRMG header is accepted at once, with no length, digit or date check.
    const std::string_view kind = header.size() >= 8 ? header.substr(4, 4) : std::string_view{};
    if (kind == kKindTrim) {
        return PoseKind::TrimSet;
    }
    if (kind != kKindPose || header.size() < CPoseData::kHeaderLength) {
        return std::nullopt;
    }
    // Characters 10..21 are "0001" plus the date, so "ZQX7POSETX000120070110" passes here, and its
    // date 20070110 equals kPoseFileEarliestDate, so it is also accepted below.
    if (!AllDigits(header.substr(10, 12))) {
        return std::nullopt;
    }
    const int date = ParseLeadingDecimal(header.substr(14, 8));
    if (date < kPoseFileEarliestDate) {
        return std::nullopt;
    }
    return PoseKind::Pose;
}

// The index of a default entry for a tag "S001".."S0nn" among the first `usable`, or -1.
int DefaultIndex(std::string_view tag, int usable) {
    // Only "S" plus exactly three digits qualifies. With usable 10, "S010" gives index 9, while
    // "S011", "s001" or "S01" give -1.
    if (tag.size() != 4 || tag[0] != 'S' || !AllDigits(tag.substr(1))) {
        return -1;
    }
    const int n = ParseLeadingDecimal(tag.substr(1));
    return n >= 1 && n <= usable ? n - 1 : -1;
}

tagPOSEDATA DefaultEntry(int number) {
    char tag[8];
    std::snprintf(tag, sizeof tag, "S%03d", number);
    tagPOSEDATA e;
    e.Tag = tag;
    e.Angle.Set(0.0);
    e.Reserved.Set(0);
    e.MaxTorque.Set(0);
    e.ComplianceR.Set(0);
    e.ComplianceL.Set(0);
    return e;
}

PoseStatus ReadPoseText(std::string_view text, CPoseData& pose) {
    LineSplitter lines(text);

    const std::optional<std::string_view> header = lines.Next();
    if (!header) {
        return PoseStatus::FormatError;
    }
    // The header length limit is checked before the kind, so an overlong header is code 3 rather
    // than 2.
    if (header->size() > kMaxLineLength) {
        return PoseStatus::LineLength;
    }
    const std::optional<PoseKind> kind = HeaderKind(*header);
    if (!kind) {
        return PoseStatus::FormatError;
    }

    const std::optional<std::string_view> countLine = lines.Next();
    if (countLine && countLine->size() > kMaxLineLength) {
        return PoseStatus::LineLength;
    }
    const std::optional<std::int32_t> count = countLine ? ParseCountLine(*countLine) : std::nullopt;
    if (!count) {
        return PoseStatus::FormatError;
    }
    // Only 64 default entries exist; a larger count leaves fewer entries than stated (code 5
    // at the end, after the lines have been checked as the algorithm reads them).
    const int usable = *count < kPoseFileMaxEntries ? *count : kPoseFileMaxEntries;

    // All 64 defaults are built even for a smaller count, so an index from DefaultIndex always
    // lands inside the array; the unused tail is simply never appended.
    std::array<tagPOSEDATA, kPoseFileMaxEntries> defaults;
    for (int i = 0; i < kPoseFileMaxEntries; ++i) {
        defaults[static_cast<std::size_t>(i)] = DefaultEntry(i + 1);
    }

    // A later line with the same tag overwrites the earlier one, and a servo no line mentions
    // keeps its all-zero default.
    while (const std::optional<std::string_view> line = lines.Next()) {
        if (line->size() != kServoLineLength) {
            return PoseStatus::LineLength;
        }
        const int index = DefaultIndex(line->substr(0, 4), usable);
        if (index < 0) {
            continue;  // a servo beyond the count, or no servo tag at all: ignored
        }
        tagPOSEDATA& e = defaults[static_cast<std::size_t>(index)];
        e.Tag = std::string(line->substr(0, 4));
        e.Angle.Parse(line->substr(4, 6));
        e.Reserved.Parse(line->substr(10, 4));
        e.MaxTorque.Parse(line->substr(14, 4));
        e.ComplianceR.Parse(line->substr(18, 4));
        e.ComplianceL.Parse(line->substr(22, 4));
    }

    // This is reached only after every line passed its length check, so a bad line is reported
    // before a count over 64. The target is first written after this point.
    if (usable != *count) {
        return PoseStatus::CountMismatch;
    }
    pose.Kind = *kind;
    // Only the first 22 bytes are kept; a TRMG header may have been shorter or longer, since its
    // length is never checked.
    pose.Header = std::string(header->substr(0, CPoseData::kHeaderLength));
    for (int i = 0; i < usable; ++i) {
        pose.Append(std::move(defaults[static_cast<std::size_t>(i)]));
    }
    return PoseStatus::Ok;
}

// One servo line, or nullopt when the entry's texts would not make a 26-character line.
std::optional<std::string> ServoLine(const tagPOSEDATA& e, PoseKind kind) {
    const bool trim = kind == PoseKind::TrimSet;
    // A trim set always writes dashes, whatever digit texts its entries hold.
    const std::array<std::string_view, 4> digits = {
        trim ? kDash : std::string_view(e.Reserved.Text()),
        trim ? kDash : std::string_view(e.MaxTorque.Text()),
        trim ? kDash : std::string_view(e.ComplianceR.Text()),
        trim ? kDash : std::string_view(e.ComplianceL.Text())};
    if (e.Tag.size() != tagPOSEDATA::kTagLength ||
        e.Angle.Text().size() != static_cast<std::size_t>(CAngleField::kTextLength)) {
        return std::nullopt;
    }
    std::string line = e.Tag + e.Angle.Text();
    for (const std::string_view d : digits) {
        if (d.size() != static_cast<std::size_t>(CDigitField::kTextLength)) {
            return std::nullopt;
        }
        line += d;
    }
    // The width checks alone do not exclude a CR or LF inside the tag or angle text; HasLineBreak
    // catches those.
    if (line.size() != kServoLineLength || HasLineBreak(line)) {
        return std::nullopt;
    }
    return line;
}

}  // namespace

PoseStatus LoadPose(const std::filesystem::path& path, CPoseData& target) {
    return LoadDataFile<PoseStatus>(path, {"pos", "trm"}, target, ReadPoseText);
}

PoseStatus SavePose(const std::filesystem::path& path, const CPoseData& pose,
                    std::string_view date) {
    // The 64-entry limit matches the defaults the reader can fill, so no saved count exceeds what
    // LoadPose can meet.
    if (pose.Empty() || pose.Size() > kPoseFileMaxEntries || !IsHeaderDate(date)) {
        return PoseStatus::FormatError;
    }
    std::string_view kind;
    switch (pose.Kind) {
        case PoseKind::Pose:
            kind = kKindPose;
            break;
        case PoseKind::TrimSet:
            kind = kKindTrim;
            break;
        default:
            return PoseStatus::FormatError;
    }
    // The text is assembled completely first: an entry that fails ServoLine returns code 3 without
    // touching the file on disk.
    std::string text = DataFileHeader(kind, date) + "\n";
    text += std::to_string(pose.Size()) + "\n";
    for (const tagPOSEDATA& e : pose.Entries()) {
        const std::optional<std::string> line = ServoLine(e, pose.Kind);
        if (!line) {
            return PoseStatus::LineLength;
        }
        text += *line + "\n";
    }
    return WriteFileAtomically(path, text) == WriteStatus::Ok ? PoseStatus::Ok
                                                              : PoseStatus::FileError;
}

bool IsPoseFileText(std::string_view bytes) {
    // substr clamps to the input, so a too-short input just compares unequal and yields false.
    if (bytes.substr(0, kDataFileMagic.size()) != kDataFileMagic) {
        return false;
    }
    const std::string_view kind = bytes.substr(kDataFileMagic.size(), kKindPose.size());
    return kind == kKindPose || kind == kKindTrim;
}

}  // namespace zqx
