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

// The user's documents folder: $XDG_DOCUMENTS_DIR, else the XDG_DOCUMENTS_DIR line of
// user-dirs.dirs in $XDG_CONFIG_HOME (default $HOME/.config) with $HOME expanded, else
// $HOME/Documents. Without HOME the current folder stands in for it.
std::filesystem::path DocumentsFolder(const EnvironmentLookup& env = ProcessEnvironment());
// DocumentsFolder() / "ZQX70ME": the data path used until the user chooses another.
std::filesystem::path DefaultDataPath(const EnvironmentLookup& env = ProcessEnvironment());

}  // namespace zqx
