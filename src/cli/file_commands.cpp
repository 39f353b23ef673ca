/*
 * Reads settings files and servo catalogues for the check and dump commands, and rewrites settings
 * files for resave. ReadFileForReport and ResaveFile choose the reader from the FileKind. A
 * settings file is loaded into a CInitData against the catalogue that CatalogueForSettings picks,
 * then turned into JSON or saved. A catalogue is loaded from its .def file and its entries and
 * problems are listed. Each report carries the reader's status, a summary line, one detail line
 * per problem and an ordered JSON view whose keys keep the order they are set in.
 */
#include "cli/file_commands.h"

#include <cstdio>
#include <system_error>

#include "cli/commands.h"
#include "cli/json_out.h"
#include "core/shell/init_data.h"
#include "core/shell/servo_catalogue.h"

namespace zqx::cli {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// The catalogue a settings file is joined with: the one beside it (Data/Servo under its
// folder) when there is one, else the program's own.
ServoCatalogue CatalogueForSettings(const fs::path& iniPath) {
    ServoCatalogue catalogue;
    // The catalogue beside the settings file is used only when its definition file (kDefFileName)
    // exists as a regular file there. For example, for /robots/a/zqx.ini the tool looks in
    // /robots/a/Data/Servo.
    const fs::path beside = iniPath.parent_path() / "Data" / "Servo";
    // Passing ec keeps is_regular_file from throwing; an error reads as false, and the program's
    // own catalogue folder is used instead.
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

FileReport ReadSettings(const fs::path& path) {
    FileReport report;
    CInitData init;
    const InitResult result = init.Load(path, CatalogueForSettings(path));
    // The JSON is built before the result is checked, so a failed load still reports whatever
    // fields init holds, with the reason added under "error".
    report.json = SettingsJson(init);
    if (!result.Ok()) {
        // Any load failure gives status 1, which check and dump return as their exit status.
        report.status = 1;
        report.summary = "settings file failed to load: " + result.reason;
        report.json["error"] = result.reason;
        return report;
    }
    // Example summary: "settings file read: 24 template servos, 3 options, motion frames 1..100,
    // scenario frames up to 50".
    report.summary = "settings file read: " + std::to_string(init.TemplateRows().size()) +
                     " template servos, " + std::to_string(init.OptionDefCount()) +
                     " options, motion frames " + std::to_string(init.MotionMinFrame()) + ".." +
                     std::to_string(init.MotionMaxFrame()) + ", scenario frames up to " +
                     std::to_string(init.ScenarioMaxFrame());
    return report;
}

std::string HexNumber(std::uint32_t value) {
    // The buffer holds "0x", at most eight hex digits of a 32-bit value and the terminator. For
    // example, 3054 prints as "0xBEE".
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", value);
    return buf;
}

FileReport ReadCatalogue(const fs::path& path) {
    FileReport report;
    ServoCatalogue catalogue;
    const ServoCatalogueLoadResult result = catalogue.LoadDefFile(path);
    // The loader's overall status, taken as an int, becomes the report status and so the exit
    // status of check and dump.
    report.status = static_cast<int>(result.status);

    Json types = Json::array();
    // Entries are listed even when the load reported problems, so the JSON shows what did load.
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
        // A line of 0 or less means the problem has no line, so only the file is named. Otherwise
        // the text reads like "servo.def:12: message".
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
    // The problem count and the status text are appended only when the load is not Ok.
    if (!result.Ok()) {
        report.summary += ", " + std::to_string(result.problems.size()) +
                          " problem(s): " + std::string(ServoCatalogueStatusText(result.status));
    }
    return report;
}

// Loads IN against the same catalogue choice that check uses. Returns 1 when IN does not load, in
// which case nothing is written. Returns 2 when the copy or the save fails, and 0 otherwise.
int ResaveSettings(const fs::path& in, const fs::path& out, std::ostream& err) {
    CInitData init;
    const InitResult loaded = init.Load(in, CatalogueForSettings(in));
    if (!loaded.Ok()) {
        err << "zqx70: " << in.string() << ": settings file failed to load: " << loaded.reason
            << "\n";
        return 1;
    }
    std::error_code ec;
    // When OUT is another file, IN is first copied over it, so Save then writes onto a copy of the
    // input. When both name the same file, Save writes over IN itself.
    if (fs::absolute(in, ec) != fs::absolute(out, ec)) {
        fs::copy_file(in, out, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            err << "zqx70: cannot copy " << in.string() << " to " << out.string() << ": "
                << ec.message() << "\n";
            return 2;
        }
    }
    const InitResult saved = init.Save(out);
    if (!saved.Ok()) {
        err << "zqx70: " << out.string() << ": cannot write: " << saved.reason << "\n";
        return 2;
    }
    return 0;
}

}  // namespace

FileReport ReadFileForReport(FileKind kind, const fs::path& path) {
    switch (kind) {
        case FileKind::Settings:
            return ReadSettings(path);
        case FileKind::Catalogue:
            return ReadCatalogue(path);
        case FileKind::Unknown:
            break;
    }
    // Reached for Unknown or any value outside the enum: status 1, no details and an empty JSON
    // object.
    return {1, "unknown file kind", {}, Json::object()};
}

int ResaveFile(FileKind kind, const fs::path& in, const fs::path& out, std::ostream& err) {
    switch (kind) {
        case FileKind::Settings:
            return ResaveSettings(in, out, err);
        case FileKind::Catalogue:
            // Catalogues give kUsageError (64) without touching either file.
            err << "zqx70: servo catalogues are only read, never written\n";
            return kUsageError;
        case FileKind::Unknown:
            break;
    }
    // Unknown kinds end here with kUsageError; nothing is read or written.
    err << "zqx70: cannot tell the kind of " << in.string() << " from its name\n";
    return kUsageError;
}

}  // namespace zqx::cli
