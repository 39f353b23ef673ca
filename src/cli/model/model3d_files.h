#pragma once

// check and dump of the 3D model files: the model setting (.3di) and the mesh name table (.mes).
// Both are written by a model's author and only read by the program, so there is no resave.

#include <filesystem>

#include "cli/model/file_commands.h"

namespace zqx::cli {

// Status 0 when the setting file could be opened, 1 when it could not.
FileReport ReadModelSettingReport(const std::filesystem::path& path);
// The mesh name table reader's status (0 read; 1..5 its failures).
FileReport ReadMeshNamesReport(const std::filesystem::path& path);

}  // namespace zqx::cli
