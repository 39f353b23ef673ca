#pragma once

// `zqx70 robot play PROJECT MOTION.mtn|SCENARIO.sce [--from TICK] [--each-tick] [--timing]`:
// plays a motion or a scenario on the robot as the editor's Run Motion and Run Scenario do. It
// runs the editor's players and the same tick (RunMotionTick, RunScenarioTick, SendPlayback)
// with robot output on, one tick per 100 ms of a real clock on absolute deadlines (TickGrid), so
// the robot receives exactly the frames the editor would send, at the same pace.
//
// It does not run the connect sequence: it reads the board's trims (the one thing the editor
// keeps from connecting that the sends use) and sends with the servo table's torque flags, as
// `robot send-pose` does. A tick that fails to send goes on, as in the editor; the failures are
// printed with their message texts and make the exit status 1.

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/link/robot_procedures.h"

namespace zqx::cli {

bool IsRobotPlay(std::string_view command);

// Runs `play` with the words after it; the exit status.
int RunRobotPlay(std::span<const std::string> args, const RobotProcedurePort& port,
                 std::ostream& out, std::ostream& err);

// Its usage lines.
std::string_view RobotPlayUsageText();

}  // namespace zqx::cli
