/*
 * Entry point of zqx70. It consumes leading "--" options, sets the interface language, and sends
 * the first remaining argument to robot, image, mirror, transfer or the file commands with the
 * arguments after it. Anything else prints a problem line and the full usage to err and returns
 * kUsageError.
 */
#include "cli/shell/run.h"

#include <optional>
#include <span>
#include <string_view>

#include "cli/link/image_command.h"
#include "cli/link/robot_command.h"
#include "cli/model/file_commands.h"
#include "cli/model/mirror_command.h"
#include "core/base/language.h"

namespace zqx::cli {

namespace {

constexpr std::string_view kUsageLine = "usage: zqx70 [--lang ja|en] COMMAND ...\n\n";

// The usage text joins each command group's own text in a fixed order, so help and errors show the
// same listing.
void PrintUsage(std::ostream& stream) {
    stream << kUsageLine << FileUsageText() << MirrorUsageText() << ImageUsageText()
           << RobotUsageText();
}

// With no problem given, only the usage is printed; this is the case when no command is named.
int UsageError(std::ostream& err, const std::string& problem = {}) {
    if (!problem.empty()) {
        err << "zqx70: " << problem << "\n";
    }
    PrintUsage(err);
    return kUsageError;
}

}  // namespace

int Run(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    std::optional<Language> override;
    // Options before the command: --lang ja|en (also --lang=ja).
    while (!args.empty() && args.front().rfind("--", 0) == 0) {
        std::string option = args.front();
        args.erase(args.begin());
        if (option == "--help" || option == "-h") {
            PrintUsage(out);
            return 0;
        }
        std::string value;
        if (option.rfind("--lang=", 0) == 0) {
            value = option.substr(7);
        } else if (option == "--lang") {
            if (args.empty()) {
                return UsageError(err, "--lang needs ja or en");
            }
            value = args.front();
            args.erase(args.begin());
        } else {
            return UsageError(err, "unknown option " + option);
        }
        override = ParseLanguageOption(value);
        if (!override) {
            return UsageError(err, "--lang takes ja or en, not " + value);
        }
    }
    // The language is set once, after all options and before dispatch, so every command's messages
    // use it.
    SetUILanguage(ChooseLanguage(SystemLanguageName(), false, override));

    if (args.empty()) {
        return UsageError(err);
    }
    const std::string& command = args.front();
    if (command == "robot") {
        return RunRobot(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    }
    if (command == "image") {
        return RunImage(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    }
    if (command == "mirror") {
        return RunMirror(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    }
    if (command == "transfer") {
        return RunTransfer(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    }
    // RunFileCommand returns nothing when the operand count does not fit, and that becomes a usage
    // error naming the command.
    if (IsFileCommand(command)) {
        const std::span<const std::string> operands(args.begin() + 1, args.end());
        if (const std::optional<int> status = RunFileCommand(command, operands, out, err)) {
            return *status;
        }
        return UsageError(err, "wrong number of arguments for " + command);
    }
    return UsageError(err, "unknown command " + command);
}

}  // namespace zqx::cli
