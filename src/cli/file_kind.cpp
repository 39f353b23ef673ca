/*
 * Tells a file's kind from the last three characters of its path, compared in lower case, and
 * gives each kind a name for messages.
 */
#include "cli/file_kind.h"

#include <cctype>
#include <string>

namespace zqx::cli {

FileKind FileKindOfPath(const std::filesystem::path& path) {
    const std::string text = path.string();
    // A path shorter than three characters is Unknown.
    if (text.size() < 3) {
        return FileKind::Unknown;
    }
    // Only this suffix is compared, and no dot is required. For example, "robot.INI" gives "ini"
    // and so Settings.
    std::string last = text.substr(text.size() - 3);
    for (char& c : last) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (last == "ini") {
        return FileKind::Settings;
    }
    if (last == "def") {
        return FileKind::Catalogue;
    }
    return FileKind::Unknown;
}

std::string_view FileKindName(FileKind kind) {
    switch (kind) {
        case FileKind::Settings:
            return "settings file";
        case FileKind::Catalogue:
            return "servo catalogue";
        case FileKind::Unknown:
            break;
    }
    // Unknown and any value outside the enum are named "unknown file".
    return "unknown file";
}

}  // namespace zqx::cli
