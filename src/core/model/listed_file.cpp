#include "core/model/listed_file.h"

#include <string>

namespace zqx {

bool IsPlainFileName(std::string_view name) {
    // Both separators count on every system: the files come from Windows machines too, where
    // '\' separates, and a name must not mean another folder wherever it is read. Without a
    // separator the name is one component, and "." and ".." are the only ones that leave it.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos &&
           !std::filesystem::path(std::string(name)).has_root_path();
}

std::optional<std::filesystem::path> ListedFilePath(const std::filesystem::path& folder,
                                                    std::string_view name) {
    if (!IsPlainFileName(name)) {
        return std::nullopt;
    }
    return folder / std::string(name);
}

}  // namespace zqx
