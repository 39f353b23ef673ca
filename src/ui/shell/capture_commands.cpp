/*
 * Runs Capture and Select Capture in a fixed order: the enabling checks, the save question, a
 * ping, the optional selection window, the reads, and then the result applied to the current pose.
 * Both link procedures go through RunProcedure with one reverse table taken from the session, so
 * the ping and the reads use the same one. m_selection persists between runs and feeds both the
 * selection window and the row flags of the reads.
 */
#include "ui/shell/capture_commands.h"

#include <QDialog>
#include <optional>
#include <utility>
#include <vector>

#include "core/link/capture.h"
#include "core/shell/capture_flow.h"
#include "ui/shell/robot_session.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/user_choices.h"
#include "ui/windows/capture_selection_dialog.h"

namespace zqx {

CaptureCommands::CaptureCommands(CaptureContext context) : m_context(std::move(context)) {}

// Each link message is shown in the order the procedure reported it, its arguments turned into
// TextArg.
void CaptureCommands::ShowMessages(const std::vector<LinkMessage>& messages) {
    for (const LinkMessage& m : messages) {
        m_context.services.messages->Show(
            m.number, std::vector<TextArg>(m.args.begin(), m.args.end()), m.extra);
    }
}

bool CaptureCommands::Run(Command command) {
    if (command != Command::Capture && command != Command::SelectCapture) {
        return false;
    }
    RunCapture(command == Command::SelectCapture);
    return true;
}

void CaptureCommands::RunCapture(bool select) {
    MainState& state = *m_context.services.state;
    RobotSession& session = *m_context.services.session;
    // Checked before the save question, so a busy session, or a state where capture is not
    // allowed, asks the user nothing.
    if (session.Busy() ||
        !CaptureAllowed(state, m_context.services.Project(), m_context.services.CurrentPose())) {
        return;
    }
    if (!AskSaveQuestions(state.Marks() & kMarkPose0, *m_context.services.messages,
                          m_context.savePose)) {
        return;
    }
    // The save may have replaced nothing, but look the objects up again after it.
    CProjectData* project = m_context.services.Project();
    CPoseData* pose = m_context.services.CurrentPose();
    // Checked again with the pointers looked up after the save. These are the project and pose
    // used for the rest of the run.
    if (!CaptureAllowed(state, project, pose)) {
        return;
    }
    const ReverseTable reverse = session.Reverse();
    auto ping = RunProcedure(session, m_context.services.View(),
                             [&reverse](SerialPort* port, LinkReporter& reporter) {
                                 return CapturePing(RobotLink(port, reverse), reporter);
                             });
    if (!ping.has_value()) {
        return;
    }
    // When the ping fails, its own messages are shown and the capture ends before any dialog or
    // read.
    if (!ping->result) {
        ShowMessages(ping->messages);
        return;
    }
    // Without Select Capture the selection stays empty, and MakeCaptureInputs gets no row flags.
    std::optional<std::vector<bool>> selection;
    if (select) {
        CaptureSelectionDialog dialog(
            CaptureSelectionRows(*project, pose, *m_context.services.editor, m_selection),
            m_selection, m_context.services.window);
        if (m_context.services.choices->Exec(dialog) != QDialog::Accepted) {
            return;
        }
        // Takes one flag for each entry of the project's servo table.
        selection = m_selection.RowFlags(static_cast<int>(project->ServoTable()->Size()));
    }
    const CaptureInputs inputs =
        MakeCaptureInputs(*project, *pose, *m_context.services.editor, *m_context.catalogue,
                          session.Trims(), std::move(selection));
    auto run = RunProcedure(session, m_context.services.View(),
                            [&inputs, &reverse](SerialPort* port, LinkReporter& reporter) {
                                return CaptureAngles(RobotLink(port, reverse), inputs, reporter);
                            });
    if (!run.has_value()) {
        return;
    }
    // The pose is replaced only after the reads have run. The refresh comes before the messages,
    // so the new values are already on screen behind the message boxes.
    ApplyCapturedPose(std::move(run->result), *pose, state);
    m_context.services.refresh();
    ShowMessages(run->messages);
}

}  // namespace zqx
