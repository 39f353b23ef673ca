/*
 * Turns the simulator's command line into SimOptions. ParseSimOptions walks the arguments and
 * splits each into an option name and a value, taken after "=" or from the next argument. It
 * passes them to Parser::Take, which checks and stores each value: board numbers and file paths go
 * straight into the options, while per-servo choices are gathered in ServoChoices. When all
 * arguments are read without error, Finish checks those choices against the bus and expands them
 * into one ServoSetup per bus id. The first error is kept, but later arguments are still scanned,
 * so -h or --help anywhere wins.
 */
#include "sim/shell/sim_options.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "core/base/decimal_text.h"
#include "core/base/id_list.h"
#include "core/model/servo_table.h"

namespace zqx::sim {

// Printed by SimMain for -h or --help. The options it lists must stay in step with kOptionNames
// and Parser::Take.
const char* const kSimUsage =
    R"TEXT(Usage: zqx70-sim --link PATH [options]

Simulates a ZQX-70 controller board and its bus of serial servos on a pseudo-terminal.
PATH becomes a symbolic link to the terminal device: use it as the robot's serial port.
Prints "zqx70-sim: serving on PATH (pty DEVICE)" when ready and serves until SIGINT,
SIGTERM or SIGHUP, then removes PATH and exits with status 0. A client may close and
reopen the port at any time; each new client starts on a clean line.

The board's boot loader answers on the same line, as an ATmega128 with 128 KiB of flash
and 4 KiB of EEPROM, in STK500 version 1 and version 2, so that avrdude -p m128 -P PATH
with -c stk500, -c stk500v2, -c stk500v1 or -c arduino can write and read its flash. A
version-1 sync command (30 20) or a version-2 message arriving between board frames hands
the line to the boot loader; leaving programming mode or closing the port hands it back.
Flash and EEPROM keep their contents until exit.

Options (each also as --name=VALUE):
  --link PATH           the link to create (required); an existing symbolic link is
                        replaced, any other existing file is left alone and refused
  --servos LIST         servo ids on the bus, e.g. 1-20, 1,2,5 or 1-4,9 (default 1-20)
  --model HEX           model number of every servo, hexadecimal (default 3100)
  --model ID=HEX        model number of one servo (repeatable)
  --board-code N        board code: 1 ZQX-70, 2 ZQX-71, 4 ZQX-70 with gyro (default 4)
  --project-id N        project id in the board's project header (default 0)
  --format-version N    data format version (default 121200)
  --firmware N          firmware version (default 100305)
  --vendor N            robot vendor code (default 1)
  --registration N      robot registration: 0 not set, 1 set, 0x80000000 any (default 1)
  --serial N            serial number, 0 for none (default 0x70001)
  --missing LIST        servos of the bus that are not connected: they take no packet
                        and never answer (repeatable)
  --angle ID=TENTHS     where servo ID stands at start, in 0.1 degree from -32768 to
                        32767 (default 0; repeatable); 5555 makes it report no angle
  --fault FAULT         inject a fault (repeatable):
        no-answer           the board carries out every frame but sends nothing back
        late-answer=MS      every answer leaves MS milliseconds late (1..60000)
        drop=N              every N-th byte sent back is lost (counted per client)
        bad-checksum        every servo reply carries a wrong checksum
        bad-checksum=ID     the replies of servo ID carry a wrong checksum
        angle5555=ID        servo ID reports 5555 (no angle) as its present angle
  --log FILE            write one line per received frame to FILE (emptied first),
                        flushed at once: "<ms since start> <kind> <bytes in hex>",
                        e.g. "1523 ping 41 00"; kinds: ping, write-memory, get-trims,
                        set-trims, reload-trims, read-info, attention, resume, output,
                        relay, relay-reply, stk500 and stk500v2 for boot loader
                        commands, and dropped for bytes that made no frame
  --flash-in FILE       load FILE (at most 131072 bytes) into the flash from address 0
                        at start; the rest of the flash starts erased (FF)
  --flash-out FILE      write the whole flash (131072 bytes) to FILE at start, each time
                        the boot loader hands the line back to the board, and at exit
  --memory-out FILE     write the board's whole memory (65536 bytes) to FILE each time
                        the PC closes the link, and at exit
  -h, --help            show this text and exit

Numbers N are decimal or 0x-prefixed hexadecimal. Exit status: 0 after a signal,
1 when the terminal, the link, the log or a flash file cannot be set up or the flash
or the memory cannot be written at exit, 64 for a usage error.
)TEXT";

namespace {

// Upper bound for the late-answer fault, the same figure the usage text and the error message
// give.
constexpr int kMaxLateMs = 60000;

// Every option that takes a value. A name not listed here is refused before its value is looked
// at. -h and --help are not listed because they take no value and are handled first.
constexpr std::string_view kOptionNames[] = {
    "--link",         "--log",        "--servos",         "--missing",  "--model",
    "--board-code",   "--project-id", "--format-version", "--firmware", "--vendor",
    "--registration", "--serial",     "--fault",          "--flash-in", "--flash-out",
    "--memory-out",   "--angle",
};

// Exact match only, so a prefix such as --li is an unknown option.
bool IsOption(std::string_view name) {
    for (const std::string_view known : kOptionNames) {
        if (known == name) {
            return true;
        }
    }
    return false;
}

// A whole number (ParseWholeNumber) from lo to hi.
std::optional<std::uint64_t> ParseInRange(std::string_view text, std::uint64_t lo,
                                          std::uint64_t hi) {
    // Negative values are refused before the casts, so a negative number cannot wrap into a huge
    // unsigned one that passes the range check.
    const std::optional<std::int64_t> value = ParseWholeNumber(text);
    if (!value || *value < 0 || static_cast<std::uint64_t>(*value) < lo ||
        static_cast<std::uint64_t>(*value) > hi) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(*value);
}

// Hexadecimal digits, with or without 0x, up to FFFF (a model number).
std::optional<int> ParseModel(std::string_view text) {
    // The prefix is removed only when something follows it. "0x" alone stays as it is and fails
    // below, because from_chars stops at the 'x'. Both "3100" and "0x3100" give 0x3100 (12544).
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    }
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 16);
    // Trailing characters make it fail, e.g. "3100g" stops before the g, as does any value above
    // 0xFFFF such as "10000".
    if (text.empty() || ec != std::errc() || ptr != end || value > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<int> ParseServoId(std::string_view text) {
    const auto id = ParseInRange(text, kMinServoId, kMaxServoId);
    if (!id) {
        return std::nullopt;
    }
    return static_cast<int>(*id);
}

// "1-20", "1,2,5", "1-4,9": servo ids.
std::optional<std::set<int>> ParseServoIds(std::string_view text) {
    // Any error in the list makes the whole text invalid. The set drops duplicate ids and orders
    // them, e.g. "3,1-2,3" gives {1, 2, 3}.
    const IdList list = ParseIdList(text, kMinServoId, kMaxServoId);
    if (list.error != IdListError::None) {
        return std::nullopt;
    }
    return std::set<int>(list.ids.begin(), list.ids.end());
}

// Options that name servos, checked against the bus once every option is read.
struct ServoChoices {
    // Unset when --servos was not given. Finish then uses ids 1 to 20.
    std::optional<std::set<int>> bus;
    // Model of every servo that has no ID=HEX entry.
    int defaultModel = 0x3100;
    // A later --model ID=HEX for the same id overwrites an earlier one.
    std::map<int, int> models;
    // The union of every --missing list given.
    std::set<int> missing;
    // Set by bad-checksum without an id. Every bus servo then gets a wrong checksum, whatever
    // badChecksum holds.
    bool allBadChecksum = false;
    std::set<int> badChecksum;
    // Servos named by the angle5555 fault.
    std::set<int> unavailableAngle;
    std::map<int, int> standingAngles;  // 0.1 degree
};

// Holds a reference to the result, so every Fail writes straight into ParsedSimOptions::error.
// Take is called once per option, and Finish once after all options have been taken.
class Parser {
public:
    explicit Parser(ParsedSimOptions& result) : m_result(result) {}

    // Takes one option and its value; false with the error set when it is not valid.
    bool Take(const std::string& name, const std::string& value);
    bool Finish();

private:
    // Returns false, so callers can end with return Fail(...).
    bool Fail(const std::string& message) {
        m_result.error = message;
        return false;
    }
    // The option's number from 0 to hi; nothing (with the error set) when it is not one.
    std::optional<std::uint64_t> Number(const std::string& name, const std::string& value,
                                        std::uint64_t hi);
    bool Fault(const std::string& value);

    ParsedSimOptions& m_result;
    ServoChoices m_servos;
};

// Sets the error but still returns the empty result, so the caller only has to return false.
std::optional<std::uint64_t> Parser::Number(const std::string& name, const std::string& value,
                                            std::uint64_t hi) {
    const auto number = ParseInRange(value, 0, hi);
    if (!number) {
        Fail(name + " takes a number from 0 to " + std::to_string(hi) + ", not \"" + value + "\"");
    }
    return number;
}

// Splits at the first "=" into a kind and an argument. A kind that needs an argument is accepted
// only with one, and a kind that takes none only without one, so "no-answer=1" or a bare "drop"
// fall through to the unknown-fault error. For example, "late-answer=250" sets lateMs to 250 and
// "drop=3" sets dropEvery to 3.
bool Parser::Fault(const std::string& value) {
    const std::size_t eq = value.find('=');
    const std::string kind = value.substr(0, eq);
    const std::string argument = eq == std::string::npos ? std::string() : value.substr(eq + 1);
    const bool hasArgument = eq != std::string::npos;
    LineFaults& line = m_result.options.line;
    if (kind == "no-answer" && !hasArgument) {
        line.noAnswer = true;
        return true;
    }
    if (kind == "late-answer" && hasArgument) {
        const auto ms = ParseInRange(argument, 1, kMaxLateMs);
        if (!ms) {
            return Fail("late-answer takes milliseconds from 1 to 60000, not \"" + argument + "\"");
        }
        line.lateMs = static_cast<int>(*ms);
        return true;
    }
    if (kind == "drop" && hasArgument) {
        // The upper bound keeps the cast to int below from overflowing.
        const auto every = ParseInRange(argument, 1, std::numeric_limits<int>::max());
        if (!every) {
            return Fail("drop takes a byte count of at least 1, not \"" + argument + "\"");
        }
        line.dropEvery = static_cast<int>(*every);
        return true;
    }
    // Only a flag here. Finish applies it to every servo on the bus.
    if (kind == "bad-checksum" && !hasArgument) {
        m_servos.allBadChecksum = true;
        return true;
    }
    if ((kind == "bad-checksum" || kind == "angle5555") && hasArgument) {
        const auto id = ParseServoId(argument);
        if (!id) {
            return Fail(kind + " takes a servo id from 1 to 254, not \"" + argument + "\"");
        }
        (kind == "bad-checksum" ? m_servos.badChecksum : m_servos.unavailableAngle).insert(*id);
        return true;
    }
    return Fail("unknown fault \"" + value + "\"");
}

// Expects a name from kOptionNames. The numeric options are told apart by elimination, so any name
// not matched by an earlier branch is taken as one of the six 32-bit board fields.
bool Parser::Take(const std::string& name, const std::string& value) {
    SimOptions& options = m_result.options;
    if (name == "--link") {
        // Catches "--link=" and an empty next argument.
        if (value.empty()) {
            return Fail("--link needs a path");
        }
        options.link = value;
    } else if (name == "--log") {
        if (value.empty()) {
            return Fail("--log needs a path");
        }
        options.log = value;
    } else if (name == "--flash-in" || name == "--flash-out" || name == "--memory-out") {
        if (value.empty()) {
            return Fail(name + " needs a path");
        }
        (name == "--flash-in"    ? options.flashIn
         : name == "--flash-out" ? options.flashOut
                                 : options.memoryOut) = value;
    } else if (name == "--servos") {
        // A repeated --servos replaces the earlier list, unlike --missing, whose lists accumulate.
        m_servos.bus = ParseServoIds(value);
        if (!m_servos.bus) {
            return Fail("--servos takes ids from 1 to 254 such as 1-20 or 1,2,5, not \"" + value +
                        "\"");
        }
    } else if (name == "--missing") {
        const auto ids = ParseServoIds(value);
        if (!ids) {
            return Fail("--missing takes ids from 1 to 254 such as 3 or 2,7, not \"" + value +
                        "\"");
        }
        m_servos.missing.insert(ids->begin(), ids->end());
    } else if (name == "--model") {
        // Without "=" the whole value is the model, and id is a placeholder 0 that only passes the
        // check. With "=" the part before it must be a servo id. For example, "7=3101" sets servo
        // 7 to 0x3101, while "3200" changes the default for all other servos.
        const std::size_t eq = value.find('=');
        const auto model =
            ParseModel(eq == std::string::npos ? std::string_view(value)
                                               : std::string_view(value).substr(eq + 1));
        const auto id = eq == std::string::npos
                            ? std::optional<int>(0)
                            : ParseServoId(std::string_view(value).substr(0, eq));
        if (!model || !id) {
            return Fail(
                "--model takes HEX or ID=HEX with a hexadecimal model number up to FFFF, "
                "not \"" +
                value + "\"");
        }
        if (eq == std::string::npos) {
            m_servos.defaultModel = static_cast<int>(*model);
        } else {
            m_servos.models[*id] = static_cast<int>(*model);
        }
    } else if (name == "--angle") {
        // Without "=" both id and angle stay empty, so the value is refused. The angle must fit a
        // signed 16-bit number: "3=-900" stands servo 3 at -90.0 degrees, and "3=40000" is
        // refused.
        const std::size_t eq = value.find('=');
        const std::string_view text(value);
        const auto id = eq == std::string::npos ? std::nullopt : ParseServoId(text.substr(0, eq));
        const std::optional<std::int64_t> angle =
            eq == std::string::npos ? std::nullopt : ParseWholeNumber(text.substr(eq + 1));
        if (!id || !angle || *angle < std::numeric_limits<std::int16_t>::min() ||
            *angle > std::numeric_limits<std::int16_t>::max()) {
            return Fail(
                "--angle takes ID=TENTHS with a servo id from 1 to 254 and 0.1 degrees "
                "from -32768 to 32767, not \"" +
                value + "\"");
        }
        // A later --angle for the same servo replaces the earlier one.
        m_servos.standingAngles[*id] = static_cast<int>(*angle);
    } else if (name == "--board-code") {
        // The board code is 16-bit, so Number refuses anything above 0xFFFF (65535).
        const auto code = Number(name, value, 0xFFFF);
        if (!code) {
            return false;
        }
        options.board.boardCode = static_cast<std::uint16_t>(*code);
    } else if (name != "--fault") {
        // --project-id, --format-version, --firmware, --vendor, --registration, --serial
        const auto number = Number(name, value, 0xFFFFFFFF);
        if (!number) {
            return false;
        }
        BoardSetup& board = options.board;
        (name == "--project-id"       ? board.projectId
         : name == "--format-version" ? board.formatVersion
         : name == "--firmware"       ? board.firmware
         : name == "--vendor"         ? board.vendor
         : name == "--registration"   ? board.registration
                                      : board.serialNumber) = static_cast<std::uint32_t>(*number);
    } else {
        return Fault(value);
    }
    return true;
}

// Runs only when every option was valid. Without --servos the bus is ids 1 to 20. Each kind of
// per-servo choice is checked against the bus, and the first servo not on it becomes the error.
// options.servos is then rebuilt with one entry per bus id, in ascending order because the set
// iterates that way.
bool Parser::Finish() {
    SimOptions& options = m_result.options;
    if (options.link.empty()) {
        return Fail("--link PATH is required");
    }
    std::set<int> bus;
    if (m_servos.bus) {
        bus = *m_servos.bus;
    } else {
        for (int id = 1; id <= 20; ++id) {
            bus.insert(id);
        }
    }
    // Gives Fail's false for the first id missing from the bus. The checks below run in order and
    // stop at the first failure, so a --model problem is reported before an --angle one, and so
    // on.
    const auto checkOnBus = [&](const std::set<int>& ids, const std::string& what) {
        for (const int id : ids) {
            if (bus.count(id) == 0) {
                return Fail(what + " names servo " + std::to_string(id) +
                            ", which is not on the bus");
            }
        }
        return true;
    };
    // Only the keys matter for the bus check.
    const auto idsOf = [](const std::map<int, int>& byId) {
        std::set<int> ids;
        for (const auto& [id, value] : byId) {
            ids.insert(id);
        }
        return ids;
    };
    if (!checkOnBus(idsOf(m_servos.models), "--model") ||
        !checkOnBus(idsOf(m_servos.standingAngles), "--angle") ||
        !checkOnBus(m_servos.missing, "--missing") ||
        !checkOnBus(m_servos.badChecksum, "--fault bad-checksum") ||
        !checkOnBus(m_servos.unavailableAngle, "--fault angle5555")) {
        return false;
    }
    options.servos.clear();
    for (const int id : bus) {
        ServoSetup servo;
        servo.id = id;
        const auto model = m_servos.models.find(id);
        // A per-servo --model wins over the default.
        servo.model = model != m_servos.models.end() ? model->second : m_servos.defaultModel;
        servo.missing = m_servos.missing.count(id) != 0;
        // The global bad-checksum flag marks every servo; otherwise only the servos named with an
        // id are marked.
        servo.badChecksum = m_servos.allBadChecksum || m_servos.badChecksum.count(id) != 0;
        servo.unavailableAngle = m_servos.unavailableAngle.count(id) != 0;
        const auto angle = m_servos.standingAngles.find(id);
        // A servo without --angle stands at 0.
        servo.standingAngle = angle != m_servos.standingAngles.end() ? angle->second : 0;
        options.servos.push_back(servo);
    }
    return true;
}

}  // namespace

// Help returns at once with any earlier error cleared, so "--bogus --help" prints the usage. A
// value taken from the next argument is never examined as an option, so "--log --help" logs to a
// file named --help. Finish runs only when no error occurred.
ParsedSimOptions ParseSimOptions(const std::vector<std::string>& args) {
    ParsedSimOptions result;
    Parser parser(result);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help") {
            result.help = true;
            result.error.clear();
            return result;
        }
        if (!result.error.empty()) {
            continue;  // keep looking for --help
        }
        // rfind from position 0 tests the "--" prefix only.
        if (arg.rfind("--", 0) != 0) {
            result.error = "unexpected argument \"" + arg + "\"";
            continue;
        }
        // Splits at the first "=", so "--model=7=3101" gives the name --model and the value
        // 7=3101.
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        std::string value;
        if (!IsOption(name)) {
            result.error = "unknown option " + name;
            continue;
        }
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            result.error = name + " needs a value";
            continue;
        }
        // A failure shows up in result.error, so the return value is not needed here.
        parser.Take(name, value);
    }
    if (result.error.empty()) {
        parser.Finish();
    }
    return result;
}

}  // namespace zqx::sim
