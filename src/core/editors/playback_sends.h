#pragma once

// What one playback tick sends to the robot while robot output is on, decided from the motion
// player's state alone (for a scenario, the player of its current entry), so the window's timer
// only sends what it is handed.
//
// - At a keyframe, the pose the robot must reach at the next keyframe (the segment's to pose):
//   one entry per servo-table row whose servo the pose holds, goal angle (InitAngle + pose
//   angle) x 10 + the row's trim, goal time = segment length x 10, slopes and maximum torque
//   from the pose, punch and torque mode from the servo table. Sent as one ServoSetTorqueMulti
//   packet and ServoMoveMulti packets of at most 24 servos.
// - An LED option (channel 1 or 2) that changed at this step and starts exactly at the current
//   time: value 400 for the option's duration x 10. Started inside an option, its LED stays as
//   it is.
// - The buzzer option when it changed at this step: tone 4 for its duration x 10.
//
// SendPlayback sends them through the link; a failing send does not keep the others from going
// out, and each kind that failed reports its message once; when the serial device went away the
// one message is 113 (the robot was lost), and the caller stops sending to it.

#include <optional>
#include <vector>

#include "core/link/protocol.h"
#include "core/model/trim_table.h"

namespace zqx {

class CServoTable;
class MotionPlayer;

inline constexpr int kPlaybackLedValue = 400;
inline constexpr int kPlaybackBuzzerTone = 4;

struct PlaybackSendInputs {
    const CServoTable* servos = nullptr;
    TrimTable trims{};
    std::vector<int> torqueFlags;  // per row; see TorqueFlagOfRow
};

struct PlaybackOutput {
    int value = 0;     // LED value or buzzer tone
    int duration = 0;  // 10 ms units

    bool operator==(const PlaybackOutput&) const = default;
};

struct PlaybackSends {
    bool sendPose = false;               // at a keyframe
    std::vector<ServoMultiEntry> pose;   // the entries of the pose, when sendPose
    std::optional<PlaybackOutput> led1;  // BoardSetLed1
    std::optional<PlaybackOutput> led2;  // BoardSetLed2
    std::optional<PlaybackOutput> buzzer;

    bool Empty() const { return !sendPose && !led1 && !led2 && !buzzer; }
};

// Nothing to send when the player is not loaded or has no segment.
PlaybackSends BuildPlaybackSends(const MotionPlayer& player, const PlaybackSendInputs& inputs);

// The frames SendPlayback writes for the sends when every one goes out: the torque packet and
// the move packets of the pose (none for a pose without entries), one per LED and the buzzer.
int PlaybackFrameCount(const PlaybackSends& sends);

// The messages of the sends that failed, in the order pose (68), LED (69), buzzer (70); empty
// when everything went out.
std::vector<int> SendPlayback(const RobotLink& link, const PlaybackSends& sends);

}  // namespace zqx
