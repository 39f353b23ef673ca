#include "core/model/scenario_file.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/data_file_reader.h"
#include "core/model/data_file_text.h"
#include "core/model/file_io.h"

namespace zqx {

namespace {

constexpr std::string_view kKind = "SCEN";
constexpr std::string_view kComment = "//";
constexpr std::size_t kFields = 4;

// The non-empty fields between commas (consecutive commas count as one). Stops counting after
// one field more than an entry holds.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    // Stops at five fields, one more than an entry needs, which is enough for the caller to tell
    // TooManyFields apart. Example: "1,,10,20,Walk," gives 1, 10, 20, Walk, because empty fields
    // are dropped.
    while (pos <= line.size() && fields.size() <= kFields) {
        const std::size_t comma = line.find(',', pos);
        const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
        if (end > pos) {
            fields.push_back(line.substr(pos, end - pos));
        }
        if (comma == std::string_view::npos) {
            break;
        }
        pos = comma + 1;
    }
    return fields;
}

bool StorableName(std::string_view name) {
    return !name.empty() && name.size() <= tagSCENARIODATA::kMotionNameMax &&
           name.find_first_of(",\r\n") == std::string_view::npos;
}

// One line after line 2: a comment, or an entry appended to the scenario.
ScenarioFileStatus ReadEntryLine(std::string_view line, CScenarioData& scenario) {
    // Comment lines are skipped before splitting, so a "//" line holding any number of commas is
    // never an error.
    if (line.substr(0, kComment.size()) == kComment) {
        return ScenarioFileStatus::Ok;
    }
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() > kFields) {
        return ScenarioFileStatus::TooManyFields;
    }
    if (fields.size() < kFields) {
        return ScenarioFileStatus::BadLine;
    }
    // Only the name is checked here; the three number fields go to ParseLeadingDecimal as they
    // are.
    if (fields[3].size() > tagSCENARIODATA::kMotionNameMax || HasLineBreak(fields[3])) {
        return ScenarioFileStatus::BadLine;
    }
    tagSCENARIODATA entry;
    entry.ID = ParseLeadingDecimal(fields[0]);
    entry.StartTime = ParseLeadingDecimal(fields[1]);
    entry.PlayTime = ParseLeadingDecimal(fields[2]);
    entry.MotionName = std::string(fields[3]);
    scenario.Append(std::move(entry));
    return ScenarioFileStatus::Ok;
}

ScenarioFileStatus ReadScenarioText(std::string_view text, CScenarioData& scenario) {
    LineSplitter lines(text);
    const DataFileHead head = ReadDataFileHead<ScenarioFileStatus>(lines, kKind, scenario);
    if (head.status != ScenarioFileStatus::Ok) {
        return head.status;
    }

    const ScenarioFileStatus status = ReadDataFileLines<ScenarioFileStatus>(
        lines, [&scenario](std::string_view line) { return ReadEntryLine(line, scenario); });
    if (status != ScenarioFileStatus::Ok) {
        return status;
    }
    // Runs after all lines, so a malformed line is reported before a count mismatch.
    return head.CountStatus(scenario.Size());
}

}  // namespace

ScenarioFileStatus LoadScenario(const std::filesystem::path& path, CScenarioData& target) {
    return LoadDataFile<ScenarioFileStatus>(path, {"sce"}, target, ReadScenarioText);
}

ScenarioFileStatus SaveScenario(const std::filesystem::path& path, const CScenarioData& scenario,
                                std::string_view date) {
    // Both checks come before any text is built, so an empty scenario or a bad date never reaches
    // the disk.
    if (scenario.Empty() || !IsHeaderDate(date)) {
        return ScenarioFileStatus::FormatError;
    }
    std::string text = DataFileHeader(kKind, date) + "\n";
    text += std::to_string(scenario.Size()) + "\n";
    text += std::string(kScenarioFileComment) + "\n";
    for (const tagSCENARIODATA& e : scenario.Entries()) {
        // A name the reader would split or cut differently stops the save with BadLine before
        // WriteFileAtomically is reached, so the old file stays.
        if (!StorableName(e.MotionName)) {
            return ScenarioFileStatus::BadLine;
        }
        text += std::to_string(e.ID) + "," + std::to_string(e.StartTime) + "," +
                std::to_string(e.PlayTime) + "," + e.MotionName + "\n";
    }
    // Any non-Ok result of the atomic write becomes FileError.
    return WriteFileAtomically(path, text) == WriteStatus::Ok ? ScenarioFileStatus::Ok
                                                              : ScenarioFileStatus::FileError;
}

}  // namespace zqx
