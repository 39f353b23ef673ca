#pragma once

// The motion player: turns a motion (keyframes of poses with LED and buzzer options) into a pose
// for every tick of 100 ms. The main window owns one for the motion editor (output pose slot 1)
// and the scenario player owns one for the motion of its current entry (slot 2); a 100 ms timer
// calls Step and Interpolate once per tick.
//
// The player refers to the motion and the output pose and owns neither; they must outlive it
// until the next Reset or Load. It owns the two poses of the keyframes around the current time
// (the segment) and re-reads them only when the current time leaves the segment, so a tick reads
// no file unless the segment changes. The last pose keyframe is a segment of its own (from =
// to), kept for every later time. Pose files are read through a PoseReader, the real one reading
// folder / "Pose" / name with LoadPose; tests hand in their own and count the reads.
//
// LED and buzzer options: each Step takes the option active at the current time on LED channel
// 1, LED channel 2 and the buzzer. An option that differs from the one held before is marked
// changed for that step only; ClearOptionState forgets them so that the next step reports the
// active ones as changed again (used when playback restarts).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "core/editors/play_time_text.h"
#include "core/model/motion_data.h"
#include "core/model/pose_data.h"

namespace zqx {

class CServoTable;

// Reads the pose file at path; nothing when it cannot be read.
using PoseReader = std::function<std::optional<CPoseData>(const std::filesystem::path& path)>;

// The pose reader of the program: LoadPose into a fresh pose.
std::optional<CPoseData> ReadPoseFile(const std::filesystem::path& path);

// The interpolation of one servo between the poses of two keyframes, as playback computes it at
// every tick. A segment's ends are the servo's angles (tenths) in the from and the to pose; a
// servo the to pose lacks keeps its from angle, and nothing comes of a servo the from pose lacks
// (the output keeps what it held). The angle at t between t0 and t1 is a0 when t0 = t1, else
// a0 + (a1 - a0) (t - t0) / (t1 - t0) in floating point, rounded to tenths. The curve strip
// samples with the same two steps.
struct SegmentAngles {
    int a0 = 0;
    int a1 = 0;
};
std::optional<SegmentAngles> ServoSegmentAngles(const CPoseData& from, const CPoseData& to,
                                                std::string_view tag);
int InterpolateTenths(const SegmentAngles& angles, std::int32_t t0, std::int32_t t1,
                      std::int32_t t);

// Results of the motion player's operations.
enum class MotionPlayResult : int {
    Ok = 0,
    End = 1,             // Step and Seek: the current time is the end time
    NotLoaded = -1,      // Load: no keyframe or no pose at the start time; others: not loaded
    PoseUnreadable = -2  // Step and Seek: a pose of the segment cannot be read
};

// An option held by the player with its "changed" flag.
template <typename Option>
struct PlayerOption {
    std::optional<Option> option;  // the option active at the current time
    bool changed = false;          // it became active at the last step

    bool operator==(const PlayerOption&) const = default;
};

class MotionPlayer {
public:
    static constexpr int kLedChannels = 2;

    explicit MotionPlayer(PoseReader reader = ReadPoseFile);

    // Fails (NotLoaded) when the motion has no keyframe or no pose keyframe at or before its first
    // keyframe's time. Otherwise forgets everything of the motion played before and takes this
    // one: start time = first keyframe's time, end time = motion length, current time 0.
    MotionPlayResult Load(const CMotionData& motion, CPoseData& output,
                          const std::filesystem::path& folder);
    // Moves the current time by ticks, limited to start..end, loads the segment of the new time
    // and takes the LED and buzzer options active at it. End when the end time is reached.
    MotionPlayResult Step(std::int32_t ticks);
    // As Step, to the time given.
    MotionPlayResult Seek(std::int32_t time);
    // Writes the angles of the current time into the output pose, one row of the servo table
    // after the other. NotLoaded also when no segment is loaded (no successful Step yet).
    MotionPlayResult Interpolate(const CServoTable& servos);
    // Frees the segment poses and forgets the motion; a new Load is needed.
    void Reset();
    // Forgets the LED and buzzer options, so the next step reports the active ones as changed.
    void ClearOptionState();

    bool IsLoaded() const { return m_motion != nullptr; }
    std::int32_t CurrentTime() const { return m_currentTime; }
    PlayTimeText PlayTime() const { return MakePlayTimeText(m_currentTime); }
    std::int32_t StartTime() const { return m_startTime; }
    std::int32_t EndTime() const { return m_endTime; }
    int KeyframeCount() const { return m_keyframeCount; }
    int FromIndex() const { return m_fromIndex; }
    int ToIndex() const { return m_toIndex; }
    // The current time is the time of the segment's first keyframe.
    bool AtKeyframe() const { return m_atKeyframe; }
    // To time - from time of the segment, ticks.
    std::int32_t SegmentLength() const { return m_segmentLength; }
    const std::optional<CPoseData>& FromPose() const { return m_fromPose; }
    // The pose the robot must reach at the segment's end.
    const std::optional<CPoseData>& ToPose() const { return m_toPose; }
    // channel 0 = LED 1, 1 = LED 2.
    const PlayerOption<CLedData>& Led(int channel) const { return m_leds[channel == 0 ? 0 : 1]; }
    const PlayerOption<CBuzzerData>& Buzzer() const { return m_buzzer; }

private:
    bool SegmentHolds(std::int32_t time) const;
    bool EnsureSegment(std::int32_t time);
    void UpdateOptions(std::int32_t time);
    std::int32_t KeyframeTime(int index) const;

    PoseReader m_reader;
    const CMotionData* m_motion = nullptr;
    CPoseData* m_output = nullptr;
    std::filesystem::path m_folder;
    std::optional<CPoseData> m_fromPose;
    std::optional<CPoseData> m_toPose;
    PlayerOption<CLedData> m_leds[kLedChannels];
    PlayerOption<CBuzzerData> m_buzzer;
    std::int32_t m_currentTime = 0;
    int m_keyframeCount = 0;
    std::int32_t m_startTime = 0;
    std::int32_t m_endTime = 0;
    int m_fromIndex = -1;
    int m_toIndex = -1;
    bool m_atKeyframe = false;
    std::int32_t m_segmentLength = 0;
};

}  // namespace zqx
