#pragma once

// CZaziraDavaroZQX70Dlg: the editor's one main window. It assembles the panes (connection and
// trimming box, file tree, pose editor with the playback box, motion editor, scenario editor)
// and the main menu, and routes between them. It owns, for the whole run, the open project with
// its four pose slots, the motion and the scenario being edited, the main state (editing mode,
// change marks, connection flags), the pose editor's state, the robot session (the robot port
// and what the board sent), the playback (PlaybackDriver: the two players and their timers) and
// the 100 ms timer.
//
// How it routes: every menu item and button reports its command id, and RunCommand runs it in one
// switch; a click in a pane or the focus entering one of its controls selects the pane's editing
// mode. After each change ApplyEnabling computes the enabling rules (ComputeEnabling) and every
// pane applies its part. The rules, the flows, the texts and the robot procedures are the core's;
// this class turns user events into those calls and hands the results to the panes. A command
// whose work is not there yet does nothing; its button is enabled by the rules as it will be.
//
// Start-up (Initialise) runs in a fixed order: menus, title, state reset, servo type catalogue,
// settings file (a failure shows message 36 and ends the program without writing anything back),
// menu items of the 3D display setting, playback box and enabling, capture threshold, the 3D
// window, the timer. Shutdown (closeEvent) writes the
// settings, asks the save questions (Cancel keeps the window open), releases the project and
// writes the settings once more.
//
// Robot procedures (connect, disconnect, formatting, robot information) run through the robot
// session on its worker thread while the window keeps painting and takes no input; their
// messages are shown afterwards, in order.

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/editors/servo_list.h"
#include "core/link/link_procedure.h"
#include "core/model/init_data.h"
#include "core/model/motion_data.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/scenario_data.h"
#include "core/model/servo_catalogue.h"
#include "core/shell/item_save.h"
#include "core/shell/main_commands.h"
#include "core/shell/main_state.h"
#include "core/shell/project_flows.h"
#include "ui/shell/configuration_commands.h"
#include "ui/shell/pose_editor_commands.h"
#include "ui/shell/robot_session.h"

namespace zqx {

namespace test {
class MainWindowProbe;
}

class CaptureCommands;
class ConnectionBox;
class FileTreePane;
class MainMenu;
class MessageSink;
class MirrorPoseCommand;
class ModelViewCommands;
class MotionEditorCommands;
class MotionEditorPane;
class PlaybackControls;
class PlaybackDriver;
class PoseEditorPane;
class ScenarioEditorCommands;
class ScenarioEditorPane;
class TrimmingCommands;
class UserChoices;

// What the main window works with that outlives it: the application's settings holder and
// servo type catalogue, and the message and choice interfaces.
struct MainWindowContext {
    CInitData* settings = nullptr;
    ServoCatalogue* catalogue = nullptr;
    MessageSink* messages = nullptr;
    UserChoices* choices = nullptr;
};

class CZaziraDavaroZQX70Dlg : public QMainWindow {
    Q_OBJECT

public:
    explicit CZaziraDavaroZQX70Dlg(const MainWindowContext& context, QWidget* parent = nullptr);
    ~CZaziraDavaroZQX70Dlg() override;

    // The start-up sequence. False when the settings file could not be read (message 36 has
    // been shown): the program ends without showing the window.
    bool Initialise();
    // Load Project with a chosen file (the flow after the open dialog): the command line's
    // project file. False when nothing was installed.
    bool LoadProjectFile(const std::filesystem::path& file);

    const MainState& State() const { return m_state; }
    // The open project, or nullptr.
    CProjectData* Project() const { return m_project.get(); }
    // The pose of slot 0..3, or nullptr.
    CPoseData* PoseSlot(int slot) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Tests put the window into states no command reaches yet (connected without a robot, a
    // mode of a later feature, change marks of edits to come).
    friend class test::MainWindowProbe;

    // Routing.
    void RunCommand(Command command);
    void ApplyEnabling();
    void ChangeMode(EditMode mode);
    void ApplyModeChange(const ModeChange& change);
    // True when the click goes on to the pane's timeline canvas.
    bool OnPaneClicked(Pane pane);
    void OnPaneFocus(Pane pane);

    // The pose editor's view of the current pose.
    void RefreshServoList(RefreshCause cause = RefreshCause::Edit);
    void RefreshServoProperties();
    void OnServoRowSelected(int row);

    // Project.
    void NewProject();
    void LoadProject();
    bool SaveProjectWithDialog();
    bool AskSaveQuestions();
    bool SaveItemForQuestion(SaveQuestion question);
    bool SaveItemWithDialog(const SavedItem& item);
    void InstallOpened(OpenedProject&& opened);
    void ReleaseProject();
    void RebuildFileTree();
    void ListsChanged();
    void OpenTreeItem(const FileTreeItem& item);
    void DeleteFilename();
    void ProjectSetting();
    void DefaultSetting();
    bool SaveSettings();

    // Robot.
    void ConnectOrDisconnect();
    void Connect();
    void Disconnect();
    void RobotProperty();
    ProcedureView View();
    // What the command objects use of the window (made before them: the panes exist by then).
    CommandServices Services();
    void ShowLinkMessages(const std::vector<LinkMessage>& messages);

    // Help.
    void About();
    void OpenManual();

    // The 100 ms tick (timer 100).
    void OnTimer100();

    CInitData& m_settings;
    ServoCatalogue& m_catalogue;
    MessageSink& m_messages;
    UserChoices& m_choices;

    // --- Owned for the whole run ---
    MainState m_state;
    PoseEditorState m_editor;
    ProgramState m_program;
    std::unique_ptr<CProjectData> m_project;
    std::array<std::unique_ptr<CPoseData>, kPoseSlotCount> m_poses;
    std::unique_ptr<CMotionData> m_motion;
    std::unique_ptr<CScenarioData> m_scenario;
    RobotSession m_session;
    std::unique_ptr<CaptureCommands> m_capture;  // Capture, Select Capture and their selection
    PlaybackDriver* m_playbackDriver;            // child of the window; made after the playback box
    std::unique_ptr<TrimmingCommands> m_trimming;
    std::unique_ptr<MirrorPoseCommand> m_mirrorPose;
    std::unique_ptr<MotionEditorCommands> m_motionCommands;
    std::unique_ptr<ScenarioEditorCommands> m_scenarioCommands;
    std::unique_ptr<ConfigurationCommands> m_configuration;
    std::unique_ptr<ModelViewCommands> m_modelView;  // the 3D window and its two commands
    QTimer m_timer100;
    bool m_released = false;

    // --- Panes and menu (children of the window) ---
    MainMenu* m_menu;
    ConnectionBox* m_connection;
    FileTreePane* m_fileTree;
    PlaybackControls* m_playback;
    PoseEditorPane* m_poseEditor;
    MotionEditorPane* m_motionEditor;
    ScenarioEditorPane* m_scenarioEditor;

    // --- Commands of their own ---
    PoseEditorCommands m_poseCommands;
};

}  // namespace zqx
