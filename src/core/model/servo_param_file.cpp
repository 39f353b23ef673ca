/*
 * Turns a servo table into the text of the servo parameter file and back. SaveServoParamFile
 * builds every row through Row before it touches the table, then refills the table's Header and
 * writes the header, count, comment and rows in one atomic write. ParseServoParamText reads the
 * head through the shared data-file reader and checks the comment line. It then hands each
 * remaining line to ParseRow, which splits on commas, checks each of the 16 columns against the
 * form the writer produces, and appends the row. Any failure empties the table and records the
 * line at fault.
 */
#include "core/model/servo_param_file.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/base/decimal_text.h"
#include "core/model/data_file_reader.h"

#include "core/model/data_file_text.h"
#include "core/model/file_io.h"

namespace zqx {

namespace {

constexpr std::string_view kKind = "PRAM";

// A field may hold no comma, which would split the row, and no CR or LF, which would split the
// line; the reader splits on exactly these.
bool StorableField(std::string_view text) {
    return text.find_first_of(",\r\n") == std::string_view::npos;
}

// The row's 16 values, or nullopt when a text would not stay one field of one line.
std::optional<std::string> Row(const CServoParamData& row) {
    std::string line;
    bool storable = true;
    // Every value is appended even after one fails, so storable only records that some field
    // failed, and the whole row is then refused below.
    const auto add = [&line, &storable](std::string_view value) {
        storable = storable && StorableField(value);
        // A comma goes before every value but the first, so 16 values give 15 commas.
        if (!line.empty()) {
            line += ',';
        }
        line += value;
    };
    add(std::to_string(row.Id));
    add(row.Name);
    add(row.Part);
    add(std::to_string(row.Rotate));
    // Version is written without its leading zeros, e.g. "001.0" as "1.0"; VersionText pads it
    // back to five characters on reading.
    add(ServoParamVersionText(row.Version));
    add(std::to_string(row.Comspeed));
    // The reader accepts an angle column only in the form IsAngleText checks.
    add(row.RLimit.Text());
    add(row.LRimit.Text());
    add(row.InitAngle.Text());
    add(std::to_string(row.Torq));
    add(std::to_string(row.Time));
    add(std::to_string(row.Margine));
    add(std::to_string(row.RevMarg));
    add(std::to_string(row.Slo));
    add(std::to_string(row.RevSlo));
    add(std::to_string(row.Punch));
    if (!storable) {
        return std::nullopt;
    }
    return line;
}

}  // namespace

std::string ServoParamVersionText(const CVersionField& version) {
    const std::string& text = version.Text();
    const std::size_t first = text.find_first_not_of('0');
    return first == std::string::npos ? std::string() : text.substr(first);
}

ServoParamFileStatus SaveServoParamFile(const std::filesystem::path& path, CServoTable& table,
                                        std::string_view date) {
    // The date is checked first, so a bad date returns BadText with Header untouched.
    if (!IsHeaderDate(date)) {
        return ServoParamFileStatus::BadText;
    }
    std::string rows;
    // All rows are built before Header changes, so a row holding a comma or line break leaves the
    // table as it was and writes nothing.
    for (const CServoParamData& row : table.Rows()) {
        const std::optional<std::string> line = Row(row);
        if (!line) {
            return ServoParamFileStatus::BadText;
        }
        rows += *line + "\n";
    }
    table.Header = DataFileHeader(kKind, date);

    std::string text = table.Header + "\n";
    // Count is written as stored, not the row count, so the file's count and its rows may
    // disagree.
    text += std::to_string(table.Count) + "\n";
    text += std::string(kServoParamFileComment) + "\n";
    text += rows;
    // The whole text goes out in one atomic write, and any write failure reports CannotCreate.
    return WriteFileAtomically(path, text) == WriteStatus::Ok ? ServoParamFileStatus::Ok
                                                              : ServoParamFileStatus::CannotCreate;
}

namespace {

constexpr std::size_t kRowValues = 16;
// The stored width of a version is three digits, a point and one digit.
constexpr std::size_t kVersionWidth = 5;  // "001.0"

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "+090.0", "-045.5" or "######" (an angle not set).
bool IsAngleText(std::string_view text) {
    // The all-'#' text marks an angle not set; any other text must be a sign, three digits, a
    // point and one digit.
    if (text == "######") {
        return true;
    }
    return text.size() == 6 && (text[0] == '+' || text[0] == '-') && IsDigit(text[1]) &&
           IsDigit(text[2]) && IsDigit(text[3]) && text[4] == '.' && IsDigit(text[5]);
}

// The Version column back in its stored width: "1.0" -> "001.0", ".5" -> "000.5"; "#####" for a
// version not set. Nothing for another text.
std::optional<std::string> VersionText(std::string_view text) {
    if (text == "#####") {
        return std::string(text);
    }
    // Left-padding with '0' undoes ServoParamVersionText: ".5" has 2 characters, so 3 zeros give
    // "000.5". A text longer than 5 cannot be padded back and is refused.
    if (text.size() > kVersionWidth) {
        return std::nullopt;
    }
    std::string padded(kVersionWidth - text.size(), '0');
    padded += text;
    if (!(IsDigit(padded[0]) && IsDigit(padded[1]) && IsDigit(padded[2]) && padded[3] == '.' &&
          IsDigit(padded[4]))) {
        return std::nullopt;
    }
    return padded;
}

// A value outside the int32 range is refused rather than wrapped, as is any text ParseWholeNumber
// rejects.
std::optional<std::int32_t> Int32(std::string_view text) {
    const std::optional<std::int64_t> value = ParseWholeNumber(text);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

// Splits at every comma with no quoting. "a,,b" gives three fields with an empty middle one, a
// trailing comma gives an empty last field, and a line with no comma gives one field.
std::vector<std::string_view> SplitRow(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(
            line.substr(start, comma == std::string_view::npos ? line.npos : comma - start));
        if (comma == std::string_view::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

std::optional<CServoParamData> ParseRow(std::string_view line) {
    // Texts never hold commas, so any field count other than 16 means the line did not come from
    // the writer.
    const std::vector<std::string_view> f = SplitRow(line);
    // A CR inside a line is no line end here, but the writer could not write it back.
    if (f.size() != kRowValues || f[1].size() > CServoParamData::kNameMax ||
        f[2].size() > CServoParamData::kPartMax || HasLineBreak(f[1]) || HasLineBreak(f[2])) {
        return std::nullopt;
    }
    CServoParamData row;
    // numbers and numberColumns run in step, so numbers[k] is filled from column numberColumns[k],
    // e.g. Torq from column 9. Columns 1, 2, 4, 6, 7 and 8 are the texts handled below.
    std::int32_t* const numbers[] = {&row.Id,     &row.Rotate,  &row.Comspeed, &row.Torq,
                                     &row.Time,   &row.Margine, &row.RevMarg,  &row.Slo,
                                     &row.RevSlo, &row.Punch};
    const std::size_t numberColumns[] = {0, 3, 5, 9, 10, 11, 12, 13, 14, 15};
    for (std::size_t k = 0; k < std::size(numbers); ++k) {
        const std::optional<std::int32_t> value = Int32(f[numberColumns[k]]);
        if (!value) {
            return std::nullopt;
        }
        *numbers[k] = *value;
    }
    // Every text is checked before any is stored, and row is a local, so a bad line adds nothing
    // to the table.
    const std::optional<std::string> version = VersionText(f[4]);
    if (!version || !IsAngleText(f[6]) || !IsAngleText(f[7]) || !IsAngleText(f[8])) {
        return std::nullopt;
    }
    row.Name = std::string(f[1]);
    row.Part = std::string(f[2]);
    row.Version.Parse(*version);
    row.RLimit.Parse(f[6]);
    row.LRimit.Parse(f[7]);
    row.InitAngle.Parse(f[8]);
    return row;
}

}  // namespace

ServoParamFileRead ParseServoParamText(std::string_view text) {
    ServoParamFileRead read;
    LineSplitter lines(text);
    // fail records the line the splitter stands on and returns the result with the table emptied,
    // so a caller never sees rows read before the fault.
    const auto fail = [&read, &lines](ServoParamReadStatus status) {
        read.status = status;
        read.table = CServoTable();
        read.line = lines.LineNumber();
        return read;
    };
    const DataFileHead<ServoParamReadStatus> head =
        ReadDataFileHead<ServoParamReadStatus>(lines, kKind, read.table);
    if (head.status != ServoParamReadStatus::Ok) {
        return fail(head.status);
    }
    // Count keeps the stated value, and the rows appended below are not checked against it.
    read.table.Count = head.count;
    const std::optional<std::string_view> comment = lines.Next();
    if (!comment || *comment != kServoParamFileComment) {
        return fail(ServoParamReadStatus::FormatError);
    }
    const ServoParamReadStatus rows =
        ReadDataFileLines<ServoParamReadStatus>(lines, [&read](std::string_view line) {
            std::optional<CServoParamData> row = ParseRow(line);
            if (!row) {
                return ServoParamReadStatus::BadLine;
            }
            read.table.Append(std::move(*row));
            return ServoParamReadStatus::Ok;
        });
    if (rows != ServoParamReadStatus::Ok) {
        return fail(rows);
    }
    return read;
}

ServoParamFileRead ReadServoParamFile(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        ServoParamFileRead read;
        read.status = ServoParamReadStatus::FileError;
        return read;
    }
    return ParseServoParamText(*bytes);
}

}  // namespace zqx
