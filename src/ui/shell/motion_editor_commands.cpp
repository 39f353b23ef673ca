/*
 * Carries out the motion editor's commands: zoom, adding and deleting poses and options, making a
 * pose file, saving and loading the motion, undo and redo, and the pane's pose pick, typed fields
 * and canvas notifications. Every change to the motion goes through Edit, which runs a core edit
 * on the timeline document (which keeps the history) and tells the playback driver only when
 * something changed. Almost every path ends in ShowInfo, so the pane's info fields reflect the
 * motion even after a refused edit. The motion and canvas are read from the context at each call,
 * and MotionReplaced must follow any replacement of the motion so the canvas layout and the
 * history match it.
 */
#include "ui/shell/motion_editor_commands.h"

#include <QDialog>
#include <utility>

#include "core/base/captions.h"
#include "core/editors/pick_list.h"
#include "core/shell/project_flows.h"
#include "core/shell/timeline_files.h"
#include "ui/editors/motion_editor_pane.h"
#include "ui/shell/playback_driver.h"
#include "ui/widgets/user_choices.h"
#include "ui/windows/add_option_dialog.h"
#include "ui/windows/pick_list_dialog.h"

namespace zqx {

// The document's motion comes from a lambda holding a copy of the services, so each call reads
// whatever motion the services hold at that moment.
MotionEditorCommands::MotionEditorCommands(const MotionEditorContext& context, QObject* parent)
    : QObject(parent),
      m_c(context),
      m_document(context.services, context.pane->MotionCanvas(), EditedDocument::Motion,
                 kMarkMotion, [services = context.services] { return services.Motion(); }) {
    // OnNotified may seek playback, record a change in the history or refresh the info fields.
    connect(Canvas(), &CDrawZaziraDavaro::Notified, this, &MotionEditorCommands::OnNotified);
    // The canvas's cursor follows playback.
    connect(context.services.playback, &PlaybackDriver::MotionCursorMoved, Canvas(),
            &CDrawZaziraDavaro::SetCursorTime);
    // The pose pick and the typed fields become undoable edits through Edit.
    connect(m_c.pane, &TimelinePane::PickChosen, this, &MotionEditorCommands::OnPoseChosen);
    connect(m_c.pane, &TimelinePane::FieldEdited, this, &MotionEditorCommands::OnFieldEdited);
}

CDrawZaziraDavaro* MotionEditorCommands::Canvas() const {
    return m_c.pane->MotionCanvas();
}

// Returns true for each command it owns, even when that command ends up doing nothing; Undo and
// Redo are claimed only while the current mode edits the motion, so another editor can take them
// otherwise.
bool MotionEditorCommands::Run(Command command) {
    switch (command) {
        case Command::MotionZoomIn:
            Canvas()->ZoomIn();
            return true;
        case Command::MotionZoomOut:
            Canvas()->ZoomOut();
            return true;
        case Command::AddPose:
            AddPose();
            return true;
        case Command::DeletePose:
            // `load` is true so a motion player that was not loaded yet loads and renders once
            // after the delete.
            Edit(caption::kDeletePose, zqx::DeletePose, true);
            return true;
        case Command::AddOption:
            AddOption();
            return true;
        case Command::DeleteOption:
            Edit(caption::kDeleteOption, zqx::DeleteOption, true);
            return true;
        case Command::MakePose:
            MakePose();
            return true;
        case Command::SaveMotion:
            // The save result is not used here; MotionSaved is what marks the history as saved.
            m_c.saveItem(SavedItem::Motion(Motion()));
            return true;
        case Command::LoadMotion:
            LoadMotion();
            return true;
        case Command::Undo:
        case Command::Redo:
            if (EditedDocumentOf(m_c.services.state->Mode()) != EditedDocument::Motion) {
                return false;
            }
            UndoRedo(command == Command::Undo);
            return true;
        default:
            return false;
    }
}

// Only a change reaches playback, with `load` passed on; ShowInfo runs either way, so a refused
// edit still shows the current values.
void MotionEditorCommands::Edit(int caption, const EditCommand& command, bool load) {
    if (m_document.Run(caption, command).changed) {
        m_c.services.playback->MotionEdited(load);
    }
    ShowInfo();
}

// Typed values and picks need a motion, no trimming and no busy document commands.
bool MotionEditorCommands::FieldsUsable() const {
    return Motion() != nullptr && !m_c.services.state->Trimming() &&
           !DocumentCommandsBusy(m_c.services);
}

void MotionEditorCommands::AddPose() {
    CAddPoseDlg dialog(m_c.services.Project(), m_c.services.window);
    // A cancelled dialog leaves the motion and the history untouched.
    if (m_c.services.choices->Exec(dialog) != QDialog::Accepted) {
        return;
    }
    const std::string name = dialog.ChosenName();
    // Edit runs the lambda before this function returns, so the reference to the local name stays
    // valid.
    Edit(
        caption::kAddPose,
        [&name](MotionTimeline& t, CMotionData& m) { return zqx::AddPose(t, m, name); }, true);
}

void MotionEditorCommands::AddOption() {
    AddOptionDialog dialog(*m_c.settings, *m_c.services.messages, m_c.services.window);
    if (m_c.services.choices->Exec(dialog) != QDialog::Accepted) {
        return;
    }
    const AddOptionChoice choice = dialog.Choice();
    Edit(
        caption::kAddOption,
        [&choice](MotionTimeline& t, CMotionData& m) {
            return zqx::AddOption(t, m, choice.kind, choice.length);
        },
        true);
}

void MotionEditorCommands::MakePose() {
    // The pose shown while the motion is edited, saved as a pose file of the project; its change
    // mark stays as it was.
    CPoseData* pose = m_c.services.PoseSlot(1);
    MainState& state = *m_c.services.state;
    // The mark is read before the save so it can be set again after a successful write when it was
    // set before.
    const bool marked = state.HasMark(kMarkPose1);
    if (pose != nullptr && m_c.saveItem(SavedItem::Pose(pose, 1)) && marked) {
        state.SetMark(kMarkPose1);
    }
}

void MotionEditorCommands::LoadMotion() {
    CProjectData* project = m_c.services.Project();
    // The load ends without a project or motion, or when AskSaveQuestions returns false for an
    // unsaved motion.
    if (project == nullptr || Motion() == nullptr ||
        !AskSaveQuestions(
            m_c.services.state->Marks() & kMarkMotion, *m_c.services.messages,
            [this](SaveQuestion) { return m_c.saveItem(SavedItem::Motion(Motion())); })) {
        return;
    }
    const std::optional<std::filesystem::path> path = ChooseDocumentFile(
        m_c.services, caption::kLoadMotion, project->MotionFolder(), caption::kMotionFileFilter);
    if (!path.has_value()) {
        return;
    }
    DocumentFileRead<CMotionData> read = LoadMotionIntoProject(*path, *project);
    // A false result leaves the current motion in place.
    if (!ShowReadFailure(m_c.services, read.message, read.refusalCaption)) {
        return;
    }
    *Motion() = std::move(read.document);
    m_c.services.playback->LoadMotion();
    MotionReplaced();
    m_c.services.rebuildTree();
}

void MotionEditorCommands::MotionReplaced() {
    if (CMotionData* motion = Motion()) {
        // The layout runs on a copy of the canvas model, which is then restored as a whole; the
        // cursor goes back to 0 and the layout messages are shown.
        MotionTimeline laid = Canvas()->Model();
        const std::vector<TimelineMessage> messages = LayOutMotion(laid, *motion);
        Canvas()->Restore(laid);
        Canvas()->SetCursorTime(0);
        m_document.Show(messages);
    }
    // Reset runs even without a motion, so no history is left over from a motion that is gone.
    m_document.Reset();
    PoseListChanged();
}

void MotionEditorCommands::PoseListChanged() {
    m_c.pane->SetPickNames(PickListNames(m_c.services.Project(), PickListKind::Pose));
    ShowInfo();
}

void MotionEditorCommands::MotionSaved() {
    m_document.Saved();
}

void MotionEditorCommands::UndoRedo(bool undo) {
    // Playback is told only when something was undone or redone, and with `load` false, so a
    // player that was not loaded stays unloaded.
    if (undo ? m_document.Undo() : m_document.Redo()) {
        m_c.services.playback->MotionEdited(false);
    }
    ShowInfo();
}

void MotionEditorCommands::OnNotified(int first, int second) {
    CMotionData* motion = Motion();
    if (motion == nullptr) {
        return;
    }
    const TimelineNotice notice = NoticeOf(first, second);
    const NoticeAction action = MotionNotice(Canvas()->Model(), *motion, notice);
    if (action.seek.has_value()) {
        m_c.services.playback->SeekMotion(*action.seek);
    }
    if (action.changed) {
        // A change on row 1 is recorded under the move-pose caption; any other row is recorded
        // under the move-option caption.
        m_document.RecordDrag(notice.row == 1 ? caption::kEditMovePose : caption::kEditMoveOption);
        m_c.services.playback->MotionEdited(false);
    }
    if (action.refresh) {
        ShowInfo();
    }
}

void MotionEditorCommands::OnPoseChosen(const std::string& name) {
    // The first entry puts the selected pose's name back.
    if (FieldsUsable() && !name.empty()) {
        // `load` is false: renaming the selected pose reloads only a player that is already
        // loaded.
        Edit(
            caption::kEditChangePose,
            [&name](MotionTimeline& t, CMotionData& m) { return RenameSelectedPose(t, m, name); },
            false);
    }
    ShowInfo();
}

void MotionEditorCommands::OnFieldEdited(std::size_t index, const QString& text) {
    const std::string typed = text.toStdString();
    // When fields are unusable the typed text is dropped and ShowInfo puts the shown values back.
    if (!FieldsUsable()) {
        ShowInfo();
    } else if (index == MotionEditorPane::kTimeField) {
        // The checkbox is read once here and captured, so the edit uses its state at the moment of
        // typing.
        const bool together = m_c.pane->MoveAltogetherChecked();
        Edit(
            caption::kEditMovePose,
            [&](MotionTimeline& t, CMotionData& m) {
                return SetSelectedPoseTime(t, m, *m_c.settings, typed, together);
            },
            false);
    } else if (index == MotionEditorPane::kLengthField) {
        Edit(
            caption::kEditOptionLength,
            [&](MotionTimeline& t, CMotionData& m) {
                return SetSelectedOptionLength(t, m, *m_c.settings, typed);
            },
            false);
    }
}

void MotionEditorCommands::ShowInfo() {
    const CMotionData* motion = Motion();
    // Without a motion the pane gets an empty MotionInfo, which clears the fields.
    m_c.pane->ShowInfo(motion != nullptr ? MotionInfoOf(Canvas()->Model(), *motion, *m_c.settings)
                                         : MotionInfo{});
}

}  // namespace zqx
