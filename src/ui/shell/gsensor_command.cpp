#include "ui/shell/gsensor_command.h"

#include "core/model/project_data.h"
#include "ui/shell/configuration_commands.h"
#include "ui/shell/robot_session.h"
#include "ui/widgets/user_choices.h"
#include "ui/windows/gsensor_dialog.h"

namespace zqx {

void OpenGSensorWindow(const ConfigurationContext& context) {
    const CommandServices& services = context.services;
    CProjectData* project = services.Project();
    if (project == nullptr) {
        return;
    }
    const CEventData before = project->Events;
    CEventDlg1 dialog(*project, services.session, *services.messages, services.window);
    services.choices->Exec(dialog);
    if (dialog.Stored() && project->Events != before) {
        services.state->SetMark(kMarkProject);
        if (services.refresh) {
            services.refresh();
        }
    }
}

}  // namespace zqx
