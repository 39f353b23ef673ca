/*
 * Implements the check, dump and resave commands for the file kinds listed in the usage text.
 * RunFileCommand matches the command word and argument count. Check and Dump go through
 * ReadFileForReport, which picks a reader for each FileKind and returns a FileReport of status,
 * summary, detail lines and JSON. Resave goes through ResaveFile, which reads with a kind's reader
 * and writes with the matching writer. Pose, motion and scenario files share one generic path,
 * driven by DataFileFormat tables of function pointers. A failed read gives the reader's status as
 * the exit status, and a failed write gives kCannotWrite.
 */
#include "cli/model/file_commands.h"

#include <cctype>
#include <cstdio>
#include <system_error>

#include "cli/model/json_out.h"
#include "cli/model/model3d_files.h"
#include "cli/shell/exit_status.h"
#include "core/base/message_numbers.h"
#include "core/base/ui_text.h"
#include "core/model/file_io.h"
#include "core/model/init_data.h"
#include "core/model/motion_file.h"
#include "core/model/pose_file.h"
#include "core/model/project_check.h"
#include "core/model/project_file.h"
#include "core/model/scenario_file.h"
#include "core/model/servo_catalogue.h"
#include "core/model/servo_param_file.h"
#include "core/model/trimming_file.h"

namespace zqx::cli {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// ResaveFile refuses the def, 3di and mes kinds with kUsageError, so only check and dump work on
// them.
constexpr std::string_view kUsage =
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
    "  3di  3D model setting mes  mesh name table of a 3D model (check and dump only)\n"
    "resave PROJECT.prj OUT.prm writes the project's servo parameter table.\n"
    "\n";

// The catalogue a settings file is joined with: the one beside it (Data/Servo under its
// folder) when there is one, else the program's own.
ServoCatalogue CatalogueForSettings(const fs::path& iniPath) {
    // The error_code overload of is_regular_file keeps an unreadable or missing folder from
    // throwing; it just counts as no catalogue beside. For example, "robot/zqx.ini" looks for the
    // def file in "robot/Data/Servo".
    ServoCatalogue catalogue;
    const fs::path beside = iniPath.parent_path() / "Data" / "Servo";
    std::error_code ec;
    if (fs::is_regular_file(beside / std::string(ServoCatalogue::kDefFileName), ec)) {
        catalogue.Load(beside);
    } else {
        catalogue.Load(ServoCatalogueFolder());
    }
    return catalogue;
}

Json SettingsJson(const CInitData& init) {
    Json j;
    j["kind"] = "settings";
    j["spin"] = init.SpinStep();
    j["secFrame"] = init.SecFrame();
    j["motionMinFrame"] = init.MotionMinFrame();
    j["motionMaxFrame"] = init.MotionMaxFrame();
    j["scenarioMaxFrame"] = init.ScenarioMaxFrame();
    j["servoCount"] = init.ServoCount();
    j["servoSpeed"] = init.ServoSpeed();
    j["family"] = init.Family();
    j["type"] = init.Type();
    j["frame"] = init.Frame();
    Json options = Json::array();
    // Dereferences OptionDef(i) for each index below OptionDefCount, in index order, with one JSON
    // entry per option.
    for (int i = 0; i < init.OptionDefCount(); ++i) {
        const tagOPTIONDEF* def = init.OptionDef(i);
        options.push_back({{"kind", def->kind}, {"name", def->name}});
    }
    j["options"] = options;
    j["dataPath"] = init.DataPath();
    j["programmerOptions"] = init.ProgrammerOptions();
    j["listColor"] = init.ListColor();
    j["display3D"] = init.Display3D();
    j["file3D"] = init.File3D();
    j["windowMode3D"] = init.WindowMode3D();
    const Mouse3DSettings& m = init.Mouse3D();
    j["mouse3D"] = {{"rotateSpeed", m.rotateSpeed},   {"panSpeed", m.panSpeed},
                    {"zoomSpeed", m.zoomSpeed},       {"rotateReverse", m.rotateReverse},
                    {"panReverse", m.panReverse},     {"zoomReverse", m.zoomReverse},
                    {"rotateButton", m.rotateButton}, {"panButton", m.panButton},
                    {"zoomButton", m.zoomButton}};
    Json rows = Json::array();
    for (const CServoParamData& row : init.TemplateRows()) {
        rows.push_back(ToJson(row));
    }
    j["templateServos"] = rows;
    return j;
}

// On a failed load the status is 1 and the reason goes both into the summary and under "error" in
// the JSON.
FileReport ReadSettings(const fs::path& path) {
    FileReport report;
    CInitData init;
    const InitResult result = init.Load(path, CatalogueForSettings(path));
    // Built before the result is checked, so dump of a failed load still shows whatever the
    // CInitData holds.
    report.json = SettingsJson(init);
    if (!result.Ok()) {
        report.status = 1;
        report.summary = "settings file failed to load: " + result.reason;
        report.json["error"] = result.reason;
        return report;
    }
    report.summary = "settings file read: " + std::to_string(init.TemplateRows().size()) +
                     " template servos, " + std::to_string(init.OptionDefCount()) +
                     " options, motion frames " + std::to_string(init.MotionMinFrame()) + ".." +
                     std::to_string(init.MotionMaxFrame()) + ", scenario frames up to " +
                     std::to_string(init.ScenarioMaxFrame());
    return report;
}

// Upper-case hex with a 0x prefix: 255 gives "0xFF". The widest value, "0xFFFFFFFF", needs 11
// bytes with its terminator, which fits the 16-byte buffer.
std::string HexNumber(std::uint32_t value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", value);
    return buf;
}

// The exit status is the loader's status as an int. Entries that loaded are listed even when
// problems were found.
FileReport ReadCatalogue(const fs::path& path) {
    FileReport report;
    ServoCatalogue catalogue;
    const ServoCatalogueLoadResult result = catalogue.LoadDefFile(path);
    report.status = static_cast<int>(result.status);

    Json types = Json::array();
    for (const ServoTypeEntry& e : catalogue.Entries()) {
        const ServoTypeRecord& r = e.record;
        types.push_back({{"name", e.name},
                         {"code", e.code},
                         {"file", e.fileName},
                         {"record",
                          {{"name", r.name},
                           {"values", r.values},
                           {"description", r.description},
                           {"captureCheck", r.captureCheck},
                           {"modelNumber", HexNumber(r.modelNumber)},
                           {"noReadBack", r.noReadBack}}}});
    }
    Json problems = Json::array();
    for (const ServoCatalogueProblem& p : result.problems) {
        std::string where = p.file.string();
        if (p.line > 0) {
            where += ":" + std::to_string(p.line);
        }
        report.details.push_back(where + ": " + p.message);
        problems.push_back({{"status", static_cast<int>(p.status)},
                            {"file", p.file.string()},
                            {"line", p.line},
                            {"message", p.message}});
    }
    report.json = {{"kind", "servoCatalogue"}, {"types", types}, {"problems", problems}};
    report.summary = "servo catalogue: " + std::to_string(catalogue.Size()) + " types";
    // Only a load that is not Ok gets the problem count and the text of the overall status.
    if (!result.Ok()) {
        report.summary += ", " + std::to_string(result.problems.size()) +
                          " problem(s): " + std::string(ServoCatalogueStatusText(result.status));
    }
    return report;
}

// OUT first becomes a byte copy of IN, and then init.Save writes into it. The copy is skipped when
// both paths resolve to the same absolute path, since copy_file reports an error for a file copied
// onto itself.
int ResaveSettings(const fs::path& in, const fs::path& out, std::ostream& err) {
    CInitData init;
    const InitResult loaded = init.Load(in, CatalogueForSettings(in));
    if (!loaded.Ok()) {
        err << "zqx70: " << in.string() << ": settings file failed to load: " << loaded.reason
            << "\n";
        return 1;
    }
    std::error_code ec;
    if (fs::absolute(in, ec) != fs::absolute(out, ec)) {
        fs::copy_file(in, out, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            err << "zqx70: cannot copy " << in.string() << " to " << out.string() << ": "
                << ec.message() << "\n";
            return kCannotWrite;
        }
    }
    const InitResult saved = init.Save(out);
    if (!saved.Ok()) {
        err << "zqx70: " << out.string() << ": cannot write: " << saved.reason << "\n";
        return kCannotWrite;
    }
    return 0;
}

// One text per enumerator. The text after the switch covers any value outside them.
std::string PoseStatusText(PoseStatus status) {
    switch (status) {
        case PoseStatus::Ok:
            return "read";
        case PoseStatus::FileError:
            return "the name does not end in pos or trm, or the file cannot be opened";
        case PoseStatus::FormatError:
            return "the header or the count line is not that of a pose or trim file";
        case PoseStatus::LineLength:
            return "a servo line is not 26 characters long";
        case PoseStatus::CountMismatch:
            return "the number of servo lines differs from the count on line 2";
        case PoseStatus::NotEmpty:
            return "the target pose was not empty";
    }
    return "unknown status";
}

std::string MotionStatusText(MotionFileStatus status) {
    switch (status) {
        case MotionFileStatus::Ok:
            return "read";
        case MotionFileStatus::FileError:
            return "the name does not end in mtn, or the file cannot be opened";
        case MotionFileStatus::FormatError:
            return "the header is not that of a motion file";
        case MotionFileStatus::BadLine:
            return "a line has the wrong length or stands where it cannot";
        case MotionFileStatus::CountMismatch:
            return "the number of keyframes differs from the count on line 2";
        case MotionFileStatus::NotEmpty:
            return "the target motion was not empty";
    }
    return "unknown status";
}

std::string ScenarioStatusText(ScenarioFileStatus status) {
    switch (status) {
        case ScenarioFileStatus::Ok:
            return "read";
        case ScenarioFileStatus::FileError:
            return "the name does not end in sce, or the file cannot be opened";
        case ScenarioFileStatus::FormatError:
            return "the header is not that of a scenario file";
        case ScenarioFileStatus::BadLine:
            return "an entry line has fewer than four fields, or a line is malformed";
        case ScenarioFileStatus::CountMismatch:
            return "the number of entries differs from the count on line 2";
        case ScenarioFileStatus::TooManyFields:
            return "an entry line has more than four fields";
        case ScenarioFileStatus::NotEmpty:
            return "the target scenario was not empty";
    }
    return "unknown status";
}

// Declared ahead because ResaveProject calls Written before the template's definition below.
template <typename Status>
int Written(Status status, const fs::path& out, std::ostream& err);

// "failed to load (status 3): why. Loading Pose Data failed."
std::string Failure(int status, const std::string& why, int messageNumber) {
    // The editor's message text, from GetUIText of messageNumber, follows the reason.
    return "failed to load (status " + std::to_string(status) + "): " + why + ". " +
           GetUIText(messageNumber);
}

FileReport ReadProjectFile(const fs::path& path) {
    FileReport report;
    CProjectData project;
    ProgramState program;
    const ProjectFileResult result = ReadProject(path, project, program);
    report.status = static_cast<int>(result.status);
    report.json = ToJson(project, program);
    if (!result.Ok()) {
        std::string why(ProjectFileStatusText(result.status));
        if (result.line > 0) {
            why += " at line " + std::to_string(result.line);
        }
        if (!result.reason.empty()) {
            why += ": " + result.reason;
        }
        report.summary = Failure(report.status, why, kMsgLoadProjectFailed);
        report.json["error"] = why;
        return report;
    }
    // A project with no servo table counts as 0 servos.
    const CServoTable* table = project.ServoTable();
    report.summary = "project read (version " + std::to_string(result.version) +
                     "): " + std::to_string(table ? table->Size() : 0) + " servos, " +
                     std::to_string(project.PoseList.Size()) + " poses, " +
                     std::to_string(project.MotionList.Size()) + " motions, " +
                     std::to_string(project.ScenarioList.Size()) + " scenarios";
    return report;
}

// resave of a project: OUT ending in "prm" (any case) gets the servo parameter table, any other
// OUT the project file.
int ResaveProject(const fs::path& in, const fs::path& out, std::ostream& err) {
    CProjectData project;
    ProgramState program;
    const ProjectFileResult read = ReadProject(in, project, program);
    if (!read.Ok()) {
        err << "zqx70: " << in.string() << ": failed to load (status "
            << static_cast<int>(read.status) << "): " << read.reason << "\n";
        return static_cast<int>(read.status);
    }
    // The last three characters of the whole path, in lower case. "OUT.PRM" gives "prm", and a
    // path of under three characters is compared whole. No dot is required before the letters.
    std::string ext = out.string();
    ext = ext.size() >= 3 ? ext.substr(ext.size() - 3) : ext;
    for (char& c : ext) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (ext == "prm") {
        // With no servo table an empty one is written, so the prm file is still produced.
        CServoTable empty;
        CServoTable& table = project.ServoTable() ? *project.ServoTable() : empty;
        // The writer gets today's date as YYYYMMDD alongside the table.
        return Written(SaveServoParamFile(out, table, TodayYYYYMMDD()), out, err);
    }
    const ProjectFileResult written = WriteProject(out, project, program);
    if (!written.Ok()) {
        err << "zqx70: " << out.string() << ": cannot write (writer status "
            << static_cast<int>(written.status) << "): " << written.reason << "\n";
        return kCannotWrite;
    }
    return 0;
}

std::string PoseSummary(const CPoseData& pose) {
    return std::string(pose.Kind == PoseKind::TrimSet ? "trim set" : "pose") +
           " read: " + std::to_string(pose.Size()) + " servos";
}

std::string MotionSummary(const CMotionData& motion) {
    return "motion read: " + std::to_string(motion.KeyframeCount()) + " keyframes, " +
           std::to_string(motion.PoseNameCount()) + " pose references, length " +
           std::to_string(motion.MotionLength()) + " ticks";
}

std::string ScenarioSummary(const CScenarioData& scenario) {
    return "scenario read: " + std::to_string(scenario.Size()) + " entries, length " +
           std::to_string(scenario.Length()) + " ticks";
}

// A data file the tool reads and writes whole: its reader and writer (status 0 is success), the
// texts of the reader's statuses, the message the editor shows when reading fails, and the
// summary of what was read.
template <typename Data, typename Status>
struct DataFileFormat {
    // Each member is called only through ReadDataFile and ResaveDataFile. A status that converts
    // to 0 means success for both load and save.
    Status (*load)(const fs::path&, Data&);
    Status (*save)(const fs::path&, const Data&, std::string_view date);
    std::string (*statusText)(Status);
    // Message number passed to Failure, which looks up its text with GetUIText.
    int loadFailedMessage;
    std::string (*summary)(const Data&);
};

// Trim sets use the pose format, since FileKind::TrimSet maps here as well as Pose.
const DataFileFormat<CPoseData, PoseStatus> kPoseFormat{LoadPose, SavePose, PoseStatusText,
                                                        kMsgLoadPoseFailed, PoseSummary};
const DataFileFormat<CMotionData, MotionFileStatus> kMotionFormat{
    LoadMotion, SaveMotion, MotionStatusText, kMsgLoadMotionFailed, MotionSummary};
const DataFileFormat<CScenarioData, ScenarioFileStatus> kScenarioFormat{
    LoadScenario, SaveScenario, ScenarioStatusText, kMsgLoadScenarioFailed, ScenarioSummary};

// The JSON is made from the data whether or not loading succeeded. A nonzero status replaces the
// summary with the Failure text.
template <typename Data, typename Status>
FileReport ReadDataFile(const DataFileFormat<Data, Status>& format, const fs::path& path) {
    FileReport report;
    Data data;
    const Status status = format.load(path, data);
    report.status = static_cast<int>(status);
    report.json = ToJson(data);
    if (report.status != 0) {
        report.summary =
            Failure(report.status, format.statusText(status), format.loadFailedMessage);
        return report;
    }
    report.summary = format.summary(data);
    return report;
}

// Every status other than Ok is reported as "the file cannot be opened", whatever the reader
// returned.
FileReport ReadTrimming(const fs::path& path) {
    FileReport report;
    const TrimmingFileResult result = ReadTrimmingFile(path);
    report.status = static_cast<int>(result.status);
    report.json = {{"kind", "trimmingFile"}, {"trims", result.trims}};
    if (result.status != TrimmingFileStatus::Ok) {
        report.summary =
            Failure(report.status, "the file cannot be opened", kMsgLoadTrimmingFailed);
        return report;
    }
    report.summary = "trimming file read: " + std::to_string(result.trims.size()) + " trims";
    return report;
}

// Writes with a data-file writer; 0, or kCannotWrite with a message.
template <typename Status>
int Written(Status status, const fs::path& out, std::ostream& err) {
    // Works for any writer enum whose success value converts to 0. Other values are printed as
    // numbers and become kCannotWrite.
    if (static_cast<int>(status) == 0) {
        return 0;
    }
    err << "zqx70: " << out.string() << ": cannot write (writer status " << static_cast<int>(status)
        << ")\n";
    return kCannotWrite;
}

// Reads IN and writes it to OUT with the format's writer: 0, the reader's failure status, or
// kCannotWrite.
template <typename Data, typename Status>
int ResaveDataFile(const DataFileFormat<Data, Status>& format, const fs::path& in,
                   const fs::path& out, std::ostream& err) {
    Data data;
    const Status status = format.load(in, data);
    if (static_cast<int>(status) != 0) {
        err << "zqx70: " << in.string() << ": failed to load (status " << static_cast<int>(status)
            << "): " << format.statusText(status) << "\n";
        return static_cast<int>(status);
    }
    // The writer receives today's date as YYYYMMDD.
    return Written(format.save(out, data, TodayYYYYMMDD()), out, err);
}

// Reached from ResaveFile only for the data kinds. Any other kind falls to kUsageError.
int ResaveData(FileKind kind, const fs::path& in, const fs::path& out, std::ostream& err) {
    switch (kind) {
        case FileKind::Pose:
        case FileKind::TrimSet:
            return ResaveDataFile(kPoseFormat, in, out, err);
        case FileKind::Motion:
            return ResaveDataFile(kMotionFormat, in, out, err);
        case FileKind::Scenario:
            return ResaveDataFile(kScenarioFormat, in, out, err);
        case FileKind::TrimmingFile: {
            // Uses ReadTrimmingFile, not the ForTransfer variant that trims load uses. Any failure
            // returns the reader's status after a "cannot open" message.
            const TrimmingFileResult r = ReadTrimmingFile(in);
            if (r.status != TrimmingFileStatus::Ok) {
                err << "zqx70: " << in.string() << ": cannot open\n";
                return static_cast<int>(r.status);
            }
            return Written(WriteTrimmingFile(out, r.trims), out, err);
        }
        default:
            break;
    }
    return kUsageError;
}

// The kind of a path, or a usage error message when the tool knows no reader for it.
std::optional<FileKind> KindOrComplain(const std::string& path, std::ostream& err) {
    // Unknown is returned for a path whose name matches no kind. The caller then exits with
    // kUsageError before the file is touched.
    const FileKind kind = FileKindOfPath(path);
    if (kind == FileKind::Unknown) {
        err << "zqx70: " << path << ": cannot tell the kind of file from its name\n";
        return std::nullopt;
    }
    return kind;
}

// Paths that name nothing readable get a clear message before any reader runs; the reader still
// decides the status (a missing settings file is a failed load, 1).
void ComplainIfUnreadable(const std::string& path, std::ostream& err) {
    // With the error_code overload, a status error also reads as not existing and prints "no such
    // file". Nothing here stops the reader from running afterwards.
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) {
        err << "zqx70: " << path << ": no such file\n";
    } else if (fs::is_directory(st)) {
        err << "zqx70: " << path << ": is a folder, not a file\n";
    }
}

// The summary goes to out and the detail lines to err, indented by two spaces. The exit status is
// the report's status.
int Check(const std::string& path, std::ostream& out, std::ostream& err) {
    const std::optional<FileKind> kind = KindOrComplain(path, err);
    if (!kind) {
        return kUsageError;
    }
    ComplainIfUnreadable(path, err);
    const FileReport report = ReadFileForReport(*kind, path);
    out << path << ": " << report.summary << "\n";
    for (const std::string& line : report.details) {
        err << "  " << line << "\n";
    }
    return report.status;
}

// check --project: the project and every file its lists name, with the references between them.
int CheckProject(const std::string& fileOrFolder, std::ostream& out, std::ostream& err) {
    // An empty path means no project file was found; its message is printed and the exit status is
    // 1.
    const ProjectFileLookup lookup = FindProjectFile(fileOrFolder);
    if (lookup.path.empty()) {
        err << "zqx70: " << lookup.message << "\n";
        return 1;
    }
    ComplainIfUnreadable(lookup.path.string(), err);
    const ProjectBundle bundle = LoadProjectBundle(lookup.path);
    const std::string name = lookup.path.string();
    // When the project itself fails, its status, line and reason are printed, and that status is
    // returned without any listed file being reported.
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
    // One line per problem, naming the failing file or the file with the dangling reference.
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
    // The exit status is 0 only when the bundle is sound, otherwise 1.
    return bundle.Sound() ? 0 : 1;
}

int Dump(const std::string& path, std::ostream& out, std::ostream& err) {
    const std::optional<FileKind> kind = KindOrComplain(path, err);
    if (!kind) {
        return kUsageError;
    }
    ComplainIfUnreadable(path, err);
    const FileReport report = ReadFileForReport(*kind, path);
    // The JSON is printed to out even for a failed read; the failure summary then goes to err.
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
    // Unlike check and dump this prints nothing to out. ResaveFile's status is the exit status.
    return ResaveFile(*kind, in, outPath, err);
}

}  // namespace

// Each FileKind goes to its reader. Unknown gets a report with status 1, the text "unknown file
// kind" and an empty JSON object.
FileReport ReadFileForReport(FileKind kind, const fs::path& path) {
    switch (kind) {
        case FileKind::Settings:
            return ReadSettings(path);
        case FileKind::Catalogue:
            return ReadCatalogue(path);
        case FileKind::Pose:
        case FileKind::TrimSet:
            return ReadDataFile(kPoseFormat, path);
        case FileKind::TrimmingFile:
            return ReadTrimming(path);
        case FileKind::Motion:
            return ReadDataFile(kMotionFormat, path);
        case FileKind::Scenario:
            return ReadDataFile(kScenarioFormat, path);
        case FileKind::Project:
            return ReadProjectFile(path);
        case FileKind::ModelSetting:
            return ReadModelSettingReport(path);
        case FileKind::MeshNames:
            return ReadMeshNamesReport(path);
        case FileKind::Unknown:
            break;
    }
    return {1, "unknown file kind", {}, Json::object()};
}

// Catalogues and 3D model files are refused with kUsageError. Data kinds go to ResaveData and
// projects to ResaveProject.
int ResaveFile(FileKind kind, const fs::path& in, const fs::path& out, std::ostream& err) {
    switch (kind) {
        case FileKind::Settings:
            return ResaveSettings(in, out, err);
        case FileKind::Catalogue:
            err << "zqx70: servo catalogues are only read, never written\n";
            return kUsageError;
        case FileKind::ModelSetting:
        case FileKind::MeshNames:
            err << "zqx70: 3D model files are only read, never written\n";
            return kUsageError;
        case FileKind::Pose:
        case FileKind::TrimSet:
        case FileKind::TrimmingFile:
        case FileKind::Motion:
        case FileKind::Scenario:
            return ResaveData(kind, in, out, err);
        case FileKind::Project:
            return ResaveProject(in, out, err);
        case FileKind::Unknown:
            break;
    }
    err << "zqx70: cannot tell the kind of " << in.string() << " from its name\n";
    return kUsageError;
}

std::string_view FileUsageText() {
    return kUsage;
}

bool IsFileCommand(std::string_view command) {
    return command == "check" || command == "dump" || command == "resave";
}

// Returns nullopt when the words fit no form, leaving the caller to report them. For example,
// "check a b" fits none, and neither does "check --project" with no folder.
std::optional<int> RunFileCommand(std::string_view command, std::span<const std::string> args,
                                  std::ostream& out, std::ostream& err) {
    if (command == "check" && args.size() == 2 && args[0] == "--project") {
        return CheckProject(args[1], out, err);
    }
    // The test on "--project" stops a lone "--project" from being read as a file of that name.
    if (command == "check" && args.size() == 1 && args[0] != "--project") {
        return Check(args[0], out, err);
    }
    if (command == "dump" && args.size() == 1) {
        return Dump(args[0], out, err);
    }
    if (command == "resave" && args.size() == 2) {
        return Resave(args[0], args[1], err);
    }
    return std::nullopt;
}

}  // namespace zqx::cli
