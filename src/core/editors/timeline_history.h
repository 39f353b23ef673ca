#pragma once

// TimelineHistory: the undo and redo of one timeline document (the motion with the motion
// canvas's marks, the scenario with the scenario canvas's boxes), as whole snapshots.
//
// How it works: a snapshot is the canvas's model (marks, selection, id counters) together with
// the document. The owner keeps the history in step with what it shows: Reset after a load or a
// new lay-out (the history is emptied and this state is the saved one); Record after every edit
// that changed something, with the snapshot before it and the one after it. Undo hands the
// snapshot before the edit to the owner's apply function, Redo the one after; the owner puts
// both parts in place (the canvas takes the marks and keeps its view) and derives its change
// mark from IsClean. Kept() is the state after the last recorded, undone or redone edit: a drag,
// which the owner learns of only when it is over, is recorded against it.
//
// It is an EditHistory underneath (core/editors/edit_history.h): a new edit after an undo drops
// the redo tail, a depth limit keeps the newest edits, the clean mark follows the saved state.
// The history holds copies; it never points into the document or the canvas.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/editors/edit_history.h"

namespace zqx {

template <typename Timeline, typename Document>
struct TimelineSnapshot {
    Timeline timeline;
    Document document;

    bool operator==(const TimelineSnapshot&) const = default;
};

template <typename Timeline, typename Document>
class TimelineHistory {
public:
    using Snapshot = TimelineSnapshot<Timeline, Document>;
    // Puts a snapshot in place (the canvas's marks and selection, the document).
    using Apply = std::function<void(const Snapshot& snapshot)>;

    TimelineHistory(Snapshot current, Apply apply, std::size_t maxDepth = EditHistory::kUnlimited)
        : m_history(maxDepth), m_kept(std::move(current)), m_apply(std::move(apply)) {
        m_history.MarkClean();
    }
    TimelineHistory(const TimelineHistory&) = delete;
    TimelineHistory& operator=(const TimelineHistory&) = delete;

    // A document was loaded or laid out anew: no edit is left, and this state is the saved one.
    void Reset(Snapshot current) {
        m_history.Clear();
        m_history.MarkClean();
        m_kept = std::move(current);
    }

    // An edit took the document from `before` to `after`. Nothing is recorded when the two are
    // equal. The edit's name is a caption number.
    void Record(int caption, Snapshot before, Snapshot after) {
        if (before == after) {
            m_kept = std::move(after);
            return;
        }
        auto done = std::make_shared<bool>(true);
        auto from = std::make_shared<const Snapshot>(std::move(before));
        auto to = std::make_shared<const Snapshot>(std::move(after));
        Edit edit;
        edit.caption = caption;
        // The first run is the edit the owner has made already.
        edit.redo = [this, done, to] {
            if (*done) {
                *done = false;
            } else {
                m_apply(*to);
            }
            m_kept = *to;
            return true;
        };
        edit.undo = [this, from] {
            m_apply(*from);
            m_kept = *from;
        };
        m_history.Request(std::move(edit));
    }
    // The same, from the state after the last recorded edit (a drag).
    void RecordFromKept(int caption, Snapshot after) { Record(caption, m_kept, std::move(after)); }

    bool Undo() { return m_history.Undo(); }
    bool Redo() { return m_history.Redo(); }

    // The caption numbers of the edits Undo and Redo would take (0: none).
    int UndoCaption() const { return m_history.UndoCaption().value_or(0); }
    int RedoCaption() const { return m_history.RedoCaption().value_or(0); }

    // The document as it is now has been saved.
    void MarkClean() { m_history.MarkClean(); }
    // Undo and redo have brought the document back to its saved state: no change mark.
    bool IsClean() const { return m_history.IsClean(); }

    const Snapshot& Kept() const { return m_kept; }

private:
    EditHistory m_history;
    Snapshot m_kept;
    Apply m_apply;
};

}  // namespace zqx
