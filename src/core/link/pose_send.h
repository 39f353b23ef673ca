#pragma once

// The pose editor's sends. Whole poses: "Transmission" sends the current pose, "Synch ON" the
// current pose with the servo table's compliance, Init Pose (while synchronised) every servo to
// its initial position. Single servos: the edits made while synchronised, the moves of trimming,
// the torque of all servos, Load TC's copy.
//
// Whole poses (WholePoseKind).
// One entry per servo-table row, in row order: the servo's id; the goal angle in tenths of a
// degree, (InitAngle + pose angle) x 10 rounded, plus the row's trim (0 for rows beyond the 48
// the trim table holds); the goal time, the project's servo time x 10 limited to 100..500; the
// CW slope (slope A) from the pose entry's compliance R and the CCW slope (slope B) from its
// compliance L; the punch from the servo table; the maximum torque from the pose entry; the
// torque mode from the row's torque flag. The pose entry of a row is the one with the row's
// servo tag. The entries go out as one ServoSetTorqueMulti packet followed by ServoMoveMulti
// packets of at most 24 servos (SendWholePose); nothing waits for an answer. "Synch ON" takes the
// slopes and the maximum torque from the servo table instead (Slo, RevSlo, Torq), and Init Pose
// also the angle: InitAngle x 10 plus the trim, the pose angle being 0.
//
// Single servos (ServoCommand): what an edit sends is built by the editor's rules as a list of
// commands and sent in order by SendServoCommands, which reports message 68 once when any of
// them could not be written.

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

// Which whole-pose send: the values each takes are described above.
enum class WholePoseKind {
    Transmission,  // angle, slopes and maximum torque from the pose
    SynchOn,       // angle from the pose; slopes and maximum torque from the servo table
    InitPose,      // every value from the servo table: the initial angle plus the trim
};

// The entries of a whole-pose send.
TransmissionEntries BuildWholePoseEntries(WholePoseKind kind, const PoseSendInputs& inputs);
// The entries of the Transmission command.
TransmissionEntries BuildTransmissionEntries(const PoseSendInputs& inputs);

// Builds the entries and sends them; any failure reports message 68.
PoseSendStatus SendWholePoseOf(WholePoseKind kind, const RobotLink& link,
                               const PoseSendInputs& inputs, LinkReporter& reporter);
PoseSendStatus SendTransmissionPose(const RobotLink& link, const PoseSendInputs& inputs,
                                    LinkReporter& reporter);

// ---- single servos ----------------------------------------------------------------------------

enum class ServoCommandKind {
    MoveCompliant,  // ServoMoveCompliant: angle, time, slopes, punch, maximum torque
    Move,           // ServoMove: angle, time
    SetTorque,      // ServoSetTorque: mode
};

struct ServoCommand {
    ServoCommandKind kind = ServoCommandKind::SetTorque;
    int id = 0;
    int angle = 0;  // 0.1 degree
    int time = 0;   // 10 ms units
    int slopeA = 0;
    int slopeB = 0;
    int punch = 0;
    int maxTorque = 0;
    int mode = 0;  // SetTorque: 0 off, 1 on

    static ServoCommand MoveCompliant(int id, int angle, int time, int slopeA, int slopeB,
                                      int punch, int maxTorque);
    static ServoCommand Move(int id, int angle, int time);
    static ServoCommand SetTorque(int id, int mode);

    bool operator==(const ServoCommand&) const = default;
};

// Torque-on / Torque-off: ServoSetTorque to every servo (id 255).
ServoCommand TorqueAllCommand(bool on);

// Load TC while synchronised: one ServoMoveCompliant per servo-table row with the row's pose
// entry (found by tag, rows without one are left out): the goal angle of PoseGoalAngle with the
// row's trim, goal time 0, the entry's compliance R and L as slopes A and B, the row's punch and
// the entry's maximum torque.
std::vector<ServoCommand> BuildLoadTcCommands(const CServoTable& servos, const CPoseData& pose,
                                              const TrimTable& trims);

// Sends every command in order, going on after a failure. True when each was written whole;
// otherwise message 68 is reported, once.
bool SendServoCommands(const RobotLink& link, std::span<const ServoCommand> commands,
                       LinkReporter& reporter);

}  // namespace zqx
