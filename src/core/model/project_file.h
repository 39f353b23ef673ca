#pragma once

// The project file (.prj): one CProjectData, plus the program's controller type, as a
// line-oriented text file. The main window reads it when a project is opened and writes it when
// the project is saved.
//
// Layout: a 40-character header line, then sections. A section line "[XXXX]" selects a section
// (compared over its first 6 characters); "//" lines are comments; every other non-empty line is
// KEY=value,value,... with the key up to the first '='. Values are split at ',' and consecutive
// separators count as one, so an empty value or a value holding ',' cannot be stored. CR and LF
// both end a line on reading; the writer ends every line with LF. A line holds at most 4095
// characters.
//
// Reading appends to the project's lists (read into a freshly constructed project). It stops at
// the first broken rule and then clears the project data (ClearProjectData: lists and sets
// emptied, no servo table) and returns the code. Numbers are read like atoi (leading blanks, a
// sign, the leading digits, no digits = 0), but a number that does not fit 32 bits is an error;
// a text longer than its field, a version text that is not 5 characters, an angle text that is
// not 6 characters, a line longer than 4095 characters and a line holding a NUL byte are errors
// too. A file without any non-empty line has no header. The controller type reaches the
// ProgramState only when the whole file was read.
//
// Writing builds the whole file in memory and replaces the old file through a temporary file,
// so a failed save leaves the old file as it was. A value that would not read back as it is (an
// empty text, a text holding ',' CR LF or NUL, a text longer than its field, a version or angle
// text of the wrong width) refuses the save with CannotStore and writes nothing. The file list
// lines carry the position in the list, which reading takes as the id, and every servo row read
// is marked Loaded; so a project read from a file, written and read back is the same project,
// and writing it again gives the same bytes.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/model/project_data.h"

namespace zqx {

enum class ProjectFileStatus : int {
    Ok = 0,
    CannotOpen = 1,   // the file cannot be opened or read; on writing, it cannot be created
    BadHeader = 2,    // the first non-empty line is not one of the accepted headers
    FormatError = 3,  // a malformed line: unknown section or key, missing or bad value, ...
    CannotStore = 4,  // writing: a value cannot be written so that it reads back; nothing written
};

std::string_view ProjectFileStatusText(ProjectFileStatus status);

// The header the writer emits (file version 2201).
inline constexpr std::string_view kProjectFileHeader = "MOTION_EDITOR_PROJECT_FILE,ZQX70,2.2.0.1";

struct ProjectFileResult {
    ProjectFileStatus status = ProjectFileStatus::Ok;
    int version = 0;     // reading: 2201, 2200, 2110, 2100 or 2000 as the header says; else 0
    int line = 0;        // reading: 1-based line of the failure; 0 when the file as a whole failed
    std::string reason;  // the rule that was broken, e.g. "[GROP] GROUP needs 131 values"

    bool Ok() const { return status == ProjectFileStatus::Ok; }
};

// The bytes of a project file, or the failure that stopped them (text empty on failure).
struct ProjectFileText {
    ProjectFileResult result;
    std::string text;
};

// Reads a project file. Before reading, the project's file name becomes the text after the last
// '\' or '/' of the path and a servo table is created when the project has none. The project
// folder is not read from the file (a PATH line empties it): the caller sets it afterwards.
ProjectFileResult ReadProject(const std::filesystem::path& path, CProjectData& project,
                              ProgramState& program);

// Reads project file bytes as ReadProject does, leaving the file name alone.
ProjectFileResult ParseProject(std::string_view text, CProjectData& project, ProgramState& program);

// The project file for a project, with the header kProjectFileHeader.
ProjectFileText FormatProject(const CProjectData& project, const ProgramState& program);

// Writes the project file; on success the project's file name becomes the text after the last
// '\' or '/' of the path. CannotOpen when the file cannot be created or written, CannotStore
// when a value cannot be stored; in both cases the old file and the project are left as they
// were.
ProjectFileResult WriteProject(const std::filesystem::path& path, CProjectData& project,
                               const ProgramState& program);

}  // namespace zqx
