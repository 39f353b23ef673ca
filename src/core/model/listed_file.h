#pragma once

// The one rule for names read from project, motion and scenario files: a listed name names a
// file inside its project folder (Pose, Motion, Scenario), never a path. A name that is empty,
// absolute, holds a path separator ('/' or '\') or is "." or ".." is not a plain file name; it
// is never joined to a folder, so a file that lies cannot make the program read or write
// outside its project. Every place that joins a listed name to a folder goes through
// ListedFilePath and treats "nothing" as a file that cannot be found.

#include <filesystem>
#include <optional>
#include <string_view>

namespace zqx {

// True for a name that stays inside the folder it is joined to.
bool IsPlainFileName(std::string_view name);

// folder / name for a plain file name; nothing otherwise.
std::optional<std::filesystem::path> ListedFilePath(const std::filesystem::path& folder,
                                                    std::string_view name);

}  // namespace zqx
