#pragma once

// Whole-pose sends of the pose editor: the "Transmission" command sends the current pose to the
// robot.
//
// One entry per servo-table row, in row order: the servo's id; the goal angle in tenths of a
// degree, (InitAngle + pose angle) x 10 rounded, plus the row's trim (0 for rows beyond the 48
// the trim table holds); the goal time, the project's servo time x 10 limited to 100..500; the
// CW slope (slope A) from the pose entry's compliance R and the CCW slope (slope B) from its
// compliance L; the punch from the servo table; the maximum torque from the pose entry; the
// torque mode from the row's torque flag. The pose entry of a row is the one with the row's
// servo tag. The entries go out as one ServoSetTorqueMulti packet followed by ServoMoveMulti
// packets of at most 24 servos (SendWholePose); nothing waits for an answer.

#include <span>
#include <vector>

#include "core/link/link_procedure.h"
#include "core/link/protocol.h"

namespace zqx {

class CAngleField;
class CPoseData;
class CServoTable;
struct CServoParamData;

inline constexpr int kMinPoseGoalTime = 100;
inline constexpr int kMaxPoseGoalTime = 500;

// The project's servo time x 10, limited to 100..500 (10 ms units).
int WholePoseGoalTime(int servoTime);
// (InitAngle + pose angle) in tenths of a degree plus the trim of the row.
int PoseGoalAngle(const CServoParamData& servo, const CAngleField& poseAngle, int trim);

struct PoseSendInputs {
    const CServoTable* servos = nullptr;
    const CPoseData* pose = nullptr;
    TrimTable trims{};
    int servoTime = 0;             // the project's servo time
    std::vector<int> torqueFlags;  // per row; see TorqueFlagOfRow
};

enum class PoseSendStatus : int {
    Sent = 0,
    NoPoseEntry = 1,  // a servo of the table has no entry in the pose: nothing was sent
    SendFailed = 2,   // a packet could not be sent or a value does not fit its field
};

struct TransmissionEntries {
    PoseSendStatus status = PoseSendStatus::Sent;
    std::vector<ServoMultiEntry> entries;  // complete when status is Sent
    int missingRow = -1;                   // NoPoseEntry: the first row without a pose entry
};

// The entries of the Transmission command.
TransmissionEntries BuildTransmissionEntries(const PoseSendInputs& inputs);

// Builds the entries and sends them; any failure reports message 68.
PoseSendStatus SendTransmissionPose(const RobotLink& link, const PoseSendInputs& inputs,
                                    LinkReporter& reporter);

}  // namespace zqx
