#pragma once

// Where the program's own files and the user's documents are.
// Program files (settings file, servo type catalogue, "Data/System") live in the folder of the
// running executable; their locations are written the Windows way, as a sub-folder text such as
// "Data\\Servo\\" plus a file name, and ProgramPath turns that text into path components.
// The user's projects default to a folder in the documents directory (DefaultDataPath).
// Lookups of the environment go through an EnvironmentLookup so tests can run without the real
// HOME; nothing here creates folders or throws.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zqx {

// Name of the folder inside the documents directory that holds the user's projects.
inline constexpr std::string_view kDataFolderName = "ZQX70ME";

// Value of an environment variable, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// Lookup in the process environment.
EnvironmentLookup ProcessEnvironment();

// Folder of the running executable (from /proc/self/exe; the current folder when that cannot
// be read), or the folder set with SetProgramFolder.
std::filesystem::path ProgramFolder();
// Overrides the program folder (tests, and programs run from elsewhere); an empty path goes
// back to the folder of the executable.
void SetProgramFolder(const std::filesystem::path& folder);

// `base` followed by a relative path written with '\\' or '/' separators ("Data\\Servo\\x.txt");
// empty components are skipped, so the result never leaves `base` through a leading separator.
std::filesystem::path AppendWindowsPath(const std::filesystem::path& base,
                                        std::string_view relative);
// ProgramFolder() / sub-folder / file name, both texts split at '\\' and '/'.
std::filesystem::path ProgramPath(std::string_view subFolder, std::string_view fileName);
// The program folder's sub-folder of the program's own data files ("Data\System\").
inline constexpr std::string_view kSystemSubFolder = "Data\\System\\";

// --- Where each kind of file lives ---
//
// A program run from its build folder keeps every file in the program folder, as on the
// system the editor comes from. An installed program (<prefix>/bin/zqx70me next to
// <prefix>/share/zqx70) cannot write there: its settings file lives in the user's
// configuration folder (copied from the shipped one on first start), the files it writes
// below "Data\System\" in the user's data folder, and the read-only data in the share folder.
//
//   kind of file                  build tree       installed
//   settings file (read, write)   <exe folder>     $XDG_CONFIG_HOME/zqx70 (~/.config/zqx70)
//   shipped settings file         <exe folder>     <prefix>/share/zqx70
//   read-only data (Data\Servo)   <exe folder>     <prefix>/share/zqx70
//   written data (Data\System)    <exe folder>     $XDG_DATA_HOME/zqx70 (~/.local/share/zqx70)
//
// An XDG variable counts only when it holds an absolute path; without HOME the current
// folder stands in for it.

// Name of the per-user and share folders of an installed program.
inline constexpr std::string_view kInstalledFolderName = "zqx70";

struct FileFolders {
    std::filesystem::path settings;         // folder of the settings file read and written
    std::filesystem::path shippedSettings;  // folder of the settings file as shipped
    std::filesystem::path readOnlyData;     // base of "Data\Servo\" and other shipped data
    std::filesystem::path writableData;     // base of "Data\System\" (poses, tables, HEX)

    bool operator==(const FileFolders&) const = default;
};

// The folders of each kind of file for an executable in `executableFolder`; pure.
FileFolders DecideFileFolders(const std::filesystem::path& executableFolder, bool installed,
                              const EnvironmentLookup& env);
// The share folder of an installed program: <executable folder>/../share/zqx70.
std::filesystem::path InstalledShareFolder(const std::filesystem::path& executableFolder);
// True when the executable folder is a "bin" folder whose prefix holds share/zqx70 (which the
// install step creates and a build tree never has).
bool IsInstalledLayout(const std::filesystem::path& executableFolder);
// The folders of the running program: ProgramFolder() with its layout and the process
// environment (a program folder set with SetProgramFolder is a build tree).
FileFolders ProgramFileFolders();
// ProgramFileFolders().readOnlyData / writableData, then sub-folder / file name as ProgramPath.
std::filesystem::path ReadOnlyDataPath(std::string_view subFolder, std::string_view fileName);
std::filesystem::path WritableDataPath(std::string_view subFolder, std::string_view fileName);

// The user's documents folder: $XDG_DOCUMENTS_DIR, else the XDG_DOCUMENTS_DIR line of
// user-dirs.dirs in $XDG_CONFIG_HOME (default $HOME/.config) with $HOME expanded, else
// $HOME/Documents. Without HOME the current folder stands in for it.
std::filesystem::path DocumentsFolder(const EnvironmentLookup& env = ProcessEnvironment());
// DocumentsFolder() / "ZQX70ME": the data path used until the user chooses another.
std::filesystem::path DefaultDataPath(const EnvironmentLookup& env = ProcessEnvironment());

}  // namespace zqx
