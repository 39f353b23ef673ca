/*
 * Turns the motion player's state at one playback tick into what robot output sends, and sends it.
 * BuildPlaybackSends gathers a segment-end pose at keyframes plus LED and buzzer outputs whose
 * options changed this step. PlaybackFrameCount counts the frames those sends write, and
 * SendPlayback writes them, collecting one message per failed kind.
 */
#include "core/editors/playback_sends.h"

#include "core/base/message_numbers.h"
#include "core/editors/motion_player.h"
#include "core/link/link_procedure.h"
#include "core/link/pose_send.h"
#include "core/link/robot_port.h"
#include "core/model/servo_table.h"

namespace zqx {

namespace {

// Rows are walked in table order and each servo is looked up in the to pose by name. Trims and
// torque flags are taken by row index k. Goal time is segment length x 10, so a 5-tick segment
// gives 50.
std::vector<ServoMultiEntry> SegmentEndEntries(const MotionPlayer& player,
                                               const PlaybackSendInputs& inputs) {
    std::vector<ServoMultiEntry> entries;
    const CPoseData& pose = *player.ToPose();
    const CServoTable& servos = *inputs.servos;
    for (int k = 0; k < static_cast<int>(servos.Size()); ++k) {
        const CServoParamData& row = servos.Rows()[static_cast<std::size_t>(k)];
        const tagPOSEDATA* entry = pose.Find(row.Name);
        if (entry == nullptr) {
            continue;  // a servo the pose does not hold is not driven
        }
        ServoMultiEntry e;
        e.Id = row.Id;
        e.Angle = PoseGoalAngle(row, entry->Angle, TrimOfRow(inputs.trims, k));
        e.Time = player.SegmentLength() * 10;
        e.SlopeA = entry->ComplianceR.Value();
        e.SlopeB = entry->ComplianceL.Value();
        e.Punch = row.Punch;
        e.MaxTorque = entry->MaxTorque.Value();
        e.TorqueMode = TorqueFlagOfRow(inputs.torqueFlags, servos, k);
        entries.push_back(e);
    }
    return entries;
}

std::optional<PlaybackOutput> LedOutput(const MotionPlayer& player, int channel) {
    const PlayerOption<CLedData>& led = player.Led(channel);
    // All three tests must hold: a changed option that started before the current time, as after a
    // seek into it, sends nothing.
    if (!led.changed || !led.option || led.option->Start() != player.CurrentTime()) {
        return std::nullopt;
    }
    return PlaybackOutput{kPlaybackLedValue, led.option->Duration() * 10};
}

}  // namespace

PlaybackSends BuildPlaybackSends(const MotionPlayer& player, const PlaybackSendInputs& inputs) {
    PlaybackSends sends;
    if (!player.IsLoaded() || !player.ToPose()) {
        return sends;
    }
    // Without a servo table no pose is sent. sendPose can still be true with an empty pose when
    // the pose holds none of the table's servos; counting and sending skip that case.
    if (player.AtKeyframe() && inputs.servos != nullptr) {
        sends.sendPose = true;
        sends.pose = SegmentEndEntries(player, inputs);
    }
    sends.led1 = LedOutput(player, 0);
    sends.led2 = LedOutput(player, 1);
    const PlayerOption<CBuzzerData>& buzzer = player.Buzzer();
    if (buzzer.changed && buzzer.option) {
        sends.buzzer = PlaybackOutput{kPlaybackBuzzerTone, buzzer.option->Duration() * 10};
    }
    return sends;
}

int PlaybackFrameCount(const PlaybackSends& sends) {
    int frames = 0;
    if (sends.sendPose && !sends.pose.empty()) {
        const int entries = static_cast<int>(sends.pose.size());
        // One torque packet plus the move packets, rounded up: 30 entries at 24 per move packet
        // give 1 + (30 + 23) / 24 = 3 frames.
        frames += 1 + (entries + kMaxServosPerMovePacket - 1) / kMaxServosPerMovePacket;
    }
    frames += sends.led1 ? 1 : 0;
    frames += sends.led2 ? 1 : 0;
    frames += sends.buzzer ? 1 : 0;
    return frames;
}

std::vector<int> SendPlayback(const RobotLink& link, const PlaybackSends& sends) {
    std::vector<int> failed;
    // A result of zero or less counts as failure, and the LED and buzzer sends are still tried
    // afterwards.
    if (sends.sendPose && !sends.pose.empty() && SendWholePose(link, sends.pose) <= 0) {
        failed.push_back(kMsgServoTransferFailed);
    }
    // One flag covers both LEDs, so two failed LEDs report the LED message once.
    bool ledFailed = false;
    if (sends.led1) {
        ledFailed |=
            BoardSetLed1(link, sends.led1->value, sends.led1->duration) != kOutputFrameSize;
    }
    if (sends.led2) {
        ledFailed |=
            BoardSetLed2(link, sends.led2->value, sends.led2->duration) != kOutputFrameSize;
    }
    if (ledFailed) {
        failed.push_back(kMsgLedFailed);
    }
    if (sends.buzzer &&
        BoardSetBuzzer(link, sends.buzzer->value, sends.buzzer->duration) != kOutputFrameSize) {
        failed.push_back(kMsgBuzzerFailed);
    }
    // A device that went away fails every kind alike: one message says so.
    if (PortLost(link.Port())) {
        // The port is checked only after every send was tried, and its message replaces all
        // failures collected so far.
        return {kMsgRobotLost};
    }
    return failed;
}

}  // namespace zqx
