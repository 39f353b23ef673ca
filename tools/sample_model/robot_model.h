#pragma once

// The sample humanoid as plain data: a frame hierarchy whose frames sit at the joints, bevelled
// box meshes in each frame's own coordinates, a small material palette and the mesh name
// records that tie the demo project's servos to the frames. The writers turn this into the
// model files; nothing here knows a file format.
//
// Coordinates are left-handed like the model files the editor reads: +Y up, the robot faces -Z
// (towards the camera of the front view), its right hand side is at -X.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace zqx::sample {

struct Material {
    std::string name;
    glm::vec4 diffuse{1.0f};
    float power = 0.0f;
    glm::vec3 specular{0.0f};
    glm::vec3 emissive{0.0f};
    std::string texture;  // file name beside the model, empty for none
};

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec2 uv{0.0f};
};

// A triangle wound clockwise seen from its front (the model files' convention), with the index
// of its material in the model's palette.
struct Triangle {
    std::array<std::uint16_t, 3> index{};
    int material = 0;
};

struct Mesh {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
    bool textured = false;  // texture coordinates are written for this mesh

    bool Empty() const { return triangles.empty(); }
    // The palette indices used by the triangles, ascending.
    std::vector<int> MaterialsUsed() const;
};

struct Frame {
    std::string name;
    int parent = -1;         // index in the model's frames, -1 for the top frame
    glm::vec3 offset{0.0f};  // the joint's place in the parent frame
    Mesh mesh;               // may be empty
    std::vector<int> children;
};

// One line of the mesh name table.
struct MeshRecord {
    std::string axis;  // "+X" ... "-Z"
    std::string partName;
    std::string frameName;
    int servoId = 0;
    int linkId = 0;
    int linkOffset = 0;
    int linkRatio = 0;
    int initAngle = 0;
    int previewAngle = 0;
};

struct RobotModel {
    std::vector<Material> materials;
    std::vector<Frame> frames;  // frames[0] is "root"; a parent always comes before its children
    std::vector<MeshRecord> records;

    int FindFrame(const std::string& name) const;
    // Frame-to-model matrices (column-vector convention) with each frame turned by the angle
    // the mesh name records give it in `angles` (degrees per frame index).
    std::vector<glm::mat4> FrameMatrices(const std::vector<float>& angles) const;
    // The frame angles of the preview pose: the records' preview angles plus their initial
    // angles, linked frames following their servo, frames of no servo at their initial angle.
    std::vector<float> PreviewAngles() const;
};

// The unit axis and sign of an axis text: "+X" -> (1,0,0), "-Y" -> (0,-1,0).
glm::vec3 AxisVector(const std::string& axis);

// The sample humanoid with the demo project's twenty servos.
RobotModel BuildSampleRobot();

// Model-space bounds of all meshes in the rest pose: {min, max}.
std::array<glm::vec3, 2> RestBounds(const RobotModel& model);

}  // namespace zqx::sample
