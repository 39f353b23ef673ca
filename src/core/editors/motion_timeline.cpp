// MotionTimeline: the operations of the motion canvas on its pose row and option rows.

#include <algorithm>

#include "core/base/message_numbers.h"
#include "core/editors/timeline_model.h"

namespace zqx {

namespace {

// Option kinds run 0..2, each placed in its own row by OptionRow; the pose row is row 1.
constexpr int kOptionKinds = 3;

bool ValidKind(int kind) {
    return kind >= 0 && kind < kOptionKinds;
}

}  // namespace

MotionTimeline::MotionTimeline(int clientWidth, int clientHeight)
    : TimelineModel(TimelineContext::Make(TimelineMode::Motion, clientWidth, clientHeight)) {}

// ---- Poses ------------------------------------------------------------------------------------

TimelineResult MotionTimeline::AddPoseAtCursor() {
    // Every editing call ends an open drag first, so a drag in progress is finished before the
    // rows change.
    EndOpenDrag();
    // A full timeline gives no message at all.
    if (MarkTotal() >= MarkLimit()) {
        return TimelineResult::Silent();
    }
    const int cursor = m_context.cursorTime;
    if (PoseIndexAt(cursor) >= 0) {
        // Two poses never share a time; the message carries the cursor time.
        return TimelineResult::Told(kMsgPoseOverlaps, {cursor});
    }
    // The first keyframe always lies at 0, wherever the cursor stands.
    return TimelineResult::Done(CreateMark(1, PoseCount() == 0 ? 0 : cursor, 0));
}

TimelineResult MotionTimeline::AddPoseAt(int time) {
    EndOpenDrag();
    // Both ends count, so 0 and the end time are accepted. The range is checked before the mark
    // limit, so an out-of-range time is reported even on a full timeline.
    if (time < 0 || time > m_context.EndTime()) {
        return TimelineResult::Told(kMsgTimelineNoAddition, {time});
    }
    if (MarkTotal() >= MarkLimit()) {
        return TimelineResult::Silent();
    }
    if (PoseIndexAt(time) >= 0) {
        return TimelineResult::Told(kMsgPoseOverlaps, {time});
    }
    return TimelineResult::Done(CreateMark(1, time, 0));
}

bool MotionTimeline::DeleteSelectedPose() {
    EndOpenDrag();
    if (m_selectedRow != 1) {
        return false;
    }
    // A result of 0 from DeletePoseAt means the pose was erased.
    return DeletePoseAt(SelectedIndex(1)) == 0;
}

int MotionTimeline::DeletePoseAt(int index) {
    EndOpenDrag();
    if (!EraseMark(1, index)) {
        return -1;
    }
    // NormalisePoses runs after every erase and every time change of the pose row.
    NormalisePoses();
    return 0;
}

TimelineResult MotionTimeline::SetPoseTime(int id, int time, bool moveAltogether) {
    EndOpenDrag();
    const int end = m_context.EndTime();
    if (time < 0 || time > end) {
        return TimelineResult::Told(kMsgTimelineCannotSet, {time});
    }
    const int index = PoseIndex(id);
    if (index < 0) {
        return TimelineResult::Silent();
    }
    std::vector<TimelineMark>& poses = m_rows[1];
    const std::size_t at = static_cast<std::size_t>(index);
    // Moves this pose and every later one by the same shift. E.g. poses at 0, 10, 20 with index 1
    // moved to 15 become 0, 15, 25, provided 25 does not pass the end.
    if (moveAltogether) {
        const int shift = time - poses[at].time;
        // Every check runs before any time changes, so a refusal leaves the row as it was. Here
        // each shifted later pose must stay in 0..end; the pose itself was checked above.
        for (std::size_t i = at + 1; i < poses.size(); ++i) {
            const int moved = poses[i].time + shift;
            if (moved < 0 || moved > end) {
                return TimelineResult::Told(kMsgTimelineCannotSet, {moved});
            }
        }
        // Shifted poses keep their spacing among themselves, so only an earlier pose can coincide
        // with one of them; the first collision found is reported.
        for (std::size_t i = at; i < poses.size(); ++i) {
            const int moved = poses[i].time + shift;
            for (std::size_t j = 0; j < at; ++j) {
                if (poses[j].time == moved) {
                    return TimelineResult::Told(kMsgTimelineCannotSet, {moved});
                }
            }
        }
        for (std::size_t i = at; i < poses.size(); ++i) {
            poses[i].time += shift;
        }
    } else {
        // A pose may be set to its own time; another pose's time is refused.
        const int other = PoseIndexAt(time);
        if (other >= 0 && other != index) {
            return TimelineResult::Told(kMsgTimelineCannotSet, {time});
        }
        poses[at].time = time;
    }
    // A backward shift can put moved poses before earlier ones (0, 10, 20 with index 2 moved to 5
    // gives 0, 10, 5), so the row is sorted again.
    SortRow(1);
    NormalisePoses();
    return TimelineResult::Done(0);
}

// Linear scan in row order: the index of the first pose at exactly that time, or -1.
int MotionTimeline::PoseIndexAt(int time) const {
    const std::vector<TimelineMark>& poses = Row(1);
    for (std::size_t i = 0; i < poses.size(); ++i) {
        if (poses[i].time == time) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---- Option bars ------------------------------------------------------------------------------

TimelineResult MotionTimeline::AddOptionAtCursor(int kind, int length) {
    EndOpenDrag();
    // An unknown kind or a negative length is refused without a message; a zero length is
    // accepted.
    if (!ValidKind(kind) || length < 0) {
        return TimelineResult::Silent();
    }
    const int cursor = m_context.cursorTime;
    // The message's value is the amount by which the bar would pass the end.
    if (Overrun(cursor, length) > 0) {
        return TimelineResult::Told(kMsgTimelineAddOvertime, {Overrun(cursor, length)});
    }
    return AddBar(kind, cursor, length);
}

TimelineResult MotionTimeline::AddOptionAt(int kind, int start, int length) {
    EndOpenDrag();
    if (!ValidKind(kind) || length < 0) {
        return TimelineResult::Silent();
    }
    // A negative start, or a bar that passes the end, is reported with its start.
    if (start < 0 || Overrun(start, length) > 0) {
        return TimelineResult::Told(kMsgTimelineNoAddition, {start});
    }
    return AddBar(kind, start, length);
}

TimelineResult MotionTimeline::AddBar(int kind, int start, int length) {
    // Steps shared by both adds: the mark limit, the overlap check in the kind's row, then
    // creation.
    if (MarkTotal() >= MarkLimit()) {
        return TimelineResult::Silent();
    }
    const int row = OptionRow(kind);
    if (auto range = OverlapInRow(row, start, start + length, -1)) {
        // The message carries the overlapping range's from and to.
        return TimelineResult::Told(kMsgOptionOverlaps, {range->from, range->to});
    }
    // pendingLength takes the new bar's length before the mark is created with it.
    m_context.pendingLength = length;
    return TimelineResult::Done(CreateMark(row, start, m_context.pendingLength));
}

bool MotionTimeline::DeleteSelectedOption() {
    EndOpenDrag();
    // The selected row must lie between the rows of the first kind and the last kind.
    if (m_selectedRow < OptionRow(0) || m_selectedRow > OptionRow(kOptionKinds - 1)) {
        return false;
    }
    return EraseMark(m_selectedRow, SelectedIndex(m_selectedRow));
}

int MotionTimeline::DeleteOptionAt(int kind, int index) {
    EndOpenDrag();
    if (!ValidKind(kind) || !EraseMark(OptionRow(kind), index)) {
        return -1;
    }
    return 0;
}

TimelineResult MotionTimeline::SetOptionLength(int kind, int id, int length) {
    EndOpenDrag();
    const int index = OptionIndex(kind, id);
    // An invalid kind also gives index -1 here, through OptionIndex.
    if (index < 0 || length < 0) {
        return TimelineResult::Silent();
    }
    const int row = OptionRow(kind);
    std::vector<TimelineMark>& bars = m_rows[static_cast<std::size_t>(row)];
    TimelineMark& bar = bars[static_cast<std::size_t>(index)];
    // Only growth is checked, since a shorter bar cannot pass the end or run into another bar.
    if (length > bar.length) {
        if (Overrun(bar.time, length) > 0) {
            return TimelineResult::Told(kMsgTimelineSetOvertime, {Overrun(bar.time, length)});
        }
        const int end = bar.time + length;
        // The row is sorted and its bars do not overlap, so a longer bar can only run into the
        // bars that start at or after its own start; the nearest of them is the next one.
        for (std::size_t j = 0; j < bars.size(); ++j) {
            const TimelineMark& other = bars[j];
            if (j == static_cast<std::size_t>(index) || other.time < bar.time) {
                continue;
            }
            // The reported overlap runs from the other bar's start to the smaller of the new end
            // and the other bar's end. E.g. a bar at 10 grown to length 15, with a bar at 20 of
            // length 10: the new end is 25, so 20..25 is reported.
            if (end > other.time) {
                return TimelineResult::Told(kMsgOptionOverlaps,
                                            {other.time, std::min(end, other.time + other.length)});
            }
        }
    }
    bar.length = length;
    return TimelineResult::Done(0);
}

// ---- Queries ----------------------------------------------------------------------------------

int MotionTimeline::PoseCount() const {
    return static_cast<int>(Row(1).size());
}

int MotionTimeline::SelectedPoseId() const {
    return SelectedId(1);
}

int MotionTimeline::PoseTime(int id) const {
    const int index = PoseIndex(id);
    // -1 for an id that is not in the pose row.
    return index < 0 ? -1 : Row(1)[static_cast<std::size_t>(index)].time;
}

int MotionTimeline::PoseIndex(int id) const {
    return IndexOfId(1, id);
}

int MotionTimeline::PoseId(int index) const {
    const std::vector<TimelineMark>& poses = Row(1);
    // An index outside the row gives -1, as in OptionId.
    if (index < 0 || index >= static_cast<int>(poses.size())) {
        return -1;
    }
    return poses[static_cast<std::size_t>(index)].id;
}

int MotionTimeline::OptionCount(int kind) const {
    // An unknown kind has no bars.
    return ValidKind(kind) ? static_cast<int>(Row(OptionRow(kind)).size()) : 0;
}

int MotionTimeline::SelectedOptionId(int kind) const {
    return ValidKind(kind) ? SelectedId(OptionRow(kind)) : -1;
}

int MotionTimeline::OptionStart(int kind, int id) const {
    const int index = OptionIndex(kind, id);
    return index < 0 ? -1 : Row(OptionRow(kind))[static_cast<std::size_t>(index)].time;
}

int MotionTimeline::OptionLength(int kind, int id) const {
    const int index = OptionIndex(kind, id);
    return index < 0 ? -1 : Row(OptionRow(kind))[static_cast<std::size_t>(index)].length;
}

int MotionTimeline::OptionIndex(int kind, int id) const {
    return ValidKind(kind) ? IndexOfId(OptionRow(kind), id) : -1;
}

int MotionTimeline::OptionId(int kind, int index) const {
    if (!ValidKind(kind)) {
        return -1;
    }
    const std::vector<TimelineMark>& bars = Row(OptionRow(kind));
    if (index < 0 || index >= static_cast<int>(bars.size())) {
        return -1;
    }
    return bars[static_cast<std::size_t>(index)].id;
}

}  // namespace zqx
