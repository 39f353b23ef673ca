#pragma once

// The arguments of `zqx70 robot`: the number rules of its values (whole numbers, degrees with one
// decimal, on/off) and ArgCursor, which walks the arguments of one command and keeps the first
// problem with the exit status it calls for.

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/link/robot_command.h"

namespace zqx::cli {

// Angles are limited so that the angle and its negation (reversed servos) both fit a word.
inline constexpr int kMaxAngleTenths = std::numeric_limits<std::int16_t>::max();

inline constexpr std::string_view kAngleRule =
    "degrees from -3276.7 to 3276.7 with at most one decimal";

// A text in quotes, for messages: 'text'.
std::string Quoted(std::string_view text);

// A whole number (ParseWholeNumber: decimal or 0x hex, with a sign) from min to max.
std::optional<int> ParseIntIn(std::string_view text, int min, int max);
// Degrees with at most one decimal ("-12.5", "90") as tenths within +-kMaxAngleTenths.
std::optional<int> ParseTenths(std::string_view text);
// "on" or "1" -> 1, "off" or "0" -> 0.
std::optional<int> ParseOnOff(std::string_view text);
// The parts of text between the separator (an empty text is one empty part).
std::vector<std::string_view> Split(std::string_view text, char separator);
// The problem of an argument that breaks its rule: "what must be rule, not 'text'".
std::string RuleProblem(std::string_view what, std::string_view rule, std::string_view text);
// "an integer from min to max".
std::string IntegerRule(int min, int max);

// Walks the arguments of one command. The first problem is kept (with the exit status it calls
// for, a usage error unless a file is at fault); a parse step that fails returns nothing.
class ArgCursor {
public:
    explicit ArgCursor(std::span<const std::string> args) : m_args(args) {}

    bool AtEnd() const { return m_pos >= m_args.size(); }
    std::size_t Remaining() const { return AtEnd() ? 0 : m_args.size() - m_pos; }
    std::string_view Peek() const { return AtEnd() ? std::string_view() : m_args[m_pos]; }
    bool Failed() const { return !m_problem.empty(); }
    const std::string& Problem() const { return m_problem; }
    RobotExit ProblemStatus() const { return m_status; }

    void Fail(std::string problem, RobotExit status = RobotExit::Usage) {
        if (m_problem.empty()) {
            m_problem = std::move(problem);
            m_status = status;
        }
    }

    std::optional<std::string_view> Take(std::string_view what) {
        if (AtEnd()) {
            Fail("missing " + std::string(what));
            return std::nullopt;
        }
        return std::string_view(m_args[m_pos++]);
    }

    // The next argument as a value of its kind; nothing when it is missing or breaks its rule.
    std::optional<int> TakeInt(std::string_view what, int min, int max) {
        return IntIn(Take(what), what, min, max);
    }
    std::optional<int> TakeAngle(std::string_view what) { return AngleIn(Take(what), what); }
    std::optional<int> TakeOnOff(std::string_view what) { return OnOffIn(Take(what), what); }

    // A text as a value of its kind: an integer from min to max, degrees with at most one
    // decimal (as tenths), on or off (1 or 0). Nothing, with the problem kept, when it breaks its
    // rule; nothing alone for a missing text (its problem is kept already).
    std::optional<int> IntIn(std::optional<std::string_view> text, std::string_view what, int min,
                             int max) {
        return Checked(text, what, IntegerRule(min, max),
                       [min, max](std::string_view t) { return ParseIntIn(t, min, max); });
    }
    std::optional<int> AngleIn(std::optional<std::string_view> text, std::string_view what) {
        return Checked(text, what, kAngleRule, ParseTenths);
    }
    std::optional<int> OnOffIn(std::optional<std::string_view> text, std::string_view what) {
        return Checked(text, what, "on or off", ParseOnOff);
    }

    // The arguments not taken yet (all of them are taken by the call).
    std::span<const std::string> TakeRest() {
        const std::span<const std::string> rest = m_args.subspan(std::min(m_pos, m_args.size()));
        m_pos = m_args.size();
        return rest;
    }

    // True when every argument was taken and nothing failed.
    bool Finish() {
        if (!AtEnd()) {
            Fail("unexpected argument " + Quoted(Peek()));
        }
        return !Failed();
    }

private:
    template <typename Parse>
    std::optional<int> Checked(std::optional<std::string_view> text, std::string_view what,
                               std::string_view rule, Parse parse) {
        if (!text) {
            return std::nullopt;
        }
        const std::optional<int> value = parse(*text);
        if (!value) {
            Fail(RuleProblem(what, rule, *text));
        }
        return value;
    }

    std::span<const std::string> m_args;
    std::size_t m_pos = 0;
    std::string m_problem;
    RobotExit m_status = RobotExit::Usage;
};

}  // namespace zqx::cli
