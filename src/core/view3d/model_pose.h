#pragma once

// The pose arithmetic of the 3D model: from the servo table, the displayed pose and the mesh
// name table, the rotation (pose matrix) of every frame a servo or a link turns. Pure functions;
// the 3D window sets the matrices on the frames of its loaded model.
//
// Matrices follow GLM's column-vector convention (a point p is transformed as M * p). Where the
// system describes a product in row-vector order, A × B (A first), the code writes B * A.
//
// The passes of ApplyModelPose:
//   1. each servo-table row with a mesh name record of its Id: its frame must exist (else the
//      pass stops with that frame as missing); rows with UseServo = 0 are skipped. A used row
//      marks its id placed and remembers the pose angle truncated to whole degrees (what linked
//      frames follow); angle = pose angle + InitAngle, negated when Rotate = 1; in preview the
//      record's preview angle stands for the angle and is what is remembered. The frame turns
//      by angle + the record's initial angle about the record's axis.
//   2. records with a link id whose own servo id is not a used servo of the table: angle =
//      linked angle + link offset (recursively through link ratios); missing frames skipped.
//   3. records with link id 0, servo id 1..127 and not placed: their initial angle.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>

#include "core/view3d/mesh_name_data.h"
#include "core/view3d/model_setting.h"

namespace zqx {

class CServoTable;
class CPoseData;

// The rotation by `degrees` about a record's axis code: 0 = +X, 1 = +Y, 2 = +Z by the angle;
// 3 = -X, 4 = -Y, 5 = -Z by the negated angle. Codes above 5 give the identity.
glm::mat4 AxisRotation(int axisCode, double degrees);

// Whether the loaded model has a frame of this name.
using FrameLookup = std::function<bool(std::string_view frameName)>;

// One frame's new pose matrix.
struct FramePose {
    std::string frame;
    glm::mat4 pose{1.0f};
};

struct ModelPoseResult {
    std::vector<FramePose> poses;  // in the order they are set; a frame may appear twice
    // Pass 1 (or the load) stopped: the frame the mesh name table names that the model lacks.
    std::optional<std::string> missingFrame;
};

// The frames' pose matrices for the pose (nullptr: every angle 0) of the servo table; in
// preview (the setting window is open) every used servo takes its record's preview angle.
ModelPoseResult ApplyModelPose(const CServoTable& table, const CPoseData* pose,
                               const CMeshNameData& meshNames, bool preview,
                               const FrameLookup& hasFrame);

// The initial rotations set when a model is loaded: for each servo line 1..SCN of the setting
// whose id has a mesh name record, the record's frame turned by its initial angle. Stops at the
// first record whose frame the model lacks (missingFrame).
ModelPoseResult InitialModelPose(const tagMODELSETTINGDATA& setting, const CMeshNameData& meshNames,
                                 const FrameLookup& hasFrame);

// When to tell the user about a frame that pass 1 misses. The model is posed every 100 ms, and a
// message box at each tick would lock the editor: it is told once per loaded model (Reset) and
// servo table (the ids and use flags, which decide the frames pass 1 looks for).
class MissingFrameNotice {
public:
    // True the first time after a Reset, and again when the table's ids or use flags changed.
    bool ShouldTell(const CServoTable& table);
    void Reset();

private:
    bool m_told = false;
    std::vector<std::pair<int, int>> m_table;  // (Id, UseServo) per row when last told
};

}  // namespace zqx
