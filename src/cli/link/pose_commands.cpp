/*
 * Runs the pose robot commands. torque-all sends one broadcast torque command. synch-pose,
 * init-pose and load-tc each read a project, open the port, read the board's trims and send servo
 * commands built from the servo table, the pose and those trims. RunPoseCommand checks the
 * argument count for each command, loads the project and dispatches. Every path that opens the
 * port also closes it: OpenPoseLink closes it itself when the trims fail, and ClosePoseLink closes
 * it after each send. Exit statuses are RobotExit values; only whole-pose sends turn a lost serial
 * device into DeviceLost.
 */
#include "cli/link/pose_commands.h"

#include <optional>
#include <vector>

#include "cli/link/robot_args.h"
#include "cli/link/robot_command.h"
#include "core/base/message_numbers.h"
#include "core/editors/pose_edit.h"
#include "core/link/clock.h"
#include "core/link/link_procedure.h"
#include "core/link/robot_port.h"
#include "core/model/trim_table.h"

namespace zqx::cli {

namespace {

constexpr std::string_view kUsage =
    "    synch-pose PROJECT POSE     send POSE as \"Synch ON\" does: the pose's angles with the\n"
    "                                servo table's slopes, punch and maximum torque\n"
    "    init-pose PROJECT           send every servo to its initial angle, as Init Pose does\n"
    "                                while synchronised\n"
    "    torque-all on|off           switch the torque of every servo (id 255), as Torque-on and\n"
    "                                Torque-off do\n"
    "    load-tc PROJECT POSE TC     send POSE with the maximum torque and slopes of TC, one\n"
    "                                servo at a time, as Load TC does while synchronised\n"
    "  The commands with a PROJECT read the board's trims first and add them to the angles.\n"
    "  Exit status of these: 0 sent, 1 a frame could not be sent, 2 the trims did not come,\n"
    "  5 port, 66 a file cannot be read.\n";

// The link of a pose send: the port open, the reverse table of the servo table, the board's
// trims read (BoardGetTrims, 96 bytes), as the editor holds them after connecting.
struct PoseLink {
    // Owned serial port: empty until OpenPort succeeds, and given to CloseRobotPort to close.
    std::unique_ptr<SerialPort> serial;
    // Loaded from the servo table in OpenPoseLink. TorqueAll never loads it and sends with it as
    // constructed.
    ReverseTable reverse;
    // Value-initialised; holds the decoded trims only once a complete trim read has happened.
    TrimTable trims{};
};

// Outcome of OpenPoseLink. ExitOf maps PortFailed to the port exit and TrimsFailed to TimedOut,
// which the usage text reports as the trims not coming.
enum class PoseLinkStatus { Ok, PortFailed, TrimsFailed };

// Opens the pose link; when the trims cannot be read, message 68 is reported and the port closed.
PoseLinkStatus OpenPoseLink(const RobotProcedurePort& port, const CServoTable& servos,
                            LinkReporter& reporter, PoseLink& link) {
    link.serial = OpenPort(port, reporter);
    if (!link.serial) {
        return PoseLinkStatus::PortFailed;
    }
    // Loaded here, before any RobotLink is built from link.reverse, so the trim read and the later
    // sends all see this table.
    link.reverse.LoadFromServoTable(servos);
    TrimBytes bytes{};
    // Anything but a complete read of kTrimTableSize bytes within the trim timeout counts as
    // failure, and a partial read is never decoded.
    if (BoardGetTrims(RobotLink(link.serial.get(), link.reverse), bytes.data(), kTrimTableSize,
                      kTrimCommandTimeoutMs) != TrimReadStatus::Complete) {
        reporter.Message({kMsgServoTransferFailed, {}});
        CloseRobotPort(link.serial);
        return PoseLinkStatus::TrimsFailed;
    }
    link.trims = DecodeTrimTable(bytes);
    return PoseLinkStatus::Ok;
}

// The frames wait for no answer: let the line carry them before the port is closed.
void ClosePoseLink(PoseLink& link) {
    // Only the send paths use this pause. The trim-failure path in OpenPoseLink closes the port
    // without it.
    RealClock().SleepMs(kCloseSettleMs);
    CloseRobotPort(link.serial);
}

int ExitOf(RobotExit exit) {
    return static_cast<int>(exit);
}

int ExitOf(PoseLinkStatus status) {
    return ExitOf(status == PoseLinkStatus::PortFailed ? RobotExit::PortFailed
                                                       : RobotExit::TimedOut);
}

// Needs no project, servo table or trims, so the port is opened directly rather than through
// OpenPoseLink, and the single command goes to every servo.
int TorqueAll(bool on, const RobotProcedurePort& port, std::ostream& out) {
    PrintingReporter reporter(out);
    PoseLink link;
    link.serial = OpenPort(port, reporter);
    if (!link.serial) {
        return ExitOf(RobotExit::PortFailed);
    }
    const ServoCommand command = TorqueAllCommand(on);
    // A span of one over the single command.
    const bool sent =
        SendServoCommands(RobotLink(link.serial.get(), link.reverse), {&command, 1}, reporter);
    ClosePoseLink(link);
    if (!sent) {
        return ExitOf(RobotExit::Failed);
    }
    out << "sent: torque " << (on ? "on" : "off") << " to every servo\n";
    return ExitOf(RobotExit::Ok);
}

int LoadTc(LoadedProject& loaded, const std::string& poseArg, const std::string& tcArg,
           const RobotProcedurePort& port, std::ostream& out, std::ostream& err) {
    PrintingReporter reporter(out);
    const CServoTable* servos = ServoTableOrComplain(loaded, err);
    if (!servos) {
        return ExitOf(RobotExit::Failed);
    }
    // The TC pose is read only when POSE was read, so at most one read error is printed. Either
    // failure returns CannotRead before the port is opened.
    std::optional<CPoseData> pose = ReadPoseArg(loaded, poseArg, err);
    const std::optional<CPoseData> tc = pose ? ReadPoseArg(loaded, tcArg, err) : std::nullopt;
    if (!pose || !tc) {
        return ExitOf(RobotExit::CannotRead);
    }
    // *tc is const, so it is the source and *pose the destination. The commands built below carry
    // TC's torque and compliance.
    CopyTorqueAndCompliance(*tc, *pose);
    PoseLink link;
    if (const PoseLinkStatus status = OpenPoseLink(port, *servos, reporter, link);
        status != PoseLinkStatus::Ok) {
        return ExitOf(status);
    }
    // Built only after the link opens, because the commands need the trims just read.
    const std::vector<ServoCommand> commands = BuildLoadTcCommands(*servos, *pose, link.trims);
    const bool sent =
        SendServoCommands(RobotLink(link.serial.get(), link.reverse), commands, reporter);
    ClosePoseLink(link);
    // A failed send here gives Failed even if the device went away; only SendWholePoseCommand
    // distinguishes DeviceLost.
    if (!sent) {
        return ExitOf(RobotExit::Failed);
    }
    out << "sent: " << commands.size() << " servos\n";
    return ExitOf(RobotExit::Ok);
}

}  // namespace

bool IsPoseCommand(std::string_view command) {
    return command == "synch-pose" || command == "init-pose" || command == "torque-all" ||
           command == "load-tc";
}

std::string_view PoseCommandUsageText() {
    return kUsage;
}

// For Init Pose, poseArg is not read and inputs.pose stays null. For Synch ON the pose is read
// first, so a bad pose file fails before the port opens.
int SendWholePoseCommand(WholePoseKind kind, LoadedProject& loaded, const std::string& poseArg,
                         const RobotProcedurePort& port, std::ostream& out, std::ostream& err) {
    PrintingReporter reporter(out);
    const CServoTable* servos = ServoTableOrComplain(loaded, err);
    if (!servos) {
        return ExitOf(RobotExit::Failed);
    }
    std::optional<CPoseData> pose;
    if (kind != WholePoseKind::InitPose) {
        pose = ReadPoseArg(loaded, poseArg, err);
        if (!pose) {
            return ExitOf(RobotExit::CannotRead);
        }
    }
    PoseLink link;
    if (const PoseLinkStatus status = OpenPoseLink(port, *servos, reporter, link);
        status != PoseLinkStatus::Ok) {
        return ExitOf(status);
    }
    PoseSendInputs inputs;
    inputs.servos = servos;
    inputs.pose = pose ? &*pose : nullptr;
    inputs.trims = link.trims;
    inputs.servoTime = loaded.project.ServoTime;
    // Torque flags come from the servo table's defaults, not from the pose.
    inputs.torqueFlags = DefaultTorqueFlags(*servos);
    const PoseSendStatus status =
        SendWholePoseOf(kind, RobotLink(link.serial.get(), link.reverse), inputs, reporter);
    // The lost-device check is made before ClosePoseLink hands the port to CloseRobotPort.
    const int failure = FailureExit(link.serial.get(), static_cast<int>(RobotExit::Failed));
    ClosePoseLink(link);
    if (status != PoseSendStatus::Sent) {
        return failure;
    }
    // Reports the servo table's size, not a count of frames sent.
    out << "sent: " << servos->Size() << " servos\n";
    return ExitOf(RobotExit::Ok);
}

int RunPoseCommand(std::string_view command, std::span<const std::string> args,
                   const RobotProcedurePort& port, std::ostream& out, std::ostream& err) {
    auto usage = [&err](const std::string& problem) { return UsageError(err, problem, kUsage); };
    if (command == "torque-all") {
        // A wrong word count and an unrecognised word end in the same usage error. Any nonzero
        // parsed value means on.
        const std::optional<int> on = args.size() == 1 ? ParseOnOff(args[0]) : std::nullopt;
        if (!on) {
            return usage("torque-all takes on or off");
        }
        return TorqueAll(*on != 0, port, out);
    }
    // Expected word counts: init-pose takes 1, load-tc takes 3, and any other command (synch-pose)
    // takes 2. For example, load-tc with 2 words prints "load-tc takes a PROJECT, a POSE and a TC
    // pose".
    const std::size_t wanted = command == "init-pose" ? 1 : (command == "load-tc" ? 3 : 2);
    if (args.size() != wanted) {
        return usage(std::string(command) +
                     (wanted == 1 ? " takes a PROJECT"
                                  : (wanted == 2 ? " takes a PROJECT and a POSE"
                                                 : " takes a PROJECT, a POSE and a TC pose")));
    }
    std::optional<LoadedProject> loaded = ReadProjectArg(args[0], err);
    if (!loaded) {
        return ExitOf(RobotExit::CannotRead);
    }
    if (command == "load-tc") {
        return LoadTc(*loaded, args[1], args[2], port, out, err);
    }
    const bool init = command == "init-pose";
    // Init Pose passes an empty pose argument, which SendWholePoseCommand never reads for that
    // kind.
    return SendWholePoseCommand(init ? WholePoseKind::InitPose : WholePoseKind::SynchOn, *loaded,
                                init ? std::string() : args[1], port, out, err);
}

}  // namespace zqx::cli
