#pragma once

// check, dump and resave over every file kind the tool knows. Each kind reads its file with the
// core reader and reports the reader's own status, a one-line summary, details (one line per
// problem) and a JSON view of what was read. `check --project` reads a project with every file
// it lists (core/model/project_check).

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/model/file_kind.h"

namespace zqx::cli {

struct FileReport {
    int status = 0;                    // the reader's status: the exit status of check and dump
    std::string summary;               // one line, without the path
    std::vector<std::string> details;  // problems, one per line
    nlohmann::ordered_json json;       // what was read
};

FileReport ReadFileForReport(FileKind kind, const std::filesystem::path& path);

// Reads IN with the kind's reader and writes it to OUT with the matching writer. Returns the exit
// status: 0, the reader's failure status, or kCannotWrite when OUT cannot be written; messages go
// to err.
int ResaveFile(FileKind kind, const std::filesystem::path& in, const std::filesystem::path& out,
               std::ostream& err);

// The usage lines of check, dump and resave (part of the tool's usage text).
std::string_view FileUsageText();

// True for check, dump and resave.
bool IsFileCommand(std::string_view command);

// Runs check, dump or resave with the arguments that follow the command; the exit status, or
// nothing when the arguments do not fit the command (a usage error for the caller to report).
std::optional<int> RunFileCommand(std::string_view command, std::span<const std::string> args,
                                  std::ostream& out, std::ostream& err);

}  // namespace zqx::cli
