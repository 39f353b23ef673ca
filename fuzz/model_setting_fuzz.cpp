// 3D model setting files: any bytes read; every text stays within its field and whole UTF-8
// stays UTF-8; the listed servo lines and the load's initial pose stay within the 47 lines.
#include "core/base/text_encoding.h"
#include "core/view3d/mesh_name_data.h"
#include "core/view3d/model_pose.h"
#include "core/view3d/model_setting.h"
#include "fuzz_input.h"

namespace {

void CheckText(const std::string& text, std::size_t maxBytes, bool utf8) {
    if (text.size() > maxBytes) {
        zqx::fuzz::Broken("a setting text is longer than its field");
    }
    if (utf8 && !zqx::IsValidUtf8(text)) {
        zqx::fuzz::Broken("a UTF-8 setting text was cut inside a character");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zqx;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tagMODELSETTINGDATA setting;
    ParseModelSetting(text, setting);
    const bool utf8 = IsValidUtf8(text);
    CheckText(setting.ModelName, tagMODELSETTINGDATA::kNameMax, utf8);
    CheckText(setting.Detail, tagMODELSETTINGDATA::kDetailMax, utf8);
    CheckText(setting.ModelFile, tagMODELSETTINGDATA::kFileMax, utf8);
    CheckText(setting.MeshNameFile, tagMODELSETTINGDATA::kFileMax, utf8);
    CheckText(setting.PictureFile, tagMODELSETTINGDATA::kPictureMax, utf8);
    for (const std::string& line : setting.ServoLines) {
        CheckText(line, tagMODELSETTINGDATA::kFileMax, utf8);
        if (ServoLineId(line) < 0) {
            fuzz::Broken("a servo line names a negative servo id");
        }
    }
    const std::vector<ServoLineRow> rows = ListedServoLines(setting);
    if (rows.size() > static_cast<std::size_t>(kModelServoLines)) {
        fuzz::Broken("more servo lines listed than a setting holds");
    }
    for (const ServoLineRow& row : rows) {
        if (row.line < 1 || row.line > kModelServoLines) {
            fuzz::Broken("a listed servo line outside 1..47");
        }
    }

    // The load's pose over a table with one record per servo id 1..47.
    CMeshNameData meshNames;
    for (int id = 1; id <= kModelServoLines; ++id) {
        tagMESHNAMEDATA r;
        r.ServoId = id;
        r.FrameName = "f" + std::to_string(id);
        meshNames.Append(r);
    }
    const ModelPoseResult pose =
        InitialModelPose(setting, meshNames, [](std::string_view) { return true; });
    if (pose.poses.size() > rows.size() || pose.missingFrame) {
        fuzz::Broken("the load posed frames of lines it does not list");
    }

    // The same bytes read from a file give the same setting.
    tagMODELSETTINGDATA fromFile;
    if (ReadModelSetting(fuzz::WriteInput(data, size, "model.3di"), fromFile) != 1) {
        fuzz::Broken("a written setting file cannot be read");
    }
    fromFile.FileName.clear();
    if (!(fromFile == setting)) {
        fuzz::Broken("a setting file reads differently from its text");
    }
    return 0;
}
