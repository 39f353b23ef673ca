#pragma once

// Poses and motions for the playback tests, built in memory and, for the tests that play real
// files, written into a project folder (Pose/, Motion/, Scenario/) as the editor stores them.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/model/motion_data.h"
#include "core/model/motion_file.h"
#include "core/model/pose_data.h"
#include "core/model/pose_file.h"
#include "core/model/project_data.h"
#include "core/model/scenario_data.h"
#include "core/model/scenario_file.h"
#include "support/servo_rows.h"

namespace zqx::test {

// One servo's line of a pose: its id, angle in degrees, maximum torque and slopes.
struct PoseLine {
    int id;
    double angle;
    int maxTorque = 100;
    int slopeR = 1;
    int slopeL = 1;
};

inline CPoseData MakePose(const std::vector<PoseLine>& lines) {
    CPoseData pose;
    for (const PoseLine& line : lines) {
        tagPOSEDATA e;
        e.Tag = ServoTag(line.id);
        e.Angle.Set(line.angle);
        e.MaxTorque.Set(line.maxTorque);
        e.ComplianceR.Set(line.slopeR);
        e.ComplianceL.Set(line.slopeL);
        pose.Append(std::move(e));
    }
    return pose;
}

// A motion of pose keyframes: (time, pose name) pairs, ids counted from 1.
inline CMotionData MakeMotion(const std::vector<std::pair<int, std::string>>& keyframes) {
    CMotionData motion;
    int id = 1;
    for (const auto& [time, name] : keyframes) {
        motion.AddPoseName(CPoseNameData(id++, time, name));
    }
    return motion;
}

// The files of a project folder, written as the editor writes them.
inline constexpr std::string_view kTestFileDate = "20261213";

inline bool WritePoseFile(const std::filesystem::path& folder, const std::string& name,
                          const CPoseData& pose) {
    std::filesystem::create_directories(folder / CProjectData::kPoseFolderName);
    return SavePose(folder / CProjectData::kPoseFolderName / name, pose, kTestFileDate) ==
           PoseStatus::Ok;
}

inline bool WriteMotionFile(const std::filesystem::path& folder, const std::string& name,
                            const CMotionData& motion) {
    std::filesystem::create_directories(folder / CProjectData::kMotionFolderName);
    return SaveMotion(folder / CProjectData::kMotionFolderName / name, motion, kTestFileDate) ==
           MotionFileStatus::Ok;
}

inline bool WriteScenarioFile(const std::filesystem::path& folder, const std::string& name,
                              const CScenarioData& scenario) {
    std::filesystem::create_directories(folder / CProjectData::kScenarioFolderName);
    return SaveScenario(folder / CProjectData::kScenarioFolderName / name, scenario,
                        kTestFileDate) == ScenarioFileStatus::Ok;
}

// Every servo of ids first..last at the same angle (a pose file holds all servos).
inline CPoseData UniformPose(int first, int last, double angle, int maxTorque = 100) {
    std::vector<PoseLine> lines;
    for (int id = first; id <= last; ++id) {
        lines.push_back({id, angle, maxTorque, 32, 32});
    }
    return MakePose(lines);
}

}  // namespace zqx::test
