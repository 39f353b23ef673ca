/*
 * Plays a motion as a series of poses. Load fixes the motion, the output pose, the project folder
 * and the time range. Step or Seek then move the current time and make sure the two pose files
 * around it are read, and Interpolate writes each servo's angle at that time into the output. The
 * pair of poses is kept between calls and read again only when the time leaves it, so files are
 * read only at segment changes. LED and buzzer options are taken afresh at each move and flagged
 * when they differ from those held before. Load reads no pose, so Interpolate needs a successful
 * Step or Seek after Load.
 */
#include "core/editors/motion_player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/model/listed_file.h"
#include "core/model/pose_file.h"
#include "core/model/project_data.h"
#include "core/model/servo_table.h"

namespace zqx {

std::optional<CPoseData> ReadPoseFile(const std::filesystem::path& path) {
    CPoseData pose;
    // Any status but Ok drops the partly filled pose.
    if (LoadPose(path, pose) != PoseStatus::Ok) {
        return std::nullopt;
    }
    return pose;
}

std::optional<SegmentAngles> ServoSegmentAngles(const CPoseData& from, const CPoseData& to,
                                                std::string_view tag) {
    const tagPOSEDATA* a = from.Find(tag);
    if (a == nullptr) {
        return std::nullopt;
    }
    const tagPOSEDATA* b = to.Find(tag);
    const int a0 = a->Angle.Tenths();
    // A missing to entry repeats a0, so the servo holds still over the segment.
    return SegmentAngles{a0, b != nullptr ? b->Angle.Tenths() : a0};
}

int InterpolateTenths(const SegmentAngles& angles, std::int32_t t0, std::int32_t t1,
                      std::int32_t t) {
    double tenths = angles.a0;
    if (t0 != t1) {
        // The difference becomes a double before the multiplication, so a long span cannot
        // overflow int. E.g. a0 100, a1 200, t0 10, t1 20, t 13 gives 100 + 100 * 3 / 10 = 130.
        tenths += static_cast<double>(angles.a1 - angles.a0) * (t - t0) / (t1 - t0);
    }
    // std::round takes halves away from zero: 2.5 tenths becomes 3, -2.5 becomes -3.
    return static_cast<int>(std::round(tenths));
}

MotionPlayer::MotionPlayer(PoseReader reader) : m_reader(std::move(reader)) {}

MotionPlayResult MotionPlayer::Load(const CMotionData& motion, CPoseData& output,
                                    const std::filesystem::path& folder) {
    if (motion.Empty()) {
        return MotionPlayResult::NotLoaded;
    }
    const std::int32_t start = motion.Keyframes().front().Time();
    const CMotionData::PoseNeighbours around = motion.FindPoseNeighbours(start);
    // Both neighbours must exist at the start time; the segment itself is read only by the first
    // Step or Seek.
    if (around.previous < 0 || around.next < 0) {
        return MotionPlayResult::NotLoaded;
    }
    Reset();
    m_motion = &motion;
    m_output = &output;
    m_folder = folder;
    m_keyframeCount = motion.KeyframeCount();
    m_startTime = start;
    m_endTime = motion.MotionLength();
    // Current time 0 may lie before the start time; the first Step or Seek clamps it into
    // start..end.
    m_currentTime = 0;
    m_fromIndex = around.previous;
    m_toIndex = around.next;
    return MotionPlayResult::Ok;
}

MotionPlayResult MotionPlayer::Step(std::int32_t ticks) {
    if (!IsLoaded()) {
        return MotionPlayResult::NotLoaded;
    }
    // Summing in 64 bits keeps a large or negative tick count from wrapping before the clamp.
    return Seek(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{m_currentTime} + ticks, m_startTime, m_endTime)));
}

MotionPlayResult MotionPlayer::Seek(std::int32_t time) {
    if (!IsLoaded()) {
        return MotionPlayResult::NotLoaded;
    }
    // The end time is never below the start time: the first keyframe's time counts in it.
    m_currentTime = std::clamp(time, m_startTime, m_endTime);
    // On a read failure the current time has already moved, but the segment is empty and the
    // options keep their previous values.
    if (!EnsureSegment(m_currentTime)) {
        return MotionPlayResult::PoseUnreadable;
    }
    UpdateOptions(m_currentTime);
    return m_currentTime == m_endTime ? MotionPlayResult::End : MotionPlayResult::Ok;
}

std::int32_t MotionPlayer::KeyframeTime(int index) const {
    const tagMOTIONDATA* keyframe = m_motion->GetKeyframe(index);
    // An index without a keyframe reads as time 0.
    return keyframe != nullptr ? keyframe->Time() : 0;
}

bool MotionPlayer::SegmentHolds(std::int32_t time) const {
    if (!m_fromPose || !m_toPose || m_fromIndex < 0 || m_toIndex < 0) {
        return false;
    }
    const std::int32_t from = KeyframeTime(m_fromIndex);
    const std::int32_t to = KeyframeTime(m_toIndex);
    if (from == to) {
        // The last pose keyframe: it holds from its own time on, so it is read once.
        return time >= from;
    }
    // Half-open: at the to keyframe's own time the next segment takes over.
    return from <= time && time < to;
}

bool MotionPlayer::EnsureSegment(std::int32_t time) {
    if (!SegmentHolds(time)) {
        // The old poses are dropped first, so a failed read leaves no segment and Interpolate then
        // answers NotLoaded.
        m_fromPose.reset();
        m_toPose.reset();
        const CMotionData::PoseNeighbours around = m_motion->FindPoseNeighbours(time);
        m_fromIndex = around.previous;
        m_toIndex = around.next;
        const tagMOTIONDATA* from = m_motion->GetKeyframe(m_fromIndex);
        const tagMOTIONDATA* to = m_motion->GetKeyframe(m_toIndex);
        // Only the first pose of each keyframe is played.
        if (from == nullptr || to == nullptr || from->Poses.empty() || to->Poses.empty()) {
            return false;
        }
        // A pose name that is not a plain file name is a pose that cannot be found.
        const std::filesystem::path poses = m_folder / CProjectData::kPoseFolderName;
        const auto read = [this, &poses](const std::string& name) -> std::optional<CPoseData> {
            const std::optional<std::filesystem::path> path = ListedFilePath(poses, name);
            return path ? m_reader(*path) : std::nullopt;
        };
        std::optional<CPoseData> fromPose = read(from->Poses.front().Name());
        if (!fromPose) {
            return false;
        }
        std::optional<CPoseData> toPose =
            m_fromIndex == m_toIndex ? fromPose : read(to->Poses.front().Name());
        if (!toPose) {
            return false;
        }
        m_fromPose = std::move(fromPose);
        m_toPose = std::move(toPose);
        m_segmentLength = to->Time() - from->Time();
    }
    // Set on every call, also when the segment holds, since the time moves within it.
    m_atKeyframe = time == KeyframeTime(m_fromIndex);
    return true;
}

namespace {

// No active option clears the held one; an equal one is kept and not flagged; anything else
// replaces it and is flagged changed.
template <typename Option>
void TakeOption(PlayerOption<Option>& held, const Option* active) {
    if (active == nullptr) {
        held.option.reset();
        held.changed = false;
    } else if (held.option && *held.option == *active) {
        held.changed = false;
    } else {
        held.option = *active;
        held.changed = true;
    }
}

}  // namespace

void MotionPlayer::UpdateOptions(std::int32_t time) {
    for (int channel = 0; channel < kLedChannels; ++channel) {
        TakeOption(m_leds[channel], m_motion->ActiveLed(time, channel));
    }
    TakeOption(m_buzzer, m_motion->ActiveBuzzer(time));
}

MotionPlayResult MotionPlayer::Interpolate(const CServoTable& servos) {
    if (!IsLoaded() || !m_fromPose || !m_toPose) {
        return MotionPlayResult::NotLoaded;
    }
    const std::int32_t t0 = KeyframeTime(m_fromIndex);
    const std::int32_t t1 = KeyframeTime(m_toIndex);
    for (const CServoParamData& row : servos.Rows()) {
        const std::optional<SegmentAngles> angles =
            ServoSegmentAngles(*m_fromPose, *m_toPose, row.Name);
        if (!angles) {
            continue;  // the pose does not drive this servo: its output stays as it is
        }
        // from is never null here, since ServoSegmentAngles gives angles only when the from pose
        // has the tag.
        const tagPOSEDATA* from = m_fromPose->Find(row.Name);
        tagPOSEDATA* out = m_output->Find(row.Name);
        // A servo the output lacks gets a new entry tagged with the row's name; the pointer is
        // taken after Append, from the entry just added.
        if (out == nullptr) {
            tagPOSEDATA added;
            added.Tag = row.Name;
            m_output->Append(std::move(added));
            out = &m_output->Entries().back();
        }
        // In the last segment t0 equals t1, so the from angle is written.
        out->Angle.SetTenths(InterpolateTenths(*angles, t0, t1, m_currentTime));
        // Torque and compliance are copied from the from pose as they are, not interpolated.
        out->MaxTorque = from->MaxTorque;
        out->ComplianceR = from->ComplianceR;
        out->ComplianceL = from->ComplianceL;
    }
    return MotionPlayResult::Ok;
}

void MotionPlayer::Reset() {
    m_motion = nullptr;
    m_output = nullptr;
    m_folder.clear();
    m_fromPose.reset();
    m_toPose.reset();
    ClearOptionState();
    m_currentTime = 0;
    m_keyframeCount = 0;
    m_startTime = 0;
    m_endTime = 0;
    // -1 means no keyframe, which SegmentHolds takes as no segment.
    m_fromIndex = -1;
    m_toIndex = -1;
    m_atKeyframe = false;
    m_segmentLength = 0;
}

void MotionPlayer::ClearOptionState() {
    for (PlayerOption<CLedData>& led : m_leds) {
        led = {};
    }
    m_buzzer = {};
}

}  // namespace zqx
