#pragma once

// The skeleton that the readers of the line-based data files share (motion, scenario, pose):
//
// - LoadDataFile: the path must end in one of the format's extensions (compared byte for byte)
//   and the target must be empty; the whole file is read with the size guard, its text is read
//   into a fresh object, and that object is handed to the target only when the whole text is
//   good. On any failure the target is cleared with its own Clear (what that keeps, stays), so
//   a failed load never leaves part of a file behind.
// - ReadDataFileHead: line 1, the header whose characters 4..7 name the kind (kept as the
//   object's Header), and line 2, the number of records that follow.
// - ReadDataFileLines: every further line, one by one, each refused when longer than
//   kMaxLineLength.
//
// Each reader keeps its own status enum, whose numbers the format fixes; the skeleton names the
// codes it returns: Ok, FileError and NotEmpty (LoadDataFile), FormatError, BadLine and
// CountMismatch (the head and the lines).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/model/data_file_text.h"
#include "core/model/file_io.h"

namespace zqx {

// Loads the file at path into target through readText(std::string_view text, Data& fresh),
// which returns Status::Ok when the whole text is good. Status::FileError: the path ends in none
// of the extensions, or the file cannot be read (missing, a folder, larger than kMaxFileSize);
// Status::NotEmpty: target.Empty() is false. readText is called only when neither applies.
template <typename Status, typename Data, typename ReadText>
Status LoadDataFile(const std::filesystem::path& path,
                    std::initializer_list<std::string_view> extensions, Data& target,
                    ReadText readText) {
    const std::string name = path.string();
    const bool known = std::any_of(extensions.begin(), extensions.end(),
                                   [&name](std::string_view e) { return EndsWith(name, e); });
    Status status = Status::FileError;
    if (known && !target.Empty()) {
        status = Status::NotEmpty;
    } else if (known) {
        if (const std::optional<std::string> bytes = ReadFileBytes(path)) {
            Data fresh;
            status = readText(std::string_view(*bytes), fresh);
            if (status == Status::Ok) {
                target = std::move(fresh);
            }
        }
    }
    if (status != Status::Ok) {
        target.Clear();
    }
    return status;
}

// Line 1 and line 2 of a data file.
template <typename Status>
struct DataFileHead {
    Status status = Status::Ok;
    std::int32_t count = 0;  // line 2: the number of records the file states

    // Ok when recordsRead is the stated count, else CountMismatch.
    Status CountStatus(std::int64_t recordsRead) const {
        return recordsRead == count ? Status::Ok : Status::CountMismatch;
    }
};

// Reads line 1 into data.Header (its first Data::kHeaderLength characters) and line 2.
// FormatError: there is no line 1, or its characters 4..7 are not kind (a line shorter than 8
// characters included); the date is not examined. BadLine: line 1 is longer than
// kMaxLineLength, or line 2 is missing, longer than kMaxLineLength or not a count
// (ParseCountLine).
template <typename Status, typename Data>
DataFileHead<Status> ReadDataFileHead(LineSplitter& lines, std::string_view kind, Data& data) {
    DataFileHead<Status> head;
    const std::optional<std::string_view> header = lines.Next();
    if (!header) {
        head.status = Status::FormatError;
        return head;
    }
    if (header->size() > kMaxLineLength) {
        head.status = Status::BadLine;
        return head;
    }
    if (header->size() < 8 || header->substr(4, 4) != kind) {
        head.status = Status::FormatError;
        return head;
    }
    data.Header = std::string(header->substr(0, Data::kHeaderLength));

    const std::optional<std::string_view> countLine = lines.Next();
    const std::optional<std::int32_t> count = countLine && countLine->size() <= kMaxLineLength
                                                  ? ParseCountLine(*countLine)
                                                  : std::nullopt;
    if (!count) {
        head.status = Status::BadLine;
        return head;
    }
    head.count = *count;
    return head;
}

// Hands every remaining line to readLine(std::string_view line), which returns Status::Ok to go
// on. Stops at the first other status and returns it; BadLine for a line longer than
// kMaxLineLength.
template <typename Status, typename ReadLine>
Status ReadDataFileLines(LineSplitter& lines, ReadLine readLine) {
    while (const std::optional<std::string_view> line = lines.Next()) {
        if (line->size() > kMaxLineLength) {
            return Status::BadLine;
        }
        const Status status = readLine(*line);
        if (status != Status::Ok) {
            return status;
        }
    }
    return Status::Ok;
}

}  // namespace zqx
