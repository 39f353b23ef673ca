/*
 * Implements the robot capture command. It parses the command's words, loads the project and its
 * servo table, and fills CaptureInputs with the starting pose, threshold, optional row selection
 * and decoded trims. RunCaptureCommand then opens the port, pings, reads the trim table, runs
 * CaptureAngles and closes the port, in that order, before it prints or saves the pose. Progress
 * goes through a PrintingReporter on out, argument and file errors go to err, and each failing
 * step returns its own RobotExit value.
 */
#include "cli/link/capture_command.h"

#include <optional>
#include <vector>

#include "cli/link/robot_args.h"
#include "cli/link/robot_command.h"
#include "core/base/id_list.h"
#include "core/base/message_numbers.h"
#include "core/editors/capture_selection.h"
#include "core/link/capture.h"
#include "core/link/robot_port.h"
#include "core/model/file_io.h"
#include "core/model/pose_file.h"

namespace zqx::cli {

namespace {

constexpr std::string_view kUsage =
    "    capture PROJECT [--only IDS] [--threshold DEG] [--from POSE] [--out FILE]\n"
    "                                read the servos' present angles into a pose, as the\n"
    "                                editor's Capture does: ping, the board's trims, then one\n"
    "                                angle read per servo in use whose type reports its angle;\n"
    "                                prints the pose (TAG ID ANGLE RESULT per servo)\n"
    "      --only IDS                Select Capture: only these servos, e.g. 1,3-5 (of the\n"
    "                                first 48 rows)\n"
    "      --threshold DEG           keep an angle that moved less than DEG (0.0-10.0);\n"
    "                                without it every angle read is taken\n"
    "      --from POSE               start from POSE (a pose file, or a name in the project's\n"
    "                                Pose folder) instead of the initial pose (all 0.0)\n"
    "      --out FILE                write the captured pose to FILE (.pos) instead\n"
    "  Exit status of capture: 0 captured (messages 71 and 72 name servos left as they were),\n"
    "  2 the board did not answer, 5 port, 66 a file cannot be read, 73 FILE cannot be written.\n";

// The threshold field's limit: 10.0 degrees.
constexpr int kMaxThresholdTenths = 100;

// The parsed command words; an unset optional means its option was not given.
struct CaptureArgs {
    std::string project;
    std::optional<std::vector<int>> only;
    // The threshold in tenths of a degree, checked to lie in 0..kMaxThresholdTenths.
    std::optional<int> thresholdTenths;
    std::optional<std::string> from;
    std::optional<std::string> out;
};

std::optional<CaptureArgs> ParseArgs(std::span<const std::string> args, std::string& problem) {
    CaptureArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Any word starting with "--" is an option; every other word is the project operand.
        const bool option = arg.rfind("--", 0) == 0;
        if (!option) {
            // A second non-option word is rejected rather than replacing the first.
            if (!parsed.project.empty()) {
                problem = "unexpected argument " + Quoted(arg);
                return std::nullopt;
            }
            parsed.project = arg;
            continue;
        }
        if (i + 1 >= args.size()) {
            problem = arg + " needs a value";
            return std::nullopt;
        }
        // Every option takes the next word as its value, even one that starts with "--". A
        // repeated option overwrites the earlier value.
        const std::string& value = args[++i];
        if (arg == "--only") {
            // Ids are bounded by kMinServoId..kMaxServoId; any error from ParseIdList rejects the
            // whole list.
            const IdList list = ParseIdList(value, kMinServoId, kMaxServoId);
            if (list.error != IdListError::None) {
                problem = RuleProblem("--only", "ids from 1 to 254 such as 1,3-5", value);
                return std::nullopt;
            }
            parsed.only = list.ids;
        } else if (arg == "--threshold") {
            const std::optional<int> tenths = ParseTenths(value);
            // A value that does not parse, or that lies outside 0..100 tenths, is rejected.
            if (!tenths || *tenths < 0 || *tenths > kMaxThresholdTenths) {
                problem = RuleProblem("--threshold", "degrees from 0.0 to 10.0", value);
                return std::nullopt;
            }
            parsed.thresholdTenths = tenths;
        } else if (arg == "--from") {
            parsed.from = value;
        } else if (arg == "--out") {
            parsed.out = value;
        } else {
            problem = "unknown capture option " + arg;
            return std::nullopt;
        }
    }
    // The project is checked after the loop, so options may come before or after it.
    if (parsed.project.empty()) {
        problem = "capture needs a PROJECT";
        return std::nullopt;
    }
    return parsed;
}

std::string_view OutcomeText(CaptureRowOutcome outcome) {
    switch (outcome) {
        case CaptureRowOutcome::Skipped:
            return "not-read";
        case CaptureRowOutcome::Taken:
            return "captured";
        case CaptureRowOutcome::KeptByThreshold:
            return "kept";
        case CaptureRowOutcome::Unavailable:
            return "unavailable";
        case CaptureRowOutcome::ReadFailed:
            return "failed";
    }
    // Gives empty text for a value outside the enum.
    return "";
}

// The rows whose servo id is in `ids`, as the capture selection holds them.
std::vector<bool> SelectionOfIds(const CServoTable& servos, const std::vector<int>& ids) {
    // Collects row indices, not ids. A row is taken when its Id appears in ids, so two rows with
    // the same Id are both taken, an id listed twice adds its row twice, and an id with no row
    // adds nothing. For example, ids {3} over rows with Ids 1, 3 and 5 gives row 1.
    std::vector<int> rows;
    for (int row = 0; row < static_cast<int>(servos.Size()); ++row) {
        const int id = servos.Rows()[static_cast<std::size_t>(row)].Id;
        for (const int wanted : ids) {
            if (wanted == id) {
                rows.push_back(row);
            }
        }
    }
    CaptureSelection selection;
    selection.Apply(rows);
    // The flags are requested for the table's full row count, giving one entry per row.
    return selection.RowFlags(static_cast<int>(servos.Size()));
}

}  // namespace

std::string_view CaptureUsageText() {
    return kUsage;
}

int RunCaptureCommand(std::span<const std::string> args, const RobotProcedurePort& port,
                      std::ostream& out, std::ostream& err) {
    std::string problem;
    const std::optional<CaptureArgs> parsed = ParseArgs(args, problem);
    if (!parsed) {
        return UsageError(err, problem, kUsage);
    }
    // An unreadable project gives CannotRead; a project without a usable servo table gives Failed.
    std::optional<LoadedProject> loaded = ReadProjectArg(parsed->project, err);
    if (!loaded) {
        return static_cast<int>(RobotExit::CannotRead);
    }
    const CServoTable* servos = ServoTableOrComplain(*loaded, err);
    if (!servos) {
        return static_cast<int>(RobotExit::Failed);
    }
    CaptureInputs inputs;
    inputs.servos = *servos;
    // The catalogue comes from the program's own folder, not from the project.
    inputs.catalogue = ProgramCatalogue();
    if (parsed->from) {
        std::optional<CPoseData> pose = ReadPoseArg(*loaded, *parsed->from, err);
        if (!pose) {
            return static_cast<int>(RobotExit::CannotRead);
        }
        inputs.pose = std::move(*pose);
    } else {
        // Without --from, the starting pose is built from the servo table as a Pose.
        inputs.pose.BuildFromServoTable(*servos, PoseKind::Pose);
    }
    // With no --threshold the threshold is off and its tenths are 0.
    inputs.thresholdOn = parsed->thresholdTenths.has_value();
    inputs.thresholdTenths = parsed->thresholdTenths.value_or(0);
    // Without --only, the selection keeps the default that CaptureInputs gives it.
    if (parsed->only) {
        inputs.selection = SelectionOfIds(*servos, *parsed->only);
    }

    PrintingReporter reporter(out);
    // A port that does not open returns PortFailed before any link is built or anything is sent.
    std::unique_ptr<SerialPort> serial = OpenPort(port, reporter);
    if (!serial) {
        return static_cast<int>(RobotExit::PortFailed);
    }
    ReverseTable reverse;
    // The reverse table built from the servo table goes to the link that every later read uses.
    reverse.LoadFromServoTable(*servos);
    const RobotLink link(serial.get(), reverse);
    TrimBytes trims{};
    // When the ping fails, FailureExit picks the exit status with TimedOut as its fallback. The
    // port is closed on this path and on every later one.
    if (!CapturePing(link, reporter)) {
        const int exit = FailureExit(serial.get(), static_cast<int>(RobotExit::TimedOut));
        CloseRobotPort(serial);
        return exit;
    }
    // The trim read must end Complete within kCaptureReadTimeoutMs. Any other status reports the
    // communication-failed message and ends the command.
    if (BoardGetTrims(link, trims.data(), kTrimTableSize, kCaptureReadTimeoutMs) !=
        TrimReadStatus::Complete) {
        reporter.Message(StepFailedMessage(serial.get(), kMsgCommunicationFailed));
        const int exit = FailureExit(serial.get(), static_cast<int>(RobotExit::TimedOut));
        CloseRobotPort(serial);
        return exit;
    }
    // The trims must be decoded into inputs before CaptureAngles runs.
    inputs.trims = DecodeTrimTable(trims);
    const CaptureResult result = CaptureAngles(link, inputs, reporter);
    // The port is closed before any result is written or printed.
    CloseRobotPort(serial);
    if (result.status == CaptureStatus::DeviceLost) {
        // Nothing was captured: no pose is printed or written.
        return static_cast<int>(RobotExit::DeviceLost);
    }

    // With --out, the pose is saved with today's date and the command returns without printing the
    // pose lines.
    if (parsed->out) {
        if (SavePose(*parsed->out, result.pose, TodayYYYYMMDD()) != PoseStatus::Ok) {
            err << "zqx70: " << *parsed->out << ": " << LinkMessageText({kMsgSavePoseFailed, {}})
                << "\n";
            return static_cast<int>(RobotExit::CannotWrite);
        }
        out << "written: " << *parsed->out << "\n";
        return static_cast<int>(RobotExit::Ok);
    }
    // Prints one line per pose row: tag, servo id (0 when the table has no such row), angle text
    // and outcome. Rows beyond result.rows print as not-read.
    for (int row = 0; row < result.pose.Size(); ++row) {
        const tagPOSEDATA& entry = *result.pose.Get(row);
        const CServoParamData* servo = servos->Get(row);
        const CaptureRowOutcome outcome = row < static_cast<int>(result.rows.size())
                                              ? result.rows[static_cast<std::size_t>(row)].outcome
                                              : CaptureRowOutcome::Skipped;
        out << entry.Tag << " " << (servo != nullptr ? servo->Id : 0) << " " << entry.Angle.Text()
            << " " << OutcomeText(outcome) << "\n";
    }
    return static_cast<int>(RobotExit::Ok);
}

}  // namespace zqx::cli
