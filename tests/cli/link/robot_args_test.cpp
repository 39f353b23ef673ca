/*
 * Checks the argument helpers of the robot command. ParseTenths turns decimal degrees into whole
 * tenths, ParseIntIn and ParseOnOff read bounded integers and on/off words, and Split cuts text at
 * a separator. ArgCursor walks a list of arguments: a failing Take records a problem and its exit
 * status, later Takes still parse, and Finish then returns false. Only the first problem and its
 * status are kept.
 */
#include "cli/link/robot_args.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zqx::cli {
namespace {

TEST(RobotArgsTest, DegreesWithOneDecimalBecomeTenths) {
    // Each case pairs input text with the expected tenths or nullopt. The accepted range is
    // symmetric: -3276.7 gives -32767 and 3276.7 gives 32767. Exponents, hex, a leading space, and
    // a missing digit on either side of the point are all refused.
    const std::vector<std::pair<std::string, std::optional<int>>> cases{
        {"90", 900},
        {"-12.5", -125},
        {"+0.1", 1},
        {"0", 0},
        {"3276.7", 32767},
        {"-3276.7", -32767},
        {"3276.8", std::nullopt},  // the negation of a reversed servo must fit a word
        {"1.25", std::nullopt},    // one decimal at most
        {"1.", std::nullopt},
        {".5", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1e2", std::nullopt},
        {"0x10", std::nullopt},
        {"1000000", std::nullopt},
        {" 5", std::nullopt},
    };
    for (const auto& [text, tenths] : cases) {
        EXPECT_EQ(ParseTenths(text), tenths) << text;
    }
}

TEST(RobotArgsTest, WholeNumbersWithinTheirRangeAndOnOff) {
    // ParseIntIn takes a 0x prefix, so "0x10" gives 16, and both bounds are inclusive: 255 passes
    // for 0..255, while 256 and -1 do not.
    EXPECT_EQ(ParseIntIn("0x10", 0, 255), 16);
    EXPECT_EQ(ParseIntIn("255", 0, 255), 255);
    EXPECT_EQ(ParseIntIn("256", 0, 255), std::nullopt);
    EXPECT_EQ(ParseIntIn("-1", 0, 255), std::nullopt);
    EXPECT_EQ(ParseIntIn("x", 0, 255), std::nullopt);
    // ParseOnOff is case-sensitive: "on" gives 1 and "0" gives 0, but the upper-case "ON" is
    // refused.
    EXPECT_EQ(ParseOnOff("on"), 1);
    EXPECT_EQ(ParseOnOff("0"), 0);
    EXPECT_EQ(ParseOnOff("ON"), std::nullopt);
    // Split keeps the empty field between two adjacent separators, and an empty input yields one
    // empty field rather than none.
    EXPECT_EQ(Split("1:2::3", ':'), (std::vector<std::string_view>{"1", "2", "", "3"}));
    EXPECT_EQ(Split("", ':'), (std::vector<std::string_view>{""}));
}

TEST(RobotArgsTest, TheCursorKeepsTheFirstProblemAndItsStatus) {
    const std::vector<std::string> args{"7", "abc", "1.5", "extra"};
    ArgCursor a(args);
    // The name passed to each Take is the subject of its message, as the Problem text below shows
    // for "a time".
    EXPECT_EQ(a.TakeInt("an id", 1, 254), 7);
    EXPECT_EQ(a.TakeInt("a time", 0, 100), std::nullopt);
    EXPECT_EQ(a.Problem(), "a time must be an integer from 0 to 100, not 'abc'");
    EXPECT_EQ(a.TakeAngle("an angle"), 15);  // later steps still parse
    // A problem is already held, so neither this text nor CannotRead replaces it; the status stays
    // Usage from the failed TakeInt.
    a.Fail("a file cannot be read", RobotExit::CannotRead);
    EXPECT_FALSE(a.Finish());  // "extra" is left over, but the first problem stays
    EXPECT_EQ(a.Problem(), "a time must be an integer from 0 to 100, not 'abc'");
    EXPECT_EQ(a.ProblemStatus(), RobotExit::Usage);

    const std::vector<std::string> none;
    ArgCursor empty(none);
    // With no arguments at all, the message is "missing" followed by the name given.
    EXPECT_EQ(empty.TakeOnOff("torque"), std::nullopt);
    EXPECT_EQ(empty.Problem(), "missing torque");
    // A cursor over the last argument alone: one Take consumes it, so Finish succeeds with nothing
    // left and no problem.
    ArgCursor done(std::span<const std::string>(args).subspan(3));
    EXPECT_TRUE(done.Take("a word").has_value());
    EXPECT_TRUE(done.Finish());
}

}  // namespace
}  // namespace zqx::cli
