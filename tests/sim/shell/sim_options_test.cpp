/*
 * Checks the simulator's command-line parser, ParseSimOptions. It turns an argument list into
 * SimOptions that describe the board, the servos on the bus and the line faults, or else into an
 * error text or a help request. The tests cover the defaults, every option reaching its field, one
 * message per kind of bad input, repeated standing angles and the precedence of help. Two helpers
 * read servos back by id from the parsed bus.
 */
#include "sim/shell/sim_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zqx::sim {
namespace {

// Lists the ids in the order the bus holds them, so a comparison with a list also checks ordering
// and the absence of duplicates.
std::vector<int> Ids(const SimOptions& options) {
    std::vector<int> ids;
    for (const ServoSetup& servo : options.servos) {
        ids.push_back(servo.id);
    }
    return ids;
}

// Looks a servo up by id. When it is absent it records a non-fatal failure and returns a static
// default, so the remaining expectations still run and read harmless values.
const ServoSetup& ServoOf(const SimOptions& options, int id) {
    for (const ServoSetup& servo : options.servos) {
        if (servo.id == id) {
            return servo;
        }
    }
    static const ServoSetup kNone{};
    ADD_FAILURE() << "servo " << id << " is not on the bus";
    return kNone;
}

TEST(SimOptionsTest, DefaultsDescribeAZqx70WithGyroAndTwentyServos) {
    // Only --link is given, since it is the one argument that is required.
    const ParsedSimOptions parsed = ParseSimOptions({"--link", "/tmp/robot"});
    ASSERT_EQ(parsed.error, "");
    const SimOptions& options = parsed.options;
    EXPECT_EQ(options.link, "/tmp/robot");
    EXPECT_TRUE(options.log.empty());
    EXPECT_EQ(options.board.boardCode, 4);
    EXPECT_EQ(options.board.formatVersion, 121200u);
    EXPECT_EQ(options.board.firmware, 100305u);
    // The default bus is servos 1 to 20, each of model 0x3100 and free of servo faults.
    EXPECT_EQ(Ids(options).size(), 20u);
    EXPECT_EQ(Ids(options).front(), 1);
    EXPECT_EQ(Ids(options).back(), 20);
    for (const ServoSetup& servo : options.servos) {
        EXPECT_EQ(servo.model, 0x3100);
        EXPECT_FALSE(servo.missing || servo.badChecksum || servo.unavailableAngle);
    }
    EXPECT_FALSE(options.line.noAnswer);
    EXPECT_EQ(options.line.lateMs, 0);
    EXPECT_EQ(options.line.dropEvery, 0);
}

TEST(SimOptionsTest, EveryOptionReachesItsSetting) {
    // Both the --name=value and --name value forms appear, numbers come with and without 0x, and
    // --model and --fault repeat.
    const ParsedSimOptions parsed = ParseSimOptions({
        "--link=/tmp/r",
        "--servos",
        "5,1-3,9",
        "--model",
        "0x3300",
        "--model",
        "9=4100",
        "--board-code",
        "1",
        "--project-id",
        "0x10",
        "--format-version",
        "121100",
        "--firmware",
        "100400",
        "--vendor",
        "2",
        "--registration",
        "0x80000000",
        "--serial",
        "0",
        "--missing",
        "2",
        "--fault",
        "no-answer",
        "--fault=late-answer=250",
        "--fault",
        "drop=7",
        "--fault",
        "bad-checksum=3",
        "--fault",
        "angle5555=5",
        "--log",
        "/tmp/frames.log",
        "--memory-out=/tmp/memory.bin",
    });
    ASSERT_EQ(parsed.error, "");
    const SimOptions& options = parsed.options;
    // 5,1-3,9 expands the range and comes back sorted: 1, 2, 3, 5, 9.
    EXPECT_EQ(Ids(options), (std::vector<int>{1, 2, 3, 5, 9}));
    // A bare --model sets every servo and a later ID=HEX overrides one: servo 1 keeps 0x3300,
    // while servo 9 gets 0x4100 from the unprefixed 4100.
    EXPECT_EQ(ServoOf(options, 1).model, 0x3300);
    EXPECT_EQ(ServoOf(options, 9).model, 0x4100);
    EXPECT_EQ(options.board.boardCode, 1);
    // 0x10 is read as hex, giving 16.
    EXPECT_EQ(options.board.projectId, 16u);
    EXPECT_EQ(options.board.formatVersion, 121100u);
    EXPECT_EQ(options.board.firmware, 100400u);
    EXPECT_EQ(options.board.vendor, 2u);
    EXPECT_EQ(options.board.registration, 0x80000000u);
    EXPECT_EQ(options.board.serialNumber, 0u);
    EXPECT_TRUE(ServoOf(options, 2).missing);
    EXPECT_FALSE(ServoOf(options, 1).missing);
    // bad-checksum=3 marks only servo 3, and angle5555=5 marks only servo 5.
    EXPECT_TRUE(ServoOf(options, 3).badChecksum);
    EXPECT_FALSE(ServoOf(options, 5).badChecksum);
    EXPECT_TRUE(ServoOf(options, 5).unavailableAngle);
    EXPECT_TRUE(options.line.noAnswer);
    EXPECT_EQ(options.line.lateMs, 250);
    EXPECT_EQ(options.line.dropEvery, 7);
    EXPECT_EQ(options.log, "/tmp/frames.log");
    EXPECT_EQ(options.memoryOut, "/tmp/memory.bin");

    // Without a value, bad-checksum marks every servo on the bus.
    const ParsedSimOptions all =
        ParseSimOptions({"--link", "r", "--servos", "1-3", "--fault", "bad-checksum"});
    for (const ServoSetup& servo : all.options.servos) {
        EXPECT_TRUE(servo.badChecksum) << servo.id;
    }
}

TEST(SimOptionsTest, InvalidArgumentsNameTheProblem) {
    // --link is reported missing even when the other options are valid. Ranges must run upward,
    // and lists may not hold empty items. Numbers past their range, negative or with trailing
    // letters fail. late-answer is an unknown fault without a value, and no-answer is unknown with
    // one. Angle 32768 is one past the accepted range.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "--link PATH is required"},
        {{"--servos", "1-3"}, "--link PATH is required"},
        {{"--link"}, "--link needs a value"},
        {{"--link", "r", "--speed", "9600"}, "unknown option --speed"},
        {{"--link", "r", "extra"}, "unexpected argument \"extra\""},
        {{"--link", "r", "--servos", "0-3"}, "--servos takes ids from 1 to 254"},
        {{"--link", "r", "--servos", "1-255"}, "--servos takes ids from 1 to 254"},
        {{"--link", "r", "--servos", "5-2"}, "--servos takes ids"},
        {{"--link", "r", "--servos", "1,,2"}, "--servos takes ids"},
        {{"--link", "r", "--model", "10000"}, "--model takes HEX or ID=HEX"},
        {{"--link", "r", "--model", "3=xyz"}, "--model takes HEX or ID=HEX"},
        {{"--link", "r", "--model", "30=3100"}, "--model names servo 30, which is not on the bus"},
        {{"--link", "r", "--board-code", "65536"}, "--board-code takes a number from 0 to 65535"},
        {{"--link", "r", "--project-id", "-1"}, "--project-id takes a number"},
        {{"--link", "r", "--firmware", "12x"}, "--firmware takes a number"},
        {{"--link", "r", "--missing", "21"}, "--missing names servo 21, which is not on the bus"},
        {{"--link", "r", "--fault", "late-answer=0"}, "late-answer takes milliseconds"},
        {{"--link", "r", "--fault", "late-answer"}, "unknown fault \"late-answer\""},
        {{"--link", "r", "--fault", "drop=0"}, "drop takes a byte count of at least 1"},
        {{"--link", "r", "--fault", "angle5555=0"}, "angle5555 takes a servo id"},
        {{"--link", "r", "--fault", "angle5555=30"}, "--fault angle5555 names servo 30"},
        {{"--link", "r", "--fault", "no-answer=1"}, "unknown fault \"no-answer=1\""},
        {{"--link", "r", "--fault", "slow"}, "unknown fault \"slow\""},
        {{"--link", "r", "--memory-out="}, "--memory-out needs a path"},
        {{"--link", "r", "--angle", "3"}, "--angle takes ID=TENTHS"},
        {{"--link", "r", "--angle", "3=1.5"}, "--angle takes ID=TENTHS"},
        {{"--link", "r", "--angle", "0=10"}, "--angle takes ID=TENTHS"},
        {{"--link", "r", "--angle", "3=32768"}, "--angle takes ID=TENTHS"},
        {{"--link", "r", "--angle", "30=10"}, "--angle names servo 30, which is not on the bus"},
    };
    // Every error leaves help false. Messages are matched with find, so the error may say more
    // than the expected text.
    for (const auto& c : cases) {
        const ParsedSimOptions parsed = ParseSimOptions(c.args);
        EXPECT_FALSE(parsed.help);
        EXPECT_NE(parsed.error.find(c.message), std::string::npos)
            << "got \"" << parsed.error << "\", expected \"" << c.message << "\"";
    }
}

// --angle may repeat for one servo and the last value counts. Servos without one stand at 0, and
// both ends of the 16-bit signed range are accepted.
TEST(SimOptionsTest, StandingAnglesPerServo) {
    const ParsedSimOptions parsed =
        ParseSimOptions({"--link", "r", "--servos", "1-4", "--angle", "2=-125", "--angle=4=32767",
                         "--angle", "2=300", "--angle", "3=-32768"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(ServoOf(parsed.options, 1).standingAngle, 0);
    EXPECT_EQ(ServoOf(parsed.options, 2).standingAngle, 300) << "the last one counts";
    EXPECT_EQ(ServoOf(parsed.options, 3).standingAngle, -32768);
    EXPECT_EQ(ServoOf(parsed.options, 4).standingAngle, 32767);
}

TEST(SimOptionsTest, HelpWinsOverEverythingElse) {
    // Help is set even when the list is otherwise invalid, as with --servos 0, or lacks --link,
    // and then no error is reported.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"--servos", "0", "--help"}, {"--link", "r", "-h"}}) {
        const ParsedSimOptions parsed = ParseSimOptions(args);
        EXPECT_TRUE(parsed.help);
        EXPECT_EQ(parsed.error, "");
    }
}

}  // namespace
}  // namespace zqx::sim
