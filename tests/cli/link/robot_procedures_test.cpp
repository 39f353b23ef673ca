// The project-level robot commands against the real simulator: the robot information, the
// connect sequence with its messages, formatting (after which the board reports the project as
// its own) and the Transmission send of a pose.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/link/procedure_support.h"
#include "cli/run_tool.h"
#include "core/base/language.h"
#include "core/base/message_numbers.h"
#include "support/scratch_dir.h"
#include "support/sim_process.h"

namespace zqx::cli {
namespace {

namespace fs = std::filesystem;
using test::RunTool;
using test::SimProcess;

// Two servos (ids 1 and 2), project id -123456789, poses a.pos and b.pos.
const fs::path kSmall = fs::path(ZQX_FIXTURES_DIR) / "link" / "small";

int CountOf(const std::vector<std::string>& lines, const std::string& kind) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(" " + kind + " ") != std::string::npos;
    }));
}

TEST(RobotProcedures, InfoConnectFormatAndSendPose) {
    SimProcess sim({"--servos", "1-2"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    const std::string port = sim.LinkPath().string();

    const auto info = RunTool({"--lang", "en", "robot", "--port", port, "info"});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("CPU: ZQX-70 jryo\nFamily: ATmega128\n"), std::string::npos);
    EXPECT_NE(info.out.find("Firmware: 1.0.0.3-05\nFormat: 1.2.1.2-00\n"), std::string::npos);

    // The board holds another project: message 84, connected all the same.
    const auto first = RunTool({"--lang", "en", "robot", "--port", port, "connect", kSmall});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("message 84: Project ID of the loaded project is different"),
              std::string::npos)
        << first.out;
    EXPECT_NE(first.out.find("progress 100%\nprogress 0%\nconnected"), std::string::npos);

    const auto format = RunTool({"--lang", "en", "robot", "--port", port, "format", kSmall});
    ASSERT_EQ(format.status, 0) << format.out << format.err;
    EXPECT_NE(format.out.find("status: Formatting....Step2 (17)\n"), std::string::npos);
    EXPECT_NE(format.out.find("status: Formatting....End\n"), std::string::npos);

    const auto again = RunTool({"--lang", "en", "robot", "--port", port, "connect", kSmall});
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(again.out.find("message 84"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("board project id -123456789 (this project's)"), std::string::npos);

    // One torque packet and one move packet for the two servos, nothing else. (The fixture's
    // a.pos holds a maximum torque of 280, which no servo byte can carry: the send would be
    // refused with message 68, so a sane copy is sent.)
    test::ScratchDir scratch;
    std::string pose = test::ReadBytes(kSmall / "Pose" / "a.pos");
    pose.replace(pose.find("0280"), 4, "0080");
    const fs::path sane = scratch.Write("a.pos", pose);
    const std::size_t before = sim.LogLines().size();
    const auto send =
        RunTool({"--lang", "en", "robot", "--port", port, "send-pose", kSmall, sane.string()});
    ASSERT_EQ(send.status, 0) << send.out << send.err;
    const std::vector<std::string> all = sim.LogLines();
    const std::vector<std::string> lines(all.begin() + static_cast<long>(before), all.end());
    EXPECT_EQ(CountOf(lines, "relay"), 2);
    EXPECT_EQ(CountOf(lines, "relay-reply"), 0);
}

TEST(RobotProcedures, ConnectReportsMissingServosAndAWrongBoard) {
    {
        SimProcess sim({"--servos", "1-2", "--missing", "2"});
        ASSERT_TRUE(sim.Ready()) << sim.Output();
        const auto r = RunTool(
            {"--lang", "en", "robot", "--port", sim.LinkPath().string(), "connect", kSmall});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("message 78: Some Servos are unconnected.( 2 )"), std::string::npos)
            << r.out;
    }
    {
        SimProcess sim({"--servos", "1-2", "--board-code", "1"});
        ASSERT_TRUE(sim.Ready()) << sim.Output();
        const auto r = RunTool(
            {"--lang", "en", "robot", "--port", sim.LinkPath().string(), "connect", kSmall});
        EXPECT_EQ(r.status, 6);
        EXPECT_NE(r.out.find("message 81: Kind of the Robot to connect is different."),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("CPU: ZQX-70\n"), std::string::npos);
    }
    const auto noPort = RunTool({"robot", "--port", "/nonexistent/tty", "connect", kSmall});
    EXPECT_EQ(noPort.status, 5);
    EXPECT_EQ(RunTool({"robot", "--port", "/dev/null", "connect"}).status, 64);
}

// "events" checks its arguments and its project before it touches the port.
TEST(RobotProcedures, EventsRefusesBadArgumentsAndProjects) {
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"robot", "--port", "/dev/null", "events"}, 64},
        {{"robot", "--port", "/dev/null", "events", kSmall, "extra"}, 64},
        {{"robot", "--port", "/dev/null", "events", "/nonexistent/project.prj"}, 66},
        {{"robot", "--port", "/nonexistent/tty", "events", kSmall}, 5},
    };
    for (const auto& c : cases) {
        const auto r = RunTool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << "\n" << r.out << r.err;
    }
}

// reconnect sends what the editor sends after its data transfer window: the attention byte, then
// pings until the board answers.
TEST(RobotProcedures, ReconnectSendsAttentionThenPings) {
    SimProcess sim({"--servos", "1-2"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    const auto r = RunTool({"robot", "--port", sim.LinkPath().string(), "reconnect"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::vector<std::string> kinds;
    for (const std::string& line : sim.LogLines()) {
        std::istringstream fields(line);
        std::string ms;
        std::string kind;
        fields >> ms >> kind;
        kinds.push_back(kind);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"attention", "ping"}));

    const auto noPort =
        RunTool({"--lang", "en", "robot", "--port", "/nonexistent/tty", "reconnect"});
    EXPECT_EQ(noPort.status, 5);
    EXPECT_NE(noPort.out.find("message 65"), std::string::npos) << noPort.out;
    EXPECT_EQ(RunTool({"robot", "--port", "/dev/null", "reconnect", "x"}).status, 64);
}

// A run of the same message is printed once with its count when the run ends; the progress
// lines in between go out as they come.
TEST(PrintingReporterTest, ARunOfTheSameMessageIsPrintedOnceWithItsCount) {
    SetUILanguage(Language::English);
    std::ostringstream out;
    {
        PrintingReporter reporter(out);
        for (int k = 1; k <= 17; ++k) {
            reporter.Progress(40 + k);
            reporter.Message({kMsgServoTransferFailed, {}});
        }
        reporter.Message({kMsgServosUnconnected, "( 3 )"});
        reporter.Progress(0);
        reporter.Message({kMsgConnectFailed, {}});
    }
    const std::string text = out.str();
    const std::string collapsed = "message 68: Transfering the Servo Data failed. (\u00d717)\n";
    ASSERT_NE(text.find(collapsed), std::string::npos) << text;
    EXPECT_EQ(text.find("message 68"), text.rfind("message 68")) << text;
    EXPECT_LT(text.find("progress 57%"), text.find(collapsed));
    EXPECT_LT(text.find(collapsed), text.find("message 78: Some Servos are unconnected.( 3 )\n"));
    EXPECT_LT(text.find("message 78"), text.find("progress 0%"));
    // The last message goes out when the reporter does.
    EXPECT_NE(text.find("message 65: Connecting to the robot failed.\n"), std::string::npos);
}

}  // namespace
}  // namespace zqx::cli
