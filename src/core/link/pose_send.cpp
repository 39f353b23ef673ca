#include "core/link/pose_send.h"

#include <algorithm>

#include "core/model/fields.h"
#include "core/model/pose_data.h"
#include "core/model/servo_table.h"

namespace zqx {

int WholePoseGoalTime(int servoTime) {
    const long long time = static_cast<long long>(servoTime) * 10;
    return static_cast<int>(std::clamp<long long>(time, kMinPoseGoalTime, kMaxPoseGoalTime));
}

int PoseGoalAngle(const CServoParamData& servo, const CAngleField& poseAngle, int trim) {
    // Both angles hold whole tenths, so the sum of their tenths is the rounded sum.
    return servo.InitAngle.Tenths() + poseAngle.Tenths() + trim;
}

TransmissionEntries BuildTransmissionEntries(const PoseSendInputs& inputs) {
    TransmissionEntries built;
    if (inputs.servos == nullptr) {
        return built;
    }
    const CServoTable& servos = *inputs.servos;
    const int goalTime = WholePoseGoalTime(inputs.servoTime);
    for (int k = 0; k < static_cast<int>(servos.Size()); ++k) {
        const CServoParamData& row = servos.Rows()[static_cast<std::size_t>(k)];
        const tagPOSEDATA* entry = inputs.pose != nullptr ? inputs.pose->Find(row.Name) : nullptr;
        if (entry == nullptr) {
            built.status = PoseSendStatus::NoPoseEntry;
            built.missingRow = k;
            built.entries.clear();
            return built;
        }
        ServoMultiEntry e;
        e.Id = row.Id;
        e.Angle = PoseGoalAngle(row, entry->Angle, TrimOfRow(inputs.trims, k));
        e.Time = goalTime;
        e.SlopeA = entry->ComplianceR.Value();
        e.SlopeB = entry->ComplianceL.Value();
        e.Punch = row.Punch;
        e.MaxTorque = entry->MaxTorque.Value();
        e.TorqueMode = TorqueFlagOfRow(inputs.torqueFlags, servos, k);
        built.entries.push_back(e);
    }
    return built;
}

PoseSendStatus SendTransmissionPose(const RobotLink& link, const PoseSendInputs& inputs,
                                    LinkReporter& reporter) {
    const TransmissionEntries built = BuildTransmissionEntries(inputs);
    if (built.status != PoseSendStatus::Sent) {
        reporter.Message({kMsgServoTransferFailed, {}});
        return built.status;
    }
    if (built.entries.empty()) {
        return PoseSendStatus::Sent;  // no servos, nothing to move
    }
    if (SendWholePose(link, built.entries) <= 0) {
        reporter.Message({kMsgServoTransferFailed, {}});
        return PoseSendStatus::SendFailed;
    }
    return PoseSendStatus::Sent;
}

}  // namespace zqx
