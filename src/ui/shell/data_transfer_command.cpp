/*
 * Lends the robot port to the data transfer window while it is open and takes it back afterwards.
 * A busy session ends the command. A released port means the robot was connected, so the main
 * window is shown as disconnected and the window opens in Transfer mode. After the modal window
 * closes, a link that had existed is reopened on the project's port and speed with its messages
 * shown, and the main window's connected state is then set from the session.
 */
#include "ui/shell/data_transfer_command.h"

#include "core/link/link_procedure.h"
#include "core/link/port_names.h"
#include "core/model/project_data.h"
#include "ui/shell/robot_session.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/user_choices.h"
#include "ui/windows/data_transfer_dialog.h"

namespace zqx {

void RunDataTransfer(const ConfigurationContext& context) {
    const CommandServices& s = context.services;
    CProjectData* project = s.Project();
    // With no project or no session there is nothing to lend, and the command does nothing.
    if (project == nullptr || s.session == nullptr) {
        return;
    }
    RobotSession& session = *s.session;
    const RobotSession::Release release = session.ReleaseForTransfer();
    if (release == RobotSession::Release::Busy) {
        return;
    }
    const bool wasConnected = release == RobotSession::Release::Released;
    if (wasConnected && context.setConnected) {
        context.setConnected(false);
    }

    const PortNameMap ports = LoadPortNameMap(SettingsFilePath()).map;
    DataTransferContext window;
    window.project = project;
    window.mode = wasConnected ? DataTransferMode::Transfer : DataTransferMode::Update;
    window.projectMismatch = s.state->ProjectMismatch();
    window.runner = &session;
    window.messages = s.messages;
    window.transfer.ports = ports;
    if (context.settings != nullptr) {
        window.transfer.programmerOptions = context.settings->ProgrammerOptions();
    }
    DataTransferDialog dialog(window, s.window);
    QObject::connect(&dialog, &DataTransferDialog::SlotsStoredIntoProject, &dialog,
                     [state = s.state] { state->SetMark(kMarkProject); });
    s.choices->Exec(dialog);

    if (wasConnected) {
        const std::optional<RobotSession::ReconnectOutcome> outcome = session.Reconnect(
            RobotPortOpener(project->ComPort, project->ComSpeed, ports), s.View());
        if (outcome.has_value()) {
            for (const LinkMessage& m : outcome->messages) {
                s.messages->Show(m.number, {}, m.extra);
            }
        }
    }
    // Runs whether or not a reconnect was tried, so the main window ends up matching the session.
    if (context.setConnected) {
        context.setConnected(session.Connected());
    }
}

}  // namespace zqx
