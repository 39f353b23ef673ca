/*
 * Runs the board procedure commands. RunRobotProcedure checks each command's words and reads the
 * project for the commands that take one, then hands off to a function per command. Each of those
 * opens the port, through RobotPortOpener or OpenPort, runs the core procedure with a
 * PrintingReporter writing to `out`, and turns the procedure's status into an exit code. `info`
 * and `reconnect` are settled before any project is read. The others read the project first, so a
 * project that cannot be read gives CannotRead even when the words after it are wrong.
 */
#include "cli/link/robot_procedures.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "cli/link/event_table_command.h"
#include "cli/link/pose_commands.h"
#include "cli/link/procedure_support.h"
#include "cli/link/robot_command.h"
#include "core/base/message_numbers.h"
#include "core/link/board_format.h"
#include "core/link/board_info.h"
#include "core/link/connect_sequence.h"
#include "core/link/link_procedure.h"
#include "core/link/pose_send.h"
#include "core/link/protocol.h"
#include "core/link/robot_port.h"
#include "core/model/init_data.h"
#include "core/model/pose_file.h"
#include "core/model/project_check.h"
#include "core/model/project_file.h"
#include "core/model/servo_catalogue.h"

namespace zqx::cli {

namespace fs = std::filesystem;

namespace {

// The procedure commands' usage lines. Usage errors print this text alone; RobotProcedureUsageText
// adds the events lines after it.
constexpr std::string_view kUsage =
    "    info                        read and print the robot information\n"
    "    connect PROJECT             run the editor's connect sequence for PROJECT (a .prj or\n"
    "                                its folder), print what it reports, then disconnect\n"
    "    format PROJECT [--init-trims] [--default-params]\n"
    "                                format the board for PROJECT: project header and servo\n"
    "                                table image (the project file itself is not changed)\n"
    "    send-pose PROJECT POSE      send POSE (a pose file; a bare name is looked up in the\n"
    "                                project's Pose folder) as the Transmission command does,\n"
    "                                with the board's trims\n"
    "    reconnect                   take the port back as the editor does after its data\n"
    "                                transfer window: the attention byte, 500 ms, then up to\n"
    "                                13 pings 500 ms apart until the board answers\n"
    "  Exit status of connect: 0 connected, 2 no answer, 3 no information, 5 port, 6 the\n"
    "  board is of another kind, 7 the board holds a simulator project; of format: 0 done,\n"
    "  1 refused (duplicate ids, more than 48 servos), 2 a servo did not answer, 3 a write\n"
    "  was not acknowledged, 5 port; of reconnect: 0 the board answered, 2 no answer, 5 port,\n"
    "  8 the serial device went away.\n";

// Connect's two exit codes that are not RobotExit values here, matching the usage text: 6 for
// WrongKind and 7 for SimulatorProject.
constexpr int kExitWrongKind = 6;
constexpr int kExitSimulatorProject = 7;

// One labelled line per information text in a fixed order, then each peripheral line as it stands;
// an empty peripheral list adds nothing.
void PrintInfo(std::ostream& out, const BoardInfoTexts& t) {
    out << "CPU: " << t.Cpu << "\nFamily: " << t.Family << "\nROM: " << t.Rom << "\nRAM: " << t.Ram
        << "\nFirmware: " << t.Firmware << "\nFormat: " << t.Format << "\nFrame: " << t.Frame
        << "\nVender: " << t.Vendor << "\n";
    for (const std::string& line : t.Peripherals) {
        out << line << "\n";
    }
}

int Info(const RobotProcedurePort& port, std::ostream& out) {
    PrintingReporter reporter(out);
    const RobotInfoReading reading =
        ReadRobotInformation(nullptr, RobotPortOpener(port.name, port.baud, port.ports), reporter);
    // Ok prints the texts. OpenFailed maps to PortFailed. NoAnswer and ReadFailed leave the switch
    // and end as TimedOut, and so does any other status value.
    switch (reading.status) {
        case RobotInfoStatus::Ok:
            PrintInfo(out, reading.texts);
            return static_cast<int>(RobotExit::Ok);
        case RobotInfoStatus::OpenFailed:
            return static_cast<int>(RobotExit::PortFailed);
        case RobotInfoStatus::NoAnswer:
        case RobotInfoStatus::ReadFailed:
            break;
    }
    return static_cast<int>(RobotExit::TimedOut);
}

int Reconnect(const RobotProcedurePort& port, std::ostream& out) {
    PrintingReporter reporter(out);
    ReconnectResult result =
        zqx::Reconnect(RobotPortOpener(port.name, port.baud, port.ports), reporter);
    // No port back means the open failed or the device went away; `lost` tells the two apart.
    if (!result.port) {
        return static_cast<int>(result.lost ? RobotExit::DeviceLost : RobotExit::PortFailed);
    }
    // A port that came back is closed whether or not the board answered; only `answered` chooses
    // between Ok and TimedOut.
    CloseRobotPort(result.port);
    return static_cast<int>(result.answered ? RobotExit::Ok : RobotExit::TimedOut);
}

int Connect(LoadedProject& loaded, const RobotProcedurePort& port, std::ostream& out) {
    PrintingReporter reporter(out);
    // The catalogue is a local whose address goes into the inputs, so it has to outlive
    // RunConnectSequence, which it does here.
    const ServoCatalogue catalogue = ProgramCatalogue();
    ConnectInputs inputs;
    inputs.open = RobotPortOpener(port.name, port.baud, port.ports);
    inputs.projectId = loaded.project.ProjectId;
    inputs.servos = loaded.project.ServoTable();
    inputs.catalogue = &catalogue;
    // Torque flags are set only when the project has a servo table; without one, `servos` and
    // `torqueFlags` stay as ConnectInputs leaves them.
    if (inputs.servos) {
        inputs.torqueFlags = DefaultTorqueFlags(*inputs.servos);
    }
    ConnectResult result = RunConnectSequence(inputs, reporter);
    switch (result.status) {
        case ConnectStatus::Connected:
            break;
        case ConnectStatus::OpenFailed:
            return static_cast<int>(RobotExit::PortFailed);
        case ConnectStatus::NoAnswer:
            return static_cast<int>(RobotExit::TimedOut);
        case ConnectStatus::InfoFailed:
            return static_cast<int>(RobotExit::BadAnswer);
        case ConnectStatus::WrongKind:
            // On WrongKind the board's information is printed only if it was read, so the user
            // sees what kind of board answered.
            if (result.infoRead) {
                PrintInfo(out, MakeBoardInfoTexts(DecodeBoardInfo(result.info)));
            }
            return kExitWrongKind;
        case ConnectStatus::SimulatorProject:
            return kExitSimulatorProject;
        case ConnectStatus::DeviceLost:
            return static_cast<int>(RobotExit::DeviceLost);
    }
    // Only the Connected case reaches here. It prints the board's project id and whether it
    // matches, then the trims if they were read, and disconnects over the port the sequence left
    // open.
    const BoardInfo info = DecodeBoardInfo(result.info);
    out << "connected: board project id " << info.ProjectId
        << (result.projectMismatch ? " (not this project's)" : " (this project's)") << "\n";
    if (result.trims) {
        out << "trims:";
        for (const std::int16_t t : *result.trims) {
            out << " " << t;
        }
        out << "\n";
    }
    Disconnect(result.port, reporter);
    return static_cast<int>(RobotExit::Ok);
}

int Format(LoadedProject& loaded, bool initTrims, bool defaultParams,
           const RobotProcedurePort& port, std::ostream& out, std::ostream& err) {
    PrintingReporter reporter(out);
    CServoTable* servos = ServoTableOrComplain(loaded, err);
    if (!servos) {
        return static_cast<int>(RobotExit::Failed);
    }
    // A ServoSpeed of zero or below falls back to the default. For example, ServoSpeed 0 formats
    // at CInitData::kDefaultServoSpeed.
    const int servoBaud =
        loaded.project.ServoSpeed > 0 ? loaded.project.ServoSpeed : CInitData::kDefaultServoSpeed;
    // The plan is prepared before the port is opened, so a refused format never touches the port.
    const FormatPreparation prepared = PrepareFormat(loaded.project, false, servoBaud, reporter);
    if (prepared.status != FormatStatus::Ok) {
        return static_cast<int>(RobotExit::Failed);
    }
    std::unique_ptr<SerialPort> serial = OpenPort(port, reporter);
    if (!serial) {
        return static_cast<int>(RobotExit::PortFailed);
    }
    // The board listens to memory writes only after the attention byte.
    BoardAttention(RobotLink(serial.get()));
    const ServoCatalogue catalogue = ProgramCatalogue();
    FormatInputs inputs;
    inputs.port = serial.get();
    inputs.servos = servos;
    inputs.catalogue = &catalogue;
    inputs.plan = prepared.plan;
    inputs.options.initializeTrims = initTrims;
    inputs.options.useDefaultParameters = defaultParams;
    const FormatResult result = RunFormat(inputs, reporter);
    // The port is closed before the result is looked at, so every outcome leaves it closed.
    CloseRobotPort(serial);
    switch (result.status) {
        case FormatStatus::Ok:
            out << "formatted: project id " << prepared.plan.projectId << ", " << servos->Size()
                << " servos" << (result.trimsCleared ? ", trims cleared" : "") << "\n";
            return static_cast<int>(RobotExit::Ok);
        case FormatStatus::DuplicateId:
        case FormatStatus::TooManyServos:
            return static_cast<int>(RobotExit::Failed);
        case FormatStatus::NoPort:
            return static_cast<int>(RobotExit::PortFailed);
        case FormatStatus::ServoUnconnected:
            return static_cast<int>(RobotExit::TimedOut);
        case FormatStatus::DeviceLost:
            return static_cast<int>(RobotExit::DeviceLost);
        // WriteFailed leaves the switch and becomes BadAnswer, the "write was not acknowledged"
        // status; any other status value does too.
        case FormatStatus::WriteFailed:
            break;
    }
    return static_cast<int>(RobotExit::BadAnswer);
}

int SendPose(LoadedProject& loaded, const std::string& poseArg, const RobotProcedurePort& port,
             std::ostream& out, std::ostream& err) {
    // Sends through the shared whole-pose command with the Transmission kind, which reads the
    // board's trims as the usage text says.
    return SendWholePoseCommand(WholePoseKind::Transmission, loaded, poseArg, port, out, err);
}

}  // namespace

bool IsRobotProcedure(std::string_view command) {
    // `events` counts as a procedure command, but RunRobotProcedure runs it through
    // WriteEventTableCommand.
    return command == "info" || command == "reconnect" || command == "connect" ||
           command == "format" || command == "send-pose" || command == "events";
}

std::string_view RobotProcedureUsageText() {
    // Built once on the first call; the static keeps the returned view valid for the rest of the
    // program.
    static const std::string text = std::string(kUsage) + std::string(EventTableUsageText());
    return text;
}

int RunRobotProcedure(std::string_view command, std::span<const std::string> args,
                      const RobotProcedurePort& port, std::ostream& out, std::ostream& err) {
    auto usage = [&err](const std::string& problem) { return UsageError(err, problem, kUsage); };
    if (command == "info") {
        if (!args.empty()) {
            return usage("info takes no arguments");
        }
        return Info(port, out);
    }
    if (command == "reconnect") {
        if (!args.empty()) {
            return usage("reconnect takes no arguments");
        }
        return Reconnect(port, out);
    }
    // Every command past this point needs the project as its first word, and the project is read
    // before the remaining words are counted.
    if (args.empty()) {
        return usage(std::string(command) + " needs a PROJECT");
    }
    std::optional<LoadedProject> loaded = ReadProjectArg(args[0], err);
    if (!loaded) {
        return static_cast<int>(RobotExit::CannotRead);
    }
    if (command == "connect") {
        if (args.size() != 1) {
            return usage("connect takes one PROJECT");
        }
        return Connect(*loaded, port, out);
    }
    if (command == "format") {
        bool initTrims = false;
        bool defaultParams = false;
        // Options may come in any order and may repeat; the first unknown word stops with a usage
        // error.
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--init-trims") {
                initTrims = true;
            } else if (args[i] == "--default-params") {
                defaultParams = true;
            } else {
                return usage("unknown format option " + args[i]);
            }
        }
        return Format(*loaded, initTrims, defaultParams, port, out, err);
    }
    if (command == "events") {
        if (args.size() != 1) {
            return usage("events takes one PROJECT");
        }
        return WriteEventTableCommand(*loaded, port, out);
    }
    // Any command not matched above ends here and is treated as send-pose, so callers must test
    // IsRobotProcedure first.
    if (args.size() != 2) {
        return usage("send-pose takes a PROJECT and a POSE");
    }
    return SendPose(*loaded, args[1], port, out, err);
}

}  // namespace zqx::cli
