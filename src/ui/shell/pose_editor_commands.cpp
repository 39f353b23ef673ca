/*
 * Carries out the pose editor's buttons and field edits for the main window. Each command first
 * checks that a project is open, and usually that a current pose exists. Where the pose would be
 * replaced, it asks the save question. It then calls a core step that reads, resets or edits the
 * pose, marks what changed and refreshes the window. Robot output goes through SendCommands or
 * SendWholePose over the shared session, and a failed send does not undo the pose. Run maps the
 * Command enum onto these members, while the pane calls the two field edits directly.
 */
#include "ui/shell/pose_editor_commands.h"

#include <QApplication>
#include <utility>

#include "core/base/captions.h"
#include "core/base/message_numbers.h"
#include "core/editors/pose_reset.h"
#include "core/link/link_procedure.h"
#include "core/shell/pose_editor_flows.h"
#include "core/shell/project_flows.h"
#include "ui/editors/pose_editor_pane.h"
#include "ui/shell/robot_session.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/user_choices.h"

namespace zqx {

// m_beep starts as the toolkit beep; SetBeep can replace it, and EditCaptureThreshold checks that
// it is non-empty before calling it.
PoseEditorCommands::PoseEditorCommands(const PoseEditorContext& context)
    : m_c(context), m_beep([] { QApplication::beep(); }) {}

// Returns true for each of the ten pose editor commands, whether or not the command went on to do
// anything; any other command returns false so the caller can route it elsewhere.
bool PoseEditorCommands::Run(Command command) {
    switch (command) {
        case Command::Synch:
            Synch();
            return true;
        case Command::Transmission:
            Transmission();
            return true;
        case Command::InitPose:
            InitPose();
            return true;
        case Command::SavePose:
            SavePose();
            return true;
        case Command::LoadPose:
            LoadPose();
            return true;
        case Command::LoadTC:
            LoadTC();
            return true;
        case Command::TempSave:
            TempSave();
            return true;
        case Command::TempLoad:
            TempLoad();
            return true;
        case Command::TorqueOn:
            TorqueAll(true);
            return true;
        case Command::TorqueOff:
            TorqueAll(false);
            return true;
        default:
            return false;
    }
}

// Replaces the pose in the slot the state names as current with a new heap object moved from pose.
// The old object in that slot is destroyed, so a CPoseData* taken from CurrentPose before this
// call no longer points at the current pose.
void PoseEditorCommands::SetCurrentPose(CPoseData&& pose) {
    (*m_c.services.poses)[static_cast<std::size_t>(m_c.services.state->PoseSlot())] =
        std::make_unique<CPoseData>(std::move(pose));
}

// Passes whether kMarkPose0 is set among the state's marks. When a save is chosen, the callback
// saves slot 0's pose as slot 0 through the context's saveItem, whatever the current slot.
bool PoseEditorCommands::AskPoseSaveQuestion() {
    return AskSaveQuestions(m_c.services.state->Marks() & kMarkPose0, *m_c.services.messages,
                            [this](SaveQuestion) {
                                return m_c.saveItem(SavedItem::Pose(m_c.services.PoseSlot(0), 0));
                            });
}

// Opens in the project's pose folder with the pose file filter; Project() is dereferenced here, so
// callers check it first.
std::optional<std::filesystem::path> PoseEditorCommands::ChoosePoseFile(int titleCaption) {
    return m_c.services.choices->OpenFile(m_c.services.window, Caption(titleCaption),
                                          Project()->PoseFolder(),
                                          QtFileFilter(LoadCaption(caption::kPoseFileFilter)));
}

// Sets whichever mark the state reports for the current pose slot, so an edit in any slot marks
// that slot.
void PoseEditorCommands::SetPoseMark() {
    m_c.services.state->SetMark(m_c.services.state->CurrentPoseMark());
}

// An empty list counts as success without touching the session. Otherwise the commands are written
// inside SendNow: ran is false when the session refused, and sent is false when the core send
// failed. Either failure shows exactly one message, the first one the reporter recorded, or
// kMsgServoTransferFailed when it recorded none.
bool PoseEditorCommands::SendCommands(const std::vector<ServoCommand>& commands) {
    if (commands.empty()) {
        return true;
    }
    RecordingReporter reporter;
    bool sent = false;
    const bool ran = m_c.services.session->SendNow(
        [&](const RobotLink& link) { sent = SendServoCommands(link, commands, reporter); });
    if (!ran || !sent) {
        // The failure the send reported (the robot lost), or the transfer failure.
        m_c.services.messages->Show(reporter.Messages().empty()
                                        ? kMsgServoTransferFailed
                                        : reporter.Messages().front().number);
    }
    return ran && sent;
}

// Shows a message that carries only a caption, with the Message's other fields left at their
// defaults.
void PoseEditorCommands::ShowRefusal(int caption) {
    Message message;
    message.caption = caption;
    m_c.services.messages->Show(message);
}

// ---- whole poses -----------------------------------------------------------------------------

void PoseEditorCommands::Transmission() {
    // Sends whether or not the editor is synchronised; the send's result is ignored and the window
    // refreshes either way.
    if (Project() == nullptr || CurrentPose() == nullptr) {
        return;
    }
    SendWholePose(m_c.services, WholePoseKind::Transmission, *CurrentPose());
    m_c.services.refresh();
}

void PoseEditorCommands::Synch() {
    if (Project() == nullptr) {
        return;
    }
    // Synch is a toggle. Turning it off sends nothing. Turning it on needs a current pose and a
    // successful SendWholePose, so a refused send leaves the editor unsynchronised.
    if (m_c.services.state->Synchronised()) {
        m_c.services.state->SetSynchronised(false);
    } else if (CurrentPose() != nullptr &&
               SendWholePose(m_c.services, WholePoseKind::SynchOn, *CurrentPose())) {
        // The robot follows the edits only once it holds the whole pose.
        m_c.services.state->SetSynchronised(true);
    }
    m_c.services.refresh();
}

void PoseEditorCommands::InitPose() {
    CPoseData* pose = CurrentPose();
    if (Project() == nullptr || pose == nullptr || Project()->ServoTable() == nullptr) {
        return;
    }
    // No or Cancel ends the command, and so does a save question that returns false.
    if (m_c.services.messages->Ask(kMsgInitPoseQuestion, QuestionButtons::YesNoCancel) !=
            Answer::Yes ||
        !AskPoseSaveQuestion()) {
        return;
    }
    // The pointer is read again after the dialogs, which may have run saveItem, rather than
    // trusting the one taken before them.
    pose = CurrentPose();
    ResetPoseToServoTable(*pose, *Project()->ServoTable());
    if (m_c.services.state->Synchronised()) {
        // Only a synchronised editor pushes the reset pose; the send's result is not checked, so
        // the pose stays reset even if the send fails.
        SendWholePose(m_c.services, WholePoseKind::InitPose, *pose);
    }
    SetPoseMark();
    m_c.services.refresh();
}

// ---- files -----------------------------------------------------------------------------------

void PoseEditorCommands::SavePose() {
    if (Project() == nullptr || CurrentPose() == nullptr) {
        return;
    }
    // Saves the current slot's pose under the current slot index, whereas the save question always
    // saves slot 0; the result of saveItem is ignored.
    m_c.saveItem(SavedItem::Pose(CurrentPose(), m_c.services.state->PoseSlot()));
    m_c.services.refresh();
}

void PoseEditorCommands::LoadPose() {
    if (Project() == nullptr || !AskPoseSaveQuestion()) {
        return;
    }
    const std::optional<std::filesystem::path> path = ChoosePoseFile(caption::kLoadPose);
    if (!path.has_value()) {
        return;
    }
    PoseFileRead read = LoadPoseIntoProject(*path, *Project());
    // The refusal caption is checked before Ok(), so a refused file shows only its caption and
    // never the read's message.
    if (read.refusalCaption != 0) {
        ShowRefusal(read.refusalCaption);
        return;
    }
    if (!read.Ok()) {
        m_c.services.messages->Show(read.message);
        return;
    }
    // On success the pose replaces the current slot and the corrected notice may show again. The
    // kMarkPose0 mark is cleared, not the current slot's mark, and the tree is rebuilt before the
    // refresh.
    SetCurrentPose(std::move(read.pose));
    m_c.services.state->SetCorrectedNoticeShown(false);
    m_c.services.state->ClearMark(kMarkPose0);
    m_c.services.rebuildTree();
    m_c.services.refresh();
}

void PoseEditorCommands::TempSave() {
    if (CurrentPose() == nullptr) {
        return;
    }
    // SaveTempPose returns 0 on success, or else a message number to show.
    if (const int message = SaveTempPose(*CurrentPose()); message != 0) {
        m_c.services.messages->Show(message);
    }
}

void PoseEditorCommands::TempLoad() {
    if (Project() == nullptr || !AskPoseSaveQuestion()) {
        return;
    }
    // Reads the fixed temp pose path; unlike LoadPose, this clears no mark and does not rebuild
    // the tree.
    PoseFileRead read = ReadEditorPose(TempPosePath());
    if (!read.Ok()) {
        m_c.services.messages->Show(read.message);
        return;
    }
    SetCurrentPose(std::move(read.pose));
    m_c.services.refresh();
}

void PoseEditorCommands::LoadTC() {
    if (Project() == nullptr || Project()->ServoTable() == nullptr || !AskPoseSaveQuestion()) {
        return;
    }
    // The file is chosen before the current pose is looked up, so a cancelled dialog and a missing
    // pose both end the command without a message.
    const std::optional<std::filesystem::path> path = ChoosePoseFile(caption::kLoadTC);
    CPoseData* pose = CurrentPose();
    if (!path.has_value() || pose == nullptr) {
        return;
    }
    const PoseFileRead read = ReadEditorPose(*path);
    if (!read.Ok()) {
        m_c.services.messages->Show(read.message);
        return;
    }
    // Only torque and compliance are copied from the file into the current pose. The mark is set
    // only when the copy reports a change, while a synchronised editor sends the load-TC commands
    // in either case.
    if (CopyTorqueAndCompliance(read.pose, *pose)) {
        SetPoseMark();
    }
    if (m_c.services.state->Synchronised()) {
        SendCommands(
            BuildLoadTcCommands(*Project()->ServoTable(), *pose, m_c.services.session->Trims()));
    }
    m_c.services.refresh();
}

// ---- torque ----------------------------------------------------------------------------------

void PoseEditorCommands::TorqueAll(bool on) {
    // Needs an open port. The editor's torque state is updated before the send, so a refused send
    // still leaves the pane showing the new torque.
    if (Project() == nullptr || !m_c.services.session->Connected()) {
        return;
    }
    const CServoTable* servos = Project()->ServoTable();
    // A missing servo table gives a servo count of 0.
    m_c.services.editor->SetAllTorque(on, servos != nullptr ? servos->Size() : 0,
                                      static_cast<std::size_t>(Project()->Groups.Count()));
    SendCommands({TorqueAllCommand(on)});
    m_c.pane->ShowGroups(Project(), *m_c.services.editor);
    m_c.services.refresh();
    const CServoParamData* selected =
        servos != nullptr ? servos->Get(m_c.services.state->SelectedServoRow()) : nullptr;
    // After Torque-on, the pane's group combo moves to the group holding the selected row's servo
    // id; with no servo table or no servo at that row, no group is selected.
    if (on && selected != nullptr) {
        m_c.pane->SelectGroup(GroupComboIndexOfServo(Project()->Groups, selected->Id, true));
    }
}

// ---- field edits -----------------------------------------------------------------------------

void PoseEditorCommands::EditServoField(ServoField field, int step, const ServoFieldTexts& fields) {
    CPoseData* pose = CurrentPose();
    if (Project() == nullptr || pose == nullptr || Project()->ServoTable() == nullptr) {
        return;
    }
    // Gathers the selected row, the trimming and synch flags, the spin step and the session's
    // trims for the core edit; maxTorqueLimit is filled only when the row has a servo.
    PoseEditContext context;
    context.row = m_c.services.state->SelectedServoRow();
    context.trimming = m_c.services.state->Trimming();
    context.synchronised = m_c.services.state->Synchronised();
    context.spinStep = m_c.settings->SpinStep();
    context.trims = m_c.services.session->Trims();
    if (const CServoParamData* servo = Project()->ServoTable()->Get(context.row)) {
        context.maxTorqueLimit = MaxTorqueFieldLimit(*servo, *m_c.catalogue);
    }
    const PoseEditOutcome out =
        zqx::EditServoField(field, step, fields, context, *Project(), *pose, *m_c.services.editor);
    // An edit the core did not apply changes nothing and sends nothing.
    if (!out.applied) {
        return;
    }
    if (out.poseChanged) {
        SetPoseMark();
    }
    if (out.projectChanged) {
        m_c.services.state->SetMark(kMarkProject);
    }
    // Sends whatever the core returned; an empty list makes SendCommands return at once.
    SendCommands(out.sends);
    // The list, and the fields as the pose now holds them (out.fields).
    m_c.services.refresh();
}

void PoseEditorCommands::EditCaptureThreshold(const QString& text, int step) {
    if (Project() == nullptr) {
        return;
    }
    // The core parses the field's bytes and the step against the current setting. It returns the
    // new setting, whether it changed, and the field's text and beep flag.
    const ThresholdEdit edit =
        zqx::EditCaptureThreshold(ToBytes(text), step, Project()->CaptureSetting);
    if (edit.field.beep && m_beep) {
        m_beep();
    }
    // The setting is written back even when unchanged, and only a change marks the project. The
    // field always shows the core's text, so refused input is replaced.
    Project()->CaptureSetting = edit.captureSetting;
    if (edit.changed) {
        m_c.services.state->SetMark(kMarkProject);
    }
    m_c.pane->ShowCaptureThreshold(edit.field.text);
}

}  // namespace zqx
