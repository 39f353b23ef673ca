#pragma once

// The timeline models: everything the two timeline canvases decide, without a widget.
// MotionTimeline is the logic of the motion canvas (CDrawZaziraDavaro): the time cursor (row 0),
// pose markers (row 1) and three option rows (rows 2, 3, 4 for option kinds 0 LED 1, 1 LED 2,
// 2 buzzer). ScenarioTimeline is the logic of the scenario canvas (CDrawScenarioEditor): the
// cursor (row 0) and the motion boxes (row 1). TimelineModel is what they share: the context,
// the rows of marks, the selection, the press / move / drop of the mouse with its drag modes,
// the cursor.
//
// A model knows nothing of pose contents, option values or motion names: per mark it holds an
// id, a time and, for bars and boxes, a length. Its owner keys the motion or scenario data by the
// ids handed out here (one counter per row, never reset or reused while the model lives).
//
// How a canvas uses it: it forwards the left-button press (Press), the moves while the button is
// down (Move) and the release or the window's deactivation (FinishDrag), and repaints after each.
// What a user's edit means to the owner comes back as a TimelineNotice, which the canvas posts
// asynchronously to the owner. A refusal that the user must hear of comes back as a
// TimelineMessage (numbers 100..106 with their integer arguments), which the canvas's owner
// shows; the model itself shows nothing.
//
// Refusals: an operation that refuses returns -1 (or false) and changes nothing, except that a
// refused drop puts the dragged marks back at their times at the press and restores the
// selection saved at the press.
//
// Models are values: copying one copies every mark, the selection and the context, and two
// models compare equal when all of it is equal (a press's memory for its drop only while the
// mouse is captured). The editor's undo keeps copies.

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "core/editors/timeline_context.h"

namespace zqx {

inline constexpr int kMotionTimelineMarkLimit = 20;    // poses and bars together
inline constexpr int kScenarioTimelineMarkLimit = 15;  // motion boxes

// Sizes and places of the marks, in canvas client pixels; the hit areas have inclusive bounds.
// Cursor and pose markers are sprites of kTimelineSpriteHeight drawn at y kTimelineSpriteTop,
// centred on the x of their time; bars and boxes start at the x of their start.
inline constexpr int kTimelineSpriteTop = 1;
inline constexpr int kTimelineSpriteHeight = 88;
inline constexpr int kCursorHalfWidth = 8;
inline constexpr int kCursorWidth = 17;
inline constexpr int kCursorHitTop = 1;  // hit area x - 8 .. x + 9, y 1 .. 27
inline constexpr int kCursorHitBottom = 27;
inline constexpr int kPoseHalfWidth = 16;
inline constexpr int kPoseWidth = 33;
inline constexpr int kPoseHitTop = 61;  // hit area x - 16 .. x + 17, y 61 .. 87
inline constexpr int kPoseHitBottom = 87;
inline constexpr int kOptionBarHeight = 13;  // hit area x .. x + pixel length, top .. top + 13
// The top of the bars of option kind 0, 1, 2 (rows 2, 3, 4).
constexpr int OptionBarTop(int kind) {
    return 27 + 12 * kind;
}
// Motion boxes cover y kMotionBoxTop .. client height - kMotionBoxBottomGap (also their hit area).
inline constexpr int kMotionBoxTop = 12;
inline constexpr int kMotionBoxBottomGap = 30;

// Bit of TimelineNotice::First: the mark's time equals its time at the press (and, on the pose
// row, no normalisation happened).
inline constexpr int kTimelineUnchangedBit = 0x8000;

// What the owner learns after a press-release on a mark, or at each move of a dragged cursor.
struct TimelineNotice {
    int row = 0;             // 0 cursor, 1 pose / motion box, 2..4 option rows
    bool unchanged = false;  // kTimelineUnchangedBit
    int index = 0;           // the mark's index in its row after re-sorting (0 for the cursor)
    int First() const { return row | (unchanged ? kTimelineUnchangedBit : 0); }
    bool operator==(const TimelineNotice&) const = default;
};

// A message the owner shows (caption message 0, warning icon): its number and arguments.
struct TimelineMessage {
    int number = 0;
    std::vector<int> args;
    bool operator==(const TimelineMessage&) const = default;
};

// The result of an operation: value -1 = refused; message set when the user is told why.
struct TimelineResult {
    int value = -1;
    std::optional<TimelineMessage> message;
    bool Refused() const { return value < 0; }

    static TimelineResult Done(int value) { return {value, std::nullopt}; }
    // Refused without a word (limits, unknown ids, empty slots).
    static TimelineResult Silent() { return {}; }
    // Refused with message number and its arguments.
    static TimelineResult Told(int number, std::vector<int> args) {
        return {-1, TimelineMessage{number, std::move(args)}};
    }
    bool operator==(const TimelineResult&) const = default;
};

struct DropResult {
    std::optional<TimelineNotice> notice;    // posted to the owner when set
    std::optional<TimelineMessage> message;  // a refused drop
    bool operator==(const DropResult&) const = default;
};

// The overlap rule of bars and motion boxes: [s1, e1] against [s2, e2]; the reported range of
// the first case that applies (inside, encloses, start inside, end inside), or none. Touching
// intervals do not conflict.
struct TimeRange {
    int from = 0;
    int to = 0;
    bool operator==(const TimeRange&) const = default;
};
std::optional<TimeRange> OverlapOf(int s1, int e1, int s2, int e2);

enum class MarkKind { Cursor, Pose, OptionBar, MotionBox };

struct TimelineMark {
    MarkKind kind = MarkKind::Cursor;
    int id = -1;  // the cursor takes none
    int row = 0;
    int time = 0;    // cursor and pose: the centre line; bars and boxes: the start
    int length = 0;  // bars and boxes
    bool operator==(const TimelineMark&) const = default;
};

// Drag modes: 0 none, 1 cursor, 2 one pose (one box), 3 a pose (box) and all later ones,
// 4, 5, 6 a bar of row 2, 3, 4.
enum class DragMode : int {
    None = 0,
    Cursor = 1,
    One = 2,
    WithFollowers = 3,
    Bar2 = 4,
    Bar3 = 5,
    Bar4 = 6
};

class TimelineModel {
public:
    const TimelineContext& Context() const { return m_context; }
    TimelineContext& Context() { return m_context; }

    // --- Cursor ---
    // -1 when time < 0 or > the end time; else the cursor moves there.
    int SetCursorTime(int time);
    int GetCursorTime() const { return m_context.cursorTime; }
    // The time cursor as a mark (row 0, no id) at the cursor time.
    TimelineMark Cursor() const;

    // --- Marks ---
    // Row r (1..Rows()-1), sorted by time after every operation that re-sorts (an empty row for
    // any other r). While a mark is dragged its row keeps its order; the drop re-sorts it.
    const std::vector<TimelineMark>& Row(int row) const;
    // Marks of every row that holds marks (rows 1..4 on the motion canvas, row 1 on the
    // scenario canvas), counted as one number.
    int MarkTotal() const;

    // --- Selection ---
    int SelectedRow() const { return m_selectedRow; }  // -1 none, 0 cursor, 1..4
    // -1 none; only the selected row has an index (0 for the cursor).
    int SelectedIndex(int row) const;
    void ClearSelection();

    // --- Mouse ---
    // Left-button press at a point in canvas client coordinates: saves the selection, hit-tests
    // (the kinds' hit areas, in the canvas's order, first hit wins), selects the hit and starts
    // capturing, or clears the selection on a miss. True when a mark was hit (the canvas
    // captures the mouse). A press while a drag is still open (its release never came) first
    // finishes that drag as FinishDrag does.
    bool Press(int x, int y);
    // A mouse move with the left button down while capturing. The drag mode follows the
    // selected row (and moveAltogether for rows 1 at the moment of the move); the dragged marks
    // move by the step since the last x, clamped to the timeline, and take the time of their new
    // place. A dragged cursor returns the notice to post, telling where the cursor now is.
    std::optional<TimelineNotice> Move(int x, bool moveAltogether);
    bool Capturing() const { return m_capturing; }
    DragMode Drag() const { return m_dragMode; }
    // Button release or deactivation: checks a dragged mark's new place, re-sorts (and
    // normalises the pose row) or puts the row back as it was at the press and restores the
    // selection saved then; see DropResult. A press and release without a move changes nothing
    // and posts the mark unchanged. Nothing happens while not capturing.
    DropResult FinishDrag();

    // Equal marks, cursor, selection, context and drag state; what a press remembers for its
    // drop counts only while the mouse is captured.
    bool operator==(const TimelineModel& other) const;

protected:
    explicit TimelineModel(TimelineContext context);

    TimelineContext m_context;
    TimelineMark m_cursor;
    std::array<std::vector<TimelineMark>, kTimelineMaxRows> m_rows;
    int m_selectedRow = -1;
    std::array<int, kTimelineMaxRows> m_selectedIndex{-1, -1, -1, -1, -1};
    int m_timeAtPress = 0;
    struct SavedSelection {
        int row = -1;
        int index = -1;
        bool operator==(const SavedSelection&) const = default;
    } m_saved;
    DragMode m_dragMode = DragMode::None;
    bool m_capturing = false;
    bool m_dragged = false;
    int m_lastX = 0;
    // The pressed mark's row as it was at the press, put back by a refused drop (empty
    // otherwise).
    std::vector<TimelineMark> m_rowAtPress;

    // An edit of the rows while a drag is open (a key while the button is down) first finishes
    // the drag as a release would, so that the edit finds its rows sorted and checked.
    void EndOpenDrag();
    // The kind of the marks of a row (1..Rows()-1).
    MarkKind KindOfRow(int row) const;
    // The most marks the rows 1.. may hold together.
    int MarkLimit() const;
    std::vector<TimelineMark>* RowOrNull(int row);
    const std::vector<TimelineMark>* RowOrNull(int row) const;
    int IndexOfId(int row, int id) const;
    int SelectedId(int row) const;
    // Selects the mark at index of row (row 0: the cursor), clearing every other row's index.
    void Select(int row, int index);
    // Sorts the row by time (stable) and keeps the selection on the mark it was on.
    void SortRow(int row);
    // A new mark from the row's id counter, sorted into the row and selected; returns its id.
    int CreateMark(int row, int time, int length);
    // Removes the mark at index; the selection is cleared. False for an empty slot.
    bool EraseMark(int row, int index);
    // The pose row: when the first pose lies after 0, every pose moves back by its time, so
    // that the first keyframe lies at 0. True when the row moved.
    bool NormalisePoses();
    // How far start + length passes the end of the timeline (0 or less when it ends on it),
    // held to the int range.
    int Overrun(int start, int length) const;
    // The first bar or box of the row (other than skipIndex) whose interval [start, end]
    // overlaps the given one, with the reported range.
    std::optional<TimeRange> OverlapInRow(int row, int start, int end, int skipIndex) const;

private:
    int HitTest(int x, int y, int& row) const;
    void ApplyStep(int step);
    std::optional<TimelineMessage> DropConflict(DragMode mode) const;
};

class MotionTimeline : public TimelineModel {
public:
    // A freshly initialised motion canvas of that client size (zoom 6).
    MotionTimeline(int clientWidth, int clientHeight);

    static constexpr int OptionRow(int kind) { return kind + 2; }

    // --- Poses (row 1) ---
    TimelineResult AddPoseAtCursor();
    TimelineResult AddPoseAt(int time);
    bool DeleteSelectedPose();
    int DeletePoseAt(int index);  // 0 or -1
    TimelineResult SetPoseTime(int id, int time, bool moveAltogether);

    // --- Option bars (rows 2..4) ---
    TimelineResult AddOptionAtCursor(int kind, int length);
    TimelineResult AddOptionAt(int kind, int start, int length);
    bool DeleteSelectedOption();
    int DeleteOptionAt(int kind, int index);  // 0 or -1
    TimelineResult SetOptionLength(int kind, int id, int length);

    // --- Queries (-1 when absent) ---
    int PoseCount() const;
    int SelectedPoseId() const;
    int PoseTime(int id) const;
    int PoseIndex(int id) const;
    int PoseId(int index) const;
    int OptionCount(int kind) const;
    int SelectedOptionId(int kind) const;
    int OptionStart(int kind, int id) const;
    int OptionLength(int kind, int id) const;
    int OptionIndex(int kind, int id) const;
    int OptionId(int kind, int index) const;
    // The index of the pose at that time, or -1.
    int PoseIndexAt(int time) const;

private:
    TimelineResult AddBar(int kind, int start, int length);
};

class ScenarioTimeline : public TimelineModel {
public:
    // A freshly initialised scenario canvas of that client size (zoom 10).
    ScenarioTimeline(int clientWidth, int clientHeight);

    TimelineResult AddMotionAtCursor(int length);
    TimelineResult AddMotionAt(int start, int length);
    bool DeleteSelectedMotion();
    int DeleteMotionAt(int index);  // 0 or -1
    int DeleteMotion(int id);       // 0 or -1
    TimelineResult SetMotionStart(int id, int start, bool moveAltogether);

    int MotionCount() const;
    int SelectedMotionId() const;
    int MotionStart(int id) const;
    int MotionStartAt(int index) const;
    int MotionLength(int id) const;
    int MotionIndex(int id) const;
    int MotionId(int index) const;

private:
    TimelineResult AddBox(int start, int length);
};

}  // namespace zqx
