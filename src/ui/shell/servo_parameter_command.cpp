/*
 * Opens the servo parameter dialog on the project's servo table, the servo catalogue and the robot
 * session, and writes that table once the dialog has closed.
 */
#include "ui/shell/servo_parameter_command.h"

#include "core/model/project_data.h"
#include "core/windows/servo_parameter_window.h"
#include "ui/shell/robot_session.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/user_choices.h"
#include "ui/windows/servo_parameter_dialog.h"

namespace zqx {

void OpenServoParameterWindow(const ConfigurationContext& context) {
    const CommandServices& services = context.services;
    CProjectData* project = services.Project();
    if (project == nullptr || project->ServoTable() == nullptr || services.session == nullptr) {
        return;
    }
    // A static empty catalogue stands in when the context has none, so the dialog always gets a
    // reference.
    static const ServoCatalogue kNoTypes;
    const ServoCatalogue& catalogue = context.catalogue != nullptr ? *context.catalogue : kNoTypes;
    {
        ServoParameterDialog dialog(*project->ServoTable(), catalogue, *services.session,
                                    *services.messages, services.window);
        // The Exec result is ignored: the table is written whether the dialog was accepted or not.
        services.choices->Exec(dialog);
    }
    // The window's copy is gone; what stays beside the program is the project's table.
    SaveServoParamTable(*project->ServoTable());
}

}  // namespace zqx
