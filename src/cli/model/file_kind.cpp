/*
 * Decides which reader a path goes to from the path's last three characters, lowercased, and gives
 * each kind the name shown in reports. Every ending is decided on the text alone except "trm",
 * which asks the core's trimming-file check to tell a trimming file from a trim set.
 */
#include "cli/model/file_kind.h"

#include <cctype>
#include <string>

#include "core/model/trimming_file.h"

namespace zqx::cli {

// Only the last three characters of the whole path string count, not the part after a dot: "A.POS"
// and "xpos" both end in "pos" and give Pose. A path shorter than three characters is Unknown.
FileKind FileKindOfPath(const std::filesystem::path& path) {
    const std::string text = path.string();
    if (text.size() < 3) {
        return FileKind::Unknown;
    }
    std::string last = text.substr(text.size() - 3);
    for (char& c : last) {
        // The cast to unsigned char keeps tolower defined for bytes above 127, which a plain char
        // may hold as negative values.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (last == "ini") {
        return FileKind::Settings;
    }
    if (last == "def") {
        return FileKind::Catalogue;
    }
    if (last == "pos") {
        return FileKind::Pose;
    }
    if (last == "trm") {
        return IsTrimmingFile(path) ? FileKind::TrimmingFile : FileKind::TrimSet;
    }
    if (last == "mtn") {
        return FileKind::Motion;
    }
    if (last == "sce") {
        return FileKind::Scenario;
    }
    if (last == "prj") {
        return FileKind::Project;
    }
    if (last == "3di") {
        return FileKind::ModelSetting;
    }
    if (last == "mes") {
        return FileKind::MeshNames;
    }
    return FileKind::Unknown;
}

std::string_view FileKindName(FileKind kind) {
    switch (kind) {
        case FileKind::Settings:
            return "settings file";
        case FileKind::Catalogue:
            return "servo catalogue";
        case FileKind::Pose:
            return "pose file";
        case FileKind::TrimSet:
            return "trim set";
        case FileKind::TrimmingFile:
            return "trimming file";
        case FileKind::Motion:
            return "motion file";
        case FileKind::Scenario:
            return "scenario file";
        case FileKind::Project:
            return "project file";
        case FileKind::ModelSetting:
            return "3D model setting";
        case FileKind::MeshNames:
            return "mesh name table";
        // Unknown breaks out to the shared fallback, which also answers for any value outside the
        // listed cases.
        case FileKind::Unknown:
            break;
    }
    return "unknown file";
}

}  // namespace zqx::cli
