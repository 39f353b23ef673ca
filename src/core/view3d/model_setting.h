#pragma once

// A 3D model setting (.3di file): the model's name and detail, the model file with its frames
// and meshes, the mesh name table that ties servos to frames, the picture shown when choosing
// the model, the mouse axis factors, the view mirror flags, the camera start and the start
// orientation, and the servo lines listed in the setting window. The files are written by the
// model's author with a text editor; the program only reads them.
//
// Where the files are: the 3D folder is "Data\System\3D\" below the program's data folders.
// The user's writable data folder is looked in first (models the user adds), then the shipped
// read-only data folder (the sample model); in a build tree both are the program folder.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zqx {

// The sub-folder of the 3D files, below a data folder.
inline constexpr std::string_view k3DSubFolder = "Data\\System\\3D\\";

// Servo lines of a setting: numbered 1..47.
inline constexpr int kModelServoLines = 47;
// The most settings the setting window lists.
inline constexpr int kMaxModelSettings = 32;
// The longest line a .3di file holds (longer lines are cut there).
inline constexpr std::size_t kModelSettingLineMax = 2046;

struct tagMODELSETTINGDATA {
    static constexpr std::size_t kNameMax = 255;     // "NAM:" char[256]
    static constexpr std::size_t kDetailMax = 127;   // "INF:" char[128]
    static constexpr std::size_t kFileMax = 127;     // "3DF:", "FIL:", servo lines: char[128]
    static constexpr std::size_t kPictureMax = 175;  // "PCT:" char[176]

    std::string ModelName;                   // NAM:
    std::string Detail;                      // INF:
    std::string ModelFile;                   // 3DF: the frame hierarchy, relative to the 3D folder
    std::string MeshNameFile;                // FIL: the mesh name table, relative to the 3D folder
    std::string PictureFile;                 // PCT: relative to the 3D folder
    std::int32_t XAX = 0, YAX = 0, ZAX = 0;  // mouse movement and camera offset factors
    std::int32_t CXA = 0, CYA = 0, CZA = 0;  // -1 swaps the two view presets of that axis
    std::int32_t XPS = 0, YPS = 0, ZPS = 0;  // camera start point
    std::int32_t XAG = 0, YAG = 0;           // start orientation of "root", degrees
    std::int32_t SCN = 0;                    // servo lines in use
    // Servo line n (1..47) at index n - 1: '+' then text beginning with a servo id, or '!' then
    // text; empty when the file has no such line.
    std::array<std::string, kModelServoLines> ServoLines;
    std::string FileName;  // the .3di file's own name (no folder)
    std::int32_t PictureLoaded = 0;

    bool operator==(const tagMODELSETTINGDATA&) const = default;
};

// Reads a setting from the text of a .3di file (line terminators "\n", "\r\n" or "\r"; a line
// is cut after 2046 characters and its rest dropped). Numbers are the leading decimal number of
// the value ("12abc" reads 12, "abc" 0); texts longer than their field are cut at a character
// boundary. Fields the text does not set stay as they are in `setting`.
void ParseModelSetting(std::string_view text, tagMODELSETTINGDATA& setting);

// Reads the .3di file at `path` into a fresh setting (FileName := the file's name).
// Returns 1 when the file could be opened, 0 otherwise (the setting is then all empty).
int ReadModelSetting(const std::filesystem::path& path, tagMODELSETTINGDATA& setting);

// The servo id a servo line drives: the decimal number at the start of the text after a leading
// '+'; 0 for any other line ('!', empty, another first character) and for no or a negative number.
int ServoLineId(std::string_view line);

// One row of the setting window's servo list.
struct ServoLineRow {
    int line = 0;           // the line number, 1..47
    bool numbered = false;  // '+' lines show their number; '!' lines a blank
    std::string detail;     // the line's text after its first character
};
// The rows of the listed servo lines, in line order: lines 1..SCN beginning with '+' or '!'.
std::vector<ServoLineRow> ListedServoLines(const tagMODELSETTINGDATA& setting);

// The folders looked in for 3D files, in order: the writable data folder's, then the
// read-only data folder's (one entry when they are the same folder).
std::vector<std::filesystem::path> Model3DFolders();
// The first of `folders` that holds `fileName` (given relative, '\\' or '/' separators), as a
// path; the path in the first folder when none holds it. Never leaves the folders: a name with a
// ".." component, or one that names no file at all, gives an empty path.
std::filesystem::path ResolveModelFile(const std::vector<std::filesystem::path>& folders,
                                       std::string_view fileName);

// Every readable "*.3di" file of the folders, in the order of the folders, each folder's files
// sorted by name (a file name read from an earlier folder hides the later ones; an unreadable
// file takes no place and hides nothing); at most 32.
std::vector<tagMODELSETTINGDATA> ListModelSettings(
    const std::vector<std::filesystem::path>& folders);
// The position of the setting read from the file of this name in a list, or -1 (also for an
// empty name).
int FindModelSetting(const std::vector<tagMODELSETTINGDATA>& settings, std::string_view fileName);

}  // namespace zqx
