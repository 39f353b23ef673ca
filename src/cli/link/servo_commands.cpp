/*
 * Runs the `servos` subcommands. RunServoParameterCommand parses the words with an ArgCursor and
 * reads the project, turning usage problems into an error before anything is read. Check and
 * Search go through Scan: it opens a ServoLink, runs the procedure, flushes the reporter, prints
 * one line per probe and then runs a follow-up. Update drives a ServoParameterWindow as the
 * window's user would. It selects the row and tests the new ID, then opens the link and checks the
 * servo. It applies that check, takes the field values and overlays the options, then plans and
 * runs the update.
 */
#include "cli/link/servo_commands.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "cli/link/robot_args.h"
#include "cli/link/robot_command.h"
#include "core/base/message_numbers.h"
#include "core/link/robot_port.h"
#include "core/windows/servo_parameter_procedures.h"
#include "core/windows/servo_parameter_window.h"

namespace zqx::cli {

namespace {

constexpr std::string_view kUsage =
    "    servos check PROJECT [--only ID]\n"
    "                                Servo ID Check: ping and read every servo of PROJECT's\n"
    "                                servo table (or only the row with that ID) and print\n"
    "                                each row's status (OK, NG, --, None, Diff.) and values\n"
    "    servos search [PROJECT]     Search Servo: ping and read IDs 1-127 and print the servos\n"
    "                                that answer; with PROJECT, the rows the window appends\n"
    "                                for servos its table lacks\n"
    "    servos update PROJECT ID [--new-id N] [--max-angle D] [--min-angle D]\n"
    "                  [--margin-cw N] [--margin-ccw N] [--slope-cw N] [--slope-ccw N]\n"
    "                  [--punch N]\n"
    "                                check the row with that ID, then write its read values,\n"
    "                                changed by the options, into the servo: parameters, ID\n"
    "                                change, commit, 3 s wait, torque on. Values are clamped\n"
    "                                as the window clamps them: N of --new-id to 1-127, angles\n"
    "                                to -150.0..150.0, margins and slopes to 0-255, punch to\n"
    "                                0-10000\n"
    "  The servos commands use the window's time-outs (300 ms). Exit status of servos: 0 the\n"
    "  scan or the update ran through (the statuses tell which servos answered), 1 not carried\n"
    "  out (no row has the ID, the servo could not be read or written, the new ID is another\n"
    "  row's), 5 port, 8 the serial device went away, 64 usage, 66 the project cannot be read.\n";

int Exit(RobotExit status) {
    return static_cast<int>(status);
}

// The port opened, the link over it with the table's reverse flags, closed when it goes.
class ServoLink {
public:
    // Declaration order builds m_port, then m_reverse, then m_link from both; m_reverse is loaded
    // from the table only in the body, after m_link has been built. If OpenPort fails, m_port is
    // null and the link still gets built, so callers test Open() before using Link().
    ServoLink(const RobotProcedurePort& port, const CServoTable& servos, LinkReporter& reporter)
        : m_port(OpenPort(port, reporter)), m_link(m_port.get(), m_reverse) {
        m_reverse.LoadFromServoTable(servos);
    }
    // The destructor closes the port, so the object cannot be copied: two copies would close one
    // port twice.
    ~ServoLink() { CloseRobotPort(m_port); }
    ServoLink(const ServoLink&) = delete;
    ServoLink& operator=(const ServoLink&) = delete;

    bool Open() const { return m_port != nullptr; }
    int Failure(RobotExit otherwise) const {
        return FailureExit(m_port.get(), static_cast<int>(otherwise));
    }
    const RobotLink& Link() const { return m_link; }

private:
    std::unique_ptr<SerialPort> m_port;
    ReverseTable m_reverse;
    RobotLink m_link;
};

// Keeps the low 16 bits as four zero-padded lowercase hex digits. For example, 12 gives "000c" and
// -1 gives "ffff".
std::string ModelHex(int model) {
    char text[16];
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(model) & 0xFFFFu);
    return text;
}

// The values Update writes.
void PrintWritten(std::ostream& out, const ServoParamRecord& r) {
    // MarginA, SlopeA and the others print as their cw/ccw option names, the same names `servos
    // update` takes.
    out << " max-angle=" << ServoParamAngleText(r.MaxAngle)
        << " min-angle=" << ServoParamAngleText(r.MinAngle) << " margin-cw=" << r.MarginA
        << " margin-ccw=" << r.MarginB << " slope-cw=" << r.SlopeA << " slope-ccw=" << r.SlopeB
        << " punch=" << r.Punch;
}

void PrintRecord(std::ostream& out, const ServoParamRecord& r) {
    out << " model=" << ModelHex(r.ModelNumber) << " version=" << r.Version
        << " baud=" << r.BaudRate;
    PrintWritten(out, r);
}

// One line per probe: "servo ID STATUS" and the values read.
void PrintProbes(std::ostream& out, const ServoCheckResult& result) {
    for (const ServoProbe& probe : result.probes) {
        out << "servo " << probe.id << " " << ServoRowStatusText(probe.status);
        if (probe.read) {
            PrintRecord(out, *probe.read);
        }
        out << "\n";
    }
}

// Done maps to Ok; any other status goes through the link's Failure with Failed.
int ProcedureExit(const ServoLink& link, ServoProcedureStatus status) {
    return status == ServoProcedureStatus::Done ? Exit(RobotExit::Ok)
                                                : link.Failure(RobotExit::Failed);
}

// The index of the first row carrying `id`, or -1 when no row does.
int RowOfId(const CServoTable& servos, int id) {
    for (int k = 0; k < static_cast<int>(servos.Size()); ++k) {
        if (servos.Rows()[static_cast<std::size_t>(k)].Id == id) {
            return k;
        }
    }
    return -1;
}

// Runs a check or a search over `servos` on the port, prints what it reports and the servos
// that answered, and hands its result to `then` (which may print more). The exit status.
template <typename Run, typename Then>
int Scan(const CServoTable& servos, const RobotProcedurePort& port, std::ostream& out, Run run,
         Then then) {
    // The catalogue and reporter are made before the link, so the reporter the link opens with
    // outlives it.
    const ServoCatalogue catalogue = ProgramCatalogue();
    PrintingReporter reporter(out);
    ServoLink link(port, servos, reporter);
    if (!link.Open()) {
        return Exit(RobotExit::PortFailed);
    }
    const ServoCheckResult result = run(link.Link(), catalogue, reporter);
    // Flushing first puts the procedure's pending messages ahead of the probe lines.
    reporter.Flush();
    PrintProbes(out, result);
    then(result, catalogue);
    // The exit status comes from the scan alone; whatever `then` prints does not change it.
    return ProcedureExit(link, result.status);
}

int Check(LoadedProject& loaded, std::optional<int> onlyId, const RobotProcedurePort& port,
          std::ostream& out, std::ostream& err) {
    const CServoTable* servos = ServoTableOrComplain(loaded, err);
    if (!servos) {
        return Exit(RobotExit::Failed);
    }
    std::optional<int> onlyRow;
    if (onlyId) {
        // The ID becomes a row index before the port is opened, so an unknown ID fails without
        // touching the port. With no `--only`, onlyRow stays empty and every row is checked.
        onlyRow = RowOfId(*servos, *onlyId);
        if (*onlyRow < 0) {
            err << "zqx70: no servo of the project has ID " << *onlyId << "\n";
            return Exit(RobotExit::Failed);
        }
    }
    return Scan(
        *servos, port, out,
        [servos, onlyRow](const RobotLink& link, const ServoCatalogue& catalogue,
                          LinkReporter& reporter) {
            return RunServoIdCheck(link, *servos, catalogue, onlyRow, reporter);
        },
        [](const ServoCheckResult&, const ServoCatalogue&) {});
}

int Search(std::optional<LoadedProject>& loaded, const RobotProcedurePort& port, std::ostream& out,
           std::ostream& err) {
    // Without a project the search runs against this empty table. The lambdas hold a pointer to
    // it, which stays valid because Scan returns before this function does.
    CServoTable noServos;
    const CServoTable* servos = &noServos;
    if (loaded) {
        servos = ServoTableOrComplain(*loaded, err);
        if (!servos) {
            return Exit(RobotExit::Failed);
        }
    }
    return Scan(
        *servos, port, out,
        [servos](const RobotLink& link, const ServoCatalogue& catalogue, LinkReporter& reporter) {
            return RunServoSearch(link, *servos, catalogue, reporter);
        },
        [servos, &loaded, &out](const ServoCheckResult& result, const ServoCatalogue& catalogue) {
            if (!loaded) {
                return;
            }
            // The rows the window appends for the servos the project lacks.
            ServoParameterWindow window(*servos, catalogue);
            window.ApplyCheck(result);
            // After ApplyCheck, the window's rows past the table's size are the ones it added for
            // servos that answered; each prints its five list texts.
            for (int row = static_cast<int>(servos->Size()); row < window.RowCount(); ++row) {
                const std::array<std::string, 5> texts = window.ListTexts(row);
                out << "append: id=" << texts[0] << " status=" << texts[1] << " name=" << texts[2]
                    << " part=" << texts[3] << " type=" << texts[4] << "\n";
            }
        });
}

// The options of update: each names a field of the window and gives its text.
struct UpdateOptions {
    std::optional<std::string> newId, maxAngle, minAngle, marginCw, marginCcw, slopeCw, slopeCcw,
        punch;
};

std::optional<UpdateOptions> ParseUpdateOptions(ArgCursor& cursor) {
    UpdateOptions options;
    // Each pass takes an option name and then its value, stopping at the end of the words or at
    // the first failure.
    while (!cursor.AtEnd() && !cursor.Failed()) {
        const std::string name(*cursor.Take("option"));
        struct Field {
            const char* name;
            std::optional<std::string>* text;
            bool angle;
        };
        const Field fields[] = {
            {"--new-id", &options.newId, false},         {"--max-angle", &options.maxAngle, true},
            {"--min-angle", &options.minAngle, true},    {"--margin-cw", &options.marginCw, false},
            {"--margin-ccw", &options.marginCcw, false}, {"--slope-cw", &options.slopeCw, false},
            {"--slope-ccw", &options.slopeCcw, false},   {"--punch", &options.punch, false},
        };
        const Field* field = nullptr;
        for (const Field& f : fields) {
            if (name == f.name) {
                field = &f;
            }
        }
        if (field == nullptr) {
            cursor.Fail("unknown option " + Quoted(name));
            break;
        }
        const std::optional<std::string_view> text = cursor.Take(name + " value");
        // A value is checked only as an angle, or as an int over the full int range; the usage
        // ranges are applied later by ApplyOptions. A value that passes overwrites the field's
        // text, so the last repeat of an option wins.
        const bool number =
            text && (field->angle ? cursor.AngleIn(text, name).has_value()
                                  : cursor
                                        .IntIn(text, name, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max())
                                        .has_value());
        if (number) {
            *field->text = std::string(*text);
        }
    }
    // Finish decides whether the whole parse stands; when it fails, no options are returned.
    if (!cursor.Finish()) {
        return std::nullopt;
    }
    return options;
}

// The window's fields after the options, each clamped as the field clamps it when it loses focus.
void ApplyOptions(const UpdateOptions& o, ServoParameterValues& v) {
    // Each given text replaces its field with the clamp function's result. A missing option leaves
    // the value as read from the servo. `newId` is not handled here; Update commits it through
    // CommitIdField.
    const auto set = [](const std::optional<std::string>& text, int& value,
                        int (*clamp)(std::string_view)) {
        if (text) {
            value = clamp(*text);
        }
    };
    set(o.maxAngle, v.maxAngle, ClampServoParamAngle);
    set(o.minAngle, v.minAngle, ClampServoParamAngle);
    set(o.marginCw, v.marginCw, ClampServoParamByte);
    set(o.marginCcw, v.marginCcw, ClampServoParamByte);
    set(o.slopeCw, v.slopeCw, ClampServoParamByte);
    set(o.slopeCcw, v.slopeCcw, ClampServoParamByte);
    set(o.punch, v.punch, ClampServoParamPunch);
}

int Update(LoadedProject& loaded, int id, const UpdateOptions& options,
           const RobotProcedurePort& port, std::ostream& out, std::ostream& err) {
    const CServoTable* servos = ServoTableOrComplain(loaded, err);
    if (!servos) {
        return Exit(RobotExit::Failed);
    }
    const int row = RowOfId(*servos, id);
    if (row < 0) {
        err << "zqx70: no servo of the project has ID " << id << "\n";
        return Exit(RobotExit::Failed);
    }
    ServoParameterWindow window(*servos, ProgramCatalogue());
    // The row is selected before CommitIdField so the new ID can be tested against the other rows.
    // Testing here, before the port is opened, lets an overlapping ID fail without sending
    // anything.
    window.Select(row, true);
    // The new ID is checked against the other rows before anything is sent.
    if (options.newId) {
        if (window.CommitIdField(*options.newId, id).overlap) {
            err << "zqx70: " << LinkMessageText({kMsgIdOverlap, {}}) << "\n";
            return Exit(RobotExit::Failed);
        }
    }

    PrintingReporter reporter(out);
    ServoLink link(port, *servos, reporter);
    if (!link.Open()) {
        return Exit(RobotExit::PortFailed);
    }
    // The check runs on the window's own table and catalogue, limited to this row.
    const ServoCheckResult check =
        RunServoIdCheck(link.Link(), window.Servos(), window.Catalogue(), row, reporter);
    reporter.Flush();
    PrintProbes(out, check);
    if (check.status != ServoProcedureStatus::Done) {
        return link.Failure(RobotExit::Failed);
    }
    window.ApplyCheck(check);
    // Selecting the row again after ApplyCheck gives the values the check read, which the options
    // then overlay.
    ServoParameterValues values = window.Select(row, true);
    // Without values read from the servo the update is refused and nothing is written.
    if (!window.UpdateEnabled(true)) {
        err << "zqx70: servo " << id << ": its parameters could not be read, nothing written\n";
        return Exit(RobotExit::Failed);
    }
    ApplyOptions(options, values);
    const std::optional<ServoUpdatePlan> plan = window.PlanUpdate(values);
    if (!plan) {
        err << "zqx70: " << LinkMessageText({kMsgNoServoChecked, {}}) << "\n";
        return Exit(RobotExit::Failed);
    }
    out << "update: servo " << plan->currentId << " -> " << plan->newId;
    PrintWritten(out, plan->record);
    out << "\n";
    const ServoUpdateResult result = RunServoUpdate(link.Link(), *plan, reporter);
    reporter.Flush();
    // After a Done update, sleep kCloseSettleMs before the ServoLink destructor closes the port.
    if (result.status == ServoProcedureStatus::Done) {
        // The torque frame waits for no answer: let the line carry it before it is closed.
        RealClock().SleepMs(kCloseSettleMs);
    }
    return ProcedureExit(link, result.status);
}

}  // namespace

bool IsServoParameterCommand(std::string_view sub) {
    return sub == "check" || sub == "search" || sub == "update";
}

std::string_view ServoParameterUsageText() {
    return kUsage;
}

int RunServoParameterCommand(std::string_view sub, std::span<const std::string> args,
                             const RobotProcedurePort& port, std::ostream& out, std::ostream& err) {
    const std::string command = "servos " + std::string(sub);
    ArgCursor cursor(args);
    // `search` checks its words by count, not with the cursor, because its only word is an
    // optional project.
    if (sub == "search") {
        if (args.size() > 1) {
            return UsageError(err, command + " takes at most one argument", kUsage);
        }
        std::optional<LoadedProject> loaded;
        if (args.size() == 1) {
            loaded = ReadProjectArg(args[0], err);
            if (!loaded) {
                return Exit(RobotExit::CannotRead);
            }
        }
        return Search(loaded, port, out, err);
    }
    const std::optional<std::string_view> projectArg = cursor.Take("PROJECT");
    std::optional<int> id;
    std::optional<UpdateOptions> options;
    if (sub == "check") {
        // `--only` is optional for check, and its ID must lie between kMinServoId and kMaxServoId.
        if (cursor.Peek() == "--only") {
            cursor.Take("--only");
            id = cursor.TakeInt("ID of --only", kMinServoId, kMaxServoId);
        }
        cursor.Finish();
    } else {
        id = cursor.TakeInt("ID", kMinServoId, kMaxServoId);
        options = ParseUpdateOptions(cursor);
    }
    // Every word problem is reported before the project is read, so a bad option never costs a
    // file read.
    if (cursor.Failed()) {
        return UsageError(err, command + ": " + cursor.Problem(), kUsage);
    }
    std::optional<LoadedProject> loaded = ReadProjectArg(std::string(*projectArg), err);
    if (!loaded) {
        return Exit(RobotExit::CannotRead);
    }
    if (sub == "check") {
        return Check(*loaded, id, port, out, err);
    }
    return Update(*loaded, *id, *options, port, out, err);
}

}  // namespace zqx::cli
