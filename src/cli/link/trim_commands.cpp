/*
 * Runs the four trims subcommands against the board. RunTrimProcedure checks the argument count,
 * reads the project when the command names one, and hands off to Load, Start, Stop or Transfer.
 * Each of these reads and checks its input files first, so a bad file is refused before any port
 * is opened. It then builds an OpenLink, runs one core trimming procedure through it with a
 * PrintingReporter writing to `out`, and turns the outcome into a RobotExit status. Any return
 * after the OpenLink is built goes through its destructor, which calls CloseRobotPort on the port.
 */
#include "cli/link/trim_commands.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "cli/link/robot_command.h"
#include "core/base/message_numbers.h"
#include "core/base/ui_text.h"
#include "core/link/robot_port.h"
#include "core/link/trimming.h"
#include "core/model/pose_file.h"
#include "core/model/servo_table.h"
#include "core/model/trimming_file.h"

namespace zqx::cli {

namespace fs = std::filesystem;

namespace {

// TrimProcedureUsageText returns this text, and UsageError shows it when a command gets the wrong
// number of arguments.
constexpr std::string_view kUsage =
    "    trims load FILE             write a trimming file's trims into the board's stored\n"
    "                                table, reload and print them (Transfer Trim Data from\n"
    "                                File); a pose or trim pose file is refused\n"
    "    trims start PROJECT         start trimming: print the board's trims, set its working\n"
    "                                trims to zero and move every servo of PROJECT to its\n"
    "                                initial angle plus its trim\n"
    "    trims stop                  stop trimming: reload the board's stored trims\n"
    "    trims transfer PROJECT TRIMSET\n"
    "                                write the trims of a trim pose file (a bare name is looked\n"
    "                                up in the project folder) into the board's stored table\n"
    "                                (Trimming Tranfser)\n"
    "  The trims commands above use the editor's time-outs (1000 ms, 2000 ms for the write).\n";

// Writes the table on one line, each trim after a space. For example, a table holding 3, -2 and 0
// prints "trims: 3 -2 0".
void PrintTrims(std::ostream& out, const TrimTable& trims) {
    out << "trims:";
    for (const std::int16_t t : trims) {
        out << " " << t;
    }
    out << "\n";
}

// The port opened, the link over it with the reverse table, closed when it goes.
class OpenLink {
public:
    // Members are built in declaration order, so m_port and m_reverse exist before m_link is
    // constructed from them. Reordering the fields would hand m_link an unbuilt table. When
    // OpenPort fails, m_link is given a null port, so callers test Open() before they use Link().
    OpenLink(const RobotProcedurePort& port, LinkReporter& reporter)
        : m_port(OpenPort(port, reporter)), m_link(m_port.get(), m_reverse) {}
    // Runs on every exit path once the object exists, including when the port never opened.
    ~OpenLink() { CloseRobotPort(m_port); }
    OpenLink(const OpenLink&) = delete;
    OpenLink& operator=(const OpenLink&) = delete;

    // False when OpenPort returned null. Every caller then returns PortFailed and never touches
    // Link().
    bool Open() const { return m_port != nullptr; }
    // The exit status of a failed procedure: DeviceLost when the port went away.
    int Failure(RobotExit otherwise) const {
        return FailureExit(m_port.get(), static_cast<int>(otherwise));
    }
    // Only Start calls this: after the port opens and before StartTrimming, so the table is filled
    // from the project's servos. Load, Stop and Transfer leave it as it was constructed.
    void Reverse(const CServoTable& servos) { m_reverse.LoadFromServoTable(servos); }
    const RobotLink& Link() const { return m_link; }

private:
    std::unique_ptr<SerialPort> m_port;
    ReverseTable m_reverse;
    RobotLink m_link;
};

// Turns a RobotExit into the process exit status returned by the commands.
int Exit(RobotExit status) {
    return static_cast<int>(status);
}

// The trimming file is read before the port opens. A missing file, or a pose or trim pose file,
// ends the command with CannotRead, and nothing is sent.
int Load(const fs::path& file, const RobotProcedurePort& port, std::ostream& out,
         std::ostream& err) {
    const TrimmingFileResult read = ReadTrimmingFileForTransfer(file);
    if (read.status != TrimmingFileStatus::Ok) {
        err << "zqx70: " << file.string() << ": " << LinkMessageText({kMsgLoadTrimmingFailed, {}})
            << (read.status == TrimmingFileStatus::NotTrimmingFile
                    ? " (a pose or trim pose file, not a trimming file)"
                    : "")
            << "\n";
        return Exit(RobotExit::CannotRead);
    }
    PrintingReporter reporter(out);
    OpenLink open(port, reporter);
    if (!open.Open()) {
        return Exit(RobotExit::PortFailed);
    }
    const TrimTransferResult result = TransferTrimTable(open.Link(), read.trims, reporter);
    if (result.status != TrimTransferStatus::Done) {
        return open.Failure(RobotExit::BadAnswer);
    }
    // result.trims is dereferenced only after the status is Done.
    PrintTrims(out, *result.trims);
    return Exit(RobotExit::Ok);
}

// A project without a servo table exits with Failed before the port opens. Otherwise the reverse
// table is loaded and StartTrimming runs with the project's ServoTime.
int Start(LoadedProject& loaded, const RobotProcedurePort& port, std::ostream& out,
          std::ostream& err) {
    const CServoTable* servos = ServoTableOrComplain(loaded, err);
    if (!servos) {
        return Exit(RobotExit::Failed);
    }
    PrintingReporter reporter(out);
    OpenLink open(port, reporter);
    if (!open.Open()) {
        return Exit(RobotExit::PortFailed);
    }
    open.Reverse(*servos);
    const StartTrimmingResult result =
        StartTrimming(open.Link(), *servos, loaded.project.ServoTime, reporter);
    // Printed before Started() is checked, so trims the board reported still appear when a later
    // step of the start fails.
    if (result.trims) {
        PrintTrims(out, *result.trims);
    }
    if (!result.Started()) {
        return open.Failure(RobotExit::BadAnswer);
    }
    // The servo frames wait for no answer: let the line carry them before it is closed.
    RealClock().SleepMs(kCloseSettleMs);
    out << "trimming: the board works with zero trims until trims stop\n";
    return Exit(RobotExit::Ok);
}

// Takes no project and no arguments. StopTrimming's bool decides between Ok and the failure
// status.
int Stop(const RobotProcedurePort& port, std::ostream& out) {
    PrintingReporter reporter(out);
    OpenLink open(port, reporter);
    if (!open.Open()) {
        return Exit(RobotExit::PortFailed);
    }
    return StopTrimming(open.Link(), reporter) ? Exit(RobotExit::Ok)
                                               : open.Failure(RobotExit::BadAnswer);
}

// A TRIMSET with no '/' is joined to the project folder. For example, "set1.trm" with folder
// "robots/a" gives "robots/a/set1.trm". "sets/set1.trm" is used as given.
int Transfer(LoadedProject& loaded, const std::string& trimArg, const RobotProcedurePort& port,
             std::ostream& out, std::ostream& err) {
    const CServoTable* servos = ServoTableOrComplain(loaded, err);
    if (!servos) {
        return Exit(RobotExit::Failed);
    }
    fs::path path(trimArg);
    if (trimArg.find('/') == std::string::npos) {
        path = loaded.folder / trimArg;
    }
    CPoseData trimPose;
    if (LoadPose(path, trimPose) != PoseStatus::Ok) {
        err << "zqx70: " << path.string() << ": " << LinkMessageText({kMsgLoadPoseFailed, {}})
            << "\n";
        return Exit(RobotExit::CannotRead);
    }
    // The trims are worked out from the pose and the servo table before the port opens, so a load
    // failure never reaches the board.
    const TrimTable trims = TrimsFromTrimPose(trimPose, *servos);
    PrintingReporter reporter(out);
    OpenLink open(port, reporter);
    if (!open.Open()) {
        return Exit(RobotExit::PortFailed);
    }
    if (!TransferTrimPose(open.Link(), trims, reporter)) {
        return open.Failure(RobotExit::BadAnswer);
    }
    // Prints the table that was sent, not one read back from the board.
    PrintTrims(out, trims);
    return Exit(RobotExit::Ok);
}

}  // namespace

bool IsTrimProcedure(std::string_view sub) {
    return sub == "load" || sub == "start" || sub == "stop" || sub == "transfer";
}

std::string_view TrimProcedureUsageText() {
    return kUsage;
}

int RunTrimProcedure(std::string_view sub, std::span<const std::string> args,
                     const RobotProcedurePort& port, std::ostream& out, std::ostream& err) {
    // stop wants 0 arguments, transfer wants 2, load and start want 1. For example, "trims
    // transfer p" has 1 argument against 2 wanted and prints "trims transfer takes 2 arguments";
    // with 1 wanted, the word stays singular.
    const std::size_t wanted = sub == "stop" ? 0 : sub == "transfer" ? 2 : 1;
    if (args.size() != wanted) {
        return UsageError(err,
                          "trims " + std::string(sub) + " takes " + std::to_string(wanted) +
                              " argument" + (wanted == 1 ? "" : "s"),
                          kUsage);
    }
    if (sub == "stop") {
        return Stop(port, out);
    }
    if (sub == "load") {
        return Load(fs::path(args[0]), port, out, err);
    }
    // Only start and transfer get here, and both take the project as their first argument. A
    // project that fails to read exits with CannotRead.
    std::optional<LoadedProject> loaded = ReadProjectArg(args[0], err);
    if (!loaded) {
        return Exit(RobotExit::CannotRead);
    }
    if (sub == "start") {
        return Start(*loaded, port, out, err);
    }
    // transfer: args[1] is the TRIMSET, present because the count check required 2 arguments.
    return Transfer(*loaded, args[1], port, out, err);
}

}  // namespace zqx::cli
