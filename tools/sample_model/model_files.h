#pragma once

// The texts of the sample model's files, made from the model data. Every number is written
// with a fixed format, so the same model always gives the same bytes.

#include <string>

#include "robot_model.h"

namespace zqx::sample {

// The frame hierarchy as a text model file ("xof 0303txt 0032").
std::string ModelFileText(const RobotModel& model);

// The same model as glTF 2.0 (right-handed: Z mirrored, windings reversed), its buffer
// embedded; the texture is `textureFile`, found beside the file.
std::string GltfText(const RobotModel& model, const std::string& textureFile);

// The mesh name table.
std::string MeshNameText(const RobotModel& model);

// A model setting naming the given files.
struct SettingFiles {
    std::string name;
    std::string detail;
    std::string model;
    std::string meshNames;
    std::string picture;
};
std::string SettingText(const SettingFiles& files);

// The servo lines of the setting: the demo project's servo names by id.
extern const char* const kServoNames[20];

// A number with six decimals, never "-0.000000".
std::string Fixed(float value);

}  // namespace zqx::sample
