// The tool's entry: options before the command, the choice of command and usage errors.

#include "cli/shell/run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/run_tool.h"

namespace zqx::cli {
namespace {

using test::RunTool;

const std::string kShippedIni = std::string(ZQX_SOURCE_DIR) + "/data/ZaziraDavaroZQX70.ini";

TEST(RunTest, UsageErrorsExitWith64AndPrintTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"check"},
        {"check", "a.ini", "b.ini"},
        {"resave", "a.ini"},
        {"--lang", "fr", "check", kShippedIni},
        {"--lang"},
        {"--colour", "check", kShippedIni},
        {"check", "notes.txt"},  // no reader for this kind
    };
    for (const auto& args : cases) {
        const test::RunResult r = RunTool(args);
        EXPECT_EQ(r.status, kUsageError) << testing::PrintToString(args);
        const bool explained = r.err.find("usage: zqx70") != std::string::npos ||
                               r.err.find("cannot tell the kind") != std::string::npos;
        EXPECT_TRUE(explained) << r.err;
    }
}

}  // namespace
}  // namespace zqx::cli
