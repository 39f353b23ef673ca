/*
 * Carries out the trimming commands against the open project's servo table and the robot session.
 * Each command checks the connection and trimming state, runs its board procedure through
 * RunProcedure, then copies any trims it got back into the session and shows the procedure's
 * messages. Start and Stop switch the window's mode through changeMode; Start does so before its
 * procedure, and returns to the pose editor when the procedure does not run or does not start. Run
 * gates all five commands on a project with a servo table and an idle session. After a handled
 * command it resets the progress bar and calls refresh and rebuildTree.
 */
#include "ui/shell/trimming_commands.h"

#include <QProgressBar>
#include <QWidget>
#include <utility>

#include "core/base/captions.h"
#include "core/base/message_numbers.h"
#include "core/link/trimming.h"
#include "core/model/trimming_file.h"
#include "core/shell/project_flows.h"
#include "core/shell/trimming_flows.h"
#include "ui/shell/robot_session.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/user_choices.h"

namespace zqx {

namespace {

QString TrimmingFileFilter() {
    return QtFileFilter(LoadCaption(caption::kTrimmingFileFilter));
}

}  // namespace

TrimmingCommands::TrimmingCommands(TrimmingContext context) : m_c(std::move(context)) {}

bool TrimmingCommands::Run(Command command) {
    // Without a project, a servo table or an idle session, the five trimming commands still return
    // true although nothing runs; any other command gives false.
    if (!Project() || Project()->ServoTable() == nullptr || m_s.session->Busy()) {
        return command == Command::Trimming || command == Command::SaveTrimming ||
               command == Command::TrimmingTransfer || command == Command::TransferTrimFromFile ||
               command == Command::SaveTrimToFile;
    }
    switch (command) {
        case Command::Trimming:
            if (m_s.state->Trimming()) {
                Stop();
            } else {
                Start();
            }
            break;
        case Command::SaveTrimming:
            SaveTrimming();
            break;
        case Command::TrimmingTransfer:
            Transfer();
            break;
        case Command::TransferTrimFromFile:
            TransferTrimFromFile();
            break;
        case Command::SaveTrimToFile:
            SaveTrimToFile();
            break;
        default:
            return false;
    }
    // Reached only for a handled command, whatever its own outcome: the progress bar goes back to
    // 0 and the window refreshes and rebuilds its tree.
    m_s.progress->setValue(0);
    m_s.refresh();
    m_s.rebuildTree();
    return true;
}

void TrimmingCommands::ShowMessages(const std::vector<LinkMessage>& messages) {
    for (const LinkMessage& m : messages) {
        m_s.messages->Show(m.number, {}, m.extra);
    }
}

void TrimmingCommands::Start() {
    // The pose editor's pose is reset when it carried changes, whether or not the answer to the
    // save question saved them.
    const std::uint32_t marks = m_s.state->Marks();
    // Starting needs a connection and an answer to the save question for the pose editor's mark; a
    // cancel ends here before anything changes.
    if (!m_s.state->Connected() || !m_c.askSaveQuestions(marks & kMarkPose0)) {
        return;
    }
    const CServoTable& servos = *Project()->ServoTable();
    // When ResetEditorPoseForTrimming reports a change, the pose mark is set so the editor pose
    // counts as changed.
    if (CPoseData* editorPose = Slot(0);
        editorPose != nullptr && ResetEditorPoseForTrimming(marks, *editorPose, servos)) {
        m_s.state->SetMark(kMarkPose0);
    }
    // The mode changes before the procedure runs; the branches below put the pose editor back when
    // the procedure did not run or did not start.
    m_c.changeMode(EditMode::Trimming);
    auto run = RunProcedure(
        *m_s.session, m_s.View(),
        [servos, reverse = m_s.session->Reverse(), servoTime = Project()->ServoTime](
            SerialPort* port, LinkReporter& reporter) {
            return StartTrimming(RobotLink(port, reverse), servos, servoTime, reporter);
        });
    if (!run.has_value()) {
        m_c.changeMode(EditMode::PoseEditor);
        return;
    }
    // Trims the board reported are kept even when trimming did not start, and are shown in the
    // trim pose slot when that slot holds a pose.
    if (run->result.trims) {
        m_s.session->SetTrims(*run->result.trims);
        if (CPoseData* trimPose = Slot(kTrimPoseSlot)) {
            ShowTrimsInTrimPose(*trimPose, servos, *run->result.trims);
        }
    }
    if (!run->result.Started()) {
        m_c.changeMode(EditMode::PoseEditor);
    }
    ShowMessages(run->messages);
}

void TrimmingCommands::Stop() {
    // Stop leaves the trimming mode before the procedure and whatever its result; messages are
    // shown only when the procedure ran.
    m_c.changeMode(EditMode::PoseEditor);
    auto run = RunProcedure(*m_s.session, m_s.View(), [](SerialPort* port, LinkReporter& reporter) {
        return StopTrimming(RobotLink(port), reporter);
    });
    if (run.has_value()) {
        ShowMessages(run->messages);
    }
}

void TrimmingCommands::SaveTrimming() {
    const CPoseData* trimPose = Slot(kTrimPoseSlot);
    if (trimPose == nullptr || !m_s.state->Trimming()) {
        return;
    }
    const ProjectFlowStatus status = zqx::SaveTrimming(*trimPose);
    // A status other than Ok doubles as the number of the message shown.
    if (status != ProjectFlowStatus::Ok) {
        m_s.messages->Show(static_cast<int>(status));
    }
}

void TrimmingCommands::Transfer() {
    const CPoseData* trimPose = Slot(kTrimPoseSlot);
    if (trimPose == nullptr || !m_s.state->Trimming() || !m_s.state->Connected()) {
        return;
    }
    const TrimTable trims = TrimsFromTrimPose(*trimPose, *Project()->ServoTable());
    auto run =
        RunProcedure(*m_s.session, m_s.View(), [trims](SerialPort* port, LinkReporter& reporter) {
            return TransferTrimPose(RobotLink(port), trims, reporter);
        });
    if (!run.has_value()) {
        return;
    }
    // The board stores these trims now; it works with them once trimming stops.
    if (run->result) {
        m_s.session->SetTrims(trims);
    }
    ShowMessages(run->messages);
}

void TrimmingCommands::SaveTrimToFile() {
    if (!m_s.state->Connected() || m_s.state->Trimming()) {
        return;
    }
    auto run = RunProcedure(*m_s.session, m_s.View(), [](SerialPort* port, LinkReporter& reporter) {
        return ReadBoardTrims(RobotLink(port), reporter);
    });
    if (!run.has_value()) {
        return;
    }
    // Messages are shown before the result is checked, so a failed read still reports its
    // messages.
    ShowMessages(run->messages);
    if (!run->result) {
        return;
    }
    // The board works with its stored trims after the reload: the editor's copy follows.
    m_s.session->SetTrims(*run->result);
    // The session already holds the board's trims here, so cancelling the save dialog keeps them.
    const std::optional<std::filesystem::path> path = m_s.choices->SaveFile(
        m_s.window, Caption(caption::kMenuSaveTrimToFile), Project()->ProjectFolder(),
        FromBytes(std::string(kTrimPoseFileName)), TrimmingFileFilter());
    // Cancelling the dialog writes nothing and shows nothing; only a failed write shows the save
    // failure message.
    if (path && WriteTrimmingFile(*path, *run->result) != TrimmingFileStatus::Ok) {
        m_s.messages->Show(Message{kMsgSaveTrimmingFailed, {}, {}, 0, {}}, MessageIcon::None);
    }
}

void TrimmingCommands::TransferTrimFromFile() {
    if (!m_s.state->Connected() || m_s.state->Trimming()) {
        return;
    }
    const std::optional<std::filesystem::path> path = m_s.choices->OpenFile(
        m_s.window, Caption(caption::kMenuTransferTrimFromFile),
        LoadProjectDialogFolder(Project(), *m_c.settings), TrimmingFileFilter());
    if (!path) {
        return;
    }
    // A file that does not read stops the command before the board is contacted.
    const TrimmingFileResult read = ReadTrimmingFileForTransfer(*path);
    if (read.status != TrimmingFileStatus::Ok) {
        m_s.messages->Show(Message{kMsgLoadTrimmingFailed, {}, {}, 0, {}}, MessageIcon::None);
        return;
    }
    auto run = RunProcedure(*m_s.session, m_s.View(),
                            [trims = read.trims](SerialPort* port, LinkReporter& reporter) {
                                return TransferTrimTable(RobotLink(port), trims, reporter);
                            });
    if (!run.has_value()) {
        return;
    }
    if (run->result.trims) {
        m_s.session->SetTrims(*run->result.trims);
    }
    ShowMessages(run->messages);
}

}  // namespace zqx
