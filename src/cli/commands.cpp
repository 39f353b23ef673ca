/*
 * Command-line front end of zqx70: Run strips leading options (help and --lang), sets the UI
 * language, then dispatches on the first remaining word. The robot, image and transfer commands
 * pass the rest of the arguments to their own handlers. The check, dump and resave commands first
 * choose a file kind from the path's ending and print a warning for a missing path or a folder.
 * They then call the shared readers or writer and return that status as the exit code. Usage
 * mistakes print the tool's usage together with the image and robot sections and return
 * kUsageError.
 */
#include "cli/commands.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "cli/file_commands.h"
#include "cli/file_kind.h"
#include "cli/image_command.h"
#include "cli/json_out.h"
#include "cli/robot_command.h"
#include "core/base/language.h"
#include "core/model/project_check.h"
#include "core/model/project_file.h"

namespace zqx::cli {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: zqx70 [--lang ja|en] COMMAND ...\n"
    "\n"
    "  check FILE        read FILE and print one line of summary; exit with the reader's status\n"
    "  check --project DIR_OR_PRJ\n"
    "                    read a project and every pose, motion and scenario file it lists;\n"
    "                    report each file that fails and each reference to a missing file\n"
    "  dump FILE         read FILE and print what was read as JSON; same exit status\n"
    "  resave IN OUT     read IN and write it to OUT with the matching writer\n"
    "\n"
    "The kind of FILE is chosen by the last three characters of its path, in any case:\n"
    "  ini  settings file    def  servo type catalogue    prj  project\n"
    "  pos  pose             trm  trim set or trimming file\n"
    "  mtn  motion           sce  scenario\n"
    "resave PROJECT.prj OUT.prm writes the project's servo parameter table.\n"
    "\n";

// Prints the problem line only when one is given, always follows it with the full usage text, and
// returns kUsageError so callers can return the result directly.
int UsageError(std::ostream& err, const std::string& problem = {}) {
    if (!problem.empty()) {
        err << "zqx70: " << problem << "\n";
    }
    err << kUsage << ImageUsageText() << RobotUsageText();
    return kUsageError;
}

// The kind of a path, or a usage error message when the tool knows no reader for it.
std::optional<FileKind> KindOrComplain(const std::string& path, std::ostream& err) {
    const FileKind kind = FileKindOfPath(path);
    // Unknown becomes nullopt, which callers turn into kUsageError instead of running a reader.
    if (kind == FileKind::Unknown) {
        err << "zqx70: " << path << ": cannot tell the kind of file from its name\n";
        return std::nullopt;
    }
    return kind;
}

// Paths that name nothing readable get a clear message before any reader runs; the reader still
// decides the status (a missing settings file is a failed load, 1).
void ComplainIfUnreadable(const std::string& path, std::ostream& err) {
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined is not reported as
    // existing and so gets the no-such-file message.
    const fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) {
        err << "zqx70: " << path << ": no such file\n";
    } else if (fs::is_directory(st)) {
        err << "zqx70: " << path << ": is a folder, not a file\n";
    }
}

int Check(const std::string& path, std::ostream& out, std::ostream& err) {
    const std::optional<FileKind> kind = KindOrComplain(path, err);
    if (!kind) {
        return kUsageError;
    }
    ComplainIfUnreadable(path, err);
    const FileReport report = ReadFileForReport(*kind, path);
    // The summary goes to out and the details to err, so out holds exactly one line per checked
    // file.
    out << path << ": " << report.summary << "\n";
    for (const std::string& line : report.details) {
        err << "  " << line << "\n";
    }
    return report.status;
}

// check --project: the project and every file its lists name, with the references between them.
int CheckProject(const std::string& fileOrFolder, std::ostream& out, std::ostream& err) {
    const ProjectFileLookup lookup = FindProjectFile(fileOrFolder);
    // An empty path means no project file was found for the argument; the exit is 1 and nothing is
    // read.
    if (lookup.path.empty()) {
        err << "zqx70: " << lookup.message << "\n";
        return 1;
    }
    ComplainIfUnreadable(lookup.path.string(), err);
    const ProjectBundle bundle = LoadProjectBundle(lookup.path);
    const std::string name = lookup.path.string();
    // A project that fails to load gives one line with its status number, text, line (only when
    // positive) and reason, and that status number becomes the exit code.
    if (!bundle.projectResult.Ok()) {
        out << name << ": project fails to load (status "
            << static_cast<int>(bundle.projectResult.status)
            << "): " << ProjectFileStatusText(bundle.projectResult.status);
        if (bundle.projectResult.line > 0) {
            out << " at line " << bundle.projectResult.line;
        }
        if (!bundle.projectResult.reason.empty()) {
            out << ": " << bundle.projectResult.reason;
        }
        out << "\n";
        return static_cast<int>(bundle.projectResult.status);
    }
    // Each problem line names its own file and comes before the summary, so the summary is always
    // the last line.
    for (const ProjectProblem& problem : bundle.problems) {
        out << problem.file.string() << ": " << problem.message << "\n";
    }
    out << name << ": " << (bundle.Sound() ? "sound" : "NOT sound") << ": " << bundle.poses.size()
        << " poses, " << bundle.motions.size() << " motions, " << bundle.scenarios.size()
        << " scenarios read";
    if (!bundle.problems.empty()) {
        out << ", " << bundle.problems.size() << " problem(s)";
    }
    out << "\n";
    // A loaded project exits 0 when sound and 1 otherwise.
    return bundle.Sound() ? 0 : 1;
}

int Dump(const std::string& path, std::ostream& out, std::ostream& err) {
    const std::optional<FileKind> kind = KindOrComplain(path, err);
    if (!kind) {
        return kUsageError;
    }
    ComplainIfUnreadable(path, err);
    const FileReport report = ReadFileForReport(*kind, path);
    // The JSON is printed even when the read failed; only in that case does the summary also go to
    // err.
    out << DumpJson(report.json) << "\n";
    if (report.status != 0) {
        err << "zqx70: " << path << ": " << report.summary << "\n";
    }
    return report.status;
}

int Resave(const std::string& in, const std::string& outPath, std::ostream& err) {
    const std::optional<FileKind> kind = KindOrComplain(in, err);
    if (!kind) {
        return kUsageError;
    }
    ComplainIfUnreadable(in, err);
    // Resave writes nothing to out; ResaveFile reports on err, and its return is the exit status.
    return ResaveFile(*kind, in, outPath, err);
}

}  // namespace

int Run(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    // Works on a copy so that options can be erased from the front.
    std::vector<std::string> args = argsIn;
    std::optional<Language> override;
    // Options before the command: --lang ja|en (also --lang=ja).
    while (!args.empty() && args.front().rfind("--", 0) == 0) {
        // Copied before the erase, which would otherwise destroy the element being examined.
        std::string option = args.front();
        args.erase(args.begin());
        // Help is recognised only before the command; it prints to out and exits 0, whereas usage
        // errors go to err.
        if (option == "--help" || option == "-h") {
            out << kUsage << ImageUsageText() << RobotUsageText();
            return 0;
        }
        std::string value;
        if (option.rfind("--lang=", 0) == 0) {
            // substr(7) drops the seven characters of "--lang=", so "--lang=en" gives "en".
            value = option.substr(7);
        } else if (option == "--lang") {
            // A bare "--lang" as the last argument has no value and is a usage error.
            if (args.empty()) {
                return UsageError(err, "--lang needs ja or en");
            }
            value = args.front();
            args.erase(args.begin());
        } else {
            return UsageError(err, "unknown option " + option);
        }
        // A later --lang replaces an earlier one; an unparsable value stops at once.
        override = ParseLanguageOption(value);
        if (!override) {
            return UsageError(err, "--lang takes ja or en, not " + value);
        }
    }
    // Set once here, before any dispatch; override stays empty when no --lang was given.
    SetUILanguage(ChooseLanguage(SystemLanguageName(), false, override));

    if (args.empty()) {
        return UsageError(err);
    }
    const std::string& command = args.front();
    // These three commands receive every argument after the command word, and no operand count is
    // checked for them here.
    if (command == "robot") {
        return RunRobot(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    }
    if (command == "image") {
        return RunImage(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    }
    if (command == "transfer") {
        return RunTransfer(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    }
    // args is known to be non-empty at this point, so the subtraction cannot wrap.
    const std::size_t operands = args.size() - 1;
    if (command == "check" && operands == 2 && args[1] == "--project") {
        return CheckProject(args[2], out, err);
    }
    // A lone "--project" is not taken as a path, so "check --project" falls through to the
    // wrong-number message rather than reading a file named --project.
    if (command == "check" && operands == 1 && args[1] != "--project") {
        return Check(args[1], out, err);
    }
    if (command == "dump" && operands == 1) {
        return Dump(args[1], out, err);
    }
    if (command == "resave" && operands == 2) {
        return Resave(args[1], args[2], err);
    }
    // A known command with the wrong operand count, such as "dump a b", gets this message rather
    // than "unknown command".
    if (command == "check" || command == "dump" || command == "resave") {
        return UsageError(err, "wrong number of arguments for " + command);
    }
    return UsageError(err, "unknown command " + command);
}

}  // namespace zqx::cli
