#pragma once

// The trimming file as the robot trim commands use it: 48 trim values read from a file that must
// be a trimming file (its first line begins with the trimming file mark), or written to one.
// Kept apart from robot_command.cpp because the trimming file header and the protocol header
// each define the trim count in their own type and cannot be included in one source file.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace zqx::cli {

using RobotTrimValues = std::array<std::int16_t, 48>;

struct RobotTrimValuesLoad {
    bool ok = false;
    std::string problem;  // why the file was not taken, when not ok
    RobotTrimValues values{};
};

// The trims of the trimming file at path. A file that cannot be read, or whose first line is not
// that of a trimming file (a trim pose file shares the extension), is refused.
RobotTrimValuesLoad LoadRobotTrimValues(const std::filesystem::path& path);

// Writes the trims as a trimming file; false when it cannot be written (an existing file then
// stays as it was).
bool SaveRobotTrimValues(const std::filesystem::path& path, const RobotTrimValues& values);

}  // namespace zqx::cli
