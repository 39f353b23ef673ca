// `zqx70 robot servos` against the real simulator: what the window's procedures print, the
// rows a search appends, the update with its clamps, and the refusals that send nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/run_tool.h"
#include "support/sim_process.h"

namespace zqx::cli {
namespace {

namespace fs = std::filesystem;
using test::RunResult;
using test::RunTool;
using test::SimProcess;

// Two servos (ids 1 and 2, type 3: the catalogue's ZS-2100, model 2100).
const std::string kSmall = (fs::path(ZQX_FIXTURES_DIR) / "link" / "small").string();

// Prefixes the command with --lang en, robot, the simulator's port and servos, so each case gives
// only the subcommand and its arguments; English is fixed so the message texts asserted below
// match.
RunResult Servos(const SimProcess& sim, const std::vector<std::string>& command) {
    std::vector<std::string> args = {"--lang", "en", "robot", "--port", sim.LinkPath().string(),
                                     "servos"};
    args.insert(args.end(), command.begin(), command.end());
    return RunTool(args);
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Counts the simulator's log lines containing " relay", which also matches "relay-reply" lines;
// the count covers everything logged since the simulator started.
int RelayFrames(const SimProcess& sim) {
    int count = 0;
    for (const std::string& line : sim.LogLines()) {
        count += Has(line, " relay") ? 1 : 0;
    }
    return count;
}

// One simulator serves every case, so the single relay count after the loop covers them all: a
// frame sent by any refused command fails the test.
TEST(ServoCommands, RefusalsSendNothing) {
    SimProcess sim({"--servos", "1-2"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    struct Case {
        std::vector<std::string> command;
        int status;
        const char* says;
    };
    // Statuses: 64 for usage errors, 1 where the project rules the command out (no servo with that
    // ID, a new ID already taken), 66 where the project cannot be read; the last case's empty text
    // matches any stderr.
    const Case cases[] = {
        {{"check"}, 64, "missing PROJECT"},
        {{"check", kSmall, "--only", "0"}, 64, "ID of --only must be"},
        {{"check", kSmall, "extra"}, 64, "unexpected argument"},
        {{"update", kSmall}, 64, "missing ID"},
        {{"update", kSmall, "1", "--speed", "3"}, 64, "unknown option '--speed'"},
        {{"update", kSmall, "1", "--punch", "many"}, 64, "--punch must be"},
        {{"update", kSmall, "1", "--max-angle"}, 64, "missing --max-angle value"},
        {{"search", kSmall, "more"}, 64, "at most one argument"},
        {{"check", kSmall, "--only", "9"}, 1, "no servo of the project has ID 9"},
        {{"update", kSmall, "1", "--new-id", "2"}, 1, "The ID is overlap."},
        {{"check", "/nonexistent/project"}, 66, ""},
    };
    for (const Case& c : cases) {
        // Labels failures with the subcommand and the expected text, or with the text alone for a
        // one-word command such as {"check"}.
        SCOPED_TRACE(c.command.size() > 1 ? c.command[0] + " " + c.says : c.says);
        const RunResult r = Servos(sim, c.command);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(Has(r.err, c.says)) << r.err;
    }
    EXPECT_EQ(RelayFrames(sim), 0);
}

TEST(ServoCommands, CheckPrintsEveryRowWithItsStatus) {
    SimProcess sim({"--servos", "2"});  // of model 3100: another kind than the project's
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    const RunResult r = Servos(sim, {"check", kSmall});
    EXPECT_EQ(r.status, 0) << r.err;
    // Servo 1 does not answer and is printed as NG; servo 2 answers with another model, so it is
    // marked Diff. and its parameters follow.
    EXPECT_TRUE(Has(r.out, "servo 1 NG\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "servo 2 Diff. model=3100 ")) << r.out;
    EXPECT_TRUE(Has(r.out, " margin-cw=2 margin-ccw=2 slope-cw=32 slope-ccw=32 punch=8\n"))
        << r.out;
    EXPECT_TRUE(Has(r.out, "beep 2303 Hz 300 ms\nbeep 2303 Hz 300 ms\nprogress 0%\nmessage 86:"))
        << r.out;
}

TEST(ServoCommands, UpdateWritesTheClampedValuesAndMovesTheServo) {
    SimProcess sim({"--servos", "1-2", "--model", "2100"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    // Each value is clamped before it is written: new ID 200 becomes 127, max angle 160 becomes
    // 150.0, margin-ccw 300 becomes 255 and punch -4 becomes 0.
    const RunResult r = Servos(sim, {"update", kSmall, "2", "--new-id", "200", "--max-angle", "160",
                                     "--margin-ccw", "300", "--punch", "-4"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(Has(r.out,
                    "update: servo 2 -> 127 max-angle=150.0 min-angle=-150.0 margin-cw=2 "
                    "margin-ccw=255 slope-cw=32 slope-ccw=32 punch=0\n"))
        << r.out;
    EXPECT_TRUE(Has(r.out,
                    "progress 10%\nprogress 30%\nprogress 40%\nprogress 50%\n"
                    "progress 60%\nprogress 80%\nprogress 100%\nprogress 0%\n"))
        << r.out;

    // Reads the servo back at ID 127, so this passes only if the ID change was written; 255 and
    // 150.0 are the clamped values from the update.
    const RunResult params = RunTool(
        {"--lang", "en", "robot", "--port", sim.LinkPath().string(), "servo", "params", "127"});
    EXPECT_EQ(params.status, 0) << params.err;
    EXPECT_TRUE(Has(params.out, "margin-b=255\n")) << params.out;
    EXPECT_TRUE(Has(params.out, "max-angle=150.0\n")) << params.out;
}

// The scan asks all 127 IDs with the window's time-outs: about a minute.
TEST(ServoCommands, SearchAppendsTheServosTheProjectLacks) {
    // The project holds servos 1 and 2, so of the three found only 40 is appended, typed from the
    // catalogue by its model 2100.
    SimProcess sim({"--servos", "1,2,40", "--model", "2100"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    const RunResult r = Servos(sim, {"search", kSmall});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "servo 1 OK")) << r.out;
    EXPECT_TRUE(Has(r.out, "servo 40 None model=2100")) << r.out;
    EXPECT_TRUE(Has(r.out, "append: id=40 status=None name=---- part=Unknown type=ZS-2100 Micro\n"))
        << r.out;
    // A servo the project already holds is reported with its status but not appended.
    EXPECT_FALSE(Has(r.out, "append: id=1 ")) << r.out;
}

}  // namespace
}  // namespace zqx::cli
