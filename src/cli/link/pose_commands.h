#pragma once

// The robot commands that send what the pose editor sends, frame for frame:
//   synch-pose PROJECT POSE     "Synch ON": the whole pose with the servo table's compliance
//   init-pose PROJECT           Init Pose while synchronised: every servo to its initial angle
//   torque-all on|off           Torque-on / Torque-off: ServoSetTorque to every servo (id 255)
//   load-tc PROJECT POSE TC     Load TC while synchronised: POSE with the maximum torque and
//                               slopes of TC, one ServoMoveCompliant per servo
// Like send-pose (the Transmission command), the commands over a project read the board's trims
// first, since the editor sends with the trims it read when it connected.

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/link/procedure_support.h"
#include "cli/link/robot_procedures.h"
#include "core/link/pose_send.h"

namespace zqx::cli {

// True when `command` is one of the commands above.
bool IsPoseCommand(std::string_view command);

// Runs the command with its arguments (the words after the command); the exit status.
int RunPoseCommand(std::string_view command, std::span<const std::string> args,
                   const RobotProcedurePort& port, std::ostream& out, std::ostream& err);

// A whole-pose send of POSE (a pose file, or a name in the project's Pose folder; none for Init
// Pose) with the board's trims: prints "sent: N servos" and returns the exit status.
int SendWholePoseCommand(WholePoseKind kind, LoadedProject& loaded, const std::string& poseArg,
                         const RobotProcedurePort& port, std::ostream& out, std::ostream& err);

// The usage lines of the commands.
std::string_view PoseCommandUsageText();

}  // namespace zqx::cli
