#pragma once

// The robot commands that run a whole board procedure over a project: `info` (the robot
// information), `connect PROJECT` (the connect sequence, then a disconnect), `format PROJECT`
// (the format sequence) and `send-pose PROJECT POSE` (the Transmission send of a pose). They
// open the port themselves and print the procedure's progress, status lines and numbered
// messages as they come, so the output shows what the editor would show.

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "core/link/link_procedure.h"
#include "core/link/port_names.h"
#include "core/link/protocol.h"
#include "core/link/serial_port.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/project_file.h"
#include "core/model/servo_catalogue.h"

namespace zqx::cli {

// True when `command` is one of the procedure commands above.
bool IsRobotProcedure(std::string_view command);

struct RobotProcedurePort {
    std::string name;  // device path or COM<n>
    int baud = kBoardLineRate;
    PortNameMap ports;
};

// ---- what the procedure commands share ----------------------------------------------------

// Prints what a procedure reports, as it comes: "progress N%", "message N: TEXT" (on one line),
// "status: TEXT", "beep HZ Hz MS ms".
class PrintingReporter : public LinkReporter {
public:
    explicit PrintingReporter(std::ostream& out) : m_out(out) {}
    void Progress(int percent) override { m_out << "progress " << percent << "%\n"; }
    void Message(const LinkMessage& message) override;
    void Status(const std::string& text) override { m_out << "status: " << text << "\n"; }
    void Beep(const LinkBeep& beep) override {
        m_out << "beep " << beep.frequencyHz << " Hz " << beep.durationMs << " ms\n";
    }

private:
    std::ostream& m_out;
};

struct LoadedProject {
    CProjectData project;
    ProgramState program;
    std::filesystem::path folder;
};

// Reads the project a path names (a .prj file, or a folder holding exactly one).
std::optional<LoadedProject> ReadProjectArg(const std::string& text, std::ostream& err);
// The project's servo table; nothing, with the problem on err, when the project has none.
CServoTable* ServoTableOrComplain(LoadedProject& loaded, std::ostream& err);
// The procedure's port; nothing, with the message that connecting failed, when it cannot be
// opened.
std::unique_ptr<SerialPort> OpenPort(const RobotProcedurePort& port, LinkReporter& reporter);
// The servo type catalogue of the program folder.
ServoCatalogue ProgramCatalogue();
// The pose a POSE argument names: a pose file, or a bare name looked up in the project's Pose
// folder; nothing, with message 9 on err, when it cannot be read.
std::optional<CPoseData> ReadPoseArg(const LoadedProject& loaded, const std::string& text,
                                     std::ostream& err);

// Runs the procedure command with its arguments (the words after the command). Returns the exit
// status (the RobotExit values, plus those documented in the usage text).
int RunRobotProcedure(std::string_view command, std::span<const std::string> args,
                      const RobotProcedurePort& port, std::ostream& out, std::ostream& err);

// The usage lines of the procedure commands.
std::string_view RobotProcedureUsageText();

}  // namespace zqx::cli
