#pragma once

// What the robot commands that run whole board procedures share: a reporter that prints what a
// procedure reports as it comes (so the output shows what the editor would show), the project a
// command names, and the opening of the procedure's port.

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/link/link_procedure.h"
#include "core/link/port_names.h"
#include "core/link/protocol.h"
#include "core/link/serial_port.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/project_file.h"
#include "core/model/servo_catalogue.h"

namespace zqx::cli {

// Prints "progress N%", "message N: text", "status: text" and "beep F Hz D ms" lines. A run of
// the same message is printed once with its count (CollapseRepeatedMessages), when the run ends:
// at a different message, at the end of the procedure (progress 0 or 100) or when the reporter
// goes away.
class PrintingReporter : public LinkReporter {
public:
    explicit PrintingReporter(std::ostream& out) : m_out(out) {}
    ~PrintingReporter() override;
    PrintingReporter(const PrintingReporter&) = delete;
    PrintingReporter& operator=(const PrintingReporter&) = delete;

    void Progress(int percent) override;
    void Message(const LinkMessage& message) override;
    void Status(const std::string& text) override;
    void Beep(const LinkBeep& beep) override;
    // Prints the run of messages held back.
    void Flush();

private:
    std::ostream& m_out;
    std::vector<LinkMessage> m_run;
};

struct LoadedProject {
    CProjectData project;
    ProgramState program;
    std::filesystem::path folder;
};

// Reads the project a path names (a .prj file, or a folder holding exactly one); nothing, with
// the problem on err, when it cannot be read.
std::optional<LoadedProject> ReadProjectArg(const std::string& text, std::ostream& err);

// The project's servo table; nothing, with the problem on err, when the project has none.
CServoTable* ServoTableOrComplain(LoadedProject& loaded, std::ostream& err);

struct RobotProcedurePort {
    std::string name;  // device path or COM<n>
    int baud = kBoardLineRate;
    PortNameMap ports;
};

// The procedure's port; nothing, with the message that connecting failed, when it cannot be
// opened.
std::unique_ptr<SerialPort> OpenPort(const RobotProcedurePort& port, LinkReporter& reporter);

// The exit status of a command whose procedure failed on `port`: DeviceLost when the serial device
// went away, else `otherwise`.
int FailureExit(const SerialPort* port, int otherwise);

// Prints the problem of a command's arguments and the command's usage lines (`usage`) on err,
// and gives the exit status of a usage error.
int UsageError(std::ostream& err, std::string_view problem, std::string_view usage);

// The servo type catalogue of the program folder.
ServoCatalogue ProgramCatalogue();

// The pose a POSE argument names: a pose file, or a bare name looked up in the project's Pose
// folder; nothing, with message 9 on err, when it cannot be read.
std::optional<CPoseData> ReadPoseArg(const LoadedProject& loaded, const std::string& text,
                                     std::ostream& err);

}  // namespace zqx::cli
