#pragma once

// TimelineDocument: what the motion and the scenario editor commands share: one document (the
// motion, the scenario) edited on one canvas, with its undo and redo history and its change mark.
//
// How it works: an edit runs inside the canvas's Apply (so the canvas shows its own message,
// 100..106, and repaints), then the command's own messages are shown (17, 23, 52, ...). An edit
// that changed something is recorded as one step from the state before it to the state after it
// (the canvas's model and the document: TimelineHistory); a drag, which the canvas reports when
// it is over, is recorded against the state kept after the last step. Undo and redo put a whole
// snapshot back: the canvas takes its marks, selection and id counters and keeps its view; the
// document is replaced. After each of them the document's change mark is what the history's clean
// mark says (an undo back to the saved state clears it), and the main state learns the names of
// the edits that Undo and Redo would take next (the Edit menu's captions and enabling).
//
// It owns the history only; the canvas is the pane's and the document the main window's.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/editors/timeline_history.h"
#include "core/shell/main_state.h"
#include "core/shell/timeline_edit.h"
#include "ui/shell/command_services.h"
#include "ui/widgets/message_sink.h"

namespace zqx {

// What Load Motion and Load Scenario share with each other and the editors' field edits:
// while a robot procedure runs the window takes no edits.
bool DocumentCommandsBusy(const CommandServices& services);
// The open dialog of a motion or scenario file, in `folder`.
std::optional<std::filesystem::path> ChooseDocumentFile(const CommandServices& services,
                                                        int titleCaption,
                                                        const std::filesystem::path& folder,
                                                        int filterCaption);
// Shows the failure of a read (its message, or the refusal of the file's name); true when there
// was none.
bool ShowReadFailure(const CommandServices& services, int message, int refusalCaption);

template <typename Canvas, typename Timeline, typename Document>
class TimelineDocument {
public:
    using History = TimelineHistory<Timeline, Document>;
    using Snapshot = typename History::Snapshot;
    // The document being edited, or nullptr (no project).
    using DocumentSource = std::function<Document*()>;

    TimelineDocument(const CommandServices& services, Canvas* canvas, EditedDocument which,
                     std::uint32_t mark, DocumentSource document)
        : m_services(services),
          m_canvas(canvas),
          m_which(which),
          m_mark(mark),
          m_document(std::move(document)),
          m_history(Snapshot{canvas->Model(), Document()}, [this](const Snapshot& snapshot) {
              m_canvas->Restore(snapshot.timeline);
              if (Document* document = m_document()) {
                  *document = snapshot.document;
              }
          }) {}
    TimelineDocument(const TimelineDocument&) = delete;
    TimelineDocument& operator=(const TimelineDocument&) = delete;

    Canvas* View() const { return m_canvas; }
    Document* Edited() const { return m_document(); }

    // Runs a command on the canvas's model and the document; shows its messages after the
    // canvas's; records it as one step named `caption` when it changed something. Nothing runs
    // without a document.
    TimelineEdit Run(int caption,
                     const std::function<TimelineEdit(Timeline&, Document&)>& command) {
        Document* document = m_document();
        if (document == nullptr) {
            return {};
        }
        const Snapshot before{m_canvas->Model(), *document};
        TimelineEdit edit;
        m_canvas->Apply([&](Timeline& timeline) {
            edit = command(timeline, *document);
            return edit.canvas;
        });
        Show(edit.messages);
        if (edit.changed) {
            m_history.Record(caption, before, Snapshot{m_canvas->Model(), *document});
            Publish();
        }
        return edit;
    }

    // A mark was dragged and the document has taken the marks over: one step from the kept state.
    void RecordDrag(int caption) {
        if (Document* document = m_document()) {
            m_history.RecordFromKept(caption, Snapshot{m_canvas->Model(), *document});
            Publish();
        }
    }

    // A document was loaded or laid out anew: no step is left and this state is the saved one.
    void Reset() {
        if (Document* document = m_document()) {
            m_history.Reset(Snapshot{m_canvas->Model(), *document});
        }
        Publish();
    }
    // The document was written to its file.
    void Saved() {
        m_history.MarkClean();
        Publish();
    }

    bool Undo() { return m_document() != nullptr && Publish(m_history.Undo()); }
    bool Redo() { return m_document() != nullptr && Publish(m_history.Redo()); }

    void Show(const std::vector<TimelineMessage>& messages) const {
        for (const TimelineMessage& m : messages) {
            m_services.messages->Show(m.number, std::vector<TextArg>(m.args.begin(), m.args.end()));
        }
    }

private:
    // The change mark and the Edit menu follow the history.
    bool Publish(bool changed = true) {
        MainState& state = *m_services.state;
        if (m_history.IsClean()) {
            state.ClearMark(m_mark);
        } else {
            state.SetMark(m_mark);
        }
        state.SetUndoCaptions(m_which, {m_history.UndoCaption(), m_history.RedoCaption()});
        if (m_services.refresh) {
            m_services.refresh();
        }
        return changed;
    }

    CommandServices m_services;
    Canvas* m_canvas;
    EditedDocument m_which;
    std::uint32_t m_mark;
    DocumentSource m_document;
    History m_history;
};

}  // namespace zqx
