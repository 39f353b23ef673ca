#pragma once

// Which reader a path goes to: the last three characters of the path, compared without regard
// to case, name the kind. The reader itself then applies its own extension rule, so that a path
// the tool routes to a reader can still be refused by it (a pose reader wants "pos" exactly).

#include <filesystem>
#include <string_view>

namespace zqx::cli {

enum class FileKind {
    Unknown,
    Settings,      // ini
    Catalogue,     // def
    Pose,          // pos
    TrimSet,       // trm
    TrimmingFile,  // trm whose first line is the trimming file header
    Motion,        // mtn
    Scenario,      // sce
    Project,       // prj
    ModelSetting,  // 3di
    MeshNames,     // mes
};

// A "trm" path is a trimming file when its first line says so, else a trim set.
FileKind FileKindOfPath(const std::filesystem::path& path);
std::string_view FileKindName(FileKind kind);

}  // namespace zqx::cli
