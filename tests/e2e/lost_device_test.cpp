// End-to-end tests of a robot that goes away: the simulator is stopped in the middle of a
// procedure, as a USB adapter is pulled, and the procedure must stop there, say so once and leave
// no connection behind, instead of going on through every step on a port that no longer exists.
// A new simulator then connects as if nothing had happened.
//
// Each test starts its own simulators (SimProcess). A watcher thread waits in the simulator's
// frame log for the frame the test names and then stops exactly that simulator (by its pid);
// the procedure runs meanwhile on the test's thread, against the real clock. Tests of the
// command line run the built zqx70 as a process of its own. Set-up can fail when the programs
// were not built or the machine has no free pseudo-terminal.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/link/board_format.h"
#include "core/link/connect_sequence.h"
#include "core/link/link_procedure.h"
#include "core/link/protocol.h"
#include "core/link/robot_port.h"
#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"
#include "support/servo_rows.h"
#include "support/sim_log.h"
#include "support/sim_process.h"
#include "support/test_catalogue.h"
#include "support/tool_process.h"

namespace zqx {
namespace {

using test::RunZqx70;
using test::SimProcess;
using test::ToolRun;
using SteadyClock = std::chrono::steady_clock;

const std::filesystem::path kDemo = std::filesystem::path(ZQX_SOURCE_DIR) / "samples" / "demo";
// The demo project's servos and id.
constexpr int kDemoServos = 20;
const std::string kDemoProjectId = "20261212";

int MsSince(SteadyClock::time_point start) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count());
}

using test::CountOf;
using test::StopWhenLogged;

std::string ServoRange(int count) {
    return "1-" + std::to_string(count);
}

CServoTable Servos(int count) {
    CServoTable table;
    for (int id = 1; id <= count; ++id) {
        table.Append(test::ServoRow(id, test::kReadBackType));
    }
    return table;
}

ConnectResult ConnectTo(const SimProcess& sim, const CServoTable& servos,
                        RecordingReporter& reporter) {
    static const ServoCatalogue catalogue = test::LinkTestCatalogue();
    ConnectInputs inputs;
    inputs.open = RobotPortOpener(sim.LinkPath().string(), kBoardLineRate, PortNameMap{});
    inputs.servos = &servos;
    inputs.catalogue = &catalogue;
    return RunConnectSequence(inputs, reporter);
}

using test::Occurrences;
using test::RunZqx70;
using test::ToolRun;

// The connect sequence stopped at every step where the device can go: it ends at once with one
// message 65 and no port; the same servo table then connects to a new simulator.
TEST(LostDeviceE2eTest, ConnectStopsWhereTheDeviceWentAndAFreshBoardConnects) {
    struct Case {
        const char* where;
        const char* kind;  // the simulator stops once it has logged ...
        int count;         // ... this many frames of this kind
    };
    const Case cases[] = {
        {"after the pings", "ping", 2},
        {"in the servo loop", "relay-reply", 6},  // the third servo's parameters
    };
    const int servos = 17;
    const CServoTable table = Servos(servos);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        SimProcess sim({"--servos", ServoRange(servos)});
        ASSERT_TRUE(sim.Ready()) << sim.Output();
        RecordingReporter reporter;
        const auto start = SteadyClock::now();
        ConnectResult result;
        {
            const StopWhenLogged stop(sim, c.kind, c.count);
            result = ConnectTo(sim, table, reporter);
        }
        EXPECT_EQ(result.status, ConnectStatus::DeviceLost);
        EXPECT_EQ(result.port, nullptr);
        EXPECT_TRUE(result.servoValues.empty());
        EXPECT_EQ(reporter.MessageNumbers(), std::vector<int>{kMsgConnectFailed});
        EXPECT_EQ(reporter.ProgressValues().back(), 0);
        // Going on through the servos would take 17 x (100 ms + two 800 ms reads).
        EXPECT_LT(MsSince(start), 10000);

        SimProcess fresh({"--servos", ServoRange(servos)});
        ASSERT_TRUE(fresh.Ready()) << fresh.Output();
        RecordingReporter again;
        const ConnectResult reconnected = ConnectTo(fresh, table, again);
        EXPECT_EQ(reconnected.status, ConnectStatus::Connected);
        EXPECT_TRUE(reconnected.missingIds.empty());
        EXPECT_EQ(reconnected.servoValues.size(), static_cast<std::size_t>(servos));
    }
}

// `zqx70 robot connect` on a board that goes away: exit status 8, message 65 once, no
// "connected" line and none of the messages a present board that does not answer would give.
TEST(LostDeviceE2eTest, ToolConnectDoesNotReportAConnectionOnAPortThatWentAway) {
    SimProcess sim({"--servos", ServoRange(kDemoServos), "--project-id", kDemoProjectId});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    ToolRun run;
    {
        const StopWhenLogged stop(sim, "relay-reply", 4);
        run = RunZqx70({"--lang", "en", "robot", "--port", sim.LinkPath().string(), "connect",
                        kDemo.string()});
    }
    EXPECT_EQ(run.status, 8) << run.output;
    EXPECT_EQ(Occurrences(run.output, "message 65: Connecting to the robot failed."), 1u)
        << run.output;
    EXPECT_EQ(run.output.find("connected:"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("message 68"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("message 78"), std::string::npos) << run.output;
}

// A format stopped in its servo reads (step 1) and in the longest board write there is, the 18
// blocks of the servo table image (step 2): message 113 once, "Format Error!!", no further write.
TEST(LostDeviceE2eTest, FormatAndItsBoardWriteStopWhereTheDeviceWent) {
    struct Case {
        const char* where;
        const char* kind;
        int count;
        bool headerWritten;
    };
    const Case cases[] = {
        {"step 1, servo reads", "relay-reply", 4, false},
        {"step 2, servo table image", "write-memory", 6, true},
    };
    const int servos = 12;
    const CServoTable table = Servos(servos);
    const ServoCatalogue catalogue = test::LinkTestCatalogue();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        SimProcess sim({"--servos", ServoRange(servos)});
        ASSERT_TRUE(sim.Ready()) << sim.Output();
        std::unique_ptr<SerialPort> port =
            RobotPortOpener(sim.LinkPath().string(), kBoardLineRate, PortNameMap{})(RealClock());
        ASSERT_NE(port, nullptr);
        FormatInputs inputs;
        inputs.port = port.get();
        inputs.servos = &table;
        inputs.catalogue = &catalogue;
        inputs.plan.projectId = 4242;
        inputs.plan.header = MakeProjectHeaderImage(servos, table.MotionSlotCount(), 4242);
        inputs.plan.servoImage = MakeServoTableImage(table, 115200);
        RecordingReporter reporter;
        FormatResult result;
        {
            const StopWhenLogged stop(sim, c.kind, c.count);
            BoardAttention(RobotLink(port.get()));
            result = RunFormat(inputs, reporter);
        }
        EXPECT_EQ(result.status, FormatStatus::DeviceLost);
        EXPECT_EQ(result.headerWritten, c.headerWritten);
        EXPECT_FALSE(result.boardAnswered);
        EXPECT_TRUE(PortLost(port.get()));
        EXPECT_EQ(reporter.MessageNumbers(), std::vector<int>{kMsgRobotLost});
        ASSERT_FALSE(reporter.Statuses().empty());
        EXPECT_EQ(reporter.Statuses().back(), "Format Error!!");
    }
}

// `zqx70 robot play` of the demo's greeting (keyframes at 0, 1, 2, 2.8 ... 5.5 s) with the
// simulator stopped after the first keyframe went out: the robot output stops at the next
// keyframe with one message 113 and exit status 8, instead of a message per keyframe to the end.
TEST(LostDeviceE2eTest, ToolPlayStopsItsRobotOutputWhereTheDeviceWent) {
    SimProcess sim({"--servos", ServoRange(kDemoServos)});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    ToolRun run;
    {
        const StopWhenLogged stop(sim, "relay", 2);  // the torque and move packets of tick 0
        run = RunZqx70({"--lang", "en", "robot", "--port", sim.LinkPath().string(), "play",
                        kDemo.string(), "greet.mtn"});
    }
    EXPECT_EQ(run.status, 8) << run.output;
    EXPECT_EQ(Occurrences(run.output, "message 113"), 1u) << run.output;
    EXPECT_EQ(run.output.find("message 68"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("to=55 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("played ticks="), std::string::npos) << run.output;
}

}  // namespace
}  // namespace zqx
