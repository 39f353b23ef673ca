#include "core/model/scenario_file.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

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

ScenarioFileStatus ReadScenarioText(std::string_view text, CScenarioData& scenario) {
    LineSplitter lines(text);

    const std::optional<std::string_view> header = lines.Next();
    if (!header) {
        return ScenarioFileStatus::FormatError;
    }
    if (header->size() > kMaxLineLength) {
        return ScenarioFileStatus::BadLine;
    }
    if (header->size() < 8 || header->substr(4, 4) != kKind) {
        return ScenarioFileStatus::FormatError;
    }
    scenario.Header = std::string(header->substr(0, CScenarioData::kHeaderLength));

    const std::optional<std::string_view> countLine = lines.Next();
    const std::optional<std::int32_t> count = countLine && countLine->size() <= kMaxLineLength
                                                  ? ParseCountLine(*countLine)
                                                  : std::nullopt;
    if (!count) {
        return ScenarioFileStatus::BadLine;
    }

    while (const std::optional<std::string_view> line = lines.Next()) {
        if (line->size() > kMaxLineLength) {
            return ScenarioFileStatus::BadLine;
        }
        if (line->substr(0, kComment.size()) == kComment) {
            continue;
        }
        const std::vector<std::string_view> fields = SplitFields(*line);
        if (fields.size() > kFields) {
            return ScenarioFileStatus::TooManyFields;
        }
        if (fields.size() < kFields) {
            return ScenarioFileStatus::BadLine;
        }
        if (fields[3].size() > tagSCENARIODATA::kMotionNameMax || HasLineBreak(fields[3])) {
            return ScenarioFileStatus::BadLine;
        }
        tagSCENARIODATA entry;
        entry.ID = ParseLeadingDecimal(fields[0]);
        entry.StartTime = ParseLeadingDecimal(fields[1]);
        entry.PlayTime = ParseLeadingDecimal(fields[2]);
        entry.MotionName = std::string(fields[3]);
        scenario.Append(std::move(entry));
    }
    if (scenario.Size() != *count) {
        return ScenarioFileStatus::CountMismatch;
    }
    return ScenarioFileStatus::Ok;
}

ScenarioFileStatus Load(const std::filesystem::path& path, CScenarioData& target) {
    if (!EndsWith(path.string(), "sce")) {
        return ScenarioFileStatus::FileError;
    }
    if (!target.Empty()) {
        return ScenarioFileStatus::NotEmpty;
    }
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        return ScenarioFileStatus::FileError;
    }
    CScenarioData scenario;
    const ScenarioFileStatus status = ReadScenarioText(*bytes, scenario);
    if (status == ScenarioFileStatus::Ok) {
        target = std::move(scenario);
    }
    return status;
}

}  // namespace

ScenarioFileStatus LoadScenario(const std::filesystem::path& path, CScenarioData& target) {
    const ScenarioFileStatus status = Load(path, target);
    if (status != ScenarioFileStatus::Ok) {
        target.Clear();
    }
    return status;
}

ScenarioFileStatus SaveScenario(const std::filesystem::path& path, const CScenarioData& scenario,
                                std::string_view date) {
    if (scenario.Empty() || !IsHeaderDate(date)) {
        return ScenarioFileStatus::FormatError;
    }
    std::string text = DataFileHeader(kKind, date) + "\n";
    text += std::to_string(scenario.Size()) + "\n";
    text += std::string(kScenarioFileComment) + "\n";
    for (const tagSCENARIODATA& e : scenario.Entries()) {
        if (!StorableName(e.MotionName)) {
            return ScenarioFileStatus::BadLine;
        }
        text += std::to_string(e.ID) + "," + std::to_string(e.StartTime) + "," +
                std::to_string(e.PlayTime) + "," + e.MotionName + "\n";
    }
    return WriteFileAtomically(path, text) == WriteStatus::Ok ? ScenarioFileStatus::Ok
                                                              : ScenarioFileStatus::FileError;
}

}  // namespace zqx
