/*
 * Reads the poses a motion's keyframes name and samples chosen servos' angles at every tick from
 * the first keyframe's time to the motion length. ReadMotionPoses runs first, and its map is
 * handed to SampleServoCurves, which only looks names up in it and reads no file. Sampling walks
 * the ticks in order. It recomputes a segment's end angles only when the pair of pose neighbours
 * changes, and appends one value per tick to every curve.
 */
#include "core/editors/servo_curves.h"

#include "core/model/project_data.h"

namespace zqx {

namespace {

// The pose of a keyframe as the player reads it: the one its first pose reference names.
const CPoseData* KeyframePose(const tagMOTIONDATA* keyframe, const MotionPoses& poses) {
    // A missing keyframe, one without pose references, a name absent from the map or a pose that
    // could not be read all give nullptr.
    if (keyframe == nullptr || keyframe->Poses.empty()) {
        return nullptr;
    }
    const auto found = poses.find(keyframe->Poses.front().Name());
    return found != poses.end() && found->second ? &*found->second : nullptr;
}

std::string KeyframePoseName(const tagMOTIONDATA* keyframe) {
    return keyframe != nullptr && !keyframe->Poses.empty() ? keyframe->Poses.front().Name()
                                                           : std::string();
}

}  // namespace

MotionPoses ReadMotionPoses(const CMotionData& motion, const std::filesystem::path& folder,
                            const PoseReader& reader) {
    MotionPoses poses;
    const std::filesystem::path poseFolder = folder / CProjectData::kPoseFolderName;
    for (const tagMOTIONDATA& keyframe : motion.Keyframes()) {
        if (keyframe.Poses.empty()) {
            continue;
        }
        std::string name = keyframe.Poses.front().Name();
        // Each name is read once. A failed read is still stored, as an empty optional, so it is
        // not retried, and KeyframePose later sees it as unreadable.
        if (!poses.contains(name)) {
            std::optional<CPoseData> pose = reader(poseFolder / name);
            poses.emplace(std::move(name), std::move(pose));
        }
    }
    return poses;
}

int ServoCurve::At(std::int32_t time, std::int32_t start) const {
    // The difference is taken in 64 bits so time minus start cannot overflow. Example: start 5 and
    // time 7 read tenths[2].
    const std::int64_t index = std::int64_t{time} - start;
    if (index < 0 || index >= static_cast<std::int64_t>(tenths.size())) {
        return kNoSample;
    }
    return tenths[static_cast<std::size_t>(index)];
}

ServoCurves SampleServoCurves(const CMotionData& motion, const CServoTable& servos,
                              std::span<const int> rows, const MotionPoses& poses) {
    ServoCurves out;
    // An empty motion keeps the NotPlayable status and has no curves.
    if (motion.Empty()) {
        return out;
    }
    // As MotionPlayer::Load: the first keyframe's time must have pose neighbours.
    out.start = motion.Keyframes().front().Time();
    out.end = motion.MotionLength();
    const CMotionData::PoseNeighbours first = motion.FindPoseNeighbours(out.start);
    // Without a pose neighbour on both sides of the first keyframe's time, the status stays
    // NotPlayable, with start and end set but no curves.
    if (first.previous < 0 || first.next < 0) {
        return out;
    }
    out.status = ServoCurvesStatus::Ok;
    for (const tagMOTIONDATA& keyframe : motion.Keyframes()) {
        if (!keyframe.Poses.empty()) {
            // Only keyframes that hold a pose reference are listed as keyframe times.
            out.keyframes.push_back(keyframe.Time());
        }
    }
    for (const int row : rows) {
        const CServoParamData* servo = servos.Get(row);
        if (servo == nullptr) {
            continue;
        }
        ServoCurve curve;
        curve.row = row;
        curve.tag = servo->Name;
        curve.part = servo->Part;
        curve.range = PoseAngleRangeOf(*servo);
        // One sample per tick, both ends included: end minus start plus one.
        curve.tenths.reserve(static_cast<std::size_t>(out.end - out.start + 1));
        out.curves.push_back(std::move(curve));
    }

    // The segment of the current time and each curve's angles at its ends, taken when the time
    // enters a new segment, as the player reads its poses.
    CMotionData::PoseNeighbours segment{-1, -1};
    std::vector<std::optional<SegmentAngles>> ends(out.curves.size());
    std::int32_t t0 = 0;
    std::int32_t t1 = 0;
    for (std::int32_t t = out.start; t <= out.end; ++t) {
        const CMotionData::PoseNeighbours around = motion.FindPoseNeighbours(t);
        // Comparing against the last pair means poses and end angles are looked up once per
        // segment, not once per tick.
        if (around != segment) {
            segment = around;
            const tagMOTIONDATA* a = motion.GetKeyframe(around.previous);
            const tagMOTIONDATA* b = motion.GetKeyframe(around.next);
            const CPoseData* from = KeyframePose(a, poses);
            const CPoseData* to = KeyframePose(b, poses);
            t0 = a != nullptr ? a->Time() : 0;
            t1 = b != nullptr ? b->Time() : 0;
            // Only the first unreadable pose is recorded. The name is the from keyframe's when its
            // pose is missing, otherwise the to keyframe's.
            if ((from == nullptr || to == nullptr) &&
                out.status != ServoCurvesStatus::PoseUnreadable) {
                out.status = ServoCurvesStatus::PoseUnreadable;
                out.unreadablePose = KeyframePoseName(from == nullptr ? a : b);
            }
            for (std::size_t n = 0; n < out.curves.size(); ++n) {
                ends[n] = from != nullptr && to != nullptr
                              ? ServoSegmentAngles(*from, *to, out.curves[n].tag)
                              : std::nullopt;
            }
        }
        for (std::size_t n = 0; n < out.curves.size(); ++n) {
            // A segment without both poses, or an empty result from ServoSegmentAngles for this
            // servo, gives kNoSample for the tick.
            out.curves[n].tenths.push_back(ends[n] ? InterpolateTenths(*ends[n], t0, t1, t)
                                                   : kNoSample);
        }
    }
    return out;
}

}  // namespace zqx
