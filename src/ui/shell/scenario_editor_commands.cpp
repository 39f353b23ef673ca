/*
 * Turns the main window's scenario commands and the scenario pane's signals into edits of the
 * scenario the services currently hold. Each edit goes through m_document, so it lands on the
 * canvas model and the scenario together and is recorded as an undo step. Every edit path ends in
 * Edit or UndoRedo: these tell the playback driver only when something changed, and ShowInfo then
 * refills the pane's fields from the canvas model. A loaded or replaced scenario goes through
 * ScenarioReplaced, which lays it out on the canvas before resetting the history. The scenario is
 * never stored here: each call asks the services for it, and edits do nothing without one.
 */
#include "ui/shell/scenario_editor_commands.h"

#include <QDialog>
#include <utility>

#include "core/base/captions.h"
#include "core/editors/pick_list.h"
#include "core/shell/project_flows.h"
#include "core/shell/timeline_files.h"
#include "ui/editors/scenario_editor_pane.h"
#include "ui/shell/playback_driver.h"
#include "ui/widgets/user_choices.h"
#include "ui/windows/pick_list_dialog.h"

namespace zqx {

// The document source is a lambda holding a copy of the services, so the history always reads
// whichever scenario the services hold at that moment, not a pointer taken here.
ScenarioEditorCommands::ScenarioEditorCommands(const ScenarioEditorContext& context,
                                               QObject* parent)
    : QObject(parent),
      m_c(context),
      m_document(context.services, context.pane->ScenarioCanvas(), EditedDocument::Scenario,
                 kMarkScenario, [services = context.services] { return services.Scenario(); }) {
    connect(Canvas(), &CDrawScenarioEditor::Notified, this, &ScenarioEditorCommands::OnNotified);
    // The canvas's cursor follows playback.
    connect(context.services.playback, &PlaybackDriver::ScenarioCursorMoved, Canvas(),
            &CDrawScenarioEditor::SetCursorTime);
    connect(m_c.pane, &TimelinePane::PickChosen, this, &ScenarioEditorCommands::OnMotionChosen);
    connect(m_c.pane, &TimelinePane::FieldEdited, this, &ScenarioEditorCommands::OnFieldEdited);
}

CDrawScenarioEditor* ScenarioEditorCommands::Canvas() const {
    return m_c.pane->ScenarioCanvas();
}

bool ScenarioEditorCommands::Run(Command command) {
    switch (command) {
        case Command::ScenarioZoomIn:
            Canvas()->ZoomIn();
            return true;
        case Command::ScenarioZoomOut:
            Canvas()->ZoomOut();
            return true;
        case Command::AddMotion:
            AddMotion();
            return true;
        case Command::DeleteMotion:
            Edit(caption::kDeleteMotion, zqx::DeleteMotion);
            return true;
        case Command::SaveScenario:
            // The history is marked clean only when ScenarioSaved is called, not by this call
            // itself.
            m_c.saveItem(SavedItem::Scenario(Scenario()));
            return true;
        case Command::LoadScenario:
            LoadScenario();
            return true;
        case Command::Undo:
        case Command::Redo:
            // Undo and Redo are shared with the other editors: they are claimed only while the
            // current mode edits the scenario, and false lets another handler take them.
            if (EditedDocumentOf(m_c.services.state->Mode()) != EditedDocument::Scenario) {
                return false;
            }
            UndoRedo(command == Command::Undo);
            return true;
        default:
            return false;
    }
}

void ScenarioEditorCommands::Edit(int caption, const EditCommand& command) {
    // The player is told only when the edit changed something; the info fields are shown anew
    // either way, so a refused edit still leaves them matching the model.
    if (m_document.Run(caption, command).changed) {
        m_c.services.playback->ScenarioEdited();
    }
    ShowInfo();
}

// Field and pick edits are taken only with a scenario, outside trimming, and while no robot
// procedure keeps the session busy.
bool ScenarioEditorCommands::FieldsUsable() const {
    return Scenario() != nullptr && !m_c.services.state->Trimming() &&
           !DocumentCommandsBusy(m_c.services);
}

void ScenarioEditorCommands::AddMotion() {
    const CProjectData* project = m_c.services.Project();
    CAddMotionDlg dialog(project, m_c.services.window);
    // The dialog is shown only when there is a project; otherwise the command ends without asking.
    if (project == nullptr || m_c.services.choices->Exec(dialog) != QDialog::Accepted) {
        return;
    }
    // The name is copied out first because the lambda below captures by reference and runs inside
    // Edit, while dialog, name and project are still alive.
    const std::string name = dialog.ChosenName();
    Edit(caption::kAddMotion, [&](ScenarioTimeline& t, CScenarioData& s) {
        return zqx::AddMotion(t, s, *project, name);
    });
}

void ScenarioEditorCommands::LoadScenario() {
    CProjectData* project = m_c.services.Project();
    // Unsaved scenario changes are asked about first, and a Yes saves through saveItem; a cancel,
    // or no project or scenario, ends the load before any file dialog.
    if (project == nullptr || Scenario() == nullptr ||
        !AskSaveQuestions(
            m_c.services.state->Marks() & kMarkScenario, *m_c.services.messages,
            [this](SaveQuestion) { return m_c.saveItem(SavedItem::Scenario(Scenario())); })) {
        return;
    }
    const std::optional<std::filesystem::path> path =
        ChooseDocumentFile(m_c.services, caption::kLoadScenario, project->ScenarioFolder(),
                           caption::kScenarioFileFilter);
    if (!path.has_value()) {
        return;
    }
    DocumentFileRead<CScenarioData> read = LoadScenarioIntoProject(*path, *project);
    // ShowReadFailure returns true only when the read reported neither a message nor a refusal, so
    // any failure stops here with the current scenario untouched.
    if (!ShowReadFailure(m_c.services, read.message, read.refusalCaption)) {
        return;
    }
    *Scenario() = std::move(read.document);
    m_c.services.playback->LoadScenario();
    ScenarioReplaced();
    m_c.services.rebuildTree();
}

void ScenarioEditorCommands::ScenarioReplaced() {
    if (CScenarioData* scenario = Scenario()) {
        // The layout works on a copy of the canvas model, which Restore then puts back into the
        // canvas in one step.
        ScenarioTimeline laid = Canvas()->Model();
        const std::vector<TimelineMessage> messages = LayOutScenario(laid, *scenario);
        Canvas()->Restore(laid);
        Canvas()->SetCursorTime(0);
        m_document.Show(messages);
    }
    // Reset runs after the layout so that the clean snapshot is the laid-out state; it also runs
    // without a scenario, and still republishes the change mark and the Undo captions then.
    m_document.Reset();
    MotionListChanged();
}

void ScenarioEditorCommands::MotionListChanged() {
    m_c.pane->SetPickNames(PickListNames(m_c.services.Project(), PickListKind::Motion));
    ShowInfo();
}

void ScenarioEditorCommands::ScenarioSaved() {
    m_document.Saved();
}

void ScenarioEditorCommands::UndoRedo(bool undo) {
    // The player is told only when Undo or Redo reports a change; both report none without a
    // scenario.
    if (undo ? m_document.Undo() : m_document.Redo()) {
        m_c.services.playback->ScenarioEdited();
    }
    ShowInfo();
}

void ScenarioEditorCommands::OnNotified(int first, int second) {
    CScenarioData* scenario = Scenario();
    if (scenario == nullptr) {
        return;
    }
    const NoticeAction action =
        ScenarioNotice(Canvas()->Model(), *scenario, NoticeOf(first, second));
    if (action.seek.has_value()) {
        m_c.services.playback->SeekScenario(*action.seek);
    }
    if (action.changed) {
        // A drag is recorded from the state kept after the last step rather than from a snapshot
        // taken here, because the canvas reports it only once it is over.
        m_document.RecordDrag(caption::kEditMoveMotion);
        m_c.services.playback->ScenarioEdited();
    }
    if (action.refresh) {
        ShowInfo();
    }
}

void ScenarioEditorCommands::OnMotionChosen(const std::string& name) {
    // The first entry puts the selected box's motion name back.
    const CProjectData* project = m_c.services.Project();
    // An empty name is ignored; ShowInfo below runs in every case, refilling the pane from the
    // model even when nothing was edited.
    if (FieldsUsable() && project != nullptr && !name.empty()) {
        Edit(caption::kEditChangeMotion, [&](ScenarioTimeline& t, CScenarioData& s) {
            return ChangeSelectedMotion(t, s, *project, *m_c.settings, name);
        });
    }
    ShowInfo();
}

void ScenarioEditorCommands::OnFieldEdited(std::size_t index, const QString& text) {
    const std::string typed = text.toStdString();
    // Only the time field is handled. The check box state is read before the edit and passed along
    // with the typed text.
    if (FieldsUsable() && index == ScenarioEditorPane::kTimeField) {
        const bool together = m_c.pane->MoveAltogetherChecked();
        Edit(caption::kEditMoveMotion, [&](ScenarioTimeline& t, CScenarioData& s) {
            return SetSelectedMotionStart(t, s, *m_c.settings, typed, together);
        });
    }
    ShowInfo();
}

void ScenarioEditorCommands::ShowInfo() {
    const CScenarioData* scenario = Scenario();
    // Without a scenario the pane gets an empty ScenarioInfo.
    m_c.pane->ShowInfo(scenario != nullptr ? ScenarioInfoOf(Canvas()->Model(), *scenario)
                                           : ScenarioInfo{});
}

}  // namespace zqx
