// ScenarioTimeline: the operations of the scenario canvas on its motion boxes.

#include "core/base/message_numbers.h"
#include "core/editors/timeline_model.h"

namespace zqx {

namespace {

// Every motion box of the scenario canvas lives in this row of the model, so each operation below
// passes it.
constexpr int kBoxRow = 1;

// Turns an overlap into the "motion overlaps" message, with the two bounds of the overlap as its
// arguments.
TimelineResult Overlapping(TimeRange range) {
    return TimelineResult::Told(kMsgMotionOverlaps, {range.from, range.to});
}

// A box moved to [start, end] against a box that stays where it is: its start inside the other,
// its end inside the other, or the other inside it; touching boxes do not conflict.
std::optional<TimeRange> ShiftedConflict(int start, int end, const TimelineMark& other) {
    // Example: other at 10 with length 5 gives otherEnd 15; a box moved to [12, 20] starts inside
    // it and gives {12, 15}, while a box at [5, 10] only touches it and matches none of the three
    // tests.
    const int otherEnd = other.time + other.length;
    if (other.time <= start && start < otherEnd) {
        return TimeRange{start, otherEnd};
    }
    // The strict test on the left and the inclusive one on the right let a box end exactly where
    // the other starts.
    if (other.time < end && end <= otherEnd) {
        return TimeRange{other.time, end};
    }
    if (start <= other.time && otherEnd <= end) {
        return TimeRange{other.time, otherEnd};
    }
    return std::nullopt;
}

}  // namespace

ScenarioTimeline::ScenarioTimeline(int clientWidth, int clientHeight)
    : TimelineModel(TimelineContext::Make(TimelineMode::Scenario, clientWidth, clientHeight)) {}

TimelineResult ScenarioTimeline::AddMotionAtCursor(int length) {
    // Each editing operation calls EndOpenDrag before it looks at or changes the boxes.
    EndOpenDrag();
    // A negative length is refused without a message, but a zero length goes on to AddBox.
    if (length < 0) {
        return TimelineResult::Silent();
    }
    const int cursor = m_context.cursorTime;
    // A positive Overrun means the box would pass the timeline's end, and that amount becomes the
    // message argument.
    if (Overrun(cursor, length) > 0) {
        return TimelineResult::Told(kMsgTimelineAddOvertime, {Overrun(cursor, length)});
    }
    return AddBox(cursor, length);
}

TimelineResult ScenarioTimeline::AddMotionAt(int start, int length) {
    EndOpenDrag();
    if (length < 0) {
        return TimelineResult::Silent();
    }
    // Unlike AddMotionAtCursor, this also refuses a negative start, and the message carries the
    // start instead of the overrun.
    if (start < 0 || Overrun(start, length) > 0) {
        return TimelineResult::Told(kMsgTimelineNoAddition, {start});
    }
    return AddBox(start, length);
}

TimelineResult ScenarioTimeline::AddBox(int start, int length) {
    // Once the mark limit is reached, the add is refused silently.
    if (MarkTotal() >= MarkLimit()) {
        return TimelineResult::Silent();
    }
    // The -1 skips no box, because the new box is not in the row yet.
    if (auto range = OverlapInRow(kBoxRow, start, start + length, -1)) {
        return Overlapping(*range);
    }
    // The length goes through pendingLength into CreateMark, and CreateMark's return is the first
    // part of the result.
    m_context.pendingLength = length;
    return {CreateMark(kBoxRow, start, m_context.pendingLength), std::nullopt};
}

bool ScenarioTimeline::DeleteSelectedMotion() {
    EndOpenDrag();
    // Only a selection in the box row is deleted; any other selection returns false.
    if (m_selectedRow != kBoxRow) {
        return false;
    }
    return EraseMark(kBoxRow, SelectedIndex(kBoxRow));
}

int ScenarioTimeline::DeleteMotionAt(int index) {
    EndOpenDrag();
    // Returns 0 when EraseMark removes the box, -1 otherwise.
    return EraseMark(kBoxRow, index) ? 0 : -1;
}

int ScenarioTimeline::DeleteMotion(int id) {
    EndOpenDrag();
    return DeleteMotionAt(MotionIndex(id));
}

TimelineResult ScenarioTimeline::SetMotionStart(int id, int start, bool moveAltogether) {
    EndOpenDrag();
    const int end = m_context.EndTime();
    // A start equal to the end passes here, but the checks below then refuse it unless the box
    // length is 0.
    if (start < 0 || start > end) {
        return TimelineResult::Told(kMsgTimelineCannotSet, {start});
    }
    const int index = MotionIndex(id);
    if (index < 0) {
        return TimelineResult::Silent();
    }
    std::vector<TimelineMark>& boxes = m_rows[kBoxRow];
    const std::size_t at = static_cast<std::size_t>(index);
    // Shifts the box and every box after it in the row by the same amount. Example: boxes at 10,
    // 30 and 50, moving the one at index 1 to 40, give a shift of 10 and times 10, 40, 60.
    if (moveAltogether) {
        const int shift = start - boxes[at].time;
        // The moved box itself is checked too: when it is the last one, nothing else would keep
        // its end on the timeline.
        for (std::size_t i = at; i < boxes.size(); ++i) {
            if (boxes[i].time + boxes[i].length + shift > end) {
                return TimelineResult::Told(kMsgTimelineCannotSet, {boxes[i].time + shift});
            }
        }
        // Only the boxes before the index are tested, because the moved boxes keep their spacing
        // among themselves.
        for (std::size_t i = at; i < boxes.size(); ++i) {
            const int movedStart = boxes[i].time + shift;
            for (std::size_t j = 0; j < at; ++j) {
                if (auto range =
                        ShiftedConflict(movedStart, movedStart + boxes[i].length, boxes[j])) {
                    return Overlapping(*range);
                }
            }
        }
        // All checks end before any box moves, so a refused move leaves the row as it was.
        for (std::size_t i = at; i < boxes.size(); ++i) {
            boxes[i].time += shift;
        }
    } else {
        if (start + boxes[at].length > end) {
            return TimelineResult::Told(kMsgTimelineCannotSet, {start});
        }
        // The box's own index is passed so that it is not reported as overlapping itself.
        if (auto range = OverlapInRow(kBoxRow, start, start + boxes[at].length, index)) {
            return Overlapping(*range);
        }
        boxes[at].time = start;
    }
    // The row is re-sorted by time after either kind of move, so an index can name a different box
    // afterwards.
    SortRow(kBoxRow);
    return {0, std::nullopt};
}

int ScenarioTimeline::MotionCount() const {
    return static_cast<int>(Row(kBoxRow).size());
}

int ScenarioTimeline::SelectedMotionId() const {
    return SelectedId(kBoxRow);
}

int ScenarioTimeline::MotionStart(int id) const {
    return MotionStartAt(MotionIndex(id));
}

int ScenarioTimeline::MotionStartAt(int index) const {
    const std::vector<TimelineMark>& boxes = Row(kBoxRow);
    // An index outside the row gives -1.
    if (index < 0 || index >= static_cast<int>(boxes.size())) {
        return -1;
    }
    return boxes[static_cast<std::size_t>(index)].time;
}

int ScenarioTimeline::MotionLength(int id) const {
    const int index = MotionIndex(id);
    // A negative index from MotionIndex gives -1.
    return index < 0 ? -1 : Row(kBoxRow)[static_cast<std::size_t>(index)].length;
}

int ScenarioTimeline::MotionIndex(int id) const {
    return IndexOfId(kBoxRow, id);
}

int ScenarioTimeline::MotionId(int index) const {
    const std::vector<TimelineMark>& boxes = Row(kBoxRow);
    // An index outside the row gives -1.
    if (index < 0 || index >= static_cast<int>(boxes.size())) {
        return -1;
    }
    return boxes[static_cast<std::size_t>(index)].id;
}

}  // namespace zqx
