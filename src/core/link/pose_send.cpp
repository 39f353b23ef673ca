/*
 * Builds and sends the pose editor's packets. Whole-pose sends turn the servo table, the pose and
 * the trims into one ServoMultiEntry per row and hand them to SendWholePose. Single-servo edits
 * become ServoCommand lists, sent one at a time through the link's per-servo calls. Both kinds get
 * their goal angle from PoseGoalAngle. Failures reach the reporter as message 68, or as 113
 * through StepFailedMessage when the port was lost.
 */
#include "core/link/pose_send.h"

#include <algorithm>

#include "core/link/robot_port.h"
#include "core/model/fields.h"
#include "core/model/pose_data.h"
#include "core/model/servo_table.h"

namespace zqx {

int WholePoseGoalTime(int servoTime) {
    // The multiplication is done in long long so a huge servo time cannot overflow before the
    // clamp: 30 gives 300, 5 gives 50 and is raised to 100, and 80 gives 800 and is cut to 500.
    const long long time = static_cast<long long>(servoTime) * 10;
    return static_cast<int>(std::clamp<long long>(time, kMinPoseGoalTime, kMaxPoseGoalTime));
}

int PoseGoalAngle(const CServoParamData& servo, const CAngleField& poseAngle, int trim) {
    // Both angles hold whole tenths, so the sum of their tenths is the rounded sum.
    return servo.InitAngle.Tenths() + poseAngle.Tenths() + trim;
}

TransmissionEntries BuildWholePoseEntries(WholePoseKind kind, const PoseSendInputs& inputs) {
    TransmissionEntries built;
    // A missing table gives no entries and status Sent, which SendWholePoseOf treats as nothing to
    // move.
    if (inputs.servos == nullptr) {
        return built;
    }
    const CServoTable& servos = *inputs.servos;
    const int goalTime = WholePoseGoalTime(inputs.servoTime);
    const CAngleField initialPosition;  // pose angle 0
    for (int k = 0; k < static_cast<int>(servos.Size()); ++k) {
        const CServoParamData& row = servos.Rows()[static_cast<std::size_t>(k)];
        const tagPOSEDATA* entry = inputs.pose != nullptr ? inputs.pose->Find(row.Name) : nullptr;
        // Init Pose needs no pose entry. The other kinds stop at the first row without one and
        // clear what was built, so part of a pose is never returned. When there is no pose at all,
        // that first row is row 0.
        if (entry == nullptr && kind != WholePoseKind::InitPose) {
            built.status = PoseSendStatus::NoPoseEntry;
            built.missingRow = k;
            built.entries.clear();
            return built;
        }
        ServoMultiEntry e;
        e.Id = row.Id;
        // Only kinds that passed the check above dereference entry, so a null entry reaches this
        // line only for Init Pose, which uses the default angle.
        const CAngleField& angle = kind == WholePoseKind::InitPose ? initialPosition : entry->Angle;
        e.Angle = PoseGoalAngle(row, angle, TrimOfRow(inputs.trims, k));
        e.Time = goalTime;
        if (kind == WholePoseKind::Transmission) {
            e.SlopeA = entry->ComplianceR.Value();
            e.SlopeB = entry->ComplianceL.Value();
            e.MaxTorque = entry->MaxTorque.Value();
        } else {
            e.SlopeA = row.Slo;
            e.SlopeB = row.RevSlo;
            e.MaxTorque = row.Torq;
        }
        // Punch always comes from the servo table, whatever the kind.
        e.Punch = row.Punch;
        e.TorqueMode = TorqueFlagOfRow(inputs.torqueFlags, servos, k);
        built.entries.push_back(e);
    }
    return built;
}

TransmissionEntries BuildTransmissionEntries(const PoseSendInputs& inputs) {
    return BuildWholePoseEntries(WholePoseKind::Transmission, inputs);
}

PoseSendStatus SendWholePoseOf(WholePoseKind kind, const RobotLink& link,
                               const PoseSendInputs& inputs, LinkReporter& reporter) {
    const TransmissionEntries built = BuildWholePoseEntries(kind, inputs);
    if (built.status != PoseSendStatus::Sent) {
        reporter.Message(StepFailedMessage(link.Port(), kMsgServoTransferFailed));
        return built.status;
    }
    if (built.entries.empty()) {
        return PoseSendStatus::Sent;  // no servos, nothing to move
    }
    if (SendWholePose(link, built.entries) <= 0) {
        reporter.Message(StepFailedMessage(link.Port(), kMsgServoTransferFailed));
        return PoseSendStatus::SendFailed;
    }
    return PoseSendStatus::Sent;
}

PoseSendStatus SendTransmissionPose(const RobotLink& link, const PoseSendInputs& inputs,
                                    LinkReporter& reporter) {
    return SendWholePoseOf(WholePoseKind::Transmission, link, inputs, reporter);
}

ServoCommand ServoCommand::MoveCompliant(int id, int angle, int time, int slopeA, int slopeB,
                                         int punch, int maxTorque) {
    ServoCommand c;
    c.kind = ServoCommandKind::MoveCompliant;
    c.id = id;
    c.angle = angle;
    c.time = time;
    c.slopeA = slopeA;
    c.slopeB = slopeB;
    c.punch = punch;
    c.maxTorque = maxTorque;
    return c;
}

ServoCommand ServoCommand::Move(int id, int angle, int time) {
    ServoCommand c;
    c.kind = ServoCommandKind::Move;
    c.id = id;
    c.angle = angle;
    c.time = time;
    return c;
}

ServoCommand ServoCommand::SetTorque(int id, int mode) {
    ServoCommand c;
    c.kind = ServoCommandKind::SetTorque;
    c.id = id;
    c.mode = mode;
    return c;
}

ServoCommand TorqueAllCommand(bool on) {
    // The broadcast id reaches every servo with one command.
    return ServoCommand::SetTorque(kServoBroadcastId, on ? 1 : 0);
}

std::vector<ServoCommand> BuildLoadTcCommands(const CServoTable& servos, const CPoseData& pose,
                                              const TrimTable& trims) {
    std::vector<ServoCommand> commands;
    for (int k = 0; k < static_cast<int>(servos.Size()); ++k) {
        const CServoParamData& row = servos.Rows()[static_cast<std::size_t>(k)];
        const tagPOSEDATA* entry = pose.Find(row.Name);
        if (entry == nullptr) {
            continue;
        }
        // Goal time is 0 here, whereas the whole-pose sends use the clamped servo time.
        commands.push_back(ServoCommand::MoveCompliant(
            row.Id, PoseGoalAngle(row, entry->Angle, TrimOfRow(trims, k)), 0,
            entry->ComplianceR.Value(), entry->ComplianceL.Value(), row.Punch,
            entry->MaxTorque.Value()));
    }
    return commands;
}

namespace {

int SendServoCommand(const RobotLink& link, const ServoCommand& c) {
    switch (c.kind) {
        case ServoCommandKind::MoveCompliant:
            return ServoMoveCompliant(link, c.id, c.angle, c.time, c.slopeA, c.slopeB, c.punch,
                                      c.maxTorque);
        case ServoCommandKind::Move:
            return ServoMove(link, c.id, c.angle, c.time);
        // SetTorque leaves the switch and is sent after it, so any kind other than the two moves
        // goes out as a torque command.
        case ServoCommandKind::SetTorque:
            break;
    }
    return ServoSetTorque(link, c.id, c.mode);
}

}  // namespace

bool SendServoCommands(const RobotLink& link, std::span<const ServoCommand> commands,
                       LinkReporter& reporter) {
    bool allSent = true;
    for (const ServoCommand& c : commands) {
        // The send is evaluated before the &&, so one failed command does not stop the later ones
        // from going out. allSent stays false once any send returns 0 or less.
        allSent = SendServoCommand(link, c) > 0 && allSent;
        // A lost port ends the loop early, and the single message then becomes 113 through
        // StepFailedMessage.
        if (PortLost(link.Port())) {
            break;
        }
    }
    if (!allSent) {
        reporter.Message(StepFailedMessage(link.Port(), kMsgServoTransferFailed));
    }
    return allSent;
}

}  // namespace zqx
