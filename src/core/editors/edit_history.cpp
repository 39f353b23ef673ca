/*
 * Implements the history as a vector of edits and a position splitting done edits from undone
 * ones, plus an optional clean position and a running flag. Request, Undo and Redo refuse while
 * the flag is set, and set it through the Running guard for the length of the user operation.
 */
#include "core/editors/edit_history.h"

#include <utility>

namespace zqx {

namespace {

// Marks an operation as running for as long as it lives.
class Running {
public:
    // The destructor clears the flag on every exit path, including an early return or an
    // exception.
    explicit Running(bool& flag) : m_flag(flag) { m_flag = true; }
    ~Running() { m_flag = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    bool& m_flag;
};

}  // namespace

EditHistory::EditHistory(std::size_t maxDepth) : m_maxDepth(maxDepth) {}

bool EditHistory::Request(Edit edit) {
    if (m_running || !edit.redo || !edit.undo) {
        return false;
    }
    {
        // The guard's block ends before recording, so only the redo call runs with the flag set.
        Running running(m_running);
        if (!edit.redo()) {
            return false;
        }
    }
    // Example: three edits saved (clean 3), one undone (position 2); a new edit drops edit 3, so
    // clean 3 is reset.
    if (m_clean && *m_clean > m_position) {
        m_clean.reset();  // the saved state was among the undone edits dropped now
    }
    // Drops the redo tail.
    m_edits.resize(m_position);
    m_edits.push_back(std::move(edit));
    ++m_position;
    Trim();
    return true;
}

std::optional<int> EditHistory::UndoCaption() const {
    if (!CanUndo()) {
        return std::nullopt;
    }
    return m_edits[m_position - 1].caption;
}

std::optional<int> EditHistory::RedoCaption() const {
    if (!CanRedo()) {
        return std::nullopt;
    }
    return m_edits[m_position].caption;
}

bool EditHistory::Undo() {
    if (m_running || !CanUndo()) {
        return false;
    }
    Running running(m_running);
    // Undo cannot refuse, so the position always steps back.
    m_edits[m_position - 1].undo();
    --m_position;
    return true;
}

bool EditHistory::Redo() {
    if (m_running || !CanRedo()) {
        return false;
    }
    Running running(m_running);
    if (!m_edits[m_position].redo()) {
        return false;
    }
    ++m_position;
    return true;
}

void EditHistory::Clear() {
    const bool clean = IsClean();
    m_edits.clear();
    m_position = 0;
    // A clean history keeps clean at position 0; otherwise no state counts as saved until the next
    // MarkClean.
    m_clean = clean ? std::optional<std::size_t>(0) : std::nullopt;
}

void EditHistory::Trim() {
    if (m_maxDepth == kUnlimited || m_edits.size() <= m_maxDepth) {
        return;
    }
    // Example: limit 3, four edits after the push; one is forgotten, position 4 becomes 3, clean 0
    // is reset, clean 2 becomes 1.
    const std::size_t forget = m_edits.size() - m_maxDepth;
    m_edits.erase(m_edits.begin(), m_edits.begin() + static_cast<std::ptrdiff_t>(forget));
    m_position -= forget;
    if (m_clean && *m_clean < forget) {
        m_clean.reset();  // the saved state was before the forgotten edits
    } else if (m_clean) {
        *m_clean -= forget;
    }
}

}  // namespace zqx
