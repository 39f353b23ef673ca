/*
 * Produces check and dump reports for the model setting and mesh name table files. Each report
 * function fills a core record with its reader, turns the record into ordered JSON, and writes a
 * one-line summary. The setting reader's result only decides between status 0 and 1. The mesh
 * reader's status is copied into the report, with a sentence for each value.
 */
#include "cli/model/model3d_files.h"

#include <array>
#include <string>

#include "core/view3d/mesh_name_data.h"
#include "core/view3d/model_setting.h"

namespace zqx::cli {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// An axis value indexes this table. Any value from 6 up is shown as "?" rather than read out of
// range.
constexpr std::array<std::string_view, 6> kAxisTexts = {"+X", "+Y", "+Z", "-X", "-Y", "-Z"};

Json ModelSettingJson(const tagMODELSETTINGDATA& s) {
    Json lines = Json::array();
    for (std::size_t i = 0; i < s.ServoLines.size(); ++i) {
        if (!s.ServoLines[i].empty()) {
            lines.push_back({{"line", i + 1}, {"text", s.ServoLines[i]}});
        }
    }
    Json listed = Json::array();
    for (const ServoLineRow& row : ListedServoLines(s)) {
        const std::string& text = s.ServoLines[static_cast<std::size_t>(row.line - 1)];
        listed.push_back({{"line", row.line},
                          {"numbered", row.numbered},
                          {"detail", row.detail},
                          {"servoId", ServoLineId(text)}});
    }
    return {{"kind", "modelSetting"},
            {"fileName", s.FileName},
            {"modelName", s.ModelName},
            {"detail", s.Detail},
            {"modelFile", s.ModelFile},
            {"meshNameFile", s.MeshNameFile},
            {"pictureFile", s.PictureFile},
            {"axisFactors", {{"x", s.XAX}, {"y", s.YAX}, {"z", s.ZAX}}},
            {"viewMirror", {{"x", s.CXA}, {"y", s.CYA}, {"z", s.CZA}}},
            {"cameraStart", {{"x", s.XPS}, {"y", s.YPS}, {"z", s.ZPS}}},
            {"startOrientation", {{"x", s.XAG}, {"y", s.YAG}}},
            {"servoLineCount", s.SCN},
            {"servoLines", lines},
            {"listedServoLines", listed}};
}

Json MeshNamesJson(const CMeshNameData& table) {
    Json records = Json::array();
    for (const tagMESHNAMEDATA& r : table.Records()) {
        records.push_back({{"number", r.Number},
                           {"axis", r.Axis < kAxisTexts.size() ? kAxisTexts[r.Axis] : "?"},
                           {"partName", r.PartName},
                           {"frameName", r.FrameName},
                           {"servoId", r.ServoId},
                           {"linkId", r.LinkId},
                           {"linkOffset", r.LinkOffset},
                           {"linkRatio", r.LinkRatio},
                           {"initialAngle", r.InitAngle},
                           {"previewAngle", r.PreviewAngle}});
    }
    return {{"kind", "meshNames"}, {"count", table.Count}, {"records", records}};
}

// The same sentence serves as the summary's reason and as the JSON "error" value. Values outside
// the listed cases read "unknown status".
std::string MeshNameStatusText(MeshNameStatus status) {
    switch (status) {
        case MeshNameStatus::Ok:
            return "read";
        case MeshNameStatus::FileError:
            return "the file cannot be opened";
        case MeshNameStatus::NoHeader:
            return "the header line lacks \"MNAM\" at its characters 4..7";
        case MeshNameStatus::TooFewFields:
            return "a record line has fewer than ten fields";
        case MeshNameStatus::CountMismatch:
            return "the number of records differs from the count on line 2";
        case MeshNameStatus::BadLine:
            return "a record line has more than ten fields or an axis that is not +X, X, +Y, Y, "
                   "+Z, Z, -X, -Y or -Z";
    }
    return "unknown status";
}

}  // namespace

// ReadModelSetting signals success with 1. Any other result gives status 1 here and a JSON object
// holding only kind and error; on success the status stays 0.
FileReport ReadModelSettingReport(const fs::path& path) {
    FileReport report;
    tagMODELSETTINGDATA setting;
    if (ReadModelSetting(path, setting) != 1) {
        report.status = 1;
        report.summary = "failed to load (status 1): the file cannot be opened";
        report.json = {{"kind", "modelSetting"}, {"error", "the file cannot be opened"}};
        return report;
    }
    report.json = ModelSettingJson(setting);
    report.summary = "model setting read: \"" + setting.ModelName + "\", model file \"" +
                     setting.ModelFile + "\", mesh names \"" + setting.MeshNameFile + "\", " +
                     std::to_string(ListedServoLines(setting).size()) + " servo lines listed";
    return report;
}

FileReport ReadMeshNamesReport(const fs::path& path) {
    FileReport report;
    CMeshNameData table;
    // The reader's enum value becomes the report status, and so the exit status of check and dump.
    // The JSON is built before the status is checked, so a failed read still dumps whatever the
    // table holds, together with "error".
    const MeshNameStatus status = table.Read(path);
    report.status = static_cast<int>(status);
    report.json = MeshNamesJson(table);
    if (status != MeshNameStatus::Ok) {
        report.summary = "failed to load (status " + std::to_string(report.status) +
                         "): " + MeshNameStatusText(status);
        report.json["error"] = MeshNameStatusText(status);
        return report;
    }
    // The count comes from Size(), not from the Count field that the JSON shows.
    report.summary = "mesh name table read: " + std::to_string(table.Size()) + " records";
    return report;
}

}  // namespace zqx::cli
