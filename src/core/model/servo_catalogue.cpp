/*
 * Loads the servo type catalogue. A definition file lists one type per line as name, code and type
 * file separated by TAB, and each type file holds a fixed-line record of that type's values.
 * LoadDefFile first parses every definition line, then reads each listed type file from the
 * definition file's folder, collecting every problem in the result instead of stopping at the
 * first. Lookups go by index or by code, and ApplyServoType copies a record's values into a servo
 * parameter row chosen by the row's Type code.
 */
#include "core/model/servo_catalogue.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>

#include "core/base/program_folder.h"

namespace zqx {

namespace {

enum class ReadStatus { Ok, Missing, Unreadable, NotText };

struct FileText {
    ReadStatus status = ReadStatus::Ok;
    std::string content;
};

// Sorts a failed read into Missing, Unreadable or NotText and leaves content empty on every
// failure, so callers word their own messages.
FileText ReadTextFile(const std::filesystem::path& path) {
    FileText result;
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    // Checked before ec: for a missing path, status() also sets ec, so testing ec first would
    // report a missing file as unreadable.
    if (st.type() == std::filesystem::file_type::not_found) {
        result.status = ReadStatus::Missing;
        return result;
    }
    if (ec || std::filesystem::is_directory(st)) {
        result.status = ReadStatus::Unreadable;
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.status = ReadStatus::Unreadable;
        return result;
    }
    // Binary mode keeps CR bytes in the text; SplitLines removes them.
    result.content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        result.status = ReadStatus::Unreadable;
        result.content.clear();
    } else if (result.content.find('\0') != std::string::npos) {
        result.status = ReadStatus::NotText;
        result.content.clear();
    }
    return result;
}

// The lines of a text, each without its LF or CR LF. A final line end does not start another
// (empty) line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    // "a\r\nb\n" gives "a" and "b". "a\n\nb" keeps the empty middle line, which LoadDefFile takes
    // as the end of its list. Only one CR before each LF is removed.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (nl == std::string_view::npos) {
            break;
        }
        text.remove_prefix(nl + 1);
    }
    return lines;
}

std::string_view TrimBlanks(std::string_view s) {
    // Only spaces and tabs count as blanks.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// A whole decimal integer (surrounding blanks allowed) within the int32 range.
std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    // A blank after the sign fails the digit loop, so "- 5" is rejected.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // The bound lets the magnitude reach 2147483648 so that "-2147483648" parses. Checking after
    // each digit keeps the 64-bit magnitude from overflowing.
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
            return std::nullopt;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // Rejects an unsigned "2147483648", which passed the magnitude bound.
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// A whole hexadecimal number with an optional "0x" prefix, at most 32 bits.
std::optional<std::uint32_t> ParseHex(std::string_view text) {
    text = TrimBlanks(text);
    // No sign is accepted, and "0x" alone leaves nothing and is rejected.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // Checked per digit: "0xFFFFFFFF" is accepted, while "100000000" is rejected.
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

struct TypeFileOutcome {
    ServoCatalogueStatus status = ServoCatalogueStatus::Ok;
    int line = 0;
    std::string message;
    ServoTypeRecord record;
};

TypeFileOutcome Malformed(int line, std::string message) {
    TypeFileOutcome out;
    out.status = ServoCatalogueStatus::TypeFileMalformed;
    out.line = line;
    out.message = std::move(message);
    return out;
}

TypeFileOutcome ReadTypeFile(const std::filesystem::path& path) {
    const FileText file = ReadTextFile(path);
    // Missing and unreadable files share TypeFileMissing; only the message tells them apart.
    if (file.status == ReadStatus::Missing || file.status == ReadStatus::Unreadable) {
        TypeFileOutcome out;
        out.status = ServoCatalogueStatus::TypeFileMissing;
        out.message = file.status == ReadStatus::Missing ? "type file not found"
                                                         : "type file could not be read";
        return out;
    }
    if (file.status == ReadStatus::NotText) {
        return Malformed(0, "not a text file (holds NUL bytes)");
    }
    const std::vector<std::string_view> lines = SplitLines(file.content);
    if (lines.size() < static_cast<std::size_t>(ServoCatalogue::kTypeFileLines)) {
        return Malformed(static_cast<int>(lines.size()) + 1,
                         "file ends after " + std::to_string(lines.size()) + " lines; " +
                             std::to_string(ServoCatalogue::kTypeFileLines) + " are needed");
    }

    TypeFileOutcome out;
    ServoTypeRecord& rec = out.record;
    // The name may be empty; only its length is checked.
    if (lines[0].size() > ServoTypeRecord::kNameMax) {
        return Malformed(1, "display name is longer than " +
                                std::to_string(ServoTypeRecord::kNameMax) + " bytes");
    }
    rec.name = std::string(lines[0]);
    for (int i = 0; i < ServoTypeRecord::kValueCount; ++i) {
        const std::optional<std::int32_t> v = ParseDecimal(lines[static_cast<std::size_t>(1 + i)]);
        if (!v) {
            return Malformed(2 + i,
                             "type value " + std::to_string(i + 1) + " is not a decimal integer");
        }
        rec.values[static_cast<std::size_t>(i)] = *v;
    }
    if (lines[10].size() > ServoTypeRecord::kDescriptionMax) {
        return Malformed(11, "description is longer than " +
                                 std::to_string(ServoTypeRecord::kDescriptionMax) + " bytes");
    }
    rec.description = std::string(lines[10]);
    const std::optional<std::int32_t> capture = ParseDecimal(lines[11]);
    if (!capture) {
        return Malformed(12, "capture check switch is not a decimal integer");
    }
    rec.captureCheck = *capture;
    // The model number is the only field read as hexadecimal.
    const std::optional<std::uint32_t> model = ParseHex(lines[12]);
    if (!model) {
        return Malformed(13, "model number is not a hexadecimal number of at most 32 bits");
    }
    rec.modelNumber = *model;
    const std::optional<std::int32_t> noReadBack = ParseDecimal(lines[13]);
    if (!noReadBack) {
        return Malformed(14, "read-back mark is not a decimal integer");
    }
    rec.noReadBack = *noReadBack;
    return out;
}

struct DefLine {
    bool ok = false;
    std::string message;
    ServoTypeEntry entry;
};

// Example: "Std\t 3 \tstd.typ" gives name "Std", code 3 and file "std.typ". The name is taken as
// it stands, not trimmed and possibly empty; ParseDecimal trims the code.
DefLine ParseDefLine(std::string_view line) {
    DefLine out;
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 =
        tab1 == std::string_view::npos ? std::string_view::npos : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) {
        out.message = "expected name, code and type file separated by TAB";
        return out;
    }
    const std::string_view name = line.substr(0, tab1);
    const std::string_view code = line.substr(tab1 + 1, tab2 - tab1 - 1);
    // Trimming treats a tab as a blank, so trailing tabs after the file name are dropped. Only a
    // tab left inside the trimmed name counts as an extra field.
    const std::string_view file = TrimBlanks(line.substr(tab2 + 1));
    if (file.find('\t') != std::string_view::npos) {
        out.message = "more than three TAB-separated fields";
        return out;
    }
    if (name.size() > ServoTypeEntry::kNameMax) {
        out.message =
            "type name is longer than " + std::to_string(ServoTypeEntry::kNameMax) + " bytes";
        return out;
    }
    const std::optional<std::int32_t> value = ParseDecimal(code);
    if (!value) {
        out.message = "type code is not a decimal integer";
        return out;
    }
    if (file.empty()) {
        out.message = "type file name is empty";
        return out;
    }
    if (file.size() > ServoTypeEntry::kFileNameMax) {
        out.message = "type file name is longer than " +
                      std::to_string(ServoTypeEntry::kFileNameMax) + " bytes";
        return out;
    }
    out.ok = true;
    out.entry.name = std::string(name);
    out.entry.code = *value;
    out.entry.fileName = std::string(file);
    return out;
}

}  // namespace

// A value outside the enum falls through to "unknown status".
std::string_view ServoCatalogueStatusText(ServoCatalogueStatus status) {
    switch (status) {
        case ServoCatalogueStatus::Ok:
            return "ok";
        case ServoCatalogueStatus::DefMissing:
            return "Servo.def missing or unreadable";
        case ServoCatalogueStatus::DefMalformed:
            return "malformed Servo.def line";
        case ServoCatalogueStatus::TypeFileMissing:
            return "type file missing";
        case ServoCatalogueStatus::TypeFileMalformed:
            return "type file malformed";
    }
    return "unknown status";
}

std::int32_t ServoTypeRecord::Value(int n) const {
    // n counts from 1. Any n outside 1..kValueCount gives 0, which cannot be told apart from a
    // stored 0.
    if (n < 1 || n > kValueCount) {
        return 0;
    }
    return values[static_cast<std::size_t>(n - 1)];
}

ServoCatalogueLoadResult ServoCatalogue::Load(const std::filesystem::path& folder) {
    return LoadDefFile(folder / std::string(kDefFileName));
}

ServoCatalogueLoadResult ServoCatalogue::LoadDefFile(const std::filesystem::path& defPath) {
    // Cleared first, so after a failed definition read the catalogue is empty instead of holding
    // the previous load.
    m_entries.clear();
    ServoCatalogueLoadResult result;
    auto report = [&result](ServoCatalogueStatus status, const std::filesystem::path& file,
                            int line, std::string message) {
        // The first problem decides the status; every problem, later ones included, is kept in
        // problems.
        if (result.status == ServoCatalogueStatus::Ok) {
            result.status = status;
        }
        result.problems.push_back({status, file, line, std::move(message)});
    };

    const std::filesystem::path folder = defPath.parent_path();
    const FileText def = ReadTextFile(defPath);
    // Any failed read, a file with NUL bytes included, is reported as DefMissing, and no entries
    // are loaded.
    if (def.status != ReadStatus::Ok) {
        report(ServoCatalogueStatus::DefMissing, defPath, 0,
               def.status == ReadStatus::Missing   ? "file not found"
               : def.status == ReadStatus::NotText ? "not a text file (holds NUL bytes)"
                                                   : "file could not be read");
        return result;
    }

    const std::vector<std::string_view> lines = SplitLines(def.content);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        // The first empty line ends the list; anything after it is ignored without a report.
        if (lines[i].empty()) {
            break;
        }
        // Compares the line index, not the number of entries kept, so skipped malformed lines
        // still count toward kMaxEntries.
        if (i >= kMaxEntries) {
            report(ServoCatalogueStatus::DefMalformed, defPath, lineNo,
                   "more than " + std::to_string(kMaxEntries) +
                       " servo types; this line and the rest are ignored");
            break;
        }
        DefLine parsed = ParseDefLine(lines[i]);
        if (!parsed.ok) {
            // A malformed line is reported and skipped, and reading goes on with the next line.
            report(ServoCatalogueStatus::DefMalformed, defPath, lineNo,
                   parsed.message + "; line ignored");
            continue;
        }
        m_entries.push_back(std::move(parsed.entry));
    }

    // Type files are read only after all definition lines, relative to the definition file's
    // folder.
    for (ServoTypeEntry& entry : m_entries) {
        const std::filesystem::path typePath = AppendWindowsPath(folder, entry.fileName);
        TypeFileOutcome outcome = ReadTypeFile(typePath);
        if (outcome.status != ServoCatalogueStatus::Ok) {
            // The entry stays in the catalogue with a reset record. Its code can still be found,
            // and the indexes of the entries after it do not change.
            entry.record = ServoTypeRecord{};
            report(outcome.status, typePath, outcome.line,
                   outcome.message + " (type \"" + entry.name + "\"; its values are zero)");
            continue;
        }
        entry.record = std::move(outcome.record);
    }
    return result;
}

// Same index rule as RecordAt: nullptr for a negative index or one not below the count.
const ServoTypeEntry* ServoCatalogue::Get(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size()) {
        return nullptr;
    }
    return &m_entries[static_cast<std::size_t>(index)];
}

const ServoTypeEntry* ServoCatalogue::FindByCode(std::int32_t code) const {
    return Get(IndexOfCode(code));
}

// With duplicate codes the first entry wins. The -1 for no match leads FindByCode to nullptr.
int ServoCatalogue::IndexOfCode(std::int32_t code) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].code == code) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Refuses once kMaxEntries entries are held. Duplicates are not checked, and no type file is read.
bool ServoCatalogue::Append(ServoTypeEntry entry) {
    if (m_entries.size() >= kMaxEntries) {
        return false;
    }
    m_entries.push_back(std::move(entry));
    return true;
}

std::filesystem::path ServoCatalogueFolder() {
    return ReadOnlyDataPath("Data\\Servo\\", "");
}

// An unknown code returns false and leaves the row untouched. A type whose file failed to load
// still matches and copies the values of its reset record.
bool ApplyServoType(CServoParamData& row, const ServoCatalogue& catalogue) {
    const ServoTypeEntry* entry = catalogue.FindByCode(row.Type);
    if (entry == nullptr) {
        return false;
    }
    const ServoTypeRecord& rec = entry->record;
    row.Time = rec.AccelerationTime();
    row.Punch = rec.Punch();
    row.RevSlo = rec.CcwSlope();
    row.Slo = rec.CwSlope();
    row.Torq = rec.MaxTorque();
    return true;
}

}  // namespace zqx
