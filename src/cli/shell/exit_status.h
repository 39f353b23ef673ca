#pragma once

// Exit statuses that every command of the zqx70 tool shares (the values of sysexits.h). A
// command's own statuses (the reader's status of check, RobotExit, ImageExit) take these values
// for these cases.

namespace zqx::cli {

// Wrong or missing arguments.
inline constexpr int kUsageError = 64;
// An input file (a project, a settings or a trimming file) cannot be read.
inline constexpr int kCannotRead = 66;
// An output file cannot be written.
inline constexpr int kCannotWrite = 73;

}  // namespace zqx::cli
