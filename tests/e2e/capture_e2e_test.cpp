// End-to-end tests of the capture: the ping and the angle reads, run with the real clock against
// the real zqx70-sim, whose servos are put at their angles with --angle and whose frame log shows
// what went over the line.
//
// Each test starts its own simulator (SimProcess) and stops exactly that process when it ends.
// Set-up can fail when the simulator was not built or the machine has no free pseudo-terminal.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/link/capture.h"
#include "core/link/link_procedure.h"
#include "core/link/protocol.h"
#include "core/link/robot_port.h"
#include "core/model/pose_data.h"
#include "core/model/servo_table.h"
#include "support/servo_rows.h"
#include "support/sim_process.h"
#include "support/test_catalogue.h"

namespace zqx {
namespace {

using test::SimProcess;

constexpr int kBaud = 115200;

// Rows 1..n of the given type, in use, at initial angle 0, each with a pose entry at 0.
CaptureInputs Inputs(int count, int type = test::kReadBackType) {
    CaptureInputs inputs;
    inputs.catalogue = test::LinkTestCatalogue();
    inputs.thresholdOn = false;
    for (int id = 1; id <= count; ++id) {
        CServoParamData row = test::ServoRow(id, type);
        row.UseServo = 1;
        inputs.servos.Append(row);
        tagPOSEDATA entry;
        entry.Tag = row.Name;
        inputs.pose.Append(entry);
    }
    return inputs;
}

struct Capture {
    RecordingReporter reporter;
    CaptureResult result;
};

Capture RunOn(const SimProcess& sim, const CaptureInputs& inputs,
              const ReverseTable& reverse = ReverseTable()) {
    Capture c;
    std::unique_ptr<SerialPort> port =
        RobotPortOpener(sim.LinkPath().string(), kBaud, PortNameMap{})(RealClock());
    EXPECT_NE(port, nullptr);
    const RobotLink link(port.get(), reverse);
    c.result = RunCapture(link, inputs, c.reporter);
    CloseRobotPort(port);
    return c;
}

// The frame log as "kind bytes" without the times.
std::vector<std::string> Frames(const SimProcess& sim) {
    std::vector<std::string> frames;
    for (const std::string& line : sim.LogLines()) {
        std::istringstream in(line);
        long long ms = 0;
        in >> ms;
        std::string rest;
        std::getline(in, rest);
        frames.push_back(rest.substr(rest.find_first_not_of(' ')));
    }
    return frames;
}

float AngleOf(const Capture& c, int row) {
    return c.result.pose.Get(row)->Angle.Value();
}

TEST(CaptureE2eTest, ReadsTheAnglesTheServosStandAt) {
    SimProcess sim({"--servos", "1-4", "--missing", "4", "--angle", "1=305", "--angle", "2=-1200",
                    "--fault", "angle5555=3"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    CaptureInputs inputs = Inputs(5);
    inputs.servos.Rows()[4].Type = test::kNoReadBackType;  // servo 5: never read
    inputs.servos.Rows()[1].InitAngle.Set(-100.0);
    inputs.trims[0] = 5;

    const Capture c = RunOn(sim, inputs);

    ASSERT_EQ(c.result.status, CaptureStatus::Captured);
    EXPECT_FLOAT_EQ(AngleOf(c, 0), 30.0f);   // (305 - 5) / 10
    EXPECT_FLOAT_EQ(AngleOf(c, 1), -20.0f);  // -120.0 - -100.0
    EXPECT_FLOAT_EQ(AngleOf(c, 2), 0.0f);    // 5555: kept
    EXPECT_FLOAT_EQ(AngleOf(c, 3), 0.0f);    // no answer: kept
    EXPECT_EQ(c.reporter.Messages(), (std::vector<LinkMessage>{{kMsgAngleUnavailable, {}, {3}},
                                                               {kMsgAngleFailed, {}, {4}}}));
    EXPECT_EQ(c.reporter.ProgressValues().back(), 0);
    EXPECT_EQ(c.reporter.Beeps(), std::vector<LinkBeep>{kDoneBeep});
    // The ping, then "T" 9 FA AF id 09 00 00 01 sum 1A for servos 1 to 4, none for servo 5.
    EXPECT_EQ(Frames(sim), (std::vector<std::string>{
                               "ping 41 00",
                               "relay-reply 54 09 FA AF 01 09 00 00 01 09 1A",
                               "relay-reply 54 09 FA AF 02 09 00 00 01 0A 1A",
                               "relay-reply 54 09 FA AF 03 09 00 00 01 0B 1A",
                               "relay-reply 54 09 FA AF 04 09 00 00 01 0C 1A",
                           }));
}

TEST(CaptureE2eTest, SelectionAndThresholdAndReversedServo) {
    SimProcess sim({"--servos", "1-3", "--angle", "1=206", "--angle", "2=212", "--angle", "3=500"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    CaptureInputs inputs = Inputs(3);
    for (tagPOSEDATA& entry : inputs.pose.Entries()) {
        entry.Angle.Set(-20.0);
    }
    inputs.servos.Rows()[0].Rotate = 1;
    inputs.servos.Rows()[1].Rotate = 1;
    ReverseTable reverse;
    reverse.LoadFromServoTable(inputs.servos);
    inputs.thresholdOn = true;
    inputs.thresholdTenths = 10;
    inputs.selection = std::vector<bool>{true, true, false};

    const Capture c = RunOn(sim, inputs, reverse);

    EXPECT_FLOAT_EQ(AngleOf(c, 0), -20.0f);  // -20.6 moved 0.6: kept
    EXPECT_FLOAT_EQ(AngleOf(c, 1), -21.2f);  // moved 1.2: taken
    EXPECT_FLOAT_EQ(AngleOf(c, 2), -20.0f);  // not selected
    EXPECT_EQ(Frames(sim).size(), 3u);
}

TEST(CaptureE2eTest, BoardThatDoesNotAnswerGetsOnlyThePing) {
    SimProcess sim({"--servos", "1-2", "--fault", "no-answer"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();

    const Capture c = RunOn(sim, Inputs(2));

    EXPECT_EQ(c.result.status, CaptureStatus::NoAnswer);
    EXPECT_EQ(c.reporter.MessageNumbers(), std::vector<int>{kMsgCommunicationFailed});
    EXPECT_EQ(Frames(sim), std::vector<std::string>{"ping 41 00"});
}

}  // namespace
}  // namespace zqx
