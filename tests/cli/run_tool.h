#pragma once

// Runs the zqx70 tool in-process with string streams, for the command-line tests.

#include <sstream>
#include <string>
#include <vector>

#include "cli/shell/run.h"

namespace zqx::test {

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

inline RunResult RunTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::Run(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace zqx::test
