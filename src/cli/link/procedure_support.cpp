/*
 * Shared plumbing for the robot procedure commands. PrintingReporter turns a procedure's reports
 * into text lines, holding equal consecutive messages in m_run so a run prints once. The free
 * functions load the project and pose a command names, open its serial port, and shape its failure
 * and usage exits. Load errors go to err as "zqx70: ..." lines, while a port that fails to open is
 * reported through the reporter.
 */
#include "cli/link/procedure_support.h"

#include <utility>

#include "cli/link/robot_command.h"
#include "core/base/message_numbers.h"
#include "core/base/program_folder.h"
#include "core/link/robot_port.h"
#include "core/model/pose_file.h"
#include "core/model/project_check.h"
#include "core/model/servo_table.h"

namespace zqx::cli {

namespace fs = std::filesystem;

PrintingReporter::~PrintingReporter() {
    Flush();
}

void PrintingReporter::Flush() {
    // Each collapsed message becomes one line. Line breaks inside its text become spaces, so one
    // message never spans several output lines.
    for (const LinkMessage& message : CollapseRepeatedMessages(m_run)) {
        std::string text = LinkMessageText(message);
        for (char& c : text) {
            if (c == '\n' || c == '\r') {
                c = ' ';
            }
        }
        m_out << "message " << message.number << ": " << text << "\n";
    }
    m_run.clear();
}

void PrintingReporter::Progress(int percent) {
    // Progress 0 or 100 marks a procedure's start or end, so any held-back run is printed before
    // the progress line.
    if (percent == 0 || percent == 100) {
        Flush();
    }
    m_out << "progress " << percent << "%\n";
}

void PrintingReporter::Message(const LinkMessage& message) {
    // A run grows while messages compare equal; a different message first prints the run held so
    // far.
    if (!m_run.empty() && !(m_run.back() == message)) {
        Flush();
    }
    m_run.push_back(message);
}

void PrintingReporter::Status(const std::string& text) {
    Flush();
    m_out << "status: " << text << "\n";
}

// Beeps do not flush, so a beep line can appear before messages that were reported earlier but are
// still held back.
void PrintingReporter::Beep(const LinkBeep& beep) {
    m_out << "beep " << beep.frequencyHz << " Hz " << beep.durationMs << " ms\n";
}

std::optional<LoadedProject> ReadProjectArg(const std::string& text, std::ostream& err) {
    const ProjectFileLookup lookup = FindProjectFile(text);
    if (lookup.path.empty()) {
        err << "zqx70: " << lookup.message << "\n";
        return std::nullopt;
    }
    const fs::path& path = lookup.path;
    LoadedProject loaded;
    const ProjectFileResult result = ReadProject(path, loaded.project, loaded.program);
    if (!result.Ok()) {
        err << "zqx70: " << path.string() << ": the project fails to load ("
            << ProjectFileStatusText(result.status) << ")\n";
        return std::nullopt;
    }
    // A bare file name has no parent path, so the folder becomes "." rather than empty; for
    // example, "robot.prj" gives ".".
    loaded.folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    loaded.project.SetProjectFolder(loaded.folder);
    return loaded;
}

CServoTable* ServoTableOrComplain(LoadedProject& loaded, std::ostream& err) {
    CServoTable* servos = loaded.project.ServoTable();
    if (!servos) {
        err << "zqx70: the project has no servo table\n";
    }
    return servos;
}

std::unique_ptr<SerialPort> OpenPort(const RobotProcedurePort& port, LinkReporter& reporter) {
    std::unique_ptr<SerialPort> serial =
        OpenRobotPort(port.name, port.baud, 8, kParityNone, port.ports);
    if (!serial) {
        ReportOpenFailure(reporter);
    }
    return serial;
}

int FailureExit(const SerialPort* port, int otherwise) {
    return PortLost(port) ? static_cast<int>(RobotExit::DeviceLost) : otherwise;
}

int UsageError(std::ostream& err, std::string_view problem, std::string_view usage) {
    err << "zqx70: " << problem << "\nusage: zqx70 [--lang ja|en] robot ...\n" << usage;
    return static_cast<int>(RobotExit::Usage);
}

ServoCatalogue ProgramCatalogue() {
    ServoCatalogue catalogue;
    catalogue.Load(ServoCatalogueFolder());
    return catalogue;
}

std::optional<CPoseData> ReadPoseArg(const LoadedProject& loaded, const std::string& text,
                                     std::ostream& err) {
    fs::path path(text);
    // Text without '/' is taken as a name in the project's Pose folder: "stand.pos" loads
    // PoseFolder()/stand.pos, while "./stand.pos" is used as a path.
    if (text.find('/') == std::string::npos) {
        path = loaded.project.PoseFolder() / text;
    }
    CPoseData pose;
    if (LoadPose(path, pose) != PoseStatus::Ok) {
        err << "zqx70: " << path.string() << ": " << LinkMessageText({kMsgLoadPoseFailed, {}})
            << "\n";
        return std::nullopt;
    }
    return pose;
}

}  // namespace zqx::cli
