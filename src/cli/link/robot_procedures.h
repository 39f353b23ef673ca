#pragma once

// The robot commands that run a whole board procedure over a project: `info` (the robot
// information), `connect PROJECT` (the connect sequence, then a disconnect), `format PROJECT`
// (the format sequence) and `send-pose PROJECT POSE` (the Transmission send of a pose). They
// open the port themselves and print the procedure's progress, status lines and numbered
// messages as they come, so the output shows what the editor would show.

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "core/link/port_names.h"
#include "core/link/protocol.h"
#include "core/model/project_data.h"

namespace zqx::cli {

// True when `command` is one of the procedure commands above.
bool IsRobotProcedure(std::string_view command);

struct RobotProcedurePort {
    std::string name;  // device path or COM<n>
    int baud = kBoardLineRate;
    PortNameMap ports;
};

// Runs the procedure command with its arguments (the words after the command). Returns the exit
// status (the RobotExit values, plus those documented in the usage text).
int RunRobotProcedure(std::string_view command, std::span<const std::string> args,
                      const RobotProcedurePort& port, std::ostream& out, std::ostream& err);

// A project named on the command line, with its folder.
struct LoadedProject {
    CProjectData project;
    ProgramState program;
    std::filesystem::path folder;
};

// Reads the project a path names (a .prj file, or a folder holding exactly one); nothing, with
// the problem on err, when it cannot.
std::optional<LoadedProject> ReadProjectArg(const std::string& text, std::ostream& err);

// The usage lines of the procedure commands.
std::string_view RobotProcedureUsageText();

}  // namespace zqx::cli
