#pragma once

// An INI file held line by line, read and updated with the rules of the Windows profile
// functions that the settings file was made for:
// - section and key names are matched without regard to ASCII case; the first section of a
//   name wins, and the first key of that name inside it;
// - a value is the text after the first '=' of its line, trimmed of spaces and tabs; a line whose
//   first non-blank character is ';' is a comment; a line without '=' is not a key; lines before
//   the first section belong to no section;
// - an update rewrites only the value part of the key's own line and leaves every other byte as
//   it was (comments, blank lines, order, LF or CR LF per line, a missing final line end);
//   a new key goes right after the last key line of its section, a new section at the end.
// IniFile owns the lines; Load and Save are its only file access. Save writes a temporary file
// beside the target and renames it over the target, so a failed save leaves the old file whole.
// Nothing here throws; failures are IniStatus values.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zqx {

enum class IniStatus : int {
    Ok = 0,
    FileMissing = 1,  // no file at the path
    ReadFailed = 2,   // the path exists but could not be read (a folder, no permission, I/O error)
    NotText = 3,      // the file holds NUL bytes
    WriteFailed = 4,  // the temporary file could not be written or renamed over the target
    BadName = 5,      // a section or key name that cannot stand in a line of the file
    BadValue = 6,     // a value holding a line break or a NUL byte
};

// Short English description of a status, for diagnostics.
std::string_view IniStatusText(IniStatus status);

// Integer reading of a profile value: leading spaces and tabs skipped, an optional sign, then
// the leading decimal digits; text without digits reads as 0. Saturates at the int32 range.
std::int32_t ParseIniInt(std::string_view text);

class IniFile {
public:
    // Replaces the contents with the file's lines. On failure the object is left empty.
    IniStatus Load(const std::filesystem::path& path);
    // Writes Text() to the path through a temporary file beside it.
    IniStatus Save(const std::filesystem::path& path) const;

    // Replaces the contents with the lines of an in-memory text (NUL bytes are kept as they are).
    void SetText(std::string_view text);
    // The file's bytes as they would be saved.
    std::string Text() const;

    bool HasSection(std::string_view section) const;
    // The trimmed value of the key, or nothing when the section or the key is missing.
    std::optional<std::string> GetString(std::string_view section, std::string_view key) const;
    // ParseIniInt of the value; the default when the key is missing or its value is empty.
    std::int32_t GetInt(std::string_view section, std::string_view key,
                        std::int32_t defaultValue) const;

    // Sets the value of the key, adding the key or the section where missing. A line whose
    // value already reads as `value` is left byte for byte as it is.
    IniStatus SetString(std::string_view section, std::string_view key, std::string_view value);
    IniStatus SetInt(std::string_view section, std::string_view key, std::int32_t value);

private:
    struct Line {
        std::string text;  // without the line end
        std::string eol;   // "\n", "\r\n", "\r" or "" (last line without a line end)
    };

    // Index of the first header line of the section, or -1.
    int FindSection(std::string_view section) const;
    // Index of the first line of the key inside the section starting at header `sectionLine`.
    int FindKey(int sectionLine, std::string_view key) const;
    // The line end that most lines of the file use; LF for a file without line ends.
    std::string DominantEol() const;
    void InsertLine(std::size_t index, std::string text);

    bool m_bom = false;  // the file starts with a UTF-8 byte order mark, kept on save
    std::vector<Line> m_lines;
};

}  // namespace zqx
