/*
 * Turns the arguments of `zqx70 robot` into one operation, opens the serial port and runs the
 * operation over a RobotLink. Options are parsed first. Some command words are handed to their own
 * runners with the arguments after that word. Every other command is parsed into an Action, a
 * closure that holds its checked values and later gets a Session with the link, the timeout and
 * the output streams. Parsing goes through one ArgCursor, which keeps only the first problem and
 * its exit status. The port is opened only after parsing succeeded, so argument errors never touch
 * the line.
 */
#include "cli/link/robot_command.h"

#include "cli/link/capture_command.h"
#include "cli/link/keys_command.h"
#include "cli/link/pose_commands.h"
#include "cli/link/robot_args.h"
#include "cli/link/robot_play.h"
#include "cli/link/robot_procedures.h"
#include "cli/link/servo_commands.h"
#include "cli/link/trim_commands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <system_error>
#include <utility>

#include "core/base/decimal_text.h"
#include "core/base/id_list.h"
#include "core/base/message_numbers.h"
#include "core/base/ui_text.h"
#include "core/link/link_procedure.h"
#include "core/link/port_names.h"
#include "core/link/protocol.h"
#include "core/link/robot_port.h"
#include "core/link/serial_port.h"
#include "core/model/init_data.h"
#include "core/model/trimming_file.h"

namespace zqx::cli {

namespace fs = std::filesystem;

namespace {

// RobotUsageText inserts the procedure commands before the line starting "  Exit status of robot",
// so that line's wording is searched for and must keep its text.
constexpr std::string_view kRobotUsage =
    "  robot --port PORT [--baud N] [--settings INI] [--timeout MS] [--reversed LIST] COMMAND\n"
    "                    talk to the robot's controller board (or zqx70-sim) over a serial port\n"
    "    PORT            a device path (any name with a '/'), or COM<n> as mapped by [PORTS] of\n"
    "                    the settings file (default: the program's own, see FILES in zqx70(1))\n"
    "    --baud N        a standard line rate (default 115200)\n"
    "    --timeout MS    time allowed for each answer, 1 to 60000 (default 1000)\n"
    "    --reversed LIST servos mounted in reverse, e.g. 3,5,10-12 (ids 1-254): their angles are\n"
    "                    negated and their A/B values exchanged on the wire\n"
    "  COMMAND is one of (ID 1-254, or 255 for all servos where the command only writes;\n"
    "  ANGLE in degrees with at most one decimal; TIME in 10 ms units, 0-65535):\n"
    "    ping                        ping the board\n"
    "    attention                   make the board stop its program and listen\n"
    "    resume                      let the board run its program again\n"
    "    servo move ID ANGLE TIME    move a servo (it moves only while its torque is on)\n"
    "    servo move-compliant ID ANGLE TIME SLOPE_A SLOPE_B PUNCH MAXTORQUE\n"
    "                                move with slopes (0-255), punch and maximum torque (0-100 %)\n"
    "    servo torque ID on|off      switch the torque\n"
    "    servo angle ID              print the present angle in degrees\n"
    "    servo ping ID               ask a servo for its status\n"
    "    servo params ID             print the servo's parameters as KEY=VALUE lines\n"
    "    servo set-params ID KEY=VALUE...\n"
    "                                read the parameters, change the keys max-angle, min-angle\n"
    "                                (degrees), margin-a, margin-b, slope-a, slope-b (0-255) or\n"
    "                                punch, and write them back\n"
    "    servo change-id OLD NEW     give a servo a new id (refused when NEW already answers)\n"
    "    servo commit ID             make the servo keep its settings over a power cycle\n"
    "    move-multi [--time TIME] [--slopes A:B] [--punch P] ID:ANGLE[:TIME]...\n"
    "                                move many servos, at most 24 per packet; every entry is\n"
    "                                sent with the slopes and punch (default 100, 32:32 and 8)\n"
    "    torque-multi ID:MAXTORQUE:on|off...\n"
    "                                set maximum torque (0-100 %) and torque of many servos\n"
    "    led 1|2 VALUE DURATION      light an LED with VALUE 0-500 for DURATION (10 ms units,\n"
    "                                0-32767)\n"
    "    buzzer TONE DURATION        sound the buzzer with TONE 0-4 for DURATION\n"
    "    trims get                   print the board's 48 working trims (0.1 degree)\n"
    "    trims set V1 ... V48        set the working trims\n"
    "    trims set --file FILE       set the working trims from a trimming file\n"
    "    trims reload                reload the working trims from the board's stored table\n"
    "    trims save FILE             reload, then save the working trims as a trimming file\n"
    "    memory write ADDRESS HEX... write bytes (hex pairs) into board memory, 16 at a time;\n"
    "                                the board must be listening (attention)\n"
    "  Exit status of robot: 0 done, 1 not carried out, 2 no answer in time, 3 bad answer (bad\n"
    "  checksum, not ACK, incomplete), 4 the servo has no angle (5555), 5 the port cannot be\n"
    "  opened, 8 the serial device went away (a procedure stops there and says so once), 64\n"
    "  usage error, 66 the settings or trimming file cannot be read, 73 the trimming file cannot\n"
    "  be written.\n";

// Option defaults and argument ranges; the ranges of values are those of their wire fields.
constexpr int kDefaultTimeoutMs = 1000;
// Upper bound of --timeout; ParseOptions takes 1 as the lower bound.
constexpr int kMaxTimeoutMs = 60000;
// TIME values fill an unsigned 16-bit field: 0 to 65535 in 10 ms units.
constexpr int kMaxGoalTime = std::numeric_limits<std::uint16_t>::max();
// Slopes and margins are one unsigned byte each: 0 to 255.
constexpr int kMaxByte = std::numeric_limits<std::uint8_t>::max();
// Punch is accepted over the whole signed 16-bit range, -32768 to 32767.
constexpr int kMinPunch = std::numeric_limits<std::int16_t>::min();
constexpr int kMaxPunch = std::numeric_limits<std::int16_t>::max();
// Maximum torque is a percentage, 0 to 100.
constexpr int kMaxTorquePercent = 100;
// Each trim is a signed 16-bit word; trims set casts to int16 only after checking this range.
constexpr int kMinTrim = std::numeric_limits<std::int16_t>::min();
constexpr int kMaxTrim = std::numeric_limits<std::int16_t>::max();
// move-multi values of entries that give none: one second, and the compliance values of the
// standard servo type.
constexpr int kDefaultMultiTime = 100;
// Used for both slopes of move-multi unless --slopes gives other values.
constexpr int kDefaultSlope = 32;
constexpr int kDefaultPunch = 8;

// ---- texts ---------------------------------------------------------------------------------

// A message text on one line (two-line texts are joined with a space).
std::string OneLine(std::string text) {
    // Report puts what and the message on one err line, so a line break inside a message text
    // would split it.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The message text for number, made one line.
std::string Message(int number) {
    return OneLine(GetUIText(number));
}

// The message text for number with id as its one argument, made one line.
std::string Message(int number, int id) {
    return OneLine(FormatUIText(number, {id}));
}

// Tenths of a degree as degrees with one decimal: -5 -> "-0.5".
std::string FormatTenths(int tenths) {
    // The sign is written once and the division works on the magnitude: -125 gives "-12.5", and -5
    // gives "-0.5", where -5 / 10 alone would be 0 and drop the sign.
    const int magnitude = tenths < 0 ? -tenths : tenths;
    return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." +
           std::to_string(magnitude % 10);
}

std::string ServoName(int id) {
    return "servo " + std::to_string(id);
}

// ---- running an operation ------------------------------------------------------------------

// What an operation works with once the port is open.
struct Session {
    // The link lives in RunRobot for as long as the action runs.
    const RobotLink& link;
    // Passed to every exchange that waits for an answer and quoted in the no-answer texts.
    int timeoutMs;
    std::ostream& out;
    std::ostream& err;
    // Set when a frame that waits for no answer was written.
    bool sentWithoutAnswer = false;
};

using Action = std::function<RobotExit(Session&)>;

// One line on err: what went wrong, then the message text the editor shows for it.
RobotExit Report(Session& s, RobotExit status, const std::string& what,
                 const std::string& message) {
    // Returns status so callers can end with return Report(...).
    s.err << "zqx70: " << what << ": " << message << "\n";
    return status;
}

std::string NoAnswerText(const Session& s) {
    return "no answer within " + std::to_string(s.timeoutMs) + " ms";
}

// A frame that waits for no answer: done when all of it was written.
RobotExit Sent(Session& s, int written, int expected, const std::string& what, int message) {
    // The flag is set even when the write falls short, so RunRobot still waits before closing the
    // line.
    s.sentWithoutAnswer = true;
    // A frame counts as sent only when the written count equals the frame size; any other count is
    // Failed.
    if (written == expected) {
        return RobotExit::Ok;
    }
    return Report(s, RobotExit::Failed, what + ": the frame could not be written",
                  Message(message));
}

// An exchange with one answer: done, no answer in time, or an answer that is not the one wanted.
RobotExit ExitOfAnswer(bool done, bool timedOut) {
    // A done exchange wins; otherwise a timeout gives TimedOut and anything else gives BadAnswer.
    if (done) {
        return RobotExit::Ok;
    }
    return timedOut ? RobotExit::TimedOut : RobotExit::BadAnswer;
}

RobotExit ExitOf(AckStatus status) {
    // Any status that is neither Ack nor TimedOut becomes BadAnswer.
    return ExitOfAnswer(status == AckStatus::Ack, status == AckStatus::TimedOut);
}

std::string DescribeAck(const Session& s, AckStatus status) {
    return status == AckStatus::TimedOut ? NoAnswerText(s) : "the board did not answer ACK";
}

// Ack gives Ok without output; any other status is reported with its exit status and description.
RobotExit AckResult(Session& s, AckStatus status, const std::string& what, int message) {
    if (status == AckStatus::Ack) {
        return RobotExit::Ok;
    }
    return Report(s, ExitOf(status), what + ": " + DescribeAck(s, status), Message(message));
}

RobotExit ExitOf(ParamsStatus status) {
    // Refused becomes Failed, not BadAnswer, since the board answered properly but would not take
    // the values.
    switch (status) {
        case ParamsStatus::Ok:
            return RobotExit::Ok;
        case ParamsStatus::Refused:
            return RobotExit::Failed;
        case ParamsStatus::TimedOut:
            return RobotExit::TimedOut;
        case ParamsStatus::BadFirstReply:
        case ParamsStatus::BadSecondReply:
            break;
    }
    // Both bad-reply statuses, and any value outside the listed ones, end here.
    return RobotExit::BadAnswer;
}

std::string DescribeParams(const Session& s, ParamsStatus status) {
    switch (status) {
        case ParamsStatus::Ok:
            return "done";
        case ParamsStatus::Refused:
            return "the values do not fit the servo's fields";
        case ParamsStatus::TimedOut:
            return NoAnswerText(s);
        case ParamsStatus::BadFirstReply:
            return "the first answer has a bad checksum";
        case ParamsStatus::BadSecondReply:
            break;
    }
    // Reached for BadSecondReply and for any value outside the listed ones.
    return "the second answer has a bad checksum";
}

RobotExit ExitOf(ServoReplyStatus status) {
    // A valid reply is done; a timeout is TimedOut; a bad checksum is BadAnswer.
    return ExitOfAnswer(status == ServoReplyStatus::Valid, status == ServoReplyStatus::TimedOut);
}

std::string DescribeReply(const Session& s, ServoReplyStatus status) {
    return status == ServoReplyStatus::TimedOut ? NoAnswerText(s) : "the answer has a bad checksum";
}

// ---- commands by name ----------------------------------------------------------------------

// A command word and the parser of its arguments.
struct NamedParser {
    std::string_view name;
    // A plain function pointer keeps the tables constexpr; the parser reads the rest of the
    // command from the cursor.
    std::optional<Action> (*parse)(ArgCursor&);
};

// Parses the arguments of the command `word` names in the table; an unknown word is a usage
// problem ("unknown <kind> 'word'").
std::optional<Action> ParseNamed(ArgCursor& a, std::string_view word,
                                 std::span<const NamedParser> table, std::string_view kind) {
    // The first entry whose name equals word wins, and its parser takes the remaining arguments.
    for (const NamedParser& entry : table) {
        if (word == entry.name) {
            return entry.parse(a);
        }
    }
    // kind tells the user which list the word was looked up in, for example "unknown servo command
    // 'x'".
    a.Fail("unknown " + std::string(kind) + " " + Quoted(word));
    return std::nullopt;
}

// ---- board commands ------------------------------------------------------------------------

Action PingAction() {
    return [](Session& s) {
        // BoardPing gives only yes or no, so a missing answer and a wrong answer both end as
        // Failed.
        if (!BoardPing(s.link)) {
            return Report(s, RobotExit::Failed, "the board did not acknowledge the ping",
                          Message(kMsgCommunicationFailed));
        }
        s.out << "board answered\n";
        return RobotExit::Ok;
    };
}

Action AttentionAction(bool attention) {
    return [attention](Session& s) {
        // Both frames wait for no answer and have the same size, so one Sent check serves both.
        const int written = attention ? BoardAttention(s.link) : BoardResume(s.link);
        return Sent(s, written, kAttentionFrameSize, attention ? "attention" : "resume",
                    kMsgCommunicationFailed);
    };
}

std::optional<Action> ParseLed(ArgCursor& a) {
    // All three values are taken even after one fails, so each argument is used up; Finish then
    // fails when any problem was kept, so the dereferences in the capture below only happen when
    // every value parsed.
    const std::optional<int> channel = a.TakeInt("the LED number", 1, 2);
    const std::optional<int> value = a.TakeInt("VALUE", 0, kMaxLedValue);
    const std::optional<int> duration = a.TakeInt("DURATION", 0, kMaxOutputDuration);
    if (!a.Finish()) {
        return std::nullopt;
    }
    // The checked values are captured by value, so the action keeps them after the cursor is gone.
    return [channel = *channel, value = *value, duration = *duration](Session& s) {
        // channel can only be 1 or 2 here, so anything but 1 is LED 2.
        const int written = channel == 1 ? BoardSetLed1(s.link, value, duration)
                                         : BoardSetLed2(s.link, value, duration);
        return Sent(s, written, kOutputFrameSize, "LED " + std::to_string(channel), kMsgLedFailed);
    };
}

std::optional<Action> ParseBuzzer(ArgCursor& a) {
    // Same pattern as ParseLed: take every value, then let Finish decide.
    const std::optional<int> tone = a.TakeInt("TONE", 0, kMaxTone);
    const std::optional<int> duration = a.TakeInt("DURATION", 0, kMaxOutputDuration);
    if (!a.Finish()) {
        return std::nullopt;
    }
    return [tone = *tone, duration = *duration](Session& s) {
        return Sent(s, BoardSetBuzzer(s.link, tone, duration), kOutputFrameSize, "buzzer",
                    kMsgBuzzerFailed);
    };
}

// ---- servo commands ------------------------------------------------------------------------

std::optional<Action> ParseServoMove(ArgCursor& a) {
    // Commands that only write accept the broadcast id (255 in the usage text) and reach every
    // servo at once.
    const std::optional<int> id = a.TakeInt("ID", 1, kServoBroadcastId);
    const std::optional<int> angle = a.TakeAngle("ANGLE");
    const std::optional<int> time = a.TakeInt("TIME", 0, kMaxGoalTime);
    if (!a.Finish()) {
        return std::nullopt;
    }
    return [id = *id, angle = *angle, time = *time](Session& s) {
        // The written count must equal the move packet size for the move to count as sent.
        return Sent(s, ServoMove(s.link, id, angle, time), kMovePacketSize, ServoName(id) + " move",
                    kMsgServoTransferFailed);
    };
}

std::optional<Action> ParseServoMoveCompliant(ArgCursor& a) {
    const std::optional<int> id = a.TakeInt("ID", 1, kServoBroadcastId);
    const std::optional<int> angle = a.TakeAngle("ANGLE");
    const std::optional<int> time = a.TakeInt("TIME", 0, kMaxGoalTime);
    const std::optional<int> slopeA = a.TakeInt("SLOPE_A", 0, kMaxByte);
    const std::optional<int> slopeB = a.TakeInt("SLOPE_B", 0, kMaxByte);
    // Punch is signed here, unlike the slopes, which are bytes.
    const std::optional<int> punch = a.TakeInt("PUNCH", kMinPunch, kMaxPunch);
    const std::optional<int> maxTorque = a.TakeInt("MAXTORQUE", 0, kMaxTorquePercent);
    if (!a.Finish()) {
        return std::nullopt;
    }
    return [id = *id, angle = *angle, time = *time, slopeA = *slopeA, slopeB = *slopeB,
            punch = *punch, maxTorque = *maxTorque](Session& s) {
        return Sent(s,
                    ServoMoveCompliant(s.link, id, angle, time, slopeA, slopeB, punch, maxTorque),
                    kCompliantMovePacketSize, ServoName(id) + " move", kMsgServoTransferFailed);
    };
}

std::optional<Action> ParseServoTorque(ArgCursor& a) {
    const std::optional<int> id = a.TakeInt("ID", 1, kServoBroadcastId);
    // "on" or "1" becomes 1, "off" or "0" becomes 0; ServoSetTorque gets this number.
    const std::optional<int> mode = a.TakeOnOff("the torque");
    if (!a.Finish()) {
        return std::nullopt;
    }
    return [id = *id, mode = *mode](Session& s) {
        return Sent(s, ServoSetTorque(s.link, id, mode), kTorquePacketSize,
                    ServoName(id) + " torque", kMsgServoTransferFailed);
    };
}

std::optional<Action> ParseServoAngle(ArgCursor& a) {
    // Reading commands stop at kMaxServoId, since a broadcast would draw answers from several
    // servos at once.
    const std::optional<int> id = a.TakeInt("ID", 1, kMaxServoId);
    if (!a.Finish()) {
        return std::nullopt;
    }
    return [id = *id](Session& s) {
        // reading.angle is in tenths of a degree when the status is Ok.
        const ServoAngleReading reading = ServoReadAngle(s.link, id, s.timeoutMs);
        switch (reading.status) {
            case AngleStatus::Ok:
                // For example 905 tenths prints as "90.5".
                s.out << FormatTenths(reading.angle) << "\n";
                return RobotExit::Ok;
            case AngleStatus::Unavailable:
                // The servo answered but has no angle; the raw value it sent is quoted in the
                // message.
                return Report(
                    s, RobotExit::AngleUnavailable,
                    ServoName(id) + " reports no angle (" + std::to_string(reading.angle) + ")",
                    Message(kMsgAngleUnavailable, id));
            case AngleStatus::Failed:
                // Falls out of the switch to the generic report, which also covers any unlisted
                // status.
                break;
        }
        return Report(
            s, RobotExit::Failed,
            ServoName(id) + ": no valid answer within " + std::to_string(s.timeoutMs) + " ms",
            Message(kMsgAngleFailed, id));
    };
}

std::optional<Action> ParseServoPing(ArgCursor& a) {
    const std::optional<int> id = a.TakeInt("ID", 1, kMaxServoId);
    if (!a.Finish()) {
        return std::nullopt;
    }
    return [id = *id](Session& s) {
        const ServoReplyStatus status = ServoPing(s.link, id, s.timeoutMs);
        // Both a timeout and a bad checksum end here; ExitOf turns them into TimedOut or
        // BadAnswer.
        if (status != ServoReplyStatus::Valid) {
            return Report(s, ExitOf(status), ServoName(id) + ": " + DescribeReply(s, status),
                          Message(kMsgServoTransferFailed));
        }
        s.out << ServoName(id) << " answered\n";
        return RobotExit::Ok;
    };
}

void PrintParams(std::ostream& out, const ServoParamRecord& p) {
    // The model goes through its own stream so that std::hex and std::uppercase do not stay set on
    // out for the following decimal fields.
    std::ostringstream model;
    model << "0x" << std::hex << std::uppercase << static_cast<std::uint16_t>(p.ModelNumber);
    // The writable keys use the same names as set-params, and angles are in degrees, so a printed
    // value can be passed back unchanged.
    out << "model=" << model.str() << "\n"
        << "version=" << p.Version << "\n"
        << "id=" << p.Id << "\n"
        << "baud=" << p.BaudRate << "\n"
        << "max-angle=" << FormatTenths(p.MaxAngle) << "\n"
        << "min-angle=" << FormatTenths(p.MinAngle) << "\n"
        << "max-torque=" << p.MaxTorque << "\n"
        << "acc-time=" << p.AccTime << "\n"
        << "margin-a=" << p.MarginA << "\n"
        << "margin-b=" << p.MarginB << "\n"
        << "slope-a=" << p.SlopeA << "\n"
        << "slope-b=" << p.SlopeB << "\n"
        << "punch=" << p.Punch << "\n";
}

std::optional<Action> ParseServoParams(ArgCursor& a) {
    const std::optional<int> id = a.TakeInt("ID", 1, kMaxServoId);
    if (!a.Finish()) {
        return std::nullopt;
    }
    return [id = *id](Session& s) {
        const ServoParamsReading reading = ServoReadParams(s.link, id, s.timeoutMs);
        if (reading.status != ParamsStatus::Ok) {
            return Report(s, ExitOf(reading.status),
                          ServoName(id) + " parameters: " + DescribeParams(s, reading.status),
                          Message(kMsgServoTransferFailed));
        }
        PrintParams(s.out, reading.params);
        return RobotExit::Ok;
    };
}

// The keys of servo set-params: the fields ServoWriteParams writes.
struct ParamKey {
    std::string_view name;
    bool angle;  // degrees with one decimal; else an integer from min to max
    // For angle keys min and max are 0 and not read; ParseTenths applies its own range.
    int min;
    int max;
    // Pointer to the field this key sets; it also tells two spellings of one change apart when
    // duplicates are checked.
    int ServoParamRecord::*field;
};

// The key names are what the user types; the list in the set-params problem text repeats them in
// this order.
constexpr ParamKey kParamKeys[] = {
    {"max-angle", true, 0, 0, &ServoParamRecord::MaxAngle},
    {"min-angle", true, 0, 0, &ServoParamRecord::MinAngle},
    {"margin-a", false, 0, kMaxByte, &ServoParamRecord::MarginA},
    {"margin-b", false, 0, kMaxByte, &ServoParamRecord::MarginB},
    {"slope-a", false, 0, kMaxByte, &ServoParamRecord::SlopeA},
    {"slope-b", false, 0, kMaxByte, &ServoParamRecord::SlopeB},
    {"punch", false, kMinPunch, kMaxPunch, &ServoParamRecord::Punch},
};

struct ParamChange {
    // Which field of the read parameters to overwrite, and with what.
    int ServoParamRecord::*field;
    int value;
};

// Checks every KEY=VALUE at parse time; the action then reads the present parameters, changes only
// the given fields and writes the whole record back, so untouched fields keep the servo's values.
std::optional<Action> ParseServoSetParams(ArgCursor& a) {
    const std::optional<int> id = a.TakeInt("ID", 1, kMaxServoId);
    std::vector<ParamChange> changes;
    // Only when the id parsed, so a bad or missing id stays the first problem.
    if (!a.Failed() && a.AtEnd()) {
        a.Fail("missing KEY=VALUE");
    }
    // TakeRest uses up all remaining arguments even when the loop breaks early, so Finish below
    // never adds an "unexpected argument" problem.
    for (const std::string& arg : a.TakeRest()) {
        // Stops at the first problem, which may come from the value of the previous entry.
        if (a.Failed()) {
            break;
        }
        const std::size_t eq = arg.find('=');
        // With no '=' the whole argument is the name; the npos check below still rejects it.
        const std::string_view name = std::string_view(arg).substr(0, eq);
        const auto key = std::find_if(std::begin(kParamKeys), std::end(kParamKeys),
                                      [&](const ParamKey& k) { return k.name == name; });
        if (eq == std::string::npos || key == std::end(kParamKeys)) {
            a.Fail("not a KEY=VALUE of set-params: " + Quoted(arg) +
                   " (keys: max-angle, min-angle, margin-a, margin-b, slope-a, slope-b, punch)");
            break;
        }
        // The same key twice is refused: "punch=1 punch=2" fails on the second.
        if (std::any_of(changes.begin(), changes.end(),
                        [&](const ParamChange& c) { return c.field == key->field; })) {
            a.Fail(std::string(name) + " is given twice");
            break;
        }
        const std::string_view text = std::string_view(arg).substr(eq + 1);
        // A bad value keeps its problem in the cursor and yields nothing, so nothing is pushed and
        // the next pass breaks.
        const std::optional<int> value =
            key->angle ? a.AngleIn(text, name) : a.IntIn(text, name, key->min, key->max);
        if (value) {
            changes.push_back({key->field, *value});
        }
    }
    if (!a.Finish()) {
        return std::nullopt;
    }
    // changes is copied into the closure, which outlives this function's vector.
    return [id = *id, changes](Session& s) {
        const ServoParamsReading reading = ServoReadParams(s.link, id, s.timeoutMs);
        if (reading.status != ParamsStatus::Ok) {
            return Report(s, ExitOf(reading.status),
                          ServoName(id) + ": reading the present parameters: " +
                              DescribeParams(s, reading.status),
                          Message(kMsgSetParamsFailed));
        }
        ServoParamRecord params = reading.params;
        for (const ParamChange& change : changes) {
            // The pointers to members write each value into the copy; the read record itself stays
            // as read.
            params.*change.field = change.value;
        }
        // Limits the wrong way round would leave the servo no angle to move to.
        if (params.MaxAngle < params.MinAngle) {
            // Checked on the merged record: "min-angle=10" against a present max-angle of 5.0
            // gives 100 > 50 and is refused before anything is written.
            return Report(s, RobotExit::Usage,
                          ServoName(id) + ": max-angle " + FormatTenths(params.MaxAngle) +
                              " would be below min-angle " + FormatTenths(params.MinAngle),
                          Message(kMsgSetParamsFailed));
        }
        // Written back only after every change and the limit check passed.
        const ParamsStatus written = ServoWriteParams(s.link, id, params, s.timeoutMs);
        if (written != ParamsStatus::Ok) {
            return Report(s, ExitOf(written),
                          ServoName(id) + ": writing the parameters: " + DescribeParams(s, written),
                          Message(kMsgSetParamsFailed));
        }
        return RobotExit::Ok;
    };
}

std::optional<Action> ParseServoChangeId(ArgCursor& a) {
    const std::optional<int> oldId = a.TakeInt("OLD", 1, kMaxServoId);
    const std::optional<int> newId = a.TakeInt("NEW", 1, kMaxServoId);
    // Compared only when both ids parsed; otherwise their own problem is already kept.
    if (oldId && newId && *oldId == *newId) {
        a.Fail("OLD and NEW are the same id");
    }
    if (!a.Finish()) {
        return std::nullopt;
    }
    return [oldId = *oldId, newId = *newId](Session& s) {
        // Two servos with one id would answer on top of each other: a servo that already
        // answers on the new id (even garbled) keeps it to itself.
        if (ServoPing(s.link, newId, s.timeoutMs) != ServoReplyStatus::TimedOut) {
            // Any answer other than a timeout, even a bad checksum, means a servo already sits on
            // NEW, and nothing is changed.
            return Report(s, RobotExit::Failed, ServoName(newId) + " already answers on the bus",
                          Message(kMsgIdOverlap) + " " + Message(kMsgChangeIdFailed));
        }
        // The change is sent only after NEW stayed silent for the whole timeout.
        const ServoReplyStatus status = ServoChangeId(s.link, oldId, newId, s.timeoutMs);
        if (status != ServoReplyStatus::Valid) {
            return Report(s, ExitOf(status),
                          ServoName(oldId) + " to id " + std::to_string(newId) + ": " +
                              DescribeReply(s, status),
                          Message(kMsgChangeIdFailed));
        }
        return RobotExit::Ok;
    };
}

std::optional<Action> ParseServoCommit(ArgCursor& a) {
    // Commit only writes, so the broadcast id is allowed.
    const std::optional<int> id = a.TakeInt("ID", 1, kServoBroadcastId);
    if (!a.Finish()) {
        return std::nullopt;
    }
    return [id = *id](Session& s) {
        return Sent(s, ServoCommit(s.link, id), kCommitPacketSize, ServoName(id) + " commit",
                    kMsgServoTransferFailed);
    };
}

std::optional<Action> ParseServo(ArgCursor& a) {
    // A missing subcommand is a usage problem from Take, and there is nothing to look up.
    const std::optional<std::string_view> sub = a.Take("a servo command");
    if (!sub) {
        return std::nullopt;
    }
    static constexpr NamedParser kCommands[] = {
        {"move", ParseServoMove},
        {"move-compliant", ParseServoMoveCompliant},
        {"torque", ParseServoTorque},
        {"angle", ParseServoAngle},
        {"ping", ParseServoPing},
        {"params", ParseServoParams},
        {"set-params", ParseServoSetParams},
        {"change-id", ParseServoChangeId},
        {"commit", ParseServoCommit},
    };
    return ParseNamed(a, *sub, kCommands, "servo command");
}

// ---- many servos ---------------------------------------------------------------------------

// The entries' ids are unique: one servo given twice is most likely a typing mistake.
bool CheckUniqueIds(ArgCursor& a, const std::vector<ServoMultiEntry>& entries) {
    // One slot per possible id; every id here passed IntIn already, since the caller runs this
    // only when no problem was kept.
    std::array<bool, 256> seen{};
    for (const ServoMultiEntry& e : entries) {
        // For example "3:10 3:20" fails on the second entry.
        if (seen[static_cast<std::size_t>(e.Id)]) {
            a.Fail(ServoName(e.Id) + " is listed twice");
            return false;
        }
        seen[static_cast<std::size_t>(e.Id)] = true;
    }
    return true;
}

// Sends entries in packets of at most perPacket servos; stops at the first packet that could
// not be written.
RobotExit SendInPackets(Session& s, const std::vector<ServoMultiEntry>& entries,
                        std::size_t perPacket, int entrySize,
                        int (*send)(const RobotLink&, std::span<const ServoMultiEntry>),
                        const std::string& what) {
    const std::span<const ServoMultiEntry> all(entries);
    // Example: 30 entries with 24 per packet give two packets, of 24 and of 6 entries.
    for (std::size_t first = 0; first < all.size(); first += perPacket) {
        const std::size_t n = std::min(perPacket, all.size() - first);
        // Each packet's expected size is its entries times the entry size plus the fixed packet
        // overhead.
        const int expected = entrySize * static_cast<int>(n) + kServoPacketOverhead;
        const RobotExit result =
            Sent(s, send(s.link, all.subspan(first, n)), expected,
                 what + " (packet " + std::to_string(first / perPacket + 1) + ")",
                 kMsgServoTransferFailed);
        // Later packets are not sent once one falls short; the report names the packet by number
        // from 1.
        if (result != RobotExit::Ok) {
            return result;
        }
    }
    return RobotExit::Ok;
}

// A command for many servos: its entries (ID:..., split at ':' into minParts to maxParts parts),
// each servo at most once, sent in packets of at most perPacket entries.
struct MultiCommand {
    std::string_view name;
    std::string_view form;
    // How many ':' parts an entry must have, counted after Split.
    std::size_t minParts;
    std::size_t maxParts;
    // Entries per packet; larger lists are sent in several packets.
    std::size_t perPacket;
    int entrySize;
    // Writes one packet and returns the count of bytes written, which SendInPackets compares with
    // the expected size.
    int (*send)(const RobotLink&, std::span<const ServoMultiEntry>);
};

// ID:ANGLE or ID:ANGLE:TIME, up to kMaxServosPerMovePacket per packet.
constexpr MultiCommand kMoveMulti{.name = "move-multi",
                                  .form = "ID:ANGLE[:TIME]",
                                  .minParts = 2,
                                  .maxParts = 3,
                                  .perPacket = kMaxServosPerMovePacket,
                                  .entrySize = kMoveMultiEntrySize,
                                  .send = ServoMoveMulti};
// Each entry has exactly three parts: ID, MAXTORQUE and on/off.
constexpr MultiCommand kTorqueMulti{.name = "torque-multi",
                                    .form = "ID:MAXTORQUE:on|off",
                                    .minParts = 3,
                                    .maxParts = 3,
                                    .perPacket = kMaxServosPerTorqueMulti,
                                    .entrySize = kTorqueMultiEntrySize,
                                    .send = ServoSetTorqueMulti};

// The command's entries from the remaining arguments, each made by makeEntry from its parts.
template <typename MakeEntry>
std::optional<Action> ParseEntries(ArgCursor& a, const MultiCommand& command, MakeEntry makeEntry) {
    std::vector<ServoMultiEntry> entries;
    // No entries at all is a usage problem; the loop below then runs zero times.
    if (a.AtEnd()) {
        a.Fail("missing " + std::string(command.form));
    }
    for (const std::string& arg : a.TakeRest()) {
        const std::vector<std::string_view> parts = Split(arg, ':');
        // Catches a problem left by makeEntry for the previous entry, or by move-multi options
        // before the entries.
        if (a.Failed()) {
            break;
        }
        // "3" has one part and "3:10:100:5" has four, so both fail for move-multi.
        if (parts.size() < command.minParts || parts.size() > command.maxParts) {
            a.Fail("an entry of " + std::string(command.name) + " is " + std::string(command.form) +
                   ", not " + Quoted(arg));
            break;
        }
        // makeEntry records a bad part in the cursor and returns an entry holding 0; Finish keeps
        // such an entry from ever being sent.
        entries.push_back(makeEntry(parts));
    }
    if (!a.Failed()) {
        // Checked only when every entry parsed, so the ids compared are all in range.
        CheckUniqueIds(a, entries);
    }
    if (!a.Finish()) {
        return std::nullopt;
    }
    // The entries are copied into the closure; command names a constant that lives for the whole
    // program.
    return [entries, command](Session& s) {
        return SendInPackets(s, entries, command.perPacket, command.entrySize, command.send,
                             std::string(command.name));
    };
}

std::optional<Action> ParseMoveMulti(ArgCursor& a) {
    // Options must come before the entries; they apply to every entry, and TIME can be overridden
    // per entry.
    int defaultTime = kDefaultMultiTime;
    int slopeA = kDefaultSlope;
    int slopeB = kDefaultSlope;
    int punch = kDefaultPunch;
    // Peek gives an empty view at the end, so the loop also stops when the arguments run out.
    while (!a.Failed() && a.Peek().starts_with("--")) {
        // Take cannot fail here, since Peek just saw an argument.
        const std::string option(*a.Take("an option"));
        if (option == "--time") {
            // A failed value becomes 0, but the kept problem stops the loop, and Finish keeps that
            // 0 from being used.
            defaultTime = a.TakeInt("--time", 0, kMaxGoalTime).value_or(0);
        } else if (option == "--punch") {
            punch = a.TakeInt("--punch", kMinPunch, kMaxPunch).value_or(0);
        } else if (option == "--slopes") {
            const std::optional<std::string_view> text = a.Take("--slopes A:B");
            // Split is only used when text is present; without text the problem of Take is kept
            // already.
            const std::vector<std::string_view> parts = Split(text.value_or(""), ':');
            // "--slopes 40" or "--slopes 1:2:3" fails; "--slopes 40:20" sets A to 40 and B to 20.
            if (text && parts.size() != 2) {
                a.Fail("--slopes takes A:B, not " + Quoted(*text));
            } else if (text) {
                slopeA = a.IntIn(parts[0], "slope A", 0, kMaxByte).value_or(0);
                slopeB = a.IntIn(parts[1], "slope B", 0, kMaxByte).value_or(0);
            }
        } else {
            a.Fail("unknown move-multi option " + Quoted(option));
        }
    }
    // The lambda captures the option values by reference and is called only inside ParseEntries,
    // while they still exist.
    return ParseEntries(a, kMoveMulti, [&](std::span<const std::string_view> parts) {
        ServoMultiEntry e;
        e.Id = a.IntIn(parts[0], "ID", 1, kMaxServoId).value_or(0);
        e.Angle = a.AngleIn(parts[1], "ANGLE").value_or(0);
        // An entry's own TIME wins over --time: with --time 50, "3:10" moves in 50 units and
        // "3:10:200" in 200.
        e.Time = parts.size() == 3 ? a.IntIn(parts[2], "TIME", 0, kMaxGoalTime).value_or(0)
                                   : defaultTime;
        e.SlopeA = slopeA;
        e.SlopeB = slopeB;
        e.Punch = punch;
        return e;
    });
}

std::optional<Action> ParseTorqueMulti(ArgCursor& a) {
    // torque-multi entries always have three parts, so parts[2] exists.
    return ParseEntries(a, kTorqueMulti, [&a](std::span<const std::string_view> parts) {
        ServoMultiEntry e;
        e.Id = a.IntIn(parts[0], "ID", 1, kMaxServoId).value_or(0);
        e.MaxTorque = a.IntIn(parts[1], "MAXTORQUE", 0, kMaxTorquePercent).value_or(0);
        e.TorqueMode = a.OnOffIn(parts[2], "the torque").value_or(0);
        return e;
    });
}

// ---- trims ---------------------------------------------------------------------------------

RobotExit GetTrims(Session& s, TrimTable& values) {
    // values is changed only when the whole table arrived; on any failure the caller's table stays
    // as it was.
    TrimBytes bytes{};
    const TrimReadStatus status = BoardGetTrims(s.link, bytes.data(), kTrimTableSize, s.timeoutMs);
    if (status == TrimReadStatus::TimedOut) {
        return Report(s, RobotExit::TimedOut, "reading the trims: " + NoAnswerText(s),
                      Message(kMsgServoTransferFailed));
    }
    // Any status other than Complete or TimedOut is treated as a short read and gives BadAnswer.
    if (status != TrimReadStatus::Complete) {
        return Report(s, RobotExit::BadAnswer,
                      "reading the trims: fewer than " + std::to_string(kTrimTableSize) +
                          " bytes within " + std::to_string(s.timeoutMs) + " ms",
                      Message(kMsgServoTransferFailed));
    }
    values = DecodeTrimTable(bytes);
    return RobotExit::Ok;
}

RobotExit ReloadTrims(Session& s) {
    // The board answers ACK or not; AckResult turns that into the exit status and report.
    return AckResult(s, BoardReloadTrims(s.link, s.timeoutMs), "reloading the trims",
                     kMsgServoTransferFailed);
}

std::optional<Action> ParseTrims(ArgCursor& a) {
    // get, reload and save are checked here in turn; set follows below, and any other word is a
    // usage problem.
    const std::optional<std::string_view> sub = a.Take("a trims command");
    if (!sub) {
        return std::nullopt;
    }
    if (*sub == "get") {
        if (!a.Finish()) {
            return std::nullopt;
        }
        // The trims are printed on one line, space-separated, in table order.
        return [](Session& s) {
            TrimTable values{};
            const RobotExit result = GetTrims(s, values);
            if (result == RobotExit::Ok) {
                for (std::size_t i = 0; i < values.size(); ++i) {
                    s.out << (i > 0 ? " " : "") << values[i];
                }
                s.out << "\n";
            }
            return result;
        };
    }
    if (*sub == "reload") {
        if (!a.Finish()) {
            return std::nullopt;
        }
        // A plain function that fits Action, since it needs nothing captured.
        return ReloadTrims;
    }
    if (*sub == "save") {
        const std::optional<std::string_view> file = a.Take("FILE");
        if (!a.Finish()) {
            return std::nullopt;
        }
        return [file = fs::path(*file)](Session& s) {
            // Reload first, so the saved file holds the board's stored table and not any working
            // trims changed since.
            RobotExit result = ReloadTrims(s);
            TrimTable values{};
            if (result == RobotExit::Ok) {
                result = GetTrims(s, values);
            }
            if (result == RobotExit::Ok &&
                WriteTrimmingFile(file, values) != TrimmingFileStatus::Ok) {
                s.err << "zqx70: " << file.string() << ": cannot write the trimming file\n";
                // A write failure gets its own exit status, unlike the communication failures
                // above.
                result = RobotExit::CannotWrite;
            }
            return result;
        };
    }
    if (*sub != "set") {
        a.Fail("unknown trims command " + Quoted(*sub));
        return std::nullopt;
    }
    TrimTable values{};
    // The --file form reads the trimming file while parsing, so a bad file ends with CannotRead
    // before the port is opened.
    if (a.Peek() == "--file") {
        // Peek just matched, so this Take cannot fail.
        a.Take("--file");
        const std::optional<std::string_view> file = a.Take("the trimming FILE");
        if (!a.Finish()) {
            return std::nullopt;
        }
        const TrimmingFileResult load = ReadMarkedTrimmingFile(fs::path(*file));
        switch (load.status) {
            case TrimmingFileStatus::Ok:
                break;
            case TrimmingFileStatus::FileError:
                // CannotRead instead of Usage makes RunRobot print the problem without the usage
                // text.
                a.Fail(std::string(*file) + ": cannot be read", RobotExit::CannotRead);
                return std::nullopt;
            case TrimmingFileStatus::NotTrimmingFile:
                // The file is rejected when its first line does not begin with kTrimmingFileMark.
                a.Fail(std::string(*file) +
                           ": not a trimming file (the first line does not begin with " +
                           std::string(kTrimmingFileMark) + ")",
                       RobotExit::CannotRead);
                return std::nullopt;
        }
        values = load.trims;
    } else {
        const std::span<const std::string> texts = a.TakeRest();
        // Exactly one value per table slot; with a wrong count the loop below does not run, since
        // a problem is already kept.
        if (texts.size() != values.size()) {
            a.Fail("trims set takes " + std::to_string(values.size()) + " values, not " +
                   std::to_string(texts.size()));
        }
        for (std::size_t i = 0; i < texts.size() && !a.Failed(); ++i) {
            // The range check is the int16 range, so the cast keeps the value.
            values[i] = static_cast<std::int16_t>(
                a.IntIn(texts[i], "trim " + std::to_string(i + 1), kMinTrim, kMaxTrim).value_or(0));
        }
        if (!a.Finish()) {
            return std::nullopt;
        }
    }
    return [values](Session& s) {
        // The trims are encoded into the table bytes on the board's wire layout only when the
        // action runs.
        const TrimBytes bytes = EncodeTrimTable(values);
        return AckResult(s, BoardSetTrims(s.link, bytes.data(), kTrimTableSize, s.timeoutMs),
                         "setting the trims", kMsgServoTransferFailed);
    };
}

// ---- board memory --------------------------------------------------------------------------

std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view text) {
    // Each byte needs two digits: empty or odd-length text is rejected before parsing.
    if (text.empty() || text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        std::uint8_t byte = 0;
        // Each pair is parsed alone; "0aFF" gives 0x0A and 0xFF, and "0g" fails because from_chars
        // stops short of the pair's end.
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, byte, 16);
        if (ec != std::errc() || end != text.data() + i + 2) {
            return std::nullopt;
        }
        bytes.push_back(byte);
    }
    return bytes;
}

std::optional<Action> ParseMemory(ArgCursor& a) {
    const std::optional<std::string_view> sub = a.Take("a memory command");
    // Only write exists; an unknown word is kept as the problem while the rest is still taken.
    if (sub && *sub != "write") {
        a.Fail("unknown memory command " + Quoted(*sub));
    }
    // The start address must lie inside board memory.
    const std::optional<int> address = a.TakeInt("ADDRESS", 0, kBoardMemorySize - 1);
    std::vector<std::uint8_t> data;
    // Only when the address parsed, so its problem stays first.
    if (!a.Failed() && a.AtEnd()) {
        a.Fail("missing HEX bytes");
    }
    for (const std::string& text : a.TakeRest()) {
        const std::optional<std::vector<std::uint8_t>> bytes = ParseHexBytes(text);
        if (!bytes) {
            a.Fail("HEX must be pairs of hexadecimal digits, not " + Quoted(text));
            break;
        }
        // The bytes of all HEX arguments are joined in the order given.
        data.insert(data.end(), bytes->begin(), bytes->end());
    }
    // The dereference is reached only when no problem was kept, so the address parsed. The sum is
    // done in 64 bits; it may reach kBoardMemorySize exactly, so the last byte can land on the
    // last address.
    if (!a.Failed() && *address + static_cast<std::int64_t>(data.size()) > kBoardMemorySize) {
        a.Fail(std::to_string(data.size()) + " bytes at " + std::to_string(*address) +
               " run past the end of board memory (0xFFFF)");
    }
    if (!a.Finish()) {
        return std::nullopt;
    }
    return [address = *address, data](Session& s) {
        int written = 0;
        // The progress callback records how far the transfer got; written keeps its last value
        // when the board stops answering.
        const AckStatus status =
            BoardWriteBlocks(s.link, address, data.data(), static_cast<int>(data.size()),
                             s.timeoutMs, [&written](int done, int) { written = done; });
        if (status == AckStatus::Ack) {
            return RobotExit::Ok;
        }
        // Rounds up: with blocks of 16 bytes, 20 bytes make 2 blocks.
        const int blocks =
            (static_cast<int>(data.size()) + kBoardMemoryBlockSize - 1) / kBoardMemoryBlockSize;
        // written is read as a count of finished blocks, so the report names the first block not
        // confirmed and its start address.
        return Report(s, ExitOf(status),
                      "writing block " + std::to_string(written + 1) + " of " +
                          std::to_string(blocks) + " at address " +
                          std::to_string(address + written * kBoardMemoryBlockSize) + ": " +
                          DescribeAck(s, status),
                      Message(kMsgTransferFailed));
    };
}

// ---- options and dispatch ------------------------------------------------------------------

struct RobotOptions {
    // Required; ParseOptions fails when no --port is given.
    std::optional<std::string> port;
    // The board's line rate unless --baud gives a standard rate.
    int baud = kBoardLineRate;
    // When set, this settings file must be readable; otherwise the program's own file is tried.
    std::optional<fs::path> settings;
    int timeoutMs = kDefaultTimeoutMs;
    // One flag per servo id, indexed by the id itself; 1 marks a servo mounted in reverse.
    std::array<std::uint8_t, ReverseTable::kSize> reversed{};
    // Set by --help or -h, which ends option parsing at once.
    bool help = false;
};

// "3,5,10-12": servo ids.
bool ParseReversedList(ArgCursor& a, std::string_view text, RobotOptions& options) {
    // A bad id or a backwards range is reported with the text where it was found.
    const IdList list = ParseIdList(text, kMinServoId, kMaxServoId);
    switch (list.error) {
        case IdListError::None:
            break;
        case IdListError::BadId:
            a.Fail(RuleProblem("a reversed id", IntegerRule(kMinServoId, kMaxServoId), list.where));
            return false;
        case IdListError::Backwards:
            a.Fail("the reversed range " + Quoted(list.where) + " runs backwards");
            return false;
    }
    for (const int id : list.ids) {
        // Ids already passed the range check of ParseIdList, so they index the table directly.
        options.reversed[static_cast<std::size_t>(id)] = 1;
    }
    return true;
}

std::optional<RobotOptions> ParseOptions(ArgCursor& a) {
    RobotOptions options;
    // Options run until the first argument that does not start with '-'; that argument is the
    // command word.
    while (!a.Failed() && a.Peek().starts_with("-")) {
        std::string name(*a.Take("an option"));
        // Help returns before --port is required, so "robot --help" works without a port.
        if (name == "--help" || name == "-h") {
            options.help = true;
            return options;
        }
        std::optional<std::string> value;
        // "--timeout=500" splits into the name and its value; without '=' the value is the next
        // argument.
        if (const std::size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        const bool known = name == "--port" || name == "--baud" || name == "--settings" ||
                           name == "--timeout" || name == "--reversed";
        // An unknown name stops the loop, so the name's value is not taken as the command.
        if (!known) {
            a.Fail("unknown robot option " + Quoted(name));
            break;
        }
        if (!value) {
            const std::optional<std::string_view> next = a.Take("the value of " + name);
            // The missing value is already kept as the problem by Take.
            if (!next) {
                break;
            }
            value = std::string(*next);
        }
        if (name == "--port") {
            options.port = *value;
        } else if (name == "--settings") {
            options.settings = fs::path(*value);
        } else if (name == "--timeout") {
            // 0 stands in only after a problem was kept, and then no action is run.
            options.timeoutMs = a.IntIn(*value, "--timeout", 1, kMaxTimeoutMs).value_or(0);
        } else if (name == "--reversed") {
            // The problem is kept in the cursor; the loop stops on the next check of Failed.
            ParseReversedList(a, *value, options);
        } else if (const std::optional<int> baud = a.IntIn(*value, "--baud", 1, 4000000)) {
            if (!IsStandardLineRate(*baud)) {
                a.Fail("--baud " + *value + " is not a standard line rate");
            }
            options.baud = *baud;
        }
    }
    // Checked last, so an earlier, more specific problem is reported first.
    if (!a.Failed() && !options.port) {
        a.Fail("robot needs --port PORT");
    }
    if (a.Failed()) {
        return std::nullopt;
    }
    return options;
}

std::optional<Action> ParseCommand(ArgCursor& a) {
    const std::optional<std::string_view> command = a.Take("a robot COMMAND");
    if (!command) {
        return std::nullopt;
    }
    // These three take no arguments, so Finish fails on any that follow.
    if (*command == "ping" || *command == "attention" || *command == "resume") {
        if (!a.Finish()) {
            return std::nullopt;
        }
        // Only attention and resume are left besides ping; the flag picks between them.
        return *command == "ping" ? PingAction() : AttentionAction(*command == "attention");
    }
    static constexpr NamedParser kCommands[] = {
        {"servo", ParseServo},   {"move-multi", ParseMoveMulti}, {"torque-multi", ParseTorqueMulti},
        {"led", ParseLed},       {"buzzer", ParseBuzzer},        {"trims", ParseTrims},
        {"memory", ParseMemory},
    };
    // Every other command goes through the table.
    return ParseNamed(a, *command, kCommands, "robot command");
}

// The port names of the settings file: the one given with --settings (which must be readable),
// else the program folder's settings file when it can be read, else the built-in mapping.
std::optional<PortNameMap> LoadPorts(const RobotOptions& options, std::ostream& err) {
    // A settings file named on the command line must be readable; a failure is reported here, and
    // RunRobot exits with CannotRead.
    if (options.settings) {
        PortNameMapLoad load = LoadPortNameMap(*options.settings);
        if (load.status != IniStatus::Ok) {
            err << "zqx70: " << options.settings->string() << ": cannot read the settings file\n";
            return std::nullopt;
        }
        return std::move(load.map);
    }
    // The load status of the default file is not checked, so an unreadable file leaves whatever
    // mapping the load returns.
    return LoadPortNameMap(SettingsFilePath()).map;
}

}  // namespace

std::string_view RobotUsageText() {
    // Built on first use only; the static local keeps it for later calls.
    static const std::string text = [] {
        // The procedure commands go before the exit status lines of the single operations.
        std::string usage(kRobotUsage);
        // The procedure texts go in before the exit status lines; if that marker is missing, they
        // are appended at the end.
        const std::size_t at = usage.find("  Exit status of robot");
        usage.insert(at == std::string::npos ? usage.size() : at,
                     std::string(RobotProcedureUsageText()) + std::string(PoseCommandUsageText()) +
                         std::string(TrimProcedureUsageText()) +
                         std::string(ServoParameterUsageText()) + std::string(CaptureUsageText()) +
                         std::string(RobotPlayUsageText()) + std::string(KeysUsageText()));
        return usage;
    }();
    return text;
}

int RunRobot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // One cursor serves both the options and the command, so its position after the options points
    // at the command word.
    ArgCursor cursor(args);
    const std::optional<RobotOptions> options = ParseOptions(cursor);
    // Help wins over everything else, including commands after it.
    if (options && options->help) {
        out << "usage: zqx70 [--lang ja|en] robot ...\n" << RobotUsageText();
        return static_cast<int>(RobotExit::Ok);
    }
    // These command words have their own runners, which parse their own arguments and open the
    // port themselves.
    if (options && (IsRobotProcedure(cursor.Peek()) || IsPoseCommand(cursor.Peek()) ||
                    cursor.Peek() == kCaptureCommand || IsRobotPlay(cursor.Peek()) ||
                    cursor.Peek() == kKeysCommand)) {
        const std::string command(cursor.Peek());
        // args.size() - Remaining() is the index of the command word, and +1 skips it: with args
        // {--port, X, CMD, a, b}, Remaining is 3, the word sits at index 2, and rest is {a, b}.
        const std::span<const std::string> rest =
            std::span<const std::string>(args).subspan(args.size() - cursor.Remaining() + 1);
        // The port names are loaded only once the command is known; an unreadable --settings file
        // ends the run with CannotRead.
        const std::optional<PortNameMap> ports = LoadPorts(*options, err);
        if (!ports) {
            return static_cast<int>(RobotExit::CannotRead);
        }
        const RobotProcedurePort port{*options->port, options->baud, *ports};
        if (IsPoseCommand(command)) {
            return RunPoseCommand(command, rest, port, out, err);
        }
        if (command == kCaptureCommand) {
            return RunCaptureCommand(rest, port, out, err);
        }
        if (IsRobotPlay(command)) {
            return RunRobotPlay(rest, port, out, err);
        }
        if (command == kKeysCommand) {
            return RunKeysCommand(rest, port, out, err);
        }
        // Any other word that passed the checks above is a robot procedure.
        return RunRobotProcedure(command, rest, port, out, err);
    }
    // trims goes to the trim procedures only when its second word is one of them; otherwise it
    // stays a single operation below.
    if (options && cursor.Peek() == "trims" && cursor.Remaining() >= 2 &&
        IsTrimProcedure(args[args.size() - cursor.Remaining() + 1])) {
        const std::span<const std::string> rest =
            std::span<const std::string>(args).subspan(args.size() - cursor.Remaining() + 1);
        const std::optional<PortNameMap> ports = LoadPorts(*options, err);
        if (!ports) {
            return static_cast<int>(RobotExit::CannotRead);
        }
        // rest[0] is the procedure word and the rest are its arguments.
        return RunTrimProcedure(rest[0], rest.subspan(1), {*options->port, options->baud, *ports},
                                out, err);
    }
    // The same split applies to the servo parameter commands under kServosCommand.
    if (options && cursor.Peek() == kServosCommand && cursor.Remaining() >= 2 &&
        IsServoParameterCommand(args[args.size() - cursor.Remaining() + 1])) {
        const std::span<const std::string> rest =
            std::span<const std::string>(args).subspan(args.size() - cursor.Remaining() + 1);
        const std::optional<PortNameMap> ports = LoadPorts(*options, err);
        if (!ports) {
            return static_cast<int>(RobotExit::CannotRead);
        }
        return RunServoParameterCommand(rest[0], rest.subspan(1),
                                        {*options->port, options->baud, *ports}, out, err);
    }
    std::optional<Action> action;
    // With bad options the command is not parsed, and the problem from the options is reported.
    if (options) {
        action = ParseCommand(cursor);
    }
    // The parsers already call Finish; this second call reports arguments left over by any parser
    // that did not.
    if (!action || !cursor.Finish()) {
        // Makes sure a message is printed even if no problem was kept.
        if (cursor.Problem().empty()) {
            cursor.Fail("wrong arguments");
        }
        // File problems are printed without the usage text; usage problems are followed by it.
        if (cursor.ProblemStatus() != RobotExit::Usage) {
            err << "zqx70: " << cursor.Problem() << "\n";
        } else {
            err << "zqx70: " << cursor.Problem() << "\n"
                << "usage: zqx70 [--lang ja|en] robot ...\n"
                << RobotUsageText();
        }
        return static_cast<int>(cursor.ProblemStatus());
    }

    // Loaded only after the arguments parsed, so argument errors are reported first.
    const std::optional<PortNameMap> ports = LoadPorts(*options, err);
    if (!ports) {
        return static_cast<int>(RobotExit::CannotRead);
    }
    const std::string& portName = *options->port;
    // A name with no device path, neither a path nor a mapped COM name, ends with PortFailed
    // before any open is tried.
    const std::optional<std::string> device = ports->DevicePath(portName);
    if (!device) {
        err << "zqx70: " << Quoted(portName)
            << " names no serial port (a device path, or COM1 to COM64): "
            << Message(kMsgConnectFailed) << "\n";
        return static_cast<int>(RobotExit::PortFailed);
    }
    std::unique_ptr<SerialPort> port =
        OpenRobotPort(portName, options->baud, 8, kParityNone, *ports);
    if (!port) {
        err << "zqx70: cannot open " << *device << ": " << Message(kMsgConnectFailed) << "\n";
        // A permission refusal gets one more line with its own message.
        if (PortOpenRefusedForUser(LastRobotPortOpenError())) {
            err << "zqx70: " << Message(kMsgPortPermission) << "\n";
        }
        return static_cast<int>(RobotExit::PortFailed);
    }

    ReverseTable reverse;
    // Reversed servos get their angles negated and their A/B values swapped by the link on the
    // wire.
    reverse.SetReversedServos(ReverseTable::kSize, options->reversed.data());
    const RobotLink link(port.get(), reverse);
    Session session{link, options->timeoutMs, out, err};
    // The only place an Action runs; its result is the exit status.
    const RobotExit result = (*action)(session);
    if (session.sentWithoutAnswer) {
        // Nothing tells when the board has taken a frame that waits for no answer. Hold the line
        // a moment before closing it, so that the last frame is not lost with the line (a
        // pseudo-terminal forgets what its other side has not read yet when it is hung up).
        RealClock().SleepMs(kCloseSettleMs);
    }
    // The port is closed only after the settle wait above.
    CloseRobotPort(port);
    return static_cast<int>(result);
}

}  // namespace zqx::cli
