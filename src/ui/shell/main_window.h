#pragma once

// CZaziraDavaroZQX70Dlg: the editor's one main window. It owns, for the whole run, the open
// project with its four pose slots, the motion and the scenario being edited, the robot port
// (open exactly while connected), the main state (editing mode, change marks, connection flags,
// trims) and the 100 ms timer, and routes every menu command and button to the code that does
// the work. It holds no rule of its own: the state, the enabling rules, the project flows, the
// servo list texts and the robot procedures are the core's; this class turns user events into
// those calls and shows their results.
//
// Start-up (Initialise) runs in a fixed order: menus, title, captions and tooltips, state
// reset, servo type catalogue, settings file (a failure shows message 36 and ends the program
// without writing anything back), menu state, controls, progress bar and capture threshold, the
// timer. Shutdown (closeEvent) writes the settings, asks the save questions (Cancel keeps the
// window open), releases the project and writes the settings once more.
//
// Robot procedures (connect, formatting, robot information) run on one worker thread
// (RobotWorker) while the window keeps painting and takes no input; their messages are shown
// afterwards, in order.

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/editors/play_time_text.h"
#include "core/editors/servo_list.h"
#include "core/link/board_info.h"
#include "core/link/protocol.h"
#include "core/link/serial_port.h"
#include "core/model/init_data.h"
#include "core/model/motion_data.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/scenario_data.h"
#include "core/model/servo_catalogue.h"
#include "core/shell/item_save.h"
#include "core/shell/main_state.h"
#include "core/shell/project_flows.h"
#include "ui/shell/robot_session.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QFrame;
class QGroupBox;

namespace zqx {

class PortNameMap;
class MessageSink;
class UserChoices;
class PaneBox;
class SpinField;
class ServoListWidget;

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

    // --- Commands (menu items and buttons) ---
    void NewProject();
    void LoadProject();
    // Load Project with a chosen file (the flow after the open dialog): the command line's
    // project file. False when nothing was installed.
    bool LoadProjectFile(const std::filesystem::path& file);
    void SaveProject();
    void RobotProperty();
    void ProjectSetting();
    void DefaultSetting();
    void DeleteFilename();
    void ConnectOrDisconnect();
    void About();
    void OpenManual();

    // --- State, for the tests and the command routing ---
    const MainState& State() const { return m_state; }
    MainState& MutableState() { return m_state; }
    CProjectData* Project() const { return m_project.get(); }
    CPoseData* PoseSlot(int slot) const;
    CMotionData* Motion() const { return m_motion.get(); }
    CScenarioData* Scenario() const { return m_scenario.get(); }
    bool RobotPortOpen() const { return m_session.Connected(); }
    bool WorkerBusy() const { return m_session.Busy(); }

    // Selects an editing mode and refreshes the list and the enabling (the mode-changing
    // commands of the pose editor, trimming and playback go through here).
    void ChangeMode(EditMode mode);
    // Applies ComputeEnabling to every control and menu item, with the run-time captions.
    void ApplyEnabling();

    // --- Widgets, for the tests ---
    QPushButton* ConnectButton() const { return m_connect; }
    QPushButton* SynchButton() const { return m_synch; }
    QPushButton* TrimButton() const { return m_trim; }
    QPushButton* SaveTrimButton() const { return m_saveTrim; }
    QPushButton* CaptureButton() const { return m_capture; }
    QPushButton* TransmissionButton() const { return m_transmission; }
    QPushButton* InitPoseButton() const { return m_initPose; }
    QPushButton* TorqueOffButton() const { return m_torqueOff; }
    QPushButton* AddPoseButton() const { return m_addPose; }
    QPushButton* RunMotionButton() const { return m_runMotion; }
    QPushButton* AddMotionButton() const { return m_addMotion; }
    QPushButton* RunScenarioButton() const { return m_runScenario; }
    QPushButton* DeleteFilenameButton() const { return m_deleteFilename; }
    SpinField* AngleField() const { return m_angle; }
    SpinField* MaxTorqueField() const { return m_maxTorque; }
    SpinField* CaptureThresholdField() const { return m_captureThreshold; }
    QCheckBox* CaptureThresholdCheck() const { return m_captureCheck; }
    QCheckBox* BackgroundColorCheck() const { return m_backgroundColor; }
    QRadioButton* MotionRadio() const { return m_motionRadio; }
    QRadioButton* ScenarioRadio() const { return m_scenarioRadio; }
    QProgressBar* ProgressBar() const { return m_progress; }
    QTreeWidget* FileTree() const { return m_fileTree; }
    ServoListWidget* ServoList() const { return m_servoList; }
    PaneBox* PoseEditorPane() const { return m_posePane; }
    PaneBox* MotionEditorPane() const { return m_motionPane; }
    PaneBox* ScenarioEditorPane() const { return m_scenarioPane; }
    QComboBox* PoseCombo() const { return m_poseCombo; }
    QComboBox* MotionCombo() const { return m_motionCombo; }
    QLineEdit* MotionTimeField() const { return m_motionTime; }
    QLineEdit* PlayTimeField() const { return m_playTime; }
    QMenu* FileMenu() const { return m_fileMenu; }
    QMenu* ProjectMenu() const { return m_projectMenu; }
    QMenu* WindowsMenu() const { return m_windowsMenu; }
    QMenu* SettingMenu() const { return m_settingMenu; }
    QAction* SaveProjectAction() const { return m_saveProjectAction; }
    QAction* RobotPropertyAction() const { return m_robotPropertyAction; }
    QAction* DataTransferAction() const { return m_dataTransferAction; }
    QAction* TransferTrimAction() const { return m_transferTrimAction; }
    QAction* SaveTrimAction() const { return m_saveTrimAction; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Start-up steps.
    void BuildMenus();
    void BuildWidgets();
    void SetCaptionsAndTooltips();
    void ResetState();
    void ConnectCommands();

    // Panes.
    void OnPaneClicked(Pane pane);
    void OnPaneFocus(Pane pane);
    void ApplyModeChange(const ModeChange& change);

    // Project.
    bool AskSaveQuestions();
    bool SaveItemForQuestion(SaveQuestion question);
    bool SaveProjectWithDialog();
    bool SaveItemWithDialog(const SavedItem& item);
    void InstallOpened(OpenedProject&& opened);
    void ReleaseProject();
    void RefreshAfterInstall();
    void RebuildFileTree();
    void OnTreeDoubleClicked(QTreeWidgetItem* item);
    void RefreshServoList(RefreshCause cause = RefreshCause::Edit);
    void OnServoRowSelected(int row);
    void RefreshServoProperties();
    void RefreshGroupList();
    void SendReverseTable();
    bool SaveSettings();

    // Robot.
    void Connect();
    void Disconnect();
    void ShowLinkMessages(const std::vector<LinkMessage>& messages);
    PortNameMap PortMap() const;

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
    std::filesystem::path m_dataPath;  // folder and name of the project, from the last flow
    std::string m_projectName;
    PlayTimeText m_motionPlayTime;
    PlayTimeText m_scenarioPlayTime;
    zqx::FileTree m_tree;
    std::unique_ptr<CProjectData> m_project;
    std::array<std::unique_ptr<CPoseData>, kPoseSlotCount> m_poses;
    std::unique_ptr<CMotionData> m_motion;
    std::unique_ptr<CScenarioData> m_scenario;
    RobotSession m_session;
    QTimer m_timer100;
    bool m_released = false;

    // --- Menus ---
    QMenu* m_fileMenu = nullptr;
    QMenu* m_projectMenu = nullptr;
    QMenu* m_windowsMenu = nullptr;
    QMenu* m_settingMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QAction* m_newProjectAction = nullptr;
    QAction* m_loadProjectAction = nullptr;
    QAction* m_saveProjectAction = nullptr;
    QAction* m_robotPropertyAction = nullptr;
    QAction* m_exitAction = nullptr;
    QAction* m_projectSettingAction = nullptr;
    QAction* m_groupSettingAction = nullptr;
    QAction* m_transferTrimAction = nullptr;
    QAction* m_saveTrimAction = nullptr;
    QAction* m_servoParameterAction = nullptr;
    QAction* m_analogAction = nullptr;
    QAction* m_jyroAction = nullptr;
    QAction* m_dataTransferAction = nullptr;
    QAction* m_controllerAction = nullptr;
    QAction* m_gSensorAction = nullptr;
    QAction* m_defaultSettingAction = nullptr;
    QAction* m_manualAction = nullptr;
    QAction* m_aboutAction = nullptr;

    // --- Communication and trimming ---
    QGroupBox* m_commGroup = nullptr;
    QPushButton* m_connect = nullptr;
    QPushButton* m_synch = nullptr;
    QGroupBox* m_trimGroup = nullptr;
    QPushButton* m_trim = nullptr;
    QPushButton* m_saveTrim = nullptr;
    QPushButton* m_trimTransfer = nullptr;
    QProgressBar* m_progress = nullptr;

    // --- File tree ---
    QTreeWidget* m_fileTree = nullptr;
    QPushButton* m_deleteFilename = nullptr;

    // --- Pose editor pane ---
    PaneBox* m_posePane = nullptr;
    ServoListWidget* m_servoList = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_servoName = nullptr;
    QLabel* m_idLabel = nullptr;
    QLineEdit* m_servoId = nullptr;
    QLabel* m_directionLabel = nullptr;
    QLineEdit* m_servoDirection = nullptr;
    QLabel* m_angleLabel = nullptr;
    SpinField* m_angle = nullptr;
    QLabel* m_maxTorqueLabel = nullptr;
    SpinField* m_maxTorque = nullptr;
    QLabel* m_complianceRLabel = nullptr;
    SpinField* m_complianceR = nullptr;
    QLabel* m_complianceLLabel = nullptr;
    SpinField* m_complianceL = nullptr;
    QCheckBox* m_torqueCheck = nullptr;
    QComboBox* m_groupCombo = nullptr;
    QTreeWidget* m_groupList = nullptr;
    QPushButton* m_capture = nullptr;
    QPushButton* m_selectCapture = nullptr;
    QCheckBox* m_captureCheck = nullptr;
    SpinField* m_captureThreshold = nullptr;
    QPushButton* m_transmission = nullptr;
    QPushButton* m_initPose = nullptr;
    QPushButton* m_savePose = nullptr;
    QPushButton* m_loadPose = nullptr;
    QPushButton* m_loadTC = nullptr;
    QPushButton* m_tempSave = nullptr;
    QPushButton* m_tempLoad = nullptr;
    QPushButton* m_torqueOff = nullptr;
    QPushButton* m_torqueOn = nullptr;

    // --- Control box ---
    QGroupBox* m_controlGroup = nullptr;
    QRadioButton* m_motionRadio = nullptr;
    QRadioButton* m_scenarioRadio = nullptr;
    QLineEdit* m_playTime = nullptr;
    QToolButton* m_toTop = nullptr;
    QToolButton* m_play = nullptr;
    QToolButton* m_stop = nullptr;
    QToolButton* m_toEnd = nullptr;
    QCheckBox* m_backgroundColor = nullptr;

    // --- Motion editor pane ---
    PaneBox* m_motionPane = nullptr;
    QFrame* m_motionCanvas = nullptr;
    QToolButton* m_motionZoomIn = nullptr;
    QToolButton* m_motionZoomOut = nullptr;
    QPushButton* m_addPose = nullptr;
    QPushButton* m_deletePose = nullptr;
    QPushButton* m_addOption = nullptr;
    QPushButton* m_deleteOption = nullptr;
    QPushButton* m_runMotion = nullptr;
    QPushButton* m_makePose = nullptr;
    QPushButton* m_saveMotion = nullptr;
    QPushButton* m_loadMotion = nullptr;
    QCheckBox* m_movePoses = nullptr;
    QLabel* m_poseLabel = nullptr;
    QComboBox* m_poseCombo = nullptr;
    QLabel* m_motionTimeLabel = nullptr;
    QLineEdit* m_motionTime = nullptr;
    QLabel* m_motionTotalLabel = nullptr;
    QLineEdit* m_motionTotal = nullptr;
    QLabel* m_optionLabel = nullptr;
    QLineEdit* m_option = nullptr;
    QLabel* m_lengthLabel = nullptr;
    QLineEdit* m_length = nullptr;

    // --- Scenario editor pane ---
    PaneBox* m_scenarioPane = nullptr;
    QFrame* m_scenarioCanvas = nullptr;
    QToolButton* m_scenarioZoomIn = nullptr;
    QToolButton* m_scenarioZoomOut = nullptr;
    QPushButton* m_addMotion = nullptr;
    QPushButton* m_deleteMotion = nullptr;
    QPushButton* m_runScenario = nullptr;
    QPushButton* m_saveScenario = nullptr;
    QPushButton* m_loadScenario = nullptr;
    QCheckBox* m_moveMotions = nullptr;
    QLabel* m_motionLabel = nullptr;
    QComboBox* m_motionCombo = nullptr;
    QLabel* m_scenarioTimeLabel = nullptr;
    QLineEdit* m_scenarioTime = nullptr;
    QLabel* m_startLabel = nullptr;
    QLineEdit* m_start = nullptr;
    QLabel* m_scenarioTotalLabel = nullptr;
    QLineEdit* m_scenarioTotal = nullptr;
    QLabel* m_endLabel = nullptr;
    QLineEdit* m_end = nullptr;
};

}  // namespace zqx
