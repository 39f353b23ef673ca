// End to end, the pose editor's synchronised work on the real zqx70-sim: "Synch ON" sends the
// whole pose, an edit made while synchronised moves its servo at once, Init Pose sends every
// servo back to its initial angle and Torque-off reaches every servo; the simulated servos are
// read back to show that each send arrived where it was meant to.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/editors/pose_edit.h"
#include "core/link/link_procedure.h"
#include "core/link/pose_send.h"
#include "core/link/protocol.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "support/servo_rows.h"
#include "support/sim_process.h"

namespace zqx {
namespace {

using test::SimProcess;

constexpr int kBaud = 115200;
// A whole pose moves over the goal time of servo time 10 (1 s); a little more to be there.
constexpr int kWholePoseMs = 1150;

int PresentAngle(const RobotLink& link, int id) {
    const ServoAngleReading reading = ServoReadAngle(link, id, 1000);
    EXPECT_EQ(reading.status, AngleStatus::Ok) << "servo " << id;
    return reading.angle;
}

TEST(PoseSendsE2eTest, SynchOnThenEditsThenInitPoseMoveTheSimulatedServos) {
    SimProcess sim({"--servos", "1-3"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    CProjectData project;
    CServoTable& servos = project.EnsureServoTable();
    const double initial[] = {10.0, 0.0, -20.0};
    for (int id = 1; id <= 3; ++id) {
        CServoParamData row = test::ServoRow(id);
        row.InitAngle.Set(initial[id - 1]);
        row.RLimit.Set(90.0);
        row.LRimit.Set(-90.0);
        row.Torq = 100;
        row.Slo = 32;
        row.RevSlo = 32;
        row.Punch = 8;
        servos.Append(row);
    }
    project.ServoTime = 10;
    CPoseData pose;
    ASSERT_EQ(pose.BuildFromServoTable(servos, PoseKind::Pose), PoseStatus::Ok);
    pose.Get(0)->Angle.Set(5.0);
    pose.Get(2)->Angle.Set(-15.5);
    PoseEditorState editor;
    editor.ResetTorque(&servos, 0);

    std::unique_ptr<SerialPort> port =
        RobotPortOpener(sim.LinkPath().string(), kBaud, PortNameMap{})(RealClock());
    ASSERT_NE(port, nullptr);
    const RobotLink link(port.get());
    RecordingReporter reporter;
    PoseSendInputs inputs;
    inputs.servos = &servos;
    inputs.pose = &pose;
    inputs.servoTime = project.ServoTime;

    // Synch ON.
    ASSERT_EQ(SendWholePoseOf(WholePoseKind::SynchOn, link, inputs, reporter),
              PoseSendStatus::Sent);
    std::this_thread::sleep_for(std::chrono::milliseconds(kWholePoseMs));
    EXPECT_EQ(PresentAngle(link, 1), 150);
    EXPECT_EQ(PresentAngle(link, 3), -355);

    // An edit while synchronised: servo 2 to +30.0 with goal time 0, then its torque.
    PoseEditContext context;
    context.row = 1;
    context.synchronised = true;
    ServoFieldTexts fields = ServoFieldsOf(project, pose, editor, 1);
    fields.angle = "+030.0";
    const PoseEditOutcome edit =
        EditServoField(ServoField::Angle, 0, fields, context, project, pose, editor);
    ASSERT_EQ(edit.sends.size(), 2u);
    ASSERT_TRUE(SendServoCommands(link, edit.sends, reporter));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(PresentAngle(link, 2), 300);

    // Init Pose while synchronised: every servo at its initial angle.
    ASSERT_EQ(SendWholePoseOf(WholePoseKind::InitPose, link, inputs, reporter),
              PoseSendStatus::Sent);
    std::this_thread::sleep_for(std::chrono::milliseconds(kWholePoseMs));
    for (int id = 1; id <= 3; ++id) {
        EXPECT_EQ(PresentAngle(link, id), static_cast<int>(initial[id - 1] * 10));
    }

    // Torque-off for all: a move no longer moves anything.
    const ServoCommand off = TorqueAllCommand(false);
    ASSERT_TRUE(SendServoCommands(link, {&off, 1}, reporter));
    const ServoCommand move = ServoCommand::Move(1, 400, 0);
    ASSERT_TRUE(SendServoCommands(link, {&move, 1}, reporter));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(PresentAngle(link, 1), 100);
    EXPECT_TRUE(reporter.Messages().empty());
}

}  // namespace
}  // namespace zqx
