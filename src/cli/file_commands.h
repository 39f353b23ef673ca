#pragma once

// check, dump and resave over every file kind the tool knows. Each kind reads its file with the
// core reader and reports the reader's own status, a one-line summary, details (one line per
// problem) and a JSON view of what was read.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/file_kind.h"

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

}  // namespace zqx::cli
