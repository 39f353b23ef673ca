/*
 * Builds ordered JSON views of the core's servo, pose, motion, scenario and project records for
 * dump, keeping keys in insertion order so the output lists them as written here. Fields that have
 * a Text() accessor go out as that text, not as numbers. The project view reuses the servo-row
 * view and a shared list helper. DumpJson serialises any of these results.
 */
#include "cli/model/json_out.h"

namespace zqx::cli {

// Keys keep the record's field names exactly as they stand. Version, both limits and the initial
// angle are written as their Text() strings; the other fields go out as stored.
nlohmann::ordered_json ToJson(const CServoParamData& row) {
    nlohmann::ordered_json j;
    j["Id"] = row.Id;
    j["Name"] = row.Name;
    j["Part"] = row.Part;
    j["Rotate"] = row.Rotate;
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

nlohmann::ordered_json ToJson(const CPoseData& pose) {
    nlohmann::ordered_json j;
    // Only PoseKind::TrimSet is labelled "trimSet"; every other kind is labelled "pose".
    j["kind"] = pose.Kind == PoseKind::TrimSet ? "trimSet" : "pose";
    j["header"] = pose.Header;
    auto entries = nlohmann::ordered_json::array();
    for (const tagPOSEDATA& e : pose.Entries()) {
        // Each entry becomes one object, in the order Entries() yields them. Its five value fields
        // are strings taken from Text().
        entries.push_back({{"tag", e.Tag},
                           {"angle", e.Angle.Text()},
                           {"reserved", e.Reserved.Text()},
                           {"maxTorque", e.MaxTorque.Text()},
                           {"complianceR", e.ComplianceR.Text()},
                           {"complianceL", e.ComplianceL.Text()}});
    }
    j["entries"] = entries;
    return j;
}

nlohmann::ordered_json ToJson(const CMotionData& motion) {
    nlohmann::ordered_json j;
    j["kind"] = "motion";
    j["header"] = motion.Header;
    j["reserved"] = motion.ReservedText();
    j["length"] = motion.MotionLength();
    auto keyframes = nlohmann::ordered_json::array();
    // One object per keyframe. Poses, LEDs and buzzers are always present as arrays, so a keyframe
    // with none of them shows [] rather than leaving out the key.
    for (const tagMOTIONDATA& kf : motion.Keyframes()) {
        auto poses = nlohmann::ordered_json::array();
        for (const CPoseNameData& p : kf.Poses) {
            poses.push_back(p.Name());
        }
        auto leds = nlohmann::ordered_json::array();
        for (const CLedData& l : kf.Leds) {
            leds.push_back({{"channel", l.Channel()},
                            {"value", l.Value()},
                            {"start", l.Start()},
                            {"duration", l.Duration()}});
        }
        auto buzzers = nlohmann::ordered_json::array();
        for (const CBuzzerData& b : kf.Buzzers) {
            buzzers.push_back(
                {{"value", b.Value()}, {"start", b.Start()}, {"duration", b.Duration()}});
        }
        keyframes.push_back(
            {{"time", kf.Time()}, {"poses", poses}, {"leds", leds}, {"buzzers", buzzers}});
    }
    j["keyframes"] = keyframes;
    return j;
}

nlohmann::ordered_json ToJson(const CScenarioData& scenario) {
    nlohmann::ordered_json j;
    j["kind"] = "scenario";
    j["header"] = scenario.Header;
    j["length"] = scenario.Length();
    auto entries = nlohmann::ordered_json::array();
    for (const tagSCENARIODATA& e : scenario.Entries()) {
        entries.push_back({{"ID", e.ID},
                           {"StartTime", e.StartTime},
                           {"PlayTime", e.PlayTime},
                           {"MotionName", e.MotionName}});
    }
    j["entries"] = entries;
    return j;
}

namespace {

// Every list shares the id/name shape. When transfer is true, flag and values are added. Records
// keep the order in which Records() yields them.
nlohmann::ordered_json ListJson(const CFileListData& list, bool transfer) {
    auto out = nlohmann::ordered_json::array();
    for (const tagFILELISTDATA& r : list.Records()) {
        nlohmann::ordered_json j = {{"id", r.Id}, {"name", r.Name}};
        if (transfer) {
            j["flag"] = r.Flag;
            j["values"] = r.Values;
        }
        out.push_back(j);
    }
    return out;
}

}  // namespace

// CTRLTYPE is placed among the project's "init" keys but comes from the program state, so the dump
// depends on both arguments.
nlohmann::ordered_json ToJson(const CProjectData& project, const ProgramState& program) {
    nlohmann::ordered_json j;
    j["kind"] = "project";
    j["fileName"] = project.FileName;
    j["init"] = {{"COMSPEED", project.ComSpeed},   {"COMPORT", project.ComPort},
                 {"SVSPEED", project.ServoSpeed},  {"PRJID", project.ProjectId},
                 {"FIXEDID", project.FixedId},     {"CAP", project.CaptureSetting},
                 {"SERVOTIME", project.ServoTime}, {"CTRLTYPE", program.ControllerType}};
    auto keys = nlohmann::ordered_json::array();
    for (const tagKEYASSIGNDATA& k : project.Control.Records()) {
        keys.push_back({{"key", k.Key}, {"text", k.Text}});
    }
    j["control"] = {{"VALUE", project.Control.Value},
                    {"EXPO", project.Control.Expo},
                    {"REVISION", project.Control.Revision},
                    {"keys", keys}};
    auto events = nlohmann::ordered_json::array();
    for (const tagEVENTDATA& e : project.Events.Records()) {
        events.push_back(e.Fields());
    }
    j["events"] = events;
    j["trimList"] = ListJson(project.TrimList, false);
    j["parameterList"] = ListJson(project.ParameterList, false);
    j["revisionList"] = ListJson(project.RevisionList, false);
    j["poseList"] = ListJson(project.PoseList, false);
    j["motionList"] = ListJson(project.MotionList, false);
    j["scenarioList"] = ListJson(project.ScenarioList, false);
    j["motionTransferList"] = ListJson(project.MotionTransferList, true);
    j["scenarioTransferList"] = ListJson(project.ScenarioTransferList, true);
    // When ServoTable() gives null, "servoTable" stays an empty object, so the key is present
    // whether or not the project has a table.
    nlohmann::ordered_json servos = nlohmann::ordered_json::object();
    if (const CServoTable* table = project.ServoTable()) {
        auto rows = nlohmann::ordered_json::array();
        for (const CServoParamData& row : table->Rows()) {
            rows.push_back(ToJson(row));
        }
        servos = {{"REVISION", table->Revision}, {"COUNT", table->Count}, {"rows", rows}};
    }
    j["servoTable"] = servos;
    auto groups = nlohmann::ordered_json::array();
    for (const tagGROUPDATA& g : project.Groups.Records()) {
        auto members = nlohmann::ordered_json::array();
        // Members is indexed by servo id, and only ids whose entry is nonzero are listed. For
        // example, Members {0,1,0,1} gives [1,3].
        for (std::size_t id = 0; id < g.Members.size(); ++id) {
            if (g.Members[id] != 0) {
                members.push_back(id);
            }
        }
        groups.push_back({{"value", g.GroupValue}, {"name", g.Name}, {"members", members}});
    }
    // Groups, analogs and jyros each pair their own REVISION with a "records" array, in the same
    // shape.
    j["groups"] = {{"REVISION", project.Groups.Revision}, {"records", groups}};
    auto analogs = nlohmann::ordered_json::array();
    for (const tagANALOGDATA& a : project.Analogs.Records()) {
        analogs.push_back({{"name", a.Name},
                           {"down", a.Down},
                           {"up", a.Up},
                           {"right", a.Right},
                           {"left", a.Left}});
    }
    j["analogs"] = {{"REVISION", project.Analogs.Revision}, {"records", analogs}};
    auto jyros = nlohmann::ordered_json::array();
    for (const tagJYROGDATA& g : project.Jyros.Records()) {
        jyros.push_back({{"name", g.Name},
                         {"lowFilter", g.LowFilter},
                         {"noiseFilter", g.NoiseFilter},
                         {"correctionType", g.CorrectionType},
                         {"value", g.Value},
                         {"xPlus", g.XPlus},
                         {"xMinus", g.XMinus},
                         {"zPlus", g.ZPlus},
                         {"zMinus", g.ZMinus}});
    }
    j["jyros"] = {{"REVISION", project.Jyros.Revision}, {"records", jyros}};
    return j;
}

std::string DumpJson(const nlohmann::ordered_json& value) {
    return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace zqx::cli
