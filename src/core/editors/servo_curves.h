#pragma once

// Servo curves: the angle of chosen servos at every tick of a motion, exactly as playback shows
// it, for the curve strip under the motion canvas.
//
// Sampling follows the motion player step by step: times run from the first keyframe's time to
// the motion's length; at each time the segment is the pair of pose neighbours of that time
// (CMotionData::FindPoseNeighbours), each keyframe giving the pose named by its first pose
// reference, and the angle is the player's own interpolation (ServoSegmentAngles,
// InterpolateTenths). A motion
// the player cannot load (no keyframe, no pose at the first keyframe) has no curves. Where the
// player would fail (a pose that cannot be read) or leave a servo's output alone (a from pose
// without the servo), the curve has no sample.
//
// The poses are read once per name (ReadMotionPoses) and handed in, so sampling itself reads no
// file and can be repeated at every edit.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/editors/motion_player.h"
#include "core/model/motion_data.h"
#include "core/model/pose_data.h"
#include "core/model/servo_table.h"

namespace zqx {

// A tick at which the curve has no angle.
inline constexpr int kNoSample = std::numeric_limits<int>::min();

// The poses a motion names, by file name; nothing for a pose that could not be read.
using MotionPoses = std::map<std::string, std::optional<CPoseData>, std::less<>>;

// Reads every pose the motion's keyframes name first, once per name, from folder / "Pose".
MotionPoses ReadMotionPoses(const CMotionData& motion, const std::filesystem::path& folder,
                            const PoseReader& reader = ReadPoseFile);

struct ServoCurve {
    int row = 0;           // the servo-table row
    std::string tag;       // the servo's tag (its Name)
    std::string part;      // the servo's display name
    PoseAngleRange range;  // its limits as pose angles (tenths)
    // One angle (tenths, relative to the initial angle) per tick from the curves' start time to
    // their end time; kNoSample where playback gives none.
    std::vector<int> tenths;

    int At(std::int32_t time, std::int32_t start) const;

    bool operator==(const ServoCurve&) const = default;
};

enum class ServoCurvesStatus {
    Ok,
    NotPlayable,     // the player cannot load the motion: no curves
    PoseUnreadable,  // a pose the motion names cannot be read: its segments have no samples
};

struct ServoCurves {
    ServoCurvesStatus status = ServoCurvesStatus::NotPlayable;
    std::int32_t start = 0;               // the first keyframe's time
    std::int32_t end = 0;                 // the motion's length
    std::vector<std::int32_t> keyframes;  // times of the keyframes holding a pose reference
    std::vector<ServoCurve> curves;       // one per requested row, in the order requested
    std::string unreadablePose;           // with PoseUnreadable: the first such name

    bool operator==(const ServoCurves&) const = default;
};

// The curves of the servo-table rows `rows` (rows outside the table are left out).
ServoCurves SampleServoCurves(const CMotionData& motion, const CServoTable& servos,
                              std::span<const int> rows, const MotionPoses& poses);

}  // namespace zqx
