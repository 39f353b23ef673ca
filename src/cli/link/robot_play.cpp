/*
 * Plays one motion or scenario on the robot from the command line. RunRobotPlay checks the
 * arguments, the project, its servo table and the item, then starts the player, all before the
 * port is opened, so a usage or file error never touches the port. It then reads the board's trims
 * and runs one player tick per wait on the tick grid, sending each tick's frames over the link
 * until the player stops its timer or the port is lost. The port is closed after a settle pause,
 * and summary lines go to `out`. A lost device outranks tick failures in the exit status.
 */
#include "cli/link/robot_play.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "cli/link/robot_args.h"
#include "cli/link/robot_command.h"
#include "cli/model/file_kind.h"
#include "core/base/message_numbers.h"
#include "core/base/ui_text.h"
#include "core/editors/motion_player.h"
#include "core/editors/playback_sends.h"
#include "core/editors/playback_tick.h"
#include "core/editors/scenario_player.h"
#include "core/editors/tick_grid.h"
#include "core/link/connect_sequence.h"
#include "core/link/link_procedure.h"
#include "core/link/robot_port.h"
#include "core/model/motion_file.h"
#include "core/model/pose_data.h"
#include "core/model/scenario_file.h"

namespace zqx::cli {

namespace fs = std::filesystem;

namespace {

// The exit statuses listed here are the RobotExit values that RunRobotPlay returns: Ok, Failed,
// TimedOut, PortFailed, DeviceLost and CannotRead.
constexpr std::string_view kUsage =
    "    play PROJECT MOTION.mtn|SCENARIO.sce [--from TICK] [--each-tick] [--timing]\n"
    "                                play a motion or a scenario on the robot as Run Motion and\n"
    "                                Run Scenario do, one tick per 100 ms (a bare name is looked\n"
    "                                up in the project's Motion or Scenario folder). It does not\n"
    "                                run the connect sequence: it reads the board's trims and\n"
    "                                sends with the servo table's torque flags. --from starts at\n"
    "                                TICK (0-36000) instead of 0; --each-tick prints\n"
    "                                'tick TIME frames N late MS' per tick; --timing prints the\n"
    "                                lateness of the ticks against the 100 ms grid and the most\n"
    "                                frames one tick sent. The last line is 'played ticks=N\n"
    "                                from=T to=T frames=N failures=N'.\n"
    "  Exit status of play: 0 played, 1 a tick failed (its message is printed), 2 the trims\n"
    "  did not come, 5 port, 8 the robot's serial device went away (the play stops there),\n"
    "  66 the project, motion or scenario cannot be read.\n";

// Bounds both the parse of --from and the rule quoted in its error message, so the two always
// agree.
constexpr int kMaxFromTick = 36000;

// A message text on one line.
std::string MessageLine(int number) {
    // Line breaks become spaces so each report on `err` stays one line; "a\nb" prints as "a b".
    std::string text = GetUIText(number);
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

struct PlayArgs {
    std::string project;
    std::string item;
    // Empty when --from is not given; StartPlay then leaves the player where PlayMotion or
    // PlayScenario put it.
    std::optional<int> from;
    bool eachTick = false;
    bool timing = false;
};

// What is played: one of the two players, with the data it points at.
struct PlayItem {
    // Picks which half of the item is used: the scenario data and player, or the motion and its
    // player. The other half stays untouched.
    bool scenario = false;
    CMotionData motion;
    CScenarioData data;
    CPoseData output;
    MotionPlayer motionPlayer;
    ScenarioPlayer scenarioPlayer;
    PlaybackRequests requests;
};

std::optional<PlayArgs> ParseArgs(std::span<const std::string> args, std::string& problem) {
    PlayArgs parsed;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--each-tick") {
            parsed.eachTick = true;
        } else if (a == "--timing") {
            parsed.timing = true;
        } else if (a == "--from") {
            if (i + 1 >= args.size()) {
                problem = "missing the TICK of --from";
                return std::nullopt;
            }
            parsed.from = ParseIntIn(args[++i], 0, kMaxFromTick);
            if (!parsed.from) {
                problem = RuleProblem("--from", IntegerRule(0, kMaxFromTick), args[i]);
                return std::nullopt;
            }
        } else if (a.starts_with("--")) {
            problem = "unknown play option " + Quoted(a);
            return std::nullopt;
        } else {
            words.push_back(a);
        }
    }
    if (words.size() != 2) {
        problem = "play takes a PROJECT and a MOTION.mtn or SCENARIO.sce";
        return std::nullopt;
    }
    parsed.project = words[0];
    parsed.item = words[1];
    return parsed;
}

// Reads the motion or scenario; a bare name is looked up in the project's folder of its kind.
bool ReadItem(const LoadedProject& loaded, const std::string& text, PlayItem& item,
              std::ostream& err) {
    // The kind is judged by the path alone, before any file is opened, so a wrong extension fails
    // without a read.
    const FileKind kind = FileKindOfPath(text);
    if (kind != FileKind::Motion && kind != FileKind::Scenario) {
        err << "zqx70: " << Quoted(text) << " is neither a motion (.mtn) nor a scenario (.sce)\n";
        return false;
    }
    item.scenario = kind == FileKind::Scenario;
    fs::path path(text);
    // Only a name without '/' counts as bare: "walk.mtn" becomes MotionFolder()/walk.mtn, but
    // "./walk.mtn" is used as given.
    if (text.find('/') == std::string::npos) {
        path = (item.scenario ? loaded.project.ScenarioFolder() : loaded.project.MotionFolder()) /
               text;
    }
    const bool read = item.scenario ? LoadScenario(path, item.data) == ScenarioFileStatus::Ok
                                    : LoadMotion(path, item.motion) == MotionFileStatus::Ok;
    if (!read) {
        err << "zqx70: " << path.string() << ": "
            << MessageLine(item.scenario ? kMsgLoadScenarioFailed : kMsgLoadMotionFailed) << "\n";
    }
    return read;
}

// Run Motion / Run Scenario: robot output on, then play (from 0, or from the tick given).
int StartPlay(PlayItem& item, const fs::path& folder, std::optional<int> from) {
    // Both requests are set before the player starts, so the ticks send to the robot and no stop
    // left from earlier is seen.
    item.requests.robotOutput = true;
    item.requests.stop = false;
    const PlaybackStart start =
        item.scenario
            ? PlayScenario(item.scenarioPlayer, item.data, item.output, folder, item.requests)
            : PlayMotion(item.motionPlayer, item.motion, item.output, folder, item.requests);
    // The seek comes after the start and only when the start armed the timer, so a start that
    // failed never seeks.
    if (start.startTimer && from) {
        if (item.scenario) {
            item.scenarioPlayer.Seek(*from);
        } else {
            item.motionPlayer.Seek(*from);
        }
    }
    // Zero means started; anything else is a message number for the caller to print.
    return start.message;
}

int CurrentTime(const PlayItem& item) {
    return item.scenario ? item.scenarioPlayer.CurrentTime() : item.motionPlayer.CurrentTime();
}

}  // namespace

bool IsRobotPlay(std::string_view command) {
    return command == "play";
}

std::string_view RobotPlayUsageText() {
    return kUsage;
}

int RunRobotPlay(std::span<const std::string> args, const RobotProcedurePort& port,
                 std::ostream& out, std::ostream& err) {
    std::string problem;
    const std::optional<PlayArgs> parsed = ParseArgs(args, problem);
    if (!parsed) {
        return UsageError(err, problem, kUsage);
    }
    std::optional<LoadedProject> loaded = ReadProjectArg(parsed->project, err);
    if (!loaded) {
        return static_cast<int>(RobotExit::CannotRead);
    }
    const CServoTable* servos = loaded->project.ServoTable();
    if (servos == nullptr) {
        err << "zqx70: the project has no servo table\n";
        return static_cast<int>(RobotExit::CannotRead);
    }
    auto item = std::make_unique<PlayItem>();
    if (!ReadItem(*loaded, parsed->item, *item, err)) {
        return static_cast<int>(RobotExit::CannotRead);
    }
    item->output.BuildFromServoTable(*servos, PoseKind::Pose);
    // Starting the player before the port opens means an item that cannot play never opens the
    // port.
    if (const int message = StartPlay(*item, loaded->folder, parsed->from); message != 0) {
        err << "zqx70: " << parsed->item << ": " << MessageLine(message) << "\n";
        return static_cast<int>(RobotExit::Failed);
    }

    std::unique_ptr<SerialPort> serial =
        OpenRobotPort(port.name, port.baud, 8, kParityNone, port.ports);
    if (!serial) {
        err << "zqx70: cannot open " << port.name << ": " << MessageLine(kMsgConnectFailed) << "\n";
        // A second line names a permission problem when the open was refused for the user, not
        // only failed.
        if (PortOpenRefusedForUser(LastRobotPortOpenError())) {
            err << "zqx70: " << MessageLine(kMsgPortPermission) << "\n";
        }
        return static_cast<int>(RobotExit::PortFailed);
    }
    ReverseTable reverse;
    // The link maps servos through the reversed directions taken from the servo table.
    reverse.LoadFromServoTable(*servos);
    const RobotLink link(serial.get(), reverse);
    PlaybackSendInputs inputs;
    inputs.servos = servos;
    inputs.torqueFlags = DefaultTorqueFlags(*servos);
    TrimBytes trims{};
    // The trims must be complete before any tick is sent. A partial or missing table closes the
    // port and exits with TimedOut, matching the usage text's "2 the trims did not come".
    if (BoardGetTrims(link, trims.data(), kTrimTableSize, kTrimTimeoutMs) !=
        TrimReadStatus::Complete) {
        err << "zqx70: reading the trims: " << MessageLine(kMsgServoTransferFailed) << "\n";
        CloseRobotPort(serial);
        return static_cast<int>(RobotExit::TimedOut);
    }
    inputs.trims = DecodeTrimTable(trims);

    // The ticks, on the 100 ms grid from here.
    PlaybackTiming timing;
    // The grid starts just before the loop, so the first tick's lateness is measured from here and
    // not from the trim read.
    TickGrid grid(RealClock());
    int failures = 0;
    int first = -1;
    grid.Start();
    for (;;) {
        // Each pass blocks until the next grid tick, then runs one player tick and sends what it
        // produced.
        const GridTick tick = grid.Wait();
        const PlaybackTickOutcome outcome =
            item->scenario ? RunScenarioTick(item->scenarioPlayer, item->requests, inputs, false)
                           : RunMotionTick(item->motionPlayer, item->requests, inputs);
        const int time = CurrentTime(*item);
        std::vector<int> messages = SendPlayback(link, outcome.sends);
        const int frames = PlaybackFrameCount(outcome.sends);
        timing.Add(tick, frames);
        if (first < 0) {
            // Records the player's time after the first tick, reported as "from=" in the summary.
            first = time;
        }
        if (parsed->eachTick) {
            out << "tick " << time << " frames " << frames << " late " << tick.latenessMs << "\n";
        }
        if (outcome.message != 0) {
            messages.push_back(outcome.message);
        }
        for (const int number : messages) {
            err << "zqx70: tick " << time << ": message " << number << ": " << MessageLine(number)
                << "\n";
        }
        // Counts messages, not ticks: one tick with a send failure and its own message adds 2.
        failures += static_cast<int>(messages.size());
        // These are the only ways out of the loop. Tick failures alone never stop the play.
        if (outcome.stopTimer || PortLost(serial.get())) {
            break;
        }
    }
    // Sampled before closing, since the close would otherwise hide whether the device went away.
    const bool lost = PortLost(serial.get());
    // The frames wait for no answer: let the line carry them before it is closed.
    RealClock().SleepMs(kCloseSettleMs);
    CloseRobotPort(serial);

    if (parsed->timing) {
        char mean[32];
        // The mean is printed with two decimals, for example 3.25.
        std::snprintf(mean, sizeof mean, "%.2f", timing.MeanLatenessMs());
        out << "timing ticks=" << timing.ticks << " max-lateness-ms=" << timing.maxLatenessMs
            << " mean-lateness-ms=" << mean << " skipped=" << timing.skipped
            << " max-frames=" << timing.maxFrames << "\n";
    }
    out << "played ticks=" << timing.ticks << " from=" << first << " to=" << CurrentTime(*item)
        << " frames=" << timing.totalFrames << " failures=" << failures << "\n";
    // A lost device is reported as DeviceLost even when failures were also counted.
    if (lost) {
        return static_cast<int>(RobotExit::DeviceLost);
    }
    return static_cast<int>(failures == 0 ? RobotExit::Ok : RobotExit::Failed);
}

}  // namespace zqx::cli
