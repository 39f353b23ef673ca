// `zqx70 robot keys` before anything is written: its arguments, an unreadable project and a port
// that cannot be opened. The write itself runs against the simulator in tests/e2e.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/run_tool.h"

namespace zqx::cli {
namespace {

namespace fs = std::filesystem;
using test::RunTool;

const fs::path kDemo = fs::path(ZQX_SOURCE_DIR) / "samples" / "demo";

TEST(KeysCommandTest, RefusesBeforeWritingAnything) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        const char* says;  // on the error output
    };
    const Case cases[] = {
        {"no project", {"robot", "--port", "/dev/null", "keys"}, 64, "keys takes one PROJECT"},
        {"two projects",
         {"robot", "--port", "/dev/null", "keys", kDemo.string(), kDemo.string()},
         64,
         "keys takes one PROJECT"},
        {"no such project",
         {"robot", "--port", "/dev/null", "keys", "/nonexistent/none.prj"},
         66,
         ""},
        {"no such port", {"robot", "--port", "/nonexistent/tty", "keys", kDemo.string()}, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = RunTool(c.args);
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("progress 10%"), std::string::npos) << run.out;
    }
}

}  // namespace
}  // namespace zqx::cli
