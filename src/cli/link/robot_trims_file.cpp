/*
 * Loads and saves the 48 trim values through the trimming-file functions. A load is refused with a
 * message naming the path when the file cannot be read or does not carry the trimming file mark.
 */
#include "cli/link/robot_trims_file.h"

#include <optional>
#include <string>

#include "core/model/file_io.h"
#include "core/model/trimming_file.h"

namespace zqx::cli {

// RobotTrimValues fixes its size at 48 in the header; this ties that size to kMaxServoCount at
// compile time.
static_assert(std::tuple_size_v<RobotTrimValues> == kMaxServoCount);

RobotTrimValuesLoad LoadRobotTrimValues(const std::filesystem::path& path) {
    RobotTrimValuesLoad load;
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        load.problem = path.string() + ": cannot be read";
        return load;
    }
    if (!IsTrimmingFileText(*bytes)) {
        load.problem = path.string() +
                       ": not a trimming file (the first line does not begin with " +
                       std::string(kTrimmingFileMark) + ")";
        return load;
    }
    // `ok` is set only on this path; refused loads keep the zeroed values.
    load.values = ParseTrimmingText(*bytes);
    load.ok = true;
    return load;
}

bool SaveRobotTrimValues(const std::filesystem::path& path, const RobotTrimValues& values) {
    return WriteTrimmingFile(path, values) == TrimmingFileStatus::Ok;
}

}  // namespace zqx::cli
