/*
 * Opens the gyro, analog and group dialogs over the open project and, when the user accepts,
 * passes each dialog's result to the core apply step. A change then triggers the main window's
 * refresh. Each function returns at once without a project, and a rejected dialog changes nothing.
 */
#include "ui/shell/record_set_windows.h"

#include <QDialog>

#include "core/shell/record_set_flows.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/user_choices.h"
#include "ui/windows/analog_dialog.h"
#include "ui/windows/group_dialog.h"
#include "ui/windows/gyro_dialog.h"

namespace zqx {

namespace {

// After a window changed the project: the main window's refresh (its enabling follows the
// project's mark).
void ProjectChanged(ConfigurationContext& c, bool changed) {
    // Skips an empty refresh callback as well as an unchanged project.
    if (changed && c.services.refresh) {
        c.services.refresh();
    }
}

}  // namespace

void RunGyroWindow(ConfigurationContext& c) {
    CProjectData* project = c.services.Project();
    if (project == nullptr) {
        return;
    }
    GyroDialog dialog(project->Jyros, project->ServoTable(), *c.catalogue, c.services.window);
    if (c.services.choices->Exec(dialog) == QDialog::Accepted) {
        ProjectChanged(c, ApplyGyroWindow(dialog.Window(), *project, *c.services.state));
    }
}

void RunAnalogWindow(ConfigurationContext& c) {
    CProjectData* project = c.services.Project();
    if (project == nullptr) {
        return;
    }
    AnalogDialog dialog(project->Analogs, project->ServoTable(), *c.catalogue,
                        project->PoseFolder(), *c.services.messages, *c.services.choices,
                        c.services.window);
    if (c.services.choices->Exec(dialog) == QDialog::Accepted) {
        ProjectChanged(c, ApplyAnalogWindow(dialog.Window(), *project, *c.services.state));
    }
}

void RunGroupWindow(ConfigurationContext& c) {
    CProjectData* project = c.services.Project();
    if (project == nullptr) {
        return;
    }
    GroupDialog dialog(project->Groups, *c.services.messages, c.services.window);
    if (c.services.choices->Exec(dialog) != QDialog::Accepted) {
        return;
    }
    // Only the group names are handed over. The pose editor's group view is shown anew before the
    // refresh, and only when showGroups is set.
    const bool changed =
        ApplyGroupWindow(dialog.values().names, *project, *c.services.editor, *c.services.state);
    if (changed && c.showGroups) {
        c.showGroups();
    }
    ProjectChanged(c, changed);
}

}  // namespace zqx
