#pragma once

// The built zqx70 run as a process of its own, to its end, for the end-to-end tests: its exit
// status and what it printed. The process is started and reaped by SimProcess (sim_process.h),
// so a test leaves nothing running behind it.

#include <sys/wait.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/sim_process.h"

namespace zqx::test {

struct ToolRun {
    int status = -1;  // the exit status; -1 when it did not end by itself within a minute
    std::string output;
};

inline ToolRun RunZqx70(const std::vector<std::string>& args) {
    SimProcess tool(SimProcess::Verbatim{}, args, std::filesystem::path(ZQX_PROGRAM_DIR) / "zqx70");
    ToolRun run;
    const std::optional<int> status = tool.WaitExit(60000);
    run.output = tool.Output();
    if (status.has_value() && WIFEXITED(*status)) {
        run.status = WEXITSTATUS(*status);
    }
    return run;
}

}  // namespace zqx::test
