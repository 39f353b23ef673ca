/*
 * Turns a servo parameter row into ordered JSON and prints JSON with the tool's fixed formatting.
 */
#include "cli/json_out.h"

namespace zqx::cli {

nlohmann::ordered_json ToJson(const CServoParamData& row) {
    nlohmann::ordered_json j;
    j["Id"] = row.Id;
    j["Name"] = row.Name;
    j["Part"] = row.Part;
    j["Rotate"] = row.Rotate;
    // Version, the two limits and InitAngle go out as their Text() form; the other fields are
    // written as they are, in this order.
    j["Version"] = row.Version.Text();
    j["Comspeed"] = row.Comspeed;
    j["RLimit"] = row.RLimit.Text();
    j["LRimit"] = row.LRimit.Text();
    j["InitAngle"] = row.InitAngle.Text();
    j["Torq"] = row.Torq;
    j["Time"] = row.Time;
    j["Margine"] = row.Margine;
    j["RevMarg"] = row.RevMarg;
    j["Slo"] = row.Slo;
    j["RevSlo"] = row.RevSlo;
    j["Punch"] = row.Punch;
    j["Type"] = row.Type;
    j["Loaded"] = row.Loaded;
    j["UseServo"] = row.UseServo;
    return j;
}

std::string DumpJson(const nlohmann::ordered_json& value) {
    // Indents by two spaces, leaves non-ASCII characters as they are, and replaces bytes that are
    // not valid UTF-8 instead of letting dump throw.
    return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace zqx::cli
