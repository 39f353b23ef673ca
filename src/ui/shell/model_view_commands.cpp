/*
 * Sends the 3D commands and the project, timer and close events to whichever ModelWindowControl is
 * current: the C3DDlg made in CreateWindow, or one given through SetControl. Showing, setting and
 * posing each check for a control first, so before CreateWindow they do nothing. Visibility
 * changes are emitted again as ShownChanged, so the menu check mark follows.
 */
#include "ui/shell/model_view_commands.h"

#include "core/model/init_data.h"
#include "core/model/project_data.h"
#include "core/shell/model_view_rules.h"
#include "core/view3d/model_setting.h"
#include "ui/view3d/model_setting_dialog.h"
#include "ui/view3d/model_window.h"
#include "ui/widgets/user_choices.h"

namespace zqx {

ModelViewCommands::ModelViewCommands(CommandServices services, CInitData& settings, QObject* parent)
    : QObject(parent), m_s(std::move(services)), m_settings(settings) {}

ModelViewCommands::~ModelViewCommands() = default;

void ModelViewCommands::CreateWindow() {
    ModelWindowContext context;
    context.settings = &m_settings;
    context.messages = m_s.messages;
    context.folders = Model3DFolders();
    // A 3D window mode of 0 leaves the window without an owner, so it is top-level; any other
    // value parents it to the main window.
    QWidget* owner = m_settings.WindowMode3D() != 0 ? m_s.window : nullptr;
    m_window = std::make_unique<C3DDlg>(std::move(context), owner);
    connect(m_window.get(), &C3DDlg::VisibilityChanged, this, &ModelViewCommands::ShownChanged);
    // A control a test set before start-up is kept; otherwise the new window becomes the control.
    if (m_control == nullptr) {
        m_control = m_window.get();
    }
    m_window->Initialise();
}

void ModelViewCommands::SetControl(ModelWindowControl* control) {
    // Passing nullptr goes back to the real window, which is itself nullptr before CreateWindow.
    m_control = control != nullptr ? control : m_window.get();
}

bool ModelViewCommands::Has3DWindow() const {
    // Needs both a control and a display setting other than kNo3DWindow. With that setting, the
    // show and setting commands do nothing.
    return m_control != nullptr && m_settings.Display3D() != kNo3DWindow;
}

bool ModelViewCommands::WindowShown() const {
    return m_control != nullptr && m_control->ModelWindowShown();
}

void ModelViewCommands::SetShown(bool shown) {
    if (!Has3DWindow()) {
        return;
    }
    m_control->SetModelWindowShown(shown);
    // Emits the visibility the control reports back, not the value that was asked for.
    emit ShownChanged(m_control->ModelWindowShown());
}

bool ModelViewCommands::Run(Command command) {
    switch (command) {
        case Command::Model3D:
            if (m_s.Project() != nullptr) {
                SetShown(!WindowShown());
            }
            return true;
        case Command::Model3DSetting:
            if (m_s.Project() != nullptr && Has3DWindow()) {
                RunSettingWindow();
            }
            return true;
        default:
            return false;
    }
}

void ModelViewCommands::RunSettingWindow() {
    // The window is hidden while the setting window runs. m_settingOpen is passed to
    // TickPoses3DModel, so timer ticks can leave the model alone meanwhile.
    SetShown(false);
    m_settingOpen = true;
    {
        C3DSetupDlg dialog(
            ModelSettingContext{m_control, &m_settings, m_s.messages, Model3DFolders()},
            m_s.window);
        m_s.choices->Exec(dialog);
    }
    m_settingOpen = false;
    emit ShownChanged(WindowShown());
    // The reload set the initial angles: the model takes the current pose again at once.
    if (m_s.state != nullptr && PosesAfterSettingWindow(*m_s.state)) {
        PoseModel();
    }
}

void ModelViewCommands::ProjectOpened() {
    if (m_control == nullptr) {
        return;
    }
    m_control->SetProjectOpen(true);
    if (Shows3DWindowWithProject(m_settings.Display3D())) {
        SetShown(true);
    }
    PoseModel();
}

void ModelViewCommands::ProjectReleased() {
    if (m_control != nullptr) {
        m_control->SetProjectOpen(false);
    }
}

void ModelViewCommands::OnTimer100() {
    if (m_s.state != nullptr && TickPoses3DModel(*m_s.state, m_settingOpen)) {
        PoseModel();
    }
}

void ModelViewCommands::PoseModel() {
    const CProjectData* project = m_s.Project();
    if (m_control == nullptr || project == nullptr || project->ServoTable() == nullptr) {
        return;
    }
    m_control->ApplyPose(*project->ServoTable(), m_s.CurrentPose());
}

void ModelViewCommands::CloseWindow() {
    if (m_window) {
        m_window->hide();
    }
}

void ModelViewCommands::StoreDisplaySetting() {
    m_settings.SetDisplay3D(Display3DAtClose(m_settings.Display3D(), WindowShown()));
}

}  // namespace zqx
