/*
 * Runs the controller key assignment window on the open project and handles its confirm button.
 * RunControllerWindow fills the dialog from the project's stored keys and the program's controller
 * type, connects ConfirmPressed to ConfirmControllerWindow, runs the dialog modally and copies the
 * chosen model back into the program. ConfirmControllerWindow stores the values into the project,
 * then closes the dialog when no robot is connected, or writes the key table image to the board
 * through the session and leaves the dialog open.
 */
#include "ui/shell/controller_command.h"

#include <QProgressBar>
#include <vector>

#include "core/base/language.h"
#include "core/base/message_numbers.h"
#include "core/link/board_tables.h"
#include "core/link/robot_port.h"
#include "core/shell/main_state.h"
#include "core/windows/controller_keys.h"
#include "ui/shell/robot_session.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/user_choices.h"
#include "ui/windows/controller_dialog.h"

namespace zqx {

void ConfirmControllerWindow(const CommandServices& services, CControlDlg1& dialog) {
    CProjectData* project = services.Project();
    const CControlDlg1::Values values = dialog.values();
    const ControllerSlotCounts counts = ControllerSlotCountsOf(project);
    // Without a project nothing is stored, but the connected path below still runs, with counts
    // from ControllerSlotCountsOf(nullptr).
    if (project != nullptr) {
        StoreControllerKeys(values, counts, UILanguage(), project->Control);
        services.state->SetMark(kMarkProject);
    }
    // Not connected means the stored values are all the button does, so the dialog closes as
    // accepted.
    if (services.session == nullptr || !services.session->Connected()) {
        dialog.accept();
        return;
    }
    // The image is built once before the procedure, and the lambda reads it by reference while it
    // writes the Keys table.
    const std::vector<std::uint8_t> image = BuildKeyTableImage(values, counts);
    const auto run =
        RunProcedure(*services.session, {&dialog, dialog.Progress(), nullptr},
                     [&image](SerialPort* port, LinkReporter& reporter) {
                         return WriteBoardTable(RobotLink(port), BoardTable::Keys, image, reporter);
                     });
    // A robot that went away has been disconnected by the session.
    dialog.SetConnected(services.session->Connected());
    // Without a result there are no messages to show; the dialog stays open in either case.
    if (!run.has_value()) {
        return;
    }
    // Each link message gets its own box: the transfer-done number is shown without an icon, every
    // other number as a warning.
    for (const LinkMessage& m : run->messages) {
        services.messages->Show(Message::Of(m), m.number == kMsgTransferDone
                                                    ? MessageIcon::None
                                                    : MessageIcon::Warning);
    }
}

void RunControllerWindow(const CommandServices& services, ProgramState& program) {
    const CProjectData* project = services.Project();
    // Passed to Prepare only once; ConfirmControllerWindow checks the session again on every
    // press.
    const bool connected = services.session != nullptr && services.session->Connected();
    CControlDlg1 dialog(services.window);
    dialog.Prepare(ControllerSlotCountsOf(project), connected);
    dialog.setValues(LoadControllerKeys(project != nullptr ? &project->Control : nullptr,
                                        ControllerSlotCountsOf(project), UILanguage(),
                                        ControllerModelOf(program.ControllerType)));
    // The slot runs inside the modal loop, so Confirm can be pressed several times, and each press
    // stores the values again and, when connected, writes them again.
    QObject::connect(&dialog, &CControlDlg1::ConfirmPressed, &dialog,
                     [&services, &dialog] { ConfirmControllerWindow(services, dialog); });
    services.choices->Exec(dialog);
    // Copied back whichever way the dialog closed.
    program.ControllerType = static_cast<std::int32_t>(dialog.values().model);
}

}  // namespace zqx
