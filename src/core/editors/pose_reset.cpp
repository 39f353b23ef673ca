/*
 * Rebuilds a pose from the servo table, keeps its kind, and takes each row's slopes as compliance.
 */
#include "core/editors/pose_reset.h"

#include "core/model/pose_data.h"
#include "core/model/servo_table.h"

namespace zqx {

void ResetPoseToServoTable(CPoseData& pose, const CServoTable& servos) {
    const PoseKind kind = pose.Kind;
    pose.Clear();
    pose.BuildFromServoTable(servos, kind);
    for (int row = 0; row < pose.Size(); ++row) {
        // A row the table does not return keeps the built entry's compliance.
        if (const CServoParamData* servo = servos.Get(row)) {
            pose.Get(row)->ComplianceR.Set(servo->Slo);
            pose.Get(row)->ComplianceL.Set(servo->RevSlo);
        }
    }
}

}  // namespace zqx
