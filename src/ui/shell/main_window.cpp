/*
 * Main window that owns the open project, its pose slots, the motion, the scenario, the main state
 * and the robot session, and lays out the connection box, the file tree and the three editing
 * panes. Every pane and the menu send command ids into RunCommand, which offers each one to the
 * playback driver and to each area's command object in turn before handling the project, setting,
 * help and connection commands itself. Those objects reach the window's data through the
 * CommandServices that Services() hands out. After each state change the window recomputes the
 * enabling from m_state and pushes it to every pane.
 */
#include "ui/shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "core/base/message_numbers.h"
#include "core/base/program_folder.h"
#include "core/base/ui_text.h"
#include "core/link/port_names.h"
#include "core/link/serial_devices.h"
#include "core/shell/servo_list_apply.h"
#include "ui/editors/motion_canvas.h"
#include "ui/editors/motion_editor_pane.h"
#include "ui/editors/playback_controls.h"
#include "ui/editors/pose_editor_pane.h"
#include "ui/editors/scenario_canvas.h"
#include "ui/editors/scenario_editor_pane.h"
#include "ui/editors/servo_curve_strip.h"
#include "ui/shell/capture_commands.h"
#include "ui/shell/connection_box.h"
#include "ui/shell/file_tree_pane.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/mirror_pose_command.h"
#include "ui/shell/model_view_commands.h"
#include "ui/shell/motion_editor_commands.h"
#include "ui/shell/playback_driver.h"
#include "ui/shell/scenario_editor_commands.h"
#include "ui/shell/trimming_commands.h"
#include "ui/widgets/item_save_dialog.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/user_choices.h"
#include "ui/windows/default_setting_dialog.h"
#include "ui/windows/new_project_dialog.h"
#include "ui/windows/robot_info_dialog.h"

namespace zqx {

namespace {

// The opener of the project's robot port, its name mapped by the settings file's [PORTS].
PortOpener ProjectPortOpener(const CProjectData& project) {
    // The settings file is read on every call, so a changed port map applies at the next connect
    // or robot window.
    return RobotPortOpener(project.ComPort, project.ComSpeed,
                           LoadPortNameMap(SettingsFilePath()).map);
}

}  // namespace

CZaziraDavaroZQX70Dlg::CZaziraDavaroZQX70Dlg(const MainWindowContext& context, QWidget* parent)
    : QMainWindow(parent),
      m_settings(*context.settings),
      m_catalogue(*context.catalogue),
      m_messages(*context.messages),
      m_choices(*context.choices),
      m_playbackDriver(nullptr),
      m_menu(new MainMenu(menuBar())),
      m_connection(new ConnectionBox),
      m_fileTree(new FileTreePane),
      m_playback(new PlaybackControls),
      m_poseEditor(new PoseEditorPane(m_playback)),
      m_motionEditor(new MotionEditorPane(m_messages)),
      m_scenarioEditor(new ScenarioEditorPane(m_messages)),
      m_poseCommands(
          PoseEditorContext{Services(), &m_settings, &m_catalogue, m_poseEditor,
                            [this](const SavedItem& item) { return SaveItemWithDialog(item); }}) {
    // The connection box and the file tree on the left, the three editing panes on the right.
    auto* left = new QVBoxLayout;
    left->addWidget(m_connection);
    left->addWidget(m_fileTree, 1);
    auto* right = new QVBoxLayout;
    // The pose editor takes 3 of 7 height parts and the motion and scenario editors 2 each;
    // stretch 1 on the right layout gives spare width to the panes.
    right->addWidget(m_poseEditor, 3);
    right->addWidget(m_motionEditor, 2);
    right->addWidget(m_scenarioEditor, 2);
    auto* central = new QWidget;
    auto* top = new QHBoxLayout(central);
    top->addLayout(left);
    top->addLayout(right, 1);
    setCentralWidget(central);

    // One lambda serves every source, so a command reaches RunCommand the same way from a menu
    // item or from a pane button.
    const auto run = [this](Command command) { RunCommand(command); };
    connect(m_menu, &MainMenu::CommandTriggered, this, run);
    connect(m_connection, &ConnectionBox::CommandTriggered, this, run);
    connect(m_fileTree, &FileTreePane::CommandTriggered, this, run);
    connect(m_playback, &PlaybackControls::CommandTriggered, this, run);
    connect(m_poseEditor, &PoseEditorPane::CommandTriggered, this, run);
    connect(m_motionEditor, &MotionEditorPane::CommandTriggered, this, run);
    connect(m_scenarioEditor, &ScenarioEditorPane::CommandTriggered, this, run);

    connect(m_poseEditor, &PaneBox::Clicked, this, [this] { OnPaneClicked(Pane::PoseEditor); });
    connect(m_motionEditor, &PaneBox::Clicked, this, [this] { OnPaneClicked(Pane::MotionEditor); });
    connect(m_scenarioEditor, &PaneBox::Clicked, this,
            [this] { OnPaneClicked(Pane::ScenarioEditor); });
    // A left press on a timeline canvas is a click in its pane, and goes on to the canvas when
    // the pane's mode was selected.
    CDrawZaziraDavaro* motionCanvas = m_motionEditor->MotionCanvas();
    CDrawScenarioEditor* scenarioCanvas = m_scenarioEditor->ScenarioCanvas();
    connect(motionCanvas, &CDrawZaziraDavaro::LeftPressed, this, [this, motionCanvas](QPoint at) {
        if (OnPaneClicked(Pane::MotionEditor)) {
            // The press reaches the canvas only when OnPaneClicked returns true, which it never
            // does while the session is busy.
            motionCanvas->PressAt(at);
        }
    });
    connect(scenarioCanvas, &CDrawScenarioEditor::LeftPressed, this,
            [this, scenarioCanvas](QPoint at) {
                if (OnPaneClicked(Pane::ScenarioEditor)) {
                    scenarioCanvas->PressAt(at);
                }
            });
    connect(m_motionEditor, &MotionEditorPane::FocusEntered, this,
            [this] { OnPaneFocus(Pane::MotionEditor); });
    connect(m_scenarioEditor, &ScenarioEditorPane::FocusEntered, this,
            [this] { OnPaneFocus(Pane::ScenarioEditor); });

    connect(m_fileTree, &FileTreePane::ItemOpened, this, &CZaziraDavaroZQX70Dlg::OpenTreeItem);
    connect(m_poseEditor, &PoseEditorPane::ServoRowSelected, this,
            &CZaziraDavaroZQX70Dlg::OnServoRowSelected);
    connect(m_poseEditor, &PoseEditorPane::CaptureThresholdToggled, this,
            [this](bool on) { m_editor.captureThresholdOn = on; });
    connect(m_poseEditor, &PoseEditorPane::ServoFieldEdited, this,
            [this](ServoField field, int step, const ServoFieldTexts& fields) {
                // Edits are dropped while the session is busy, just as RunCommand drops commands.
                if (!m_session.Busy()) {
                    m_poseCommands.EditServoField(field, step, fields);
                }
            });
    connect(m_poseEditor, &PoseEditorPane::CaptureThresholdEdited, this,
            [this](const QString& text, int step) {
                if (!m_session.Busy()) {
                    m_poseCommands.EditCaptureThreshold(text, step);
                }
            });
    connect(m_playback, &PlaybackControls::BackgroundColorToggled, this, [this](bool on) {
        m_editor.backgroundColor = on;
        // The list is redrawn so the new background choice shows at once.
        RefreshServoList();
    });
    connect(&m_timer100, &QTimer::timeout, this, &CZaziraDavaroZQX70Dlg::OnTimer100);
    // The servo curve strip draws the servos selected in the servo list, several at a time while
    // it is shown.
    connect(m_motionEditor, &MotionEditorPane::CurvesToggled, m_poseEditor,
            &PoseEditorPane::SetMultipleServoSelection);
    // The selected rows go straight from the pose editor to the curve strip, without passing
    // through the window.
    connect(m_poseEditor, &PoseEditorPane::ServoRowsSelected, m_motionEditor->CurveStrip(),
            &ServoCurveStrip::SetServoRows);
    // The robot went away during a procedure or a send: the session has closed the port.
    connect(&m_session, &RobotSession::RobotLost, this, [this] {
        // Only the state and the enabling change; the project stays open.
        m_state.SetConnected(false);
        ApplyEnabling();
    });

    // Copied before the playback driver exists, so the capture, trimming and mirror contexts built
    // from it hold a null playback; the editing contexts below call Services() again.
    const CommandServices services = Services();
    m_capture = std::make_unique<CaptureCommands>(
        CaptureContext{services, &m_catalogue,
                       [this](SaveQuestion question) { return SaveItemForQuestion(question); }});
    // The document getter reads the members on each call, so the driver sees the current project,
    // motion, scenario and slots 1 and 2 even after they are replaced.
    m_playbackDriver = new PlaybackDriver(
        m_state, m_session, m_messages, *m_playback,
        [this] {
            return PlaybackDocument{m_project.get(), m_motion.get(), m_scenario.get(),
                                    PoseSlot(1),     PoseSlot(2),    &m_editor.torqueFlags};
        },
        this);
    connect(m_playbackDriver, &PlaybackDriver::ModeRequested, this,
            &CZaziraDavaroZQX70Dlg::ChangeMode);
    connect(m_playbackDriver, &PlaybackDriver::DisplaysUpdated, this, [this] {
        // Each playback tick redraws the list with PlaybackTick as its cause and then poses the 3D
        // model.
        RefreshServoList(RefreshCause::PlaybackTick);
        m_modelView->PoseModel();
    });

    TrimmingContext trimming;
    trimming.services = services;
    trimming.settings = &m_settings;
    trimming.changeMode = [this](EditMode mode) { ChangeMode(mode); };
    // Trimming asks the save questions for the marks it passes and saves through the same
    // SaveItemForQuestion as the window does.
    trimming.askSaveQuestions = [this](std::uint32_t marks) {
        return zqx::AskSaveQuestions(marks, m_messages, [this](SaveQuestion question) {
            return SaveItemForQuestion(question);
        });
    };
    m_trimming = std::make_unique<TrimmingCommands>(std::move(trimming));

    m_mirrorPose = std::make_unique<MirrorPoseCommand>(services);

    // The editing commands play through the playback driver, made above.
    const auto saveItem = [this](const SavedItem& item) { return SaveItemWithDialog(item); };
    m_motionCommands = std::make_unique<MotionEditorCommands>(
        MotionEditorContext{Services(), &m_settings, m_motionEditor, saveItem});
    m_scenarioCommands = std::make_unique<ScenarioEditorCommands>(
        ScenarioEditorContext{Services(), &m_settings, m_scenarioEditor, saveItem});

    m_configuration = std::make_unique<ConfigurationCommands>(ConfigurationContext{
        Services(), &m_settings, &m_catalogue,
        [this](bool connected) {
            // Configuration commands that change the link go through this callback, so the state
            // and the enabling change together.
            m_state.SetConnected(connected);
            ApplyEnabling();
        },
        &m_program, [this] { m_poseEditor->ShowGroups(m_project.get(), m_editor); }});

    m_modelView = std::make_unique<ModelViewCommands>(Services(), m_settings);
    connect(m_modelView.get(), &ModelViewCommands::ShownChanged, this,
            [this](bool shown) { m_menu->SetChecked(Command::Model3D, shown); });
}

CZaziraDavaroZQX70Dlg::~CZaziraDavaroZQX70Dlg() {
    m_timer100.stop();
    // A field that loses the focus while the widgets go reports an edit: nothing is left to
    // apply it to.
    disconnect(m_poseEditor, nullptr, this, nullptr);
}

// Builds a fresh CommandServices on every call with pointers to the window's members (the owning
// unique_ptrs, not what they hold), so holders see later replacements of the project, poses,
// motion and scenario; playback is m_playbackDriver as it is at call time.
CommandServices CZaziraDavaroZQX70Dlg::Services() {
    CommandServices services;
    services.window = this;
    services.progress = m_connection->Progress();
    services.state = &m_state;
    services.session = &m_session;
    services.messages = &m_messages;
    services.choices = &m_choices;
    services.project = &m_project;
    services.poses = &m_poses;
    services.editor = &m_editor;
    services.motion = &m_motion;
    services.scenario = &m_scenario;
    services.playback = m_playbackDriver;
    // refresh redraws the curve strip, the servo list, the properties and the enabling, in that
    // order.
    services.refresh = [this] {
        m_motionEditor->CurveStrip()->SetMotion(m_project.get(), m_motion.get());
        RefreshServoList();
        RefreshServoProperties();
        ApplyEnabling();
    };
    services.rebuildTree = [this] { RebuildFileTree(); };
    return services;
}

CPoseData* CZaziraDavaroZQX70Dlg::PoseSlot(int slot) const {
    // An out-of-range slot gives nullptr, and so does an empty slot when no project is installed.
    if (slot < 0 || slot >= kPoseSlotCount) {
        return nullptr;
    }
    return m_poses[static_cast<std::size_t>(slot)].get();
}

bool CZaziraDavaroZQX70Dlg::Initialise() {
    // 1. Menus in the chosen language (the panes took their captions and tooltips when made).
    m_menu->Build();
    // 2. Title.
    setWindowTitle(Caption(caption::kMainWindowTitle));
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
    // 3. Main-window state: no project.
    m_state = MainState();
    m_editor = PoseEditorState();
    ReleaseProject();
    // 4. The servo type catalogue first: the settings load joins the template rows to it. A
    // missing or broken catalogue leaves types unknown and start-up goes on.
    m_catalogue.Load(ServoCatalogueFolder());
    // A settings file that fails to load shows its message and returns false before the display
    // setting, the enabling and the timer are set up.
    if (!m_settings.Load(SettingsFilePath(), m_catalogue).Ok()) {
        m_messages.Show(kMsgSettingsFileError);
        return false;
    }
    // 5. The 3D items leave the menus when there is no 3D window; the playback box and the
    // enabled state of every control for mode "none".
    m_menu->ApplyDisplaySetting(m_settings.Display3D());
    m_playback->Reset();
    ApplyEnabling();
    // 6. Capture threshold.
    m_poseEditor->ResetCaptureThreshold();
    // 7. The 3D window, hidden (never shown with the 3D display setting 2).
    m_modelView->CreateWindow();
    // 8. Timer 100: while a pose, motion or scenario is edited, each tick poses the 3D model from
    // the current pose.
    m_timer100.start(100);
    return true;
}

void CZaziraDavaroZQX70Dlg::OnTimer100() {
    // The tick is only passed on; the model view decides whether anything is posed.
    m_modelView->OnTimer100();
}

// ---- routing -------------------------------------------------------------------------------

void CZaziraDavaroZQX70Dlg::RunCommand(Command command) {
    // Each area's command object runs its own commands and passes on the others.
    if (m_session.Busy() || m_playbackDriver->RunCommand(command) || m_poseCommands.Run(command) ||
        m_capture->Run(command) || m_trimming->Run(command) || m_mirrorPose->Run(command) ||
        m_motionCommands->Run(command) || m_scenarioCommands->Run(command) ||
        m_configuration->Run(command) || m_modelView->Run(command)) {
        // Reached when the session is busy (the command is dropped) or when an object claimed it;
        // later objects in the chain never see a claimed command.
        return;
    }
    // Only project, setting, help, connection and tree commands are left here; anything else is
    // ignored.
    switch (command) {
        case Command::NewProject:
            NewProject();
            return;
        case Command::LoadProject:
            LoadProject();
            return;
        case Command::SaveProject:
            SaveProjectWithDialog();
            return;
        case Command::RobotProperty:
            RobotProperty();
            return;
        case Command::Exit:
            close();
            return;
        case Command::ProjectSetting:
            ProjectSetting();
            return;
        case Command::DefaultSetting:
            DefaultSetting();
            return;
        case Command::Manual:
            OpenManual();
            return;
        case Command::About:
            About();
            return;
        case Command::Connect:
            ConnectOrDisconnect();
            return;
        case Command::DeleteFilename:
            DeleteFilename();
            return;
        default:
            return;
    }
}

void CZaziraDavaroZQX70Dlg::ApplyEnabling() {
    // ComputeEnabling works from m_state alone, so this must follow every state change to keep the
    // controls correct.
    const EnabledControls enabled = ComputeEnabling(m_state);
    m_menu->ApplyEnabling(enabled);
    m_connection->ApplyEnabling(enabled);
    m_fileTree->ApplyEnabling(enabled);
    m_poseEditor->ApplyEnabling(enabled);
    m_playback->ApplyEnabling(enabled);
    m_motionEditor->ApplyEnabling(enabled);
    m_scenarioEditor->ApplyEnabling(enabled);
}

void CZaziraDavaroZQX70Dlg::ChangeMode(EditMode mode) {
    // SetMode reports whether anything changed; ApplyModeChange does nothing when nothing did.
    ApplyModeChange(m_state.SetMode(mode));
}

void CZaziraDavaroZQX70Dlg::ApplyModeChange(const ModeChange& change) {
    if (!change.changed) {
        return;
    }
    // The playback driver hears of the change first, then the list, the properties and the
    // enabling are refreshed.
    m_playbackDriver->ApplyModeChange(change);
    RefreshServoList();
    RefreshServoProperties();
    ApplyEnabling();
}

bool CZaziraDavaroZQX70Dlg::OnPaneClicked(Pane pane) {
    if (m_session.Busy()) {
        // False also keeps the canvas from getting the press.
        return false;
    }
    const PaneResult result = m_state.PaneClick(pane);
    if (result.message != MainMessage::None) {
        // A message chosen by the state's click rules is shown by its number.
        m_messages.Show(static_cast<int>(result.message));
    }
    ApplyModeChange(result.change);
    return result.passToCanvas;
}

void CZaziraDavaroZQX70Dlg::OnPaneFocus(Pane pane) {
    // Focus entering a pane changes the mode as a click does, but shows no message and never
    // forwards to a canvas.
    ApplyModeChange(m_state.PaneFocus(pane).change);
}

// ---- the pose editor's view ----------------------------------------------------------------

void CZaziraDavaroZQX70Dlg::RefreshServoList(RefreshCause cause) {
    CPoseData* pose = PoseSlot(m_state.PoseSlot());
    // With no project, or no pose in the current slot, the list is emptied.
    if (!m_project || pose == nullptr) {
        m_poseEditor->ClearList();
        return;
    }
    const ServoListView view =
        RefreshAndApplyServoList(*m_project, *pose, m_state, m_editor, m_settings.ListColor(),
                                 m_poseEditor->ListRowCount(), cause);
    m_poseEditor->ShowList(view);
    // The corrected-pose notice comes after the list is shown, so the box appears over the updated
    // rows.
    if (view.showCorrectedNotice) {
        m_messages.Show(kCorrectedPoseMessage);
    }
}

void CZaziraDavaroZQX70Dlg::RefreshServoProperties() {
    m_poseEditor->ShowServo(m_project.get(), PoseSlot(m_state.PoseSlot()), m_editor,
                            m_state.SelectedServoRow(), m_state.Trimming());
}

void CZaziraDavaroZQX70Dlg::OnServoRowSelected(int row) {
    bool usable = true;
    // A row is usable unless the servo table has that row with UseServo at zero; no project, no
    // table or a row Get does not find keeps it usable.
    if (m_project && m_project->ServoTable() != nullptr) {
        if (const CServoParamData* servo = m_project->ServoTable()->Get(row)) {
            usable = servo->UseServo != 0;
        }
    }
    m_state.SelectServoRow(row, usable);
    RefreshServoProperties();
    ApplyEnabling();
}

// ---- project -------------------------------------------------------------------------------

void CZaziraDavaroZQX70Dlg::NewProject() {
    // Cancel in the save questions keeps the current project open.
    if (!AskSaveQuestions()) {
        return;
    }
    NewProjectDialog dialog(NewProjectMode::NewProject, m_settings, m_catalogue, m_project.get(),
                            nullptr, m_messages, m_choices, this);
    if (m_choices.Exec(dialog) != QDialog::Accepted) {
        return;
    }
    ProjectOpenResult result = CreateNewProject(NewProjectRequestOf(dialog.values()), m_program);
    // A failed creation shows the status as a message number and keeps the old project.
    if (result.status != ProjectFlowStatus::Ok) {
        m_messages.Show(static_cast<int>(result.status));
        return;
    }
    InstallOpened(std::move(result.opened));
}

void CZaziraDavaroZQX70Dlg::LoadProject() {
    if (!AskSaveQuestions()) {
        return;
    }
    const std::optional<std::filesystem::path> file =
        m_choices.OpenFile(this, Caption(caption::kMenuLoadProject),
                           LoadProjectDialogFolder(m_project.get(), m_settings),
                           QtFileFilter(LoadCaption(caption::kProjectFileFilter)));
    if (file.has_value()) {
        LoadProjectFile(*file);
    }
}

bool CZaziraDavaroZQX70Dlg::LoadProjectFile(const std::filesystem::path& file) {
    // zqx:: picks the free function, not this member of the same name.
    ProjectOpenResult result = zqx::LoadProject(file);
    if (result.status != ProjectFlowStatus::Ok) {
        m_messages.Show(static_cast<int>(result.status));
        return false;
    }
    InstallOpened(std::move(result.opened));
    // Unlike NewProject, a project loaded from a file also tells the playback driver.
    m_playbackDriver->ProjectLoaded();
    return true;
}

bool CZaziraDavaroZQX70Dlg::SaveProjectWithDialog() {
    if (!m_project) {
        return false;
    }
    // The save dialog starts in the project's folder with its current file name.
    const std::optional<std::filesystem::path> path = m_choices.SaveFile(
        this, Caption(caption::kMenuSaveProject), m_project->ProjectFolder(),
        FromBytes(m_project->FileName), QtFileFilter(LoadCaption(caption::kProjectFileFilter)));
    if (!path.has_value()) {
        return false;
    }
    const ProjectFlowStatus status = zqx::SaveProject(*path, *m_project, m_program, m_state);
    if (status != ProjectFlowStatus::Ok) {
        m_messages.Show(static_cast<int>(status));
        return false;
    }
    // The tree is rebuilt from the project once the save succeeds.
    RebuildFileTree();
    return true;
}

bool CZaziraDavaroZQX70Dlg::AskSaveQuestions() {
    return zqx::AskSaveQuestions(m_state.Marks(), m_messages, [this](SaveQuestion question) {
        return SaveItemForQuestion(question);
    });
}

bool CZaziraDavaroZQX70Dlg::SaveItemForQuestion(SaveQuestion question) {
    switch (question) {
        case SaveQuestion::Project:
            return SaveProjectWithDialog();
        case SaveQuestion::PoseEditorPose:
            // Slots 0, 1 and 2 belong to the pose, motion and scenario editors, matching the
            // question being asked.
            return SaveItemWithDialog(SavedItem::Pose(PoseSlot(0), 0));
        case SaveQuestion::MotionEditorPose:
            return SaveItemWithDialog(SavedItem::Pose(PoseSlot(1), 1));
        case SaveQuestion::ScenarioEditorPose:
            return SaveItemWithDialog(SavedItem::Pose(PoseSlot(2), 2));
        case SaveQuestion::Motion:
            return SaveItemWithDialog(SavedItem::Motion(m_motion.get()));
        case SaveQuestion::Scenario:
            return SaveItemWithDialog(SavedItem::Scenario(m_scenario.get()));
    }
    // Reached only for a value outside the listed questions.
    return false;
}

bool CZaziraDavaroZQX70Dlg::SaveItemWithDialog(const SavedItem& item) {
    // With no project, nothing is saved and false is returned.
    if (!m_project ||
        !zqx::SaveItemWithDialog(item, *m_project, m_state, m_choices, m_messages, this)) {
        return false;
    }
    // Only motion and scenario saves notify their command object; a pose save just rebuilds the
    // tree.
    if (item.kind == SavedItemKind::Motion) {
        m_motionCommands->MotionSaved();
    } else if (item.kind == SavedItemKind::Scenario) {
        m_scenarioCommands->ScenarioSaved();
    }
    RebuildFileTree();
    return true;
}

void CZaziraDavaroZQX70Dlg::InstallOpened(OpenedProject&& opened) {
    // The old documents are released first, so the playback driver lets go of them before they are
    // replaced.
    ReleaseProject();
    m_project = std::make_unique<CProjectData>(std::move(opened.project));
    m_program = opened.program;
    for (int i = 0; i < kPoseSlotCount; ++i) {
        m_poses[static_cast<std::size_t>(i)] =
            std::make_unique<CPoseData>(std::move(opened.poses[static_cast<std::size_t>(i)]));
    }
    m_motion = std::make_unique<CMotionData>(std::move(opened.motion));
    m_scenario = std::make_unique<CScenarioData>(std::move(opened.scenario));
    // Sets the main state and editor state from the new project; the refreshes below read them.
    InstallProjectState(m_state, m_editor, m_settings, *m_project);

    RebuildFileTree();
    m_poseEditor->ClearList();
    RefreshServoList();
    RefreshServoProperties();
    m_poseEditor->ShowGroups(m_project.get(), m_editor);
    m_playback->ResetPlayTimes();
    ApplyEnabling();
    // The robot link reverses the servos of this project from now on.
    m_session.SetReverseTable(ReverseTableOf(*m_project));
    // The editors hear of the new motion and scenario only after the documents and state are in
    // place.
    m_motionCommands->MotionReplaced();
    m_scenarioCommands->ScenarioReplaced();
    m_modelView->ProjectOpened();
}

void CZaziraDavaroZQX70Dlg::ReleaseProject() {
    // The players point at the motion, the scenario and the pose slots.
    if (m_playbackDriver != nullptr) {
        m_playbackDriver->Release();
    }
    m_project.reset();
    for (auto& pose : m_poses) {
        pose.reset();
    }
    m_motion.reset();
    m_scenario.reset();
    // The curve strip is cleared so it holds no pointers into the released project or motion.
    m_motionEditor->CurveStrip()->SetMotion(nullptr, nullptr);
    m_modelView->ProjectReleased();
}

void CZaziraDavaroZQX70Dlg::RebuildFileTree() {
    if (!m_project) {
        m_fileTree->Clear();
        return;
    }
    m_fileTree->Show(BuildFileTree(*m_project));
    // Each rebuild also refreshes the editors' pose and motion lists.
    ListsChanged();
}

void CZaziraDavaroZQX70Dlg::ListsChanged() {
    // The editors' combo boxes list the project's poses and motions.
    m_motionCommands->PoseListChanged();
    m_scenarioCommands->MotionListChanged();
}

void CZaziraDavaroZQX70Dlg::OpenTreeItem(const FileTreeItem& item) {
    // Ignored with no project or while the session is busy.
    if (!m_project || m_session.Busy()) {
        return;
    }
    TreeOpenResult result = zqx::OpenTreeItem(*m_project, m_state, item, m_messages);
    if (result.status == ProjectFlowStatus::Ok) {
        // The mode change goes to the driver before the newly opened document replaces the old
        // one.
        m_playbackDriver->ApplyModeChange(result.change);
        switch (result.category) {
            case FileCategory::Pose:
                // A pose opened from the tree always lands in slot 0, the pose editor's slot.
                m_poses[0] = std::make_unique<CPoseData>(std::move(result.pose));
                break;
            case FileCategory::Motion:
                m_motion = std::make_unique<CMotionData>(std::move(result.motion));
                m_playbackDriver->LoadMotion();
                m_motionCommands->MotionReplaced();
                break;
            case FileCategory::Scenario:
                m_scenario = std::make_unique<CScenarioData>(std::move(result.scenario));
                m_playbackDriver->LoadScenario();
                m_scenarioCommands->ScenarioReplaced();
                break;
        }
    } else if (result.status != ProjectFlowStatus::Cancelled) {
        m_messages.Show(static_cast<int>(result.status));
    }
    // The refreshes run after success and failure alike.
    RefreshServoList();
    RefreshServoProperties();
    ApplyEnabling();
}

void CZaziraDavaroZQX70Dlg::DeleteFilename() {
    const std::optional<FileTreeItem> item = m_fileTree->SelectedItem();
    // The tree item is removed only when the core deletion succeeds, and the editors' lists are
    // refreshed without rebuilding the tree.
    if (item.has_value() && m_project && zqx::DeleteFilename(*m_project, m_state, *item)) {
        m_fileTree->RemoveSelectedItem();
        ListsChanged();
    }
}

void CZaziraDavaroZQX70Dlg::ProjectSetting() {
    if (!m_project) {
        return;
    }
    NewProjectDialog dialog(NewProjectMode::ProjectSetting, m_settings, m_catalogue,
                            m_project.get(), &m_session, m_messages, m_choices, this);
    const int result = m_choices.Exec(dialog);
    // The format hand-over counts even when the dialog was cancelled.
    bool changed = ApplyFormatHandOver(dialog.Outcome(), m_state);
    if (result == QDialog::Accepted && ApplyProjectSetting(dialog.values(), *m_project, m_state)) {
        changed = true;
        // Project settings can change the servos, so the session gets a new reverse table.
        m_session.SetReverseTable(ReverseTableOf(*m_project));
    }
    if (changed) {
        m_motionEditor->CurveStrip()->SetMotion(m_project.get(), m_motion.get());
        RefreshServoList();
        RefreshServoProperties();
    }
    // The enabling is reapplied whether or not anything changed.
    ApplyEnabling();
}

void CZaziraDavaroZQX70Dlg::DefaultSetting() {
    if (!m_project) {
        return;
    }
    // Serial devices are scanned each time the dialog opens.
    DefaultSettingDialog dialog(*m_project, FindSerialDevices(DefaultSerialDeviceFolders()),
                                m_messages, this);
    if (m_choices.Exec(dialog) == QDialog::Accepted) {
        // On accept the capture threshold is shown again from the project and the project is
        // marked changed.
        m_poseEditor->ShowCaptureThreshold(CaptureThresholdText(m_project->CaptureSetting));
        m_state.SetMark(kMarkProject);
    }
}

bool CZaziraDavaroZQX70Dlg::SaveSettings() {
    return m_settings.Save(SettingsFilePath()).Ok();
}

// ---- robot ---------------------------------------------------------------------------------

ProcedureView CZaziraDavaroZQX70Dlg::View() {
    // Each call builds a fresh Services, so the view matches the window's current progress bar and
    // state.
    return Services().View();
}

void CZaziraDavaroZQX70Dlg::ShowLinkMessages(const std::vector<LinkMessage>& messages) {
    for (const LinkMessage& m : messages) {
        m_messages.Show(m.number, {}, m.extra);
    }
}

void CZaziraDavaroZQX70Dlg::ConnectOrDisconnect() {
    // Connecting and disconnecting need an open project.
    if (!m_project) {
        return;
    }
    if (m_state.Connected()) {
        Disconnect();
    } else {
        Connect();
    }
}

void CZaziraDavaroZQX70Dlg::Connect() {
    ConnectRequest request;
    request.open = ProjectPortOpener(*m_project);
    request.projectId = m_project->ProjectId;
    if (const CServoTable* servos = m_project->ServoTable()) {
        // The request carries copies of the servo table, the catalogue and the torque flags rather
        // than pointers into the window.
        request.servos = *servos;
    }
    request.catalogue = m_catalogue;
    request.torqueFlags = m_editor.torqueFlags;
    const std::optional<ConnectOutcome> outcome = m_session.Connect(std::move(request), View());
    // With no outcome the window changes nothing.
    if (!outcome.has_value()) {
        return;
    }
    // Servo values read from the board are written into the project's servo table.
    if (!outcome->servoValues.empty() && m_project->ServoTable() != nullptr) {
        ApplyServoValues(*m_project->ServoTable(), outcome->servoValues);
    }
    // The state follows the session, not the outcome, so a failed connect leaves the window
    // disconnected.
    m_state.SetConnected(m_session.Connected());
    if (outcome->Connected()) {
        // The project mismatch is only updated on a successful connect.
        m_state.SetProjectMismatch(outcome->projectMismatch);
    }
    // The progress bar goes back to 0 once the procedure is over.
    m_connection->Progress()->setValue(0);
    RefreshServoList();
    RefreshServoProperties();
    ApplyEnabling();
    // Message 81 (a board of the wrong kind) is shown in the robot information window.
    std::vector<LinkMessage> boxes;
    for (const LinkMessage& m : outcome->messages) {
        if (m.number != kMsgWrongRobotKind) {
            boxes.push_back(m);
        }
    }
    ShowLinkMessages(boxes);
    // A board of the wrong kind opens the robot information window at once.
    if (outcome->status == ConnectStatus::WrongKind) {
        RobotProperty();
    }
}

void CZaziraDavaroZQX70Dlg::Disconnect() {
    const std::optional<std::vector<LinkMessage>> messages = m_session.Disconnect(View());
    // With no messages returned, the state is left as it was.
    if (!messages.has_value()) {
        return;
    }
    // Again the state is set from the session rather than assumed disconnected.
    m_state.SetConnected(m_session.Connected());
    m_connection->Progress()->setValue(0);
    ApplyEnabling();
    ShowLinkMessages(*messages);
}

void CZaziraDavaroZQX70Dlg::RobotProperty() {
    if (!m_project) {
        return;
    }
    // The wrong-kind flag from the last connect tells the dialog what to show.
    RobotInfoDialog dialog(m_session, ProjectPortOpener(*m_project), m_session.WrongKind(),
                           m_messages, this);
    m_choices.Exec(dialog);
}

// ---- help ----------------------------------------------------------------------------------

void CZaziraDavaroZQX70Dlg::About() {
    QMessageBox box(this);
    box.setWindowTitle(Caption(caption::kAboutTitle));
    box.setIconPixmap(windowIcon().pixmap(48, 48));
    // The version comes from ZQX_VERSION, fixed at build time.
    box.setText(UIText(kAppTitleText) + "\n" + Caption(caption::kAboutVersion) + " " +
                QStringLiteral(ZQX_VERSION));
    box.addButton(Caption(caption::kOk), QMessageBox::AcceptRole);
    m_choices.Exec(box);
}

void CZaziraDavaroZQX70Dlg::OpenManual() {
    // The manual's file name depends on the chosen language and is looked up in the read-only doc
    // folder.
    const std::filesystem::path manual = ReadOnlyDataPath("doc", LoadCaption(caption::kManualFile));
    QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQString(manual)));
}

// ---- shutdown ------------------------------------------------------------------------------

void CZaziraDavaroZQX70Dlg::closeEvent(QCloseEvent* event) {
    // A close during a robot procedure is refused.
    if (m_session.Busy()) {
        event->ignore();
        return;
    }
    // Once released, a second close event is accepted without asking or saving again.
    if (m_released) {
        event->accept();
        return;
    }
    // 1. The 3D display setting follows the 3D window's visibility (unless it is 2).
    m_modelView->StoreDisplaySetting();
    // 2. Settings.
    SaveSettings();
    // 3. The save questions; Cancel keeps everything and the window open.
    if (!AskSaveQuestions()) {
        // Cancel keeps the window open, but the settings saved in step 2 stay saved.
        event->ignore();
        return;
    }
    // 4. Release: settings once more, then everything the window owns.
    m_timer100.stop();
    SaveSettings();
    m_modelView->CloseWindow();
    // The documents go before the state and the session are closed, and the flag is set last so
    // any later close skips straight to accept.
    ReleaseProject();
    m_state.ReleaseProject();
    m_session.Close();
    m_settings.Release();
    m_released = true;
    event->accept();
}

}  // namespace zqx
