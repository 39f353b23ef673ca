#pragma once

// The reset of Init Pose (and of Start Trimming when the pose editor's pose carried unsaved
// changes): the pose gets one entry per servo-table row, in row order, with the row's tag,
// angle 0 (the servo's initial angle), the row's maximum torque and its CW and CCW slopes as
// compliance R and L. The pose kind stays as it was.

namespace zqx {

class CPoseData;
class CServoTable;

void ResetPoseToServoTable(CPoseData& pose, const CServoTable& servos);

}  // namespace zqx
