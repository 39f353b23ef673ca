#pragma once

// What the project-level robot commands share: the reporter that prints a procedure's reports as
// they come, the project named on the command line, its pose files, the procedure's port, and the
// link a pose send goes over (the port, the project's reverse table and the board's trims, read
// first as the editor holds them after connecting).

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/link/robot_procedures.h"
#include "core/link/link_procedure.h"
#include "core/link/protocol.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/project_file.h"
#include "core/model/trim_table.h"

namespace zqx::cli {

// Prints what a procedure reports, as it comes: "progress N%", "message N: text", "status: text".
class PrintingReporter : public LinkReporter {
public:
    explicit PrintingReporter(std::ostream& out) : m_out(out) {}
    void Progress(int percent) override;
    void Message(const LinkMessage& message) override;
    void Status(const std::string& text) override;

private:
    std::ostream& m_out;
};

struct LoadedProject {
    CProjectData project;
    ProgramState program;
    std::filesystem::path folder;
};

// Reads the project a path names (a .prj file, or a folder holding exactly one); nothing, with
// the problem on err, when it cannot.
std::optional<LoadedProject> ReadProjectArg(const std::string& text, std::ostream& err);

// The project's servo table; nothing, with the problem on err, when the project has none.
CServoTable* ServoTableOrComplain(LoadedProject& loaded, std::ostream& err);

// A pose file named on the command line: a path, or a bare name looked up in the project's Pose
// folder. Nothing, with message 9 on err, when it cannot be read.
std::optional<CPoseData> ReadPoseArg(const LoadedProject& loaded, const std::string& text,
                                     std::ostream& err);

// The procedure's port; nothing, with the message that connecting failed, when it cannot be
// opened.
std::unique_ptr<SerialPort> OpenPort(const RobotProcedurePort& port, LinkReporter& reporter);

// The link of a pose send: the port open, the reverse table of the servo table, the board's
// trims read (BoardGetTrims, 96 bytes, 1000 ms).
struct PoseLink {
    std::unique_ptr<SerialPort> serial;
    ReverseTable reverse;
    TrimTable trims{};
};

enum class PoseLinkStatus { Ok, PortFailed, TrimsFailed };

// Opens the pose link; when the trims cannot be read, message 68 is reported and the port closed.
PoseLinkStatus OpenPoseLink(const RobotProcedurePort& port, const CServoTable& servos,
                            LinkReporter& reporter, PoseLink& link);

// Lets the line carry the last frames (they wait for no answer), then closes the port.
void ClosePoseLink(PoseLink& link);

}  // namespace zqx::cli
