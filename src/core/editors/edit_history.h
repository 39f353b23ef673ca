#pragma once

// EditHistory: the undo and redo record of one edited document (a motion, a scenario, a pose).
//
// How it works: the owner of the document (its editor; the timeline canvases) turns every user
// edit into an Edit: the caption number of its name, a redo operation that makes the edit and an
// undo operation that takes it back. Request runs redo once. A redo that refuses returns false
// and must have changed nothing; the history then records nothing either, so a refused edit
// leaves the document and the history exactly as they were (an undone edit can still be redone).
// A redo that succeeds is recorded right after the current position, and the edits that had been
// undone past that position are dropped: they can no longer be redone. Undo runs the undo of the
// edit before the position and steps back; Redo runs the redo of the edit after it again and
// steps forward.
//
// What it owns: the recorded operations and whatever they captured, never the document itself.
// Who calls it: the document's owner, on the thread that owns the document; the operations run
// on that thread inside Request, Undo and Redo. Guarantees:
// - edits are undone in the reverse of the order they were done, and redone in that order;
// - an operation that runs may not use the history: a Request, Undo or Redo made from inside an
//   operation is refused and changes nothing;
// - with a depth limit, only the newest `limit` edits are kept: the oldest is forgotten (it can
//   no longer be undone) when a new one is recorded;
// - the clean mark: MarkClean says that the document as it is now is the saved one (the owner
//   calls it after loading and after saving). IsClean tells whether undo and redo have brought the
//   document back to that state, and is the document's change mark. Once the saved state has left
//   the history (dropped with the redo tail, or forgotten under the depth limit), no undo or redo
//   reaches it again: the document stays changed until the next MarkClean.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace zqx {

struct Edit {
    int caption = 0;             // caption number of the edit's name, for "Undo"/"Redo" menus
    std::function<bool()> redo;  // makes the edit; false: refused, and nothing changed
    std::function<void()> undo;  // takes the edit back; called only after redo succeeded
};

class EditHistory {
public:
    static constexpr std::size_t kUnlimited = 0;

    // maxDepth: how many edits are kept at the most; kUnlimited keeps every edit.
    explicit EditHistory(std::size_t maxDepth = kUnlimited);

    // Runs edit.redo and records the edit when it succeeds. False, and nothing recorded or
    // dropped, when the redo refuses, when redo or undo is missing (then nothing runs), or when
    // called from inside an operation.
    bool Request(Edit edit);

    bool CanUndo() const { return m_position > 0; }
    bool CanRedo() const { return m_position < m_edits.size(); }
    // Caption numbers of the edits Undo and Redo would take; none when there is nothing to take.
    std::optional<int> UndoCaption() const;
    std::optional<int> RedoCaption() const;
    // Edits that can be undone, and edits that can be redone.
    std::size_t UndoCount() const { return m_position; }
    std::size_t RedoCount() const { return m_edits.size() - m_position; }

    // Takes back the last done edit. False when there is none (or inside an operation).
    bool Undo();
    // Makes the last undone edit again. False when there is none (or inside an operation), or
    // when its redo refuses this time: then nothing changes and it stays the edit to redo.
    bool Redo();

    // Forgets every edit. The document does not change, so neither does IsClean.
    void Clear();

    // The document as it is now is the saved one.
    void MarkClean() { m_clean = m_position; }
    bool IsClean() const { return m_clean == m_position; }

private:
    // Forgets the oldest edits beyond the depth limit.
    void Trim();

    std::size_t m_maxDepth;
    std::vector<Edit> m_edits;
    std::size_t m_position = 0;              // edits [0, m_position) are done
    std::optional<std::size_t> m_clean = 0;  // the position of the saved state, if still held
    bool m_running = false;                  // an operation is running
};

}  // namespace zqx
