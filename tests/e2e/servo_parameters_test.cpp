// End-to-end tests of the servo parameter window's procedures against the real zqx70-sim: the
// Servo ID Check over the demo project's robot, and an ID change from 1 to 5 with its frames, its
// 3 s wait and the check that finds the servo at its new ID. Real clock; each test stops exactly
// the simulator it started.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/base/program_folder.h"
#include "core/link/link_procedure.h"
#include "core/link/robot_port.h"
#include "core/model/project_file.h"
#include "core/model/servo_catalogue.h"
#include "core/windows/servo_parameter_procedures.h"
#include "core/windows/servo_parameter_window.h"
#include "support/servo_rows.h"
#include "support/sim_process.h"

namespace zqx {
namespace {

namespace fs = std::filesystem;
using test::SimProcess;

constexpr int kBaud = 115200;

ServoCatalogue ShippedCatalogue() {
    ServoCatalogue catalogue;
    catalogue.Load(fs::path(ZQX_SOURCE_DIR) / "data" / "Data" / "Servo");
    return catalogue;
}

// A logged frame: its kind ("relay", "relay-reply") and bytes.
struct LoggedFrame {
    long long ms = 0;
    std::string kind;
    std::vector<int> bytes;
};

std::vector<LoggedFrame> ServoFrames(const SimProcess& sim) {
    std::vector<LoggedFrame> frames;
    for (const std::string& line : sim.LogLines()) {
        std::istringstream in(line);
        LoggedFrame f;
        in >> f.ms >> f.kind;
        if (f.kind != "relay" && f.kind != "relay-reply") {
            continue;
        }
        std::string hex;
        while (in >> hex) {
            f.bytes.push_back(std::stoi(hex, nullptr, 16));
        }
        frames.push_back(f);
    }
    return frames;
}

struct Port {
    explicit Port(const SimProcess& sim)
        : port(OpenRobotPort(sim.LinkPath().string(), kBaud, 8, kParityNone, PortNameMap{})) {}
    ~Port() { CloseRobotPort(port); }
    std::unique_ptr<SerialPort> port;
};

TEST(ServoParametersE2eTest, CheckFindsTheDemoRobotsServosOk) {
    CProjectData project;
    ProgramState program;
    ASSERT_TRUE(
        ReadProject(fs::path(ZQX_SOURCE_DIR) / "samples" / "demo" / "demo.prj", project, program)
            .Ok());
    const CServoTable& servos = *project.ServoTable();
    const ServoCatalogue catalogue = ShippedCatalogue();
    ASSERT_FALSE(catalogue.Empty());

    // The simulated servos carry the model numbers of the demo's servo types.
    std::vector<std::string> args = {"--servos", "1-20"};
    for (const CServoParamData& row : servos.Rows()) {
        const ServoTypeEntry* type = ServoTypeOfRow(row, catalogue);
        ASSERT_NE(type, nullptr) << row.Name;
        char model[32];
        std::snprintf(model, sizeof model, "%d=%x", row.Id, type->record.ModelNumber());
        args.insert(args.end(), {"--model", model});
    }
    SimProcess sim(args);
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    Port open(sim);
    ASSERT_NE(open.port, nullptr);
    ReverseTable reverse;
    reverse.LoadFromServoTable(servos);
    RecordingReporter reporter;
    const ServoCheckResult result = RunServoIdCheck(RobotLink(open.port.get(), reverse), servos,
                                                    catalogue, std::nullopt, reporter);
    ASSERT_EQ(result.status, ServoProcedureStatus::Done);
    ASSERT_EQ(result.probes.size(), servos.Size());
    for (const ServoProbe& probe : result.probes) {
        EXPECT_EQ(probe.status, ServoRowStatus::Ok) << "servo " << probe.id;
        ASSERT_TRUE(probe.read.has_value());
        EXPECT_EQ(probe.read->Id, probe.id);
    }
    EXPECT_TRUE(reporter.Messages().empty());
    EXPECT_EQ(reporter.Beeps().size(), 2u);
}

TEST(ServoParametersE2eTest, ChangingIdOneToFiveThenTheCheckFindsItAtFive) {
    SimProcess sim({"--servos", "1-3"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    CServoTable servos;
    for (const int id : {1, 2, 3}) {
        servos.Append(test::ServoRow(id, 1));
    }
    const ServoCatalogue catalogue = ShippedCatalogue();
    ServoParameterWindow window(servos, catalogue);
    Port open(sim);
    ASSERT_NE(open.port, nullptr);
    ReverseTable reverse;
    const RobotLink link(open.port.get(), reverse);
    RecordingReporter reporter;

    window.ApplyCheck(RunServoIdCheck(link, window.Servos(), catalogue, 0, reporter));
    ServoParameterValues values = window.Select(0, true);
    ASSERT_TRUE(window.UpdateEnabled(true));
    values.id = window.CommitIdField("5", values.id).shown;
    values.marginCw = 9;
    const std::optional<ServoUpdatePlan> plan = window.PlanUpdate(values);
    ASSERT_TRUE(plan);
    const std::size_t before = ServoFrames(sim).size();
    const ServoUpdateResult update = RunServoUpdate(link, *plan, reporter);
    ASSERT_EQ(update.status, ServoProcedureStatus::Done);

    // Parameter writes to 1 (limits at 8, margins at 24), the ID change 1 -> 5 at address 4, the
    // commit to 5, and 3 s later the torque on at 5. Frame bytes: lead, length, FA AF id flags
    // address ...
    // The torque frame waits for no answer: give the simulator a moment to log it.
    std::vector<LoggedFrame> frames = ServoFrames(sim);
    for (int wait = 0; wait < 100 && frames.size() < before + 5; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        frames = ServoFrames(sim);
    }
    frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(before));
    ASSERT_EQ(frames.size(), 5u);
    const int expected[5][3] = {
        {1, 0x09, 8}, {1, 0x09, 24}, {1, 0x09, 4}, {5, 0x60, 0xFF}, {5, 0x00, 36}};
    for (int k = 0; k < 5; ++k) {
        ASSERT_GE(frames[k].bytes.size(), 7u);
        EXPECT_EQ(frames[k].bytes[4], expected[k][0]) << "frame " << k;
        EXPECT_EQ(frames[k].bytes[5], expected[k][1]) << "frame " << k;
        EXPECT_EQ(frames[k].bytes[6], expected[k][2]) << "frame " << k;
    }
    EXPECT_EQ(frames[2].bytes[9], 5);  // the new ID
    EXPECT_EQ(frames[1].bytes[9], 9);  // CW margin, address 24
    EXPECT_EQ(frames[4].bytes[9], 1);  // torque on
    EXPECT_GE(frames[4].ms - frames[3].ms, 3000);
    EXPECT_LT(frames[4].ms - frames[3].ms, 3500);

    // The window's copy now has the servo at 5; a check finds it there and 1 answers no more.
    window.ApplyNewId(5);
    const ServoCheckResult again = RunServoIdCheck(link, window.Servos(), catalogue, 0, reporter);
    ASSERT_EQ(again.probes.size(), 1u);
    EXPECT_EQ(again.probes[0].id, 5);
    EXPECT_NE(again.probes[0].status, ServoRowStatus::NotGood);
    ASSERT_TRUE(again.probes[0].read.has_value());
    EXPECT_EQ(again.probes[0].read->MarginA, 9);
    EXPECT_NE(ServoPing(link, 1, kServoParamTimeoutMs), ServoReplyStatus::Valid);
}

}  // namespace
}  // namespace zqx
