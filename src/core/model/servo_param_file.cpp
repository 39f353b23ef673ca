#include "core/model/servo_param_file.h"

#include <optional>

#include "core/model/data_file_text.h"
#include "core/model/file_io.h"

namespace zqx {

namespace {

constexpr std::string_view kKind = "PRAM";

bool StorableField(std::string_view text) {
    return text.find_first_of(",\r\n") == std::string_view::npos;
}

// The row's 16 values, or nullopt when a text would not stay one field of one line.
std::optional<std::string> Row(const CServoParamData& row) {
    std::string line;
    bool storable = true;
    const auto add = [&line, &storable](std::string_view value) {
        storable = storable && StorableField(value);
        if (!line.empty()) {
            line += ',';
        }
        line += value;
    };
    add(std::to_string(row.Id));
    add(row.Name);
    add(row.Part);
    add(std::to_string(row.Rotate));
    add(ServoParamVersionText(row.Version));
    add(std::to_string(row.Comspeed));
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
    if (!IsHeaderDate(date)) {
        return ServoParamFileStatus::BadText;
    }
    std::string rows;
    for (const CServoParamData& row : table.Rows()) {
        const std::optional<std::string> line = Row(row);
        if (!line) {
            return ServoParamFileStatus::BadText;
        }
        rows += *line + "\n";
    }
    table.Header = DataFileHeader(kKind, date);

    std::string text = table.Header + "\n";
    text += std::to_string(table.Count) + "\n";
    text += std::string(kServoParamFileComment) + "\n";
    text += rows;
    return WriteFileAtomically(path, text) == WriteStatus::Ok ? ServoParamFileStatus::Ok
                                                              : ServoParamFileStatus::CannotCreate;
}

}  // namespace zqx
