#pragma once

// JSON views of the core's records for `zqx70 dump`. Keys are documented in README.md.

#include <string>

#include <nlohmann/json.hpp>

#include "core/model/motion_data.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/scenario_data.h"
#include "core/model/servo_table.h"

namespace zqx::cli {

nlohmann::ordered_json ToJson(const CServoParamData& row);
nlohmann::ordered_json ToJson(const CPoseData& pose);
nlohmann::ordered_json ToJson(const CMotionData& motion);
nlohmann::ordered_json ToJson(const CScenarioData& scenario);
nlohmann::ordered_json ToJson(const CProjectData& project, const ProgramState& program);

// Serialises with two-space indentation; bytes that are not valid UTF-8 become U+FFFD.
std::string DumpJson(const nlohmann::ordered_json& value);

}  // namespace zqx::cli
