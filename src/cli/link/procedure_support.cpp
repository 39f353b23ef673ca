#include "cli/link/procedure_support.h"

#include <utility>

#include "core/base/message_numbers.h"
#include "core/link/robot_port.h"
#include "core/model/project_check.h"
#include "core/model/servo_table.h"

namespace zqx::cli {

namespace fs = std::filesystem;

void PrintingReporter::Progress(int percent) {
    m_out << "progress " << percent << "%\n";
}

void PrintingReporter::Message(const LinkMessage& message) {
    std::string text = LinkMessageText(message);
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    m_out << "message " << message.number << ": " << text << "\n";
}

void PrintingReporter::Status(const std::string& text) {
    m_out << "status: " << text << "\n";
}

void PrintingReporter::Beep(int frequencyHz, int durationMs) {
    m_out << "beep " << frequencyHz << " Hz " << durationMs << " ms\n";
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
        reporter.Message({kMsgConnectFailed, {}});
    }
    return serial;
}

}  // namespace zqx::cli
