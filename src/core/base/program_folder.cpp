/*
 * Works out where the program's own files, its per-user files and the user's documents folder are,
 * without creating folders or throwing. A process-wide override folder, guarded by one mutex,
 * takes the place of the executable's folder in ProgramFolder and ProgramFileFolders, and with it
 * set every kind of file resolves to that folder. Otherwise the executable's folder, and whether
 * it sits in a bin/share installed layout, decide the four folders of FileFolders. Windows-style
 * relative texts are joined on with AppendWindowsPath, and DocumentsFolder reads HOME, the XDG
 * variables and user-dirs.dirs through the EnvironmentLookup it is given.
 */
#include "core/base/program_folder.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <system_error>

namespace zqx {

namespace {

// Function-local statics are built on first use, so the mutex and the override exist even for
// calls made while other files are still being statically initialised.
std::mutex& FolderMutex() {
    static std::mutex m;
    return m;
}

// An empty path means no override is set; SetProgramFolder with an empty path returns to that
// state.
std::filesystem::path& FolderOverride() {
    static std::filesystem::path folder;
    return folder;
}

// Linux resolves /proc/self/exe to the running binary; when it cannot be read, the current folder
// is used, and "." when even that fails, so a usable path always comes back.
std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) {
        return exe.parent_path();
    }
    std::filesystem::path current = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path(".") : current;
}

// Only space, tab and CR are removed; getline has already dropped the '\n', and removing CR lets
// files with CRLF line ends parse the same way.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// "$HOME/x" or "${HOME}/x" with the home folder put in; an absolute path as it is; anything
// else (relative paths, other variables) is not a usable folder.
std::optional<std::filesystem::path> ExpandHome(std::string_view value,
                                                const std::filesystem::path& home) {
    for (std::string_view prefix : {std::string_view("${HOME}"), std::string_view("$HOME")}) {
        if (value.substr(0, prefix.size()) == prefix) {
            std::string_view rest = value.substr(prefix.size());
            if (!rest.empty() && rest.front() != '/') {
                return std::nullopt;  // "$HOMEX": another variable
            }
            // Leading slashes are dropped because joining an absolute right-hand path with
            // operator/ would discard `home`; "$HOME//Docs" gives home/"Docs", and a bare "$HOME"
            // gives home itself.
            while (!rest.empty() && rest.front() == '/') {
                rest.remove_prefix(1);
            }
            return rest.empty() ? home : home / std::filesystem::path(std::string(rest));
        }
    }
    if (!value.empty() && value.front() == '/') {
        return std::filesystem::path(std::string(value));
    }
    return std::nullopt;
}

// The XDG_DOCUMENTS_DIR assignment of a user-dirs.dirs file (a shell fragment: the last
// assignment wins), with its quotes and backslash escapes removed.
std::optional<std::string> DocumentsEntry(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    constexpr std::string_view kName = "XDG_DOCUMENTS_DIR";
    std::optional<std::string> found;
    std::string line;
    // Every matching line overwrites `found`, so the last assignment in the file is the one
    // returned.
    while (std::getline(in, line)) {
        std::string_view s = TrimBlanks(line);
        // A longer name such as "XDG_DOCUMENTS_DIRX=" passes this prefix test but then fails the
        // '=' check below.
        if (s.substr(0, kName.size()) != kName) {
            continue;
        }
        s = TrimBlanks(s.substr(kName.size()));
        if (s.empty() || s.front() != '=') {
            continue;
        }
        s = TrimBlanks(s.substr(1));
        std::string value;
        bool quoted = false;
        // Quotes only toggle a flag and are never copied, and a backslash copies the following
        // character literally. An unquoted blank or '#' ends the value:
        // XDG_DOCUMENTS_DIR="$HOME/My Docs" # x gives $HOME/My Docs.
        for (std::size_t i = 0; i < s.size(); ++i) {
            const char c = s[i];
            if (c == '"') {
                quoted = !quoted;
            } else if (c == '\\' && i + 1 < s.size()) {
                value += s[++i];
            } else if (!quoted && (c == ' ' || c == '\t' || c == '#')) {
                break;
            } else {
                value += c;
            }
        }
        found = value;
    }
    return found;
}

// A missing lookup function and a variable set to an empty string both count as unset, so callers
// may call front() on any value they get back.
std::optional<std::string> NonEmpty(const EnvironmentLookup& env, const std::string& name) {
    std::optional<std::string> value = env ? env(name) : std::nullopt;
    if (value && value->empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

EnvironmentLookup ProcessEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    };
}

// Only the override is read under the lock; the copy is made before the lock is released, and
// ExecutableFolder runs unlocked.
std::filesystem::path ProgramFolder() {
    {
        std::lock_guard<std::mutex> lock(FolderMutex());
        if (!FolderOverride().empty()) {
            return FolderOverride();
        }
    }
    return ExecutableFolder();
}

void SetProgramFolder(const std::filesystem::path& folder) {
    std::lock_guard<std::mutex> lock(FolderMutex());
    FolderOverride() = folder;
}

std::filesystem::path AppendWindowsPath(const std::filesystem::path& base,
                                        std::string_view relative) {
    std::filesystem::path result = base;
    while (!relative.empty()) {
        // Both separators count, and an empty component from a leading, doubled or trailing
        // separator is skipped: "Data\\Servo\\" adds "Data" and then "Servo".
        const std::size_t sep = relative.find_first_of("\\/");
        const std::string_view part = relative.substr(0, sep);
        if (!part.empty()) {
            result /= std::filesystem::path(std::string(part));
        }
        if (sep == std::string_view::npos) {
            break;
        }
        relative.remove_prefix(sep + 1);
    }
    return result;
}

std::filesystem::path ProgramPath(std::string_view subFolder, std::string_view fileName) {
    return AppendWindowsPath(AppendWindowsPath(ProgramFolder(), subFolder), fileName);
}

namespace {

std::filesystem::path HomeFolder(const EnvironmentLookup& env) {
    if (const std::optional<std::string> h = NonEmpty(env, "HOME")) {
        return *h;
    }
    // Here "." stands in for a missing HOME, whereas DocumentsFolder falls back to the current
    // folder instead.
    return ".";
}

// $name when it is an absolute path, else HOME / fallback.
std::filesystem::path XdgFolder(const EnvironmentLookup& env, const std::string& name,
                                const std::filesystem::path& fallback) {
    // A relative value of the variable is ignored, as if it were unset.
    if (const std::optional<std::string> v = NonEmpty(env, name); v && v->front() == '/') {
        return *v;
    }
    return HomeFolder(env) / fallback;
}

}  // namespace

std::filesystem::path InstalledShareFolder(const std::filesystem::path& executableFolder) {
    // /usr/bin gives /usr/share/zqx70.
    return executableFolder.parent_path() / "share" / std::string(kInstalledFolderName);
}

FileFolders DecideFileFolders(const std::filesystem::path& executableFolder, bool installed,
                              const EnvironmentLookup& env) {
    if (!installed) {
        // Order of the fields: settings, shippedSettings, readOnlyData, writableData.
        return {executableFolder, executableFolder, executableFolder, executableFolder};
    }
    const std::string name(kInstalledFolderName);
    const std::filesystem::path share = InstalledShareFolder(executableFolder);
    return {XdgFolder(env, "XDG_CONFIG_HOME", ".config") / name, share, share,
            XdgFolder(env, "XDG_DATA_HOME", std::filesystem::path(".local") / "share") / name};
}

bool IsInstalledLayout(const std::filesystem::path& executableFolder) {
    std::error_code ec;
    // The error_code form makes a missing or unreadable share folder count as not installed rather
    // than throwing.
    return executableFolder.filename() == "bin" &&
           std::filesystem::is_directory(InstalledShareFolder(executableFolder), ec);
}

FileFolders ProgramFileFolders() {
    {
        std::lock_guard<std::mutex> lock(FolderMutex());
        if (!FolderOverride().empty()) {
            // The override is copied so the lock can be released before the environment is
            // queried.
            const std::filesystem::path folder = FolderOverride();
            return DecideFileFolders(folder, false, ProcessEnvironment());
        }
    }
    const std::filesystem::path folder = ExecutableFolder();
    return DecideFileFolders(folder, IsInstalledLayout(folder), ProcessEnvironment());
}

// Each call queries the environment and the filesystem again; no result is cached.
std::filesystem::path ReadOnlyDataPath(std::string_view subFolder, std::string_view fileName) {
    return AppendWindowsPath(AppendWindowsPath(ProgramFileFolders().readOnlyData, subFolder),
                             fileName);
}

std::filesystem::path WritableDataPath(std::string_view subFolder, std::string_view fileName) {
    return AppendWindowsPath(AppendWindowsPath(ProgramFileFolders().writableData, subFolder),
                             fileName);
}

std::filesystem::path DocumentsFolder(const EnvironmentLookup& env) {
    std::filesystem::path home;
    if (const std::optional<std::string> h = NonEmpty(env, "HOME")) {
        home = *h;
    } else {
        std::error_code ec;
        home = std::filesystem::current_path(ec);
        if (ec) {
            home = ".";
        }
    }

    // An XDG_DOCUMENTS_DIR value that is relative, or that names a variable other than HOME, falls
    // through to the user-dirs.dirs file.
    if (const std::optional<std::string> direct = NonEmpty(env, "XDG_DOCUMENTS_DIR")) {
        if (std::optional<std::filesystem::path> p = ExpandHome(*direct, home)) {
            return *p;
        }
    }

    std::filesystem::path config = home / ".config";
    if (const std::optional<std::string> c = NonEmpty(env, "XDG_CONFIG_HOME")) {
        if (c->front() == '/') {
            config = *c;
        }
    }
    if (const std::optional<std::string> entry = DocumentsEntry(config / "user-dirs.dirs")) {
        if (std::optional<std::filesystem::path> p = ExpandHome(*entry, home)) {
            return *p;
        }
    }
    return home / "Documents";
}

std::filesystem::path DefaultDataPath(const EnvironmentLookup& env) {
    return DocumentsFolder(env) / std::string(kDataFolderName);
}

}  // namespace zqx
