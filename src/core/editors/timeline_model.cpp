/*
 * Keeps the marks of one timeline canvas in rows (row 0 is the cursor, whose time lives in the
 * context; the higher rows hold poses, option bars or motion boxes), one selection, and the state
 * of a mouse drag. Press hit-tests and copies the pressed row, Move turns pixel steps into held
 * time changes through ApplyStep, and FinishDrag checks the drop with DropConflict, either
 * restoring the copied row and the earlier selection or sorting the row and reporting a notice.
 * Press and ClearSelection first close any drag left open. Every time-to-pixel conversion goes
 * through the TimelineContext's arithmetic.
 */
#include "core/editors/timeline_model.h"

#include <algorithm>
#include <limits>

#include "core/base/message_numbers.h"

namespace zqx {

// Touching ends do not overlap: [10,30] against [30,50] gives none, while [10,40] against [30,50]
// gives [30,40] through the end-inside case. A zero-length span at the start of another falls in
// the inside case and gives its own point.
std::optional<TimeRange> OverlapOf(int s1, int e1, int s2, int e2) {
    if (s2 <= s1 && s1 <= e2 && s2 <= e1 && e1 <= e2) {
        return TimeRange{s1, e1};  // inside
    }
    if (s1 <= s2 && s2 <= e1 && s1 <= e2 && e2 <= e1) {
        return TimeRange{s2, e2};  // encloses
    }
    if (s2 <= s1 && s1 < e2) {
        return TimeRange{s1, e2};  // start inside
    }
    if (s2 < e1 && e1 <= e2) {
        return TimeRange{s2, e1};  // end inside
    }
    return std::nullopt;
}

TimelineModel::TimelineModel(TimelineContext context) : m_context(context) {
    m_cursor.kind = MarkKind::Cursor;
    m_cursor.row = 0;
    m_cursor.time = m_context.cursorTime;
}

// The drag fields are compared only while capturing, so press state left over from a finished drag
// does not make two idle models differ.
bool TimelineModel::operator==(const TimelineModel& other) const {
    const bool same = m_context == other.m_context && m_rows == other.m_rows &&
                      m_selectedRow == other.m_selectedRow &&
                      m_selectedIndex == other.m_selectedIndex && m_dragMode == other.m_dragMode &&
                      m_capturing == other.m_capturing;
    if (!same || !m_capturing) {
        return same;
    }
    return m_timeAtPress == other.m_timeAtPress && m_saved == other.m_saved &&
           m_dragged == other.m_dragged && m_lastX == other.m_lastX &&
           m_rowAtPress == other.m_rowAtPress;
}

// ---- Rows and selection -----------------------------------------------------------------------

MarkKind TimelineModel::KindOfRow(int row) const {
    // Row 0 is always the cursor; every scenario row above it holds motion boxes; on the motion
    // canvas row 1 holds poses and the rows above option bars.
    if (row == 0) {
        return MarkKind::Cursor;
    }
    if (m_context.mode == TimelineMode::Scenario) {
        return MarkKind::MotionBox;
    }
    return row == 1 ? MarkKind::Pose : MarkKind::OptionBar;
}

int TimelineModel::MarkLimit() const {
    return m_context.mode == TimelineMode::Motion ? kMotionTimelineMarkLimit
                                                  : kScenarioTimelineMarkLimit;
}

std::vector<TimelineMark>* TimelineModel::RowOrNull(int row) {
    // Row 0 and rows past the mode's count have no mark vector, so the cursor is never looked up
    // as a row.
    if (row < 1 || row >= m_context.Rows()) {
        return nullptr;
    }
    return &m_rows[static_cast<std::size_t>(row)];
}

const std::vector<TimelineMark>* TimelineModel::RowOrNull(int row) const {
    if (row < 1 || row >= m_context.Rows()) {
        return nullptr;
    }
    return &m_rows[static_cast<std::size_t>(row)];
}

const std::vector<TimelineMark>& TimelineModel::Row(int row) const {
    // Invalid rows read as this shared empty row, so callers can loop over Row(row) without a null
    // check.
    static const std::vector<TimelineMark> kNone;
    const std::vector<TimelineMark>* marks = RowOrNull(row);
    return marks != nullptr ? *marks : kNone;
}

int TimelineModel::MarkTotal() const {
    int total = 0;
    for (int row = 1; row < m_context.Rows(); ++row) {
        total += static_cast<int>(Row(row).size());
    }
    return total;
}

int TimelineModel::IndexOfId(int row, int id) const {
    const std::vector<TimelineMark>& marks = Row(row);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A row other than the selected one, or an index outside the row, gives -1.
int TimelineModel::SelectedId(int row) const {
    if (row < 1 || m_selectedRow != row) {
        return -1;
    }
    const std::vector<TimelineMark>& marks = Row(row);
    const int index = SelectedIndex(row);
    if (index < 0 || index >= static_cast<int>(marks.size())) {
        return -1;
    }
    return marks[static_cast<std::size_t>(index)].id;
}

int TimelineModel::SelectedIndex(int row) const {
    // Unlike RowOrNull, row 0 is accepted here, since the cursor can be selected.
    if (row < 0 || row >= m_context.Rows()) {
        return -1;
    }
    return m_selectedIndex[static_cast<std::size_t>(row)];
}

void TimelineModel::EndOpenDrag() {
    if (m_capturing) {
        FinishDrag();
    }
}

void TimelineModel::ClearSelection() {
    EndOpenDrag();
    m_selectedRow = -1;
    m_selectedIndex.fill(-1);
    m_timeAtPress = 0;
}

void TimelineModel::Select(int row, int index) {
    // At most one row keeps an index; row -1 clears them all, and a row out of range records the
    // row but no index.
    m_selectedIndex.fill(-1);
    m_selectedRow = row;
    if (row >= 0 && row < kTimelineMaxRows) {
        m_selectedIndex[static_cast<std::size_t>(row)] = index;
    }
}

void TimelineModel::SortRow(int row) {
    std::vector<TimelineMark>* marks = RowOrNull(row);
    if (marks == nullptr) {
        return;
    }
    // The selected mark is followed by id, since sorting moves indexes: a selected mark at time 50
    // and index 0 moves to index 1 when the other mark is at 20.
    const int selectedId = m_selectedRow == row ? SelectedId(row) : -1;
    // The sort is stable, so marks of equal time keep their order.
    std::stable_sort(marks->begin(), marks->end(),
                     [](const TimelineMark& a, const TimelineMark& b) { return a.time < b.time; });
    if (selectedId >= 0) {
        m_selectedIndex[static_cast<std::size_t>(row)] = IndexOfId(row, selectedId);
    }
}

int TimelineModel::CreateMark(int row, int time, int length) {
    // Row must be a mark row (1 up to Rows() - 1), as the pointer is used unchecked.
    std::vector<TimelineMark>& marks = *RowOrNull(row);
    TimelineMark mark;
    mark.kind = KindOfRow(row);
    // Each row's counter only grows, so an erased mark's id is never given out again.
    mark.id = m_context.idCounters[static_cast<std::size_t>(row)]++;
    mark.row = row;
    mark.time = time;
    // Poses are points on the timeline and take no length.
    mark.length = mark.kind == MarkKind::Pose ? 0 : length;
    marks.push_back(mark);
    SortRow(row);
    // The new mark is found again by id because the sort may have moved it.
    Select(row, IndexOfId(row, mark.id));
    return mark.id;
}

bool TimelineModel::EraseMark(int row, int index) {
    std::vector<TimelineMark>* marks = RowOrNull(row);
    if (marks == nullptr || index < 0 || index >= static_cast<int>(marks->size())) {
        return false;
    }
    marks->erase(marks->begin() + index);
    // Erasing shifts the later indexes, so the selection is dropped rather than left pointing at
    // another mark.
    ClearSelection();
    return true;
}

bool TimelineModel::NormalisePoses() {
    std::vector<TimelineMark>* poses = RowOrNull(1);
    if (m_context.mode != TimelineMode::Motion || poses == nullptr || poses->empty() ||
        poses->front().time <= 0) {
        return false;
    }
    // Every pose moves back by the first one's time, for example poses at 30 and 80 become 0 and
    // 50; the first is the earliest because the row is kept sorted.
    const int shift = poses->front().time;
    for (TimelineMark& pose : *poses) {
        pose.time -= shift;
    }
    return true;
}

int TimelineModel::Overrun(int start, int length) const {
    // Summed in 64 bits so start + length cannot overflow, then clamped to int. On the motion
    // timeline, start 550 with length 100 gives 50; a negative result is the room left.
    const long long over = static_cast<long long>(start) + length - m_context.EndTime();
    return static_cast<int>(std::clamp<long long>(over, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

std::optional<TimeRange> TimelineModel::OverlapInRow(int row, int start, int end,
                                                     int skipIndex) const {
    const std::vector<TimelineMark>& marks = Row(row);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (static_cast<int>(i) == skipIndex) {
            continue;
        }
        // The first mark by index that overlaps wins; skipIndex lets a mark be checked against the
        // others.
        if (auto range = OverlapOf(start, end, marks[i].time, marks[i].time + marks[i].length)) {
            return range;
        }
    }
    return std::nullopt;
}

// ---- Cursor -----------------------------------------------------------------------------------

TimelineMark TimelineModel::Cursor() const {
    TimelineMark cursor = m_cursor;
    // The context's cursor time is the one kept up to date, so it overrides the copy's.
    cursor.time = m_context.cursorTime;
    return cursor;
}

int TimelineModel::SetCursorTime(int time) {
    // Times outside 0..EndTime() inclusive change nothing and give -1.
    if (time < 0 || time > m_context.EndTime()) {
        return -1;
    }
    m_context.cursorTime = time;
    m_cursor.time = time;
    return 0;
}

// ---- Mouse ------------------------------------------------------------------------------------

// The mark under the point, in the canvas's order (first hit wins): the pose markers from the
// last to the first, the cursor, the option rows from their first bar to their last; on the
// scenario canvas the motion boxes from the last to the first, then the cursor. Returns the index
// in row (0 for the cursor), or -1.
int TimelineModel::HitTest(int x, int y, int& row) const {
    const TimelineContext& c = m_context;
    // Hit boxes are in screen x, so the scroll is taken off the timeline x.
    const auto screenX = [&c](int time) { return c.XOfTime(time) - c.scroll; };
    const auto within = [](int v, int lo, int hi) { return lo <= v && v <= hi; };
    const auto cursorHit = [&] {
        const int cx = screenX(m_context.cursorTime);
        return within(x, cx - kCursorHalfWidth, cx - kCursorHalfWidth + kCursorWidth) &&
               within(y, kCursorHitTop, kCursorHitBottom);
    };
    const auto spanHit = [&](const TimelineMark& mark, int top, int bottom) {
        const int left = screenX(mark.time);
        return within(x, left, left + c.PixelLength(mark.length)) && within(y, top, bottom);
    };

    const std::vector<TimelineMark>& first = Row(1);
    for (int i = static_cast<int>(first.size()) - 1; i >= 0; --i) {
        const TimelineMark& mark = first[static_cast<std::size_t>(i)];
        // Motion poses are hit on a fixed-width marker centred on their time; scenario boxes over
        // their pixel length, from kMotionBoxTop down to the client height less
        // kMotionBoxBottomGap.
        const bool hit = c.mode == TimelineMode::Motion
                             ? within(x, screenX(mark.time) - kPoseHalfWidth,
                                      screenX(mark.time) - kPoseHalfWidth + kPoseWidth) &&
                                   within(y, kPoseHitTop, kPoseHitBottom)
                             : spanHit(mark, kMotionBoxTop, c.clientHeight - kMotionBoxBottomGap);
        if (hit) {
            row = 1;
            return i;
        }
    }
    if (cursorHit()) {
        row = 0;
        return 0;
    }
    // Each option row is a strip of its own at OptionBarTop(r - 2); the scenario canvas has only 2
    // rows, so this loop does not run there.
    for (int r = 2; r < c.Rows(); ++r) {
        const int top = OptionBarTop(r - 2);
        const std::vector<TimelineMark>& bars = Row(r);
        for (std::size_t i = 0; i < bars.size(); ++i) {
            if (spanHit(bars[i], top, top + kOptionBarHeight)) {
                row = r;
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

bool TimelineModel::Press(int x, int y) {
    EndOpenDrag();  // a release that never came
    // The selection before the press is kept so that a rejected drop can give it back.
    m_saved = {m_selectedRow, m_selectedRow >= 0 ? SelectedIndex(m_selectedRow) : -1};
    m_dragMode = DragMode::None;
    m_dragged = false;
    m_rowAtPress.clear();
    int row = -1;
    const int index = HitTest(x, y, row);
    if (index < 0) {
        // A press on empty space drops the selection and starts no drag.
        ClearSelection();
        m_capturing = false;
        return false;
    }
    Select(row, index);
    // The time at the press is kept to tell later whether the drag left the mark where it was.
    m_timeAtPress =
        row == 0 ? m_context.cursorTime : Row(row)[static_cast<std::size_t>(index)].time;
    if (row > 0) {
        // A copy of the pressed row, to restore on a rejected drop and to find which marks moved.
        m_rowAtPress = Row(row);
    }
    m_lastX = x;
    m_capturing = true;
    return true;
}

// Moves the dragged marks by step pixels, held on the timeline, and gives them the time of
// their new place (truncated, so a drag snaps to what one pixel represents at this zoom).
void TimelineModel::ApplyStep(int step) {
    const TimelineContext& c = m_context;
    const int xEnd = c.XEnd();
    const auto hold = [](int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); };
    if (m_selectedRow == 0) {
        // The cursor's x is held between time 0 and the end before being turned back into a time.
        const int x = hold(c.XOfTime(m_context.cursorTime) + step, kTimelineOrigin, xEnd);
        SetCursorTime(c.TimeOfX(x));
        return;
    }
    std::vector<TimelineMark>* marks = RowOrNull(m_selectedRow);
    const int index = SelectedIndex(m_selectedRow);
    if (marks == nullptr || index < 0 || index >= static_cast<int>(marks->size())) {
        return;
    }
    // Poses are placed by their centre, bars and boxes by their left edge.
    const bool centred = KindOfRow(m_selectedRow) == MarkKind::Pose;
    // The highest x a mark's reference point (centre or left edge) may take.
    const auto highest = [&](const TimelineMark& mark) {
        return centred ? xEnd : xEnd - c.PixelLength(mark.length);
    };
    const auto place = [&](TimelineMark& mark, int x) {
        mark.time = c.TimeOfX(x);
        if (!centred) {
            // A bar's pixel length is truncated, so its left edge may reach a time whose end
            // lies past the timeline: the start is held so that the mark ends on it.
            mark.time = hold(mark.time, 0, c.EndTime() - mark.length);
        }
    };
    if (m_dragMode == DragMode::WithFollowers) {
        int shift = step;
        if (shift < 0) {
            // The shift is cut so the selected mark stops at time 0 and the last mark at its
            // highest place; all marks from the selected one to the end then move by the same
            // pixel shift.
            shift = std::max(shift, kTimelineOrigin - c.XOfTime((*marks)[index].time));
        } else {
            const TimelineMark& last = marks->back();
            shift = std::min(shift, highest(last) - c.XOfTime(last.time));
        }
        for (std::size_t i = static_cast<std::size_t>(index); i < marks->size(); ++i) {
            place((*marks)[i], c.XOfTime((*marks)[i].time) + shift);
        }
        return;
    }
    TimelineMark& mark = (*marks)[static_cast<std::size_t>(index)];
    // A single mark is held between the origin and its highest x before its time is taken.
    place(mark, hold(c.XOfTime(mark.time) + step, kTimelineOrigin, highest(mark)));
}

std::optional<TimelineNotice> TimelineModel::Move(int x, bool moveAltogether) {
    // Moves without a capture, without a selection, or to the same x change nothing.
    if (!m_capturing || m_selectedRow < 0 || x == m_lastX) {
        return std::nullopt;
    }
    // A step longer than the timeline moves a mark no further than one as long as it does.
    const long long reach = m_context.XEnd();
    // The difference is taken in 64 bits and clamped to ±XEnd(), so x - m_lastX cannot overflow
    // int.
    const int step =
        static_cast<int>(std::clamp(static_cast<long long>(x) - m_lastX, -reach, reach));
    m_lastX = x;
    switch (m_selectedRow) {
        case 0:
            m_dragMode = DragMode::Cursor;
            break;
        case 1:
            m_dragMode = moveAltogether ? DragMode::WithFollowers : DragMode::One;
            break;
        default:
            // Rows 2 and up map to Bar2 and the values after it, so DragMode's bar values must
            // stay consecutive in row order.
            m_dragMode =
                static_cast<DragMode>(static_cast<int>(DragMode::Bar2) + m_selectedRow - 2);
            break;
    }
    m_dragged = true;
    ApplyStep(step);
    if (m_selectedRow == 0) {
        // A cursor drag reports at once whether the cursor is back at its press time.
        return TimelineNotice{0, m_context.cursorTime == m_timeAtPress, 0};
    }
    return std::nullopt;
}

// Why the dragged marks may not stay where they are, or none. Checked first as the canvas always
// did (one mark against the others; a mark with its followers against the marks before the
// selected one); then every pair in which a mark moved, since marks that move together are each
// snapped to a pixel of their own and may meet.
std::optional<TimelineMessage> TimelineModel::DropConflict(DragMode mode) const {
    const std::vector<TimelineMark>& marks = Row(m_selectedRow);
    const int selected = SelectedIndex(m_selectedRow);
    const int count = static_cast<int>(marks.size());
    // Poses conflict only when two share a time; bars and boxes conflict when their spans overlap.
    const bool points = KindOfRow(m_selectedRow) == MarkKind::Pose;
    const int overlapMessage =
        m_context.mode == TimelineMode::Motion ? kMsgOptionOverlaps : kMsgMotionOverlaps;
    const auto conflict = [&](int i, int j) -> std::optional<TimelineMessage> {
        const TimelineMark& a = marks[static_cast<std::size_t>(i)];
        const TimelineMark& b = marks[static_cast<std::size_t>(j)];
        if (points) {
            if (a.time == b.time) {
                return TimelineMessage{kMsgPoseOverlaps, {a.time}};
            }
            return std::nullopt;
        }
        if (auto range = OverlapOf(a.time, a.time + a.length, b.time, b.time + b.length)) {
            return TimelineMessage{overlapMessage, {range->from, range->to}};
        }
        return std::nullopt;
    };
    if (mode == DragMode::WithFollowers) {
        // A mark with its followers is checked only against the marks before the selected one,
        // which did not move.
        for (int i = selected; i < count; ++i) {
            for (int j = 0; j < selected; ++j) {
                if (auto message = conflict(i, j)) {
                    return message;
                }
            }
        }
    } else {
        for (int j = 0; j < count; ++j) {
            if (j == selected) {
                continue;
            }
            if (auto message = conflict(selected, j)) {
                return message;
            }
        }
    }
    const auto moved = [&](int i) {
        // Indexes match the press copy because the row is not re-sorted during a drag.
        return i < static_cast<int>(m_rowAtPress.size()) &&
               marks[static_cast<std::size_t>(i)].time !=
                   m_rowAtPress[static_cast<std::size_t>(i)].time;
    };
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            // A moved mark is checked against every unmoved one and against each later moved one,
            // so each pair is checked once.
            if (i != j && moved(i) && (j > i || !moved(j))) {
                if (auto message = conflict(i, j)) {
                    return message;
                }
            }
        }
    }
    return std::nullopt;
}

DropResult TimelineModel::FinishDrag() {
    DropResult result;
    if (!m_capturing) {
        return result;
    }
    // The capture ends before any check, so a second call returns an empty result.
    m_capturing = false;
    const DragMode mode = m_dragMode;
    const bool dragged = m_dragged;
    m_dragMode = DragMode::None;
    m_dragged = false;

    if (m_selectedRow == 0) {
        m_rowAtPress.clear();
        // A cursor drop cannot conflict; it only reports whether the cursor returned to its press
        // time.
        result.notice = TimelineNotice{0, m_context.cursorTime == m_timeAtPress, 0};
        return result;
    }
    const int row = m_selectedRow;
    // A press with no movement reports the mark as unchanged at its selected index.
    if (RowOrNull(row) == nullptr || !dragged) {
        m_rowAtPress.clear();
        if (RowOrNull(row) != nullptr) {
            result.notice = TimelineNotice{row, true, SelectedIndex(row)};
        }
        return result;
    }
    result.message = DropConflict(mode);
    if (result.message) {
        // On a conflict the row returns to its copy from the press and the earlier selection is
        // restored.
        m_rows[static_cast<std::size_t>(row)] = std::move(m_rowAtPress);
        m_rowAtPress.clear();
        Select(m_saved.row, m_saved.index);
        return result;
    }
    m_rowAtPress.clear();
    // The dropped mark is found again by id after sorting, as it may have passed others.
    const int movedId = SelectedId(row);
    SortRow(row);
    const int index = IndexOfId(row, movedId);
    const bool unchanged = Row(row)[static_cast<std::size_t>(index)].time == m_timeAtPress;
    // Moving the first pose away from 0 shifts every pose back, so the drop then counts as a
    // change and reports index 0.
    const bool normalised = row == 1 && NormalisePoses();
    result.notice = TimelineNotice{row, unchanged && !normalised, normalised ? 0 : index};
    return result;
}

}  // namespace zqx
