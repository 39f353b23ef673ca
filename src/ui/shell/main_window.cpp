#include "ui/shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "core/base/message_numbers.h"
#include "core/base/program_folder.h"
#include "core/base/ui_text.h"
#include "core/link/connect_sequence.h"
#include "core/link/robot_port.h"
#include "core/link/serial_devices.h"
#include "core/shell/item_save.h"
#include "core/shell/servo_list_apply.h"
#include "ui/editors/servo_list_widget.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/modal_dialog.h"
#include "ui/widgets/pane_box.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/robot_worker.h"
#include "ui/widgets/spin_field.h"
#include "ui/widgets/user_choices.h"
#include "ui/windows/default_setting_dialog.h"
#include "ui/windows/new_project_dialog.h"
#include "ui/windows/robot_info_dialog.h"

namespace zqx {

namespace {

// Characters of the fields that show a six-character angle or threshold text ("+090.0").
constexpr int kAngleTextCharacters = 6;

QPushButton* MakeButton(QWidget* parent = nullptr) {
    auto* button = new QPushButton(parent);
    button->setAutoDefault(false);
    return button;
}

// Sizes a text field for about `characters` characters of its font (so it scales with the
// font and the screen's resolution).
void SizeForCharacters(QLineEdit* field, int characters) {
    const QFontMetrics metrics(field->font());
    const int width = metrics.horizontalAdvance(QString(characters, QChar('0'))) +
                      metrics.horizontalAdvance(QStringLiteral("MM"));
    field->setMinimumWidth(width);
    field->setMaximumWidth(width * 3 / 2);
}

QLineEdit* MakeInfoField() {
    auto* field = new QLineEdit;
    SizeForCharacters(field, 8);
    return field;
}

QToolButton* MakeZoomButton() {
    auto* button = new QToolButton;
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

SpinField* MakeSpinField(int characters) {
    auto* field = new SpinField;
    field->SetMaxCharacters(characters);
    return field;
}

QFrame* MakeCanvasFrame() {
    // The timeline canvas lives in this frame; it takes the extra width and height of its pane.
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frame->setMinimumHeight(frame->fontMetrics().height() * 5);
    frame->setAutoFillBackground(true);
    frame->setBackgroundRole(QPalette::Base);
    return frame;
}

}  // namespace

CZaziraDavaroZQX70Dlg::CZaziraDavaroZQX70Dlg(const MainWindowContext& context, QWidget* parent)
    : QMainWindow(parent),
      m_settings(*context.settings),
      m_catalogue(*context.catalogue),
      m_messages(*context.messages),
      m_choices(*context.choices) {
    BuildWidgets();
    m_worker = new RobotWorker(this, m_progress);
}

CZaziraDavaroZQX70Dlg::~CZaziraDavaroZQX70Dlg() {
    m_timer100.stop();
    if (m_port) {
        CloseRobotPort(m_port);
    }
}

bool CZaziraDavaroZQX70Dlg::WorkerBusy() const {
    return m_worker != nullptr && m_worker->Busy();
}

CPoseData* CZaziraDavaroZQX70Dlg::PoseSlot(int slot) const {
    if (slot < 0 || slot >= kPoseSlotCount) {
        return nullptr;
    }
    return m_poses[static_cast<std::size_t>(slot)].get();
}

bool CZaziraDavaroZQX70Dlg::Initialise() {
    // 1. Menus in the chosen language; the two trim-file items start greyed.
    BuildMenus();
    // 2. Title.
    setWindowTitle(Caption(caption::kMainWindowTitle));
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
    // 3. Captions and tooltips, the servo list's and the group list's columns.
    SetCaptionsAndTooltips();
    // 4. The timeline canvases are attached to their frames by the motion and scenario editors.
    // 5. Main-window state.
    ResetState();
    // 6./7. The servo type catalogue first: the settings load joins the template rows to it. A
    // missing or broken catalogue leaves types unknown and start-up goes on.
    m_catalogue.Load(ServoCatalogueFolder());
    const InitResult loaded = m_settings.Load(ProgramPath("", CInitData::kFileName), m_catalogue);
    if (!loaded.Ok()) {
        m_messages.Show(kMsgSettingsFileError);
        return false;
    }
    // 8. Menu state with no project. The 3D model items are not part of the menus: the 3D
    // window is not there.
    // 9. Playback box and the enabled state of every control for mode "none".
    m_motionRadio->setChecked(true);
    m_scenarioRadio->setChecked(false);
    m_playTime->setText(QString::fromStdString(m_motionPlayTime.text));
    ApplyEnabling();
    // 10. Progress bar, capture threshold and background colour.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_captureCheck->setChecked(true);
    m_captureThreshold->SetMaxCharacters(kAngleTextCharacters);
    m_captureThreshold->setText(QStringLiteral("+000.0"));
    m_backgroundColor->setChecked(false);
    // 11. The 3D window comes with the 3D view.
    // 12. Timer 100: while a pose, motion or scenario is edited, each tick will pose the 3D
    // model from the current pose; until the 3D view exists a tick has nothing to do.
    connect(&m_timer100, &QTimer::timeout, this, &CZaziraDavaroZQX70Dlg::OnTimer100);
    m_timer100.start(100);
    ConnectCommands();
    return true;
}

void CZaziraDavaroZQX70Dlg::OnTimer100() {
    if (!m_state.Updates3DModel()) {
        return;
    }
    // The 3D model window poses its model here once it exists.
}

// ---- menus ---------------------------------------------------------------------------------

void CZaziraDavaroZQX70Dlg::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->clear();
    auto item = [](QMenu* menu, int captionNumber) {
        return menu->addAction(Caption(captionNumber));
    };
    m_fileMenu = bar->addMenu(Caption(caption::kMenuFile));
    m_newProjectAction = item(m_fileMenu, caption::kMenuNewProject);
    m_loadProjectAction = item(m_fileMenu, caption::kMenuLoadProject);
    m_saveProjectAction = item(m_fileMenu, caption::kMenuSaveProject);
    m_fileMenu->addSeparator();
    m_robotPropertyAction = item(m_fileMenu, caption::kMenuRobotProperty);
    m_fileMenu->addSeparator();
    m_exitAction = item(m_fileMenu, caption::kMenuExit);

    m_projectMenu = bar->addMenu(Caption(caption::kMenuProject));
    m_projectSettingAction = item(m_projectMenu, caption::kMenuProjectSetting);
    m_groupSettingAction = item(m_projectMenu, caption::kMenuGroupSetting);
    m_projectMenu->addSeparator();
    m_transferTrimAction = item(m_projectMenu, caption::kMenuTransferTrimFromFile);
    m_saveTrimAction = item(m_projectMenu, caption::kMenuSaveTrimToFile);
    m_transferTrimAction->setEnabled(false);
    m_saveTrimAction->setEnabled(false);

    m_windowsMenu = bar->addMenu(Caption(caption::kMenuWindows));
    m_servoParameterAction = item(m_windowsMenu, caption::kMenuServoParameter);
    m_analogAction = item(m_windowsMenu, caption::kMenuAnalogMotion);
    m_jyroAction = item(m_windowsMenu, caption::kMenuJyroSetting);
    m_dataTransferAction = item(m_windowsMenu, caption::kMenuDataTransfer);
    m_controllerAction = item(m_windowsMenu, caption::kMenuController);
    m_gSensorAction = item(m_windowsMenu, caption::kMenuGSensor);

    m_settingMenu = bar->addMenu(Caption(caption::kMenuSetting));
    m_defaultSettingAction = item(m_settingMenu, caption::kMenuDefaultSetting);

    m_helpMenu = bar->addMenu(Caption(caption::kMenuHelp));
    m_manualAction = item(m_helpMenu, caption::kMenuManual);
    m_aboutAction = item(m_helpMenu, caption::kMenuAbout);
}

// ---- widgets -------------------------------------------------------------------------------

void CZaziraDavaroZQX70Dlg::BuildWidgets() {
    auto* central = new QWidget;
    setCentralWidget(central);

    // Communication.
    m_commGroup = new QGroupBox;
    m_connect = MakeButton();
    m_synch = MakeButton();
    auto* commLayout = new QHBoxLayout(m_commGroup);
    commLayout->addWidget(m_connect);
    commLayout->addWidget(m_synch);

    // Trimming with the progress bar below.
    m_trimGroup = new QGroupBox;
    m_trim = MakeButton();
    m_saveTrim = MakeButton();
    m_trimTransfer = MakeButton();
    m_trimTransfer->setVisible(false);
    m_progress = new QProgressBar;
    m_progress->setTextVisible(false);
    auto* trimLayout = new QGridLayout(m_trimGroup);
    trimLayout->addWidget(m_trim, 0, 0);
    trimLayout->addWidget(m_saveTrim, 0, 1);
    trimLayout->addWidget(m_trimTransfer, 1, 0, 1, 2);
    trimLayout->addWidget(m_progress, 2, 0, 1, 2);

    // File tree.
    m_fileTree = new QTreeWidget;
    m_fileTree->setHeaderHidden(true);
    m_fileTree->setColumnCount(1);
    m_fileTree->setMinimumWidth(m_fileTree->fontMetrics().horizontalAdvance(QString(24, 'M')));
    m_deleteFilename = MakeButton();

    auto* left = new QVBoxLayout;
    left->addWidget(m_commGroup);
    left->addWidget(m_trimGroup);
    left->addWidget(m_fileTree, 1);
    left->addWidget(m_deleteFilename);

    // Pose editor: servo list, servo properties, commands, control box.
    m_posePane = new PaneBox;
    m_servoList = new ServoListWidget;
    m_nameLabel = new QLabel;
    m_servoName = new QLineEdit;
    m_servoName->setReadOnly(true);
    SizeForCharacters(m_servoName, 12);
    m_idLabel = new QLabel;
    m_servoId = new QLineEdit;
    m_servoId->setReadOnly(true);
    SizeForCharacters(m_servoId, 4);
    m_directionLabel = new QLabel;
    m_servoDirection = new QLineEdit;
    m_servoDirection->setReadOnly(true);
    SizeForCharacters(m_servoDirection, 4);
    m_angleLabel = new QLabel;
    m_angle = MakeSpinField(kAngleTextCharacters);
    m_maxTorqueLabel = new QLabel;
    m_maxTorque = MakeSpinField(3);
    m_complianceRLabel = new QLabel;
    m_complianceR = MakeSpinField(3);
    m_complianceLLabel = new QLabel;
    m_complianceL = MakeSpinField(3);
    m_torqueCheck = new QCheckBox;
    m_groupCombo = new QComboBox;
    m_groupList = new QTreeWidget;
    m_groupList->setRootIsDecorated(false);
    m_groupList->setColumnCount(2);
    m_groupList->setUniformRowHeights(true);

    auto* properties = new QFormLayout;
    properties->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    properties->addRow(m_nameLabel, m_servoName);
    properties->addRow(m_idLabel, m_servoId);
    properties->addRow(m_directionLabel, m_servoDirection);
    properties->addRow(m_angleLabel, m_angle);
    properties->addRow(m_maxTorqueLabel, m_maxTorque);
    properties->addRow(m_complianceRLabel, m_complianceR);
    properties->addRow(m_complianceLLabel, m_complianceL);
    properties->addRow(m_torqueCheck);
    properties->addRow(m_groupCombo);
    auto* propertyColumn = new QVBoxLayout;
    propertyColumn->addLayout(properties);
    propertyColumn->addWidget(m_groupList, 1);

    m_capture = MakeButton();
    m_selectCapture = MakeButton();
    m_captureCheck = new QCheckBox;
    m_captureThreshold = MakeSpinField(kAngleTextCharacters);
    m_transmission = MakeButton();
    m_initPose = MakeButton();
    m_savePose = MakeButton();
    m_loadPose = MakeButton();
    m_loadTC = MakeButton();
    m_tempSave = MakeButton();
    m_tempLoad = MakeButton();
    m_torqueOff = MakeButton();
    m_torqueOn = MakeButton();
    auto* commands = new QGridLayout;
    commands->addWidget(m_capture, 0, 0);
    commands->addWidget(m_selectCapture, 0, 1);
    commands->addWidget(m_captureCheck, 1, 0);
    commands->addWidget(m_captureThreshold, 1, 1);
    commands->addWidget(m_transmission, 2, 0);
    commands->addWidget(m_initPose, 2, 1);
    commands->addWidget(m_savePose, 3, 0);
    commands->addWidget(m_loadPose, 3, 1);
    commands->addWidget(m_tempSave, 4, 0);
    commands->addWidget(m_tempLoad, 4, 1);
    commands->addWidget(m_loadTC, 5, 0);
    commands->addWidget(m_torqueOff, 6, 0);
    commands->addWidget(m_torqueOn, 6, 1);

    m_controlGroup = new InnerGroupBox;
    m_motionRadio = new QRadioButton;
    m_scenarioRadio = new QRadioButton;
    m_playTime = MakeInfoField();
    QStyle* style = QApplication::style();
    auto playButton = [style](QStyle::StandardPixmap pixmap) {
        auto* button = new QToolButton;
        button->setIcon(style->standardIcon(pixmap));
        return button;
    };
    m_toTop = playButton(QStyle::SP_MediaSkipBackward);
    m_play = playButton(QStyle::SP_MediaPlay);
    m_stop = playButton(QStyle::SP_MediaStop);
    m_toEnd = playButton(QStyle::SP_MediaSkipForward);
    m_backgroundColor = new QCheckBox;
    auto* radios = new QHBoxLayout;
    radios->addWidget(m_motionRadio);
    radios->addWidget(m_scenarioRadio);
    radios->addStretch(1);
    auto* player = new QHBoxLayout;
    player->addWidget(m_playTime);
    player->addWidget(m_toTop);
    player->addWidget(m_play);
    player->addWidget(m_stop);
    player->addWidget(m_toEnd);
    player->addStretch(1);
    auto* controlLayout = new QVBoxLayout(m_controlGroup);
    controlLayout->addLayout(radios);
    controlLayout->addLayout(player);
    controlLayout->addWidget(m_backgroundColor);

    auto* commandColumn = new QVBoxLayout;
    commandColumn->addLayout(commands);
    commandColumn->addWidget(m_controlGroup);
    commandColumn->addStretch(1);

    auto* poseLayout = new QHBoxLayout(m_posePane);
    poseLayout->addWidget(m_servoList, 1);
    poseLayout->addLayout(propertyColumn);
    poseLayout->addLayout(commandColumn);

    // Motion editor: commands above the canvas, the info fields below it.
    m_motionPane = new PaneBox;
    m_motionCanvas = MakeCanvasFrame();
    m_motionZoomIn = MakeZoomButton();
    m_motionZoomOut = MakeZoomButton();
    m_addPose = MakeButton();
    m_deletePose = MakeButton();
    m_addOption = MakeButton();
    m_deleteOption = MakeButton();
    m_runMotion = MakeButton();
    m_makePose = MakeButton();
    m_saveMotion = MakeButton();
    m_loadMotion = MakeButton();
    m_movePoses = new QCheckBox;
    m_poseLabel = new QLabel;
    m_poseCombo = new QComboBox;
    m_poseCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_poseCombo->setMinimumContentsLength(12);
    m_motionTimeLabel = new QLabel;
    m_motionTime = MakeInfoField();
    m_motionTotalLabel = new QLabel;
    m_motionTotal = MakeInfoField();
    m_optionLabel = new QLabel;
    m_option = MakeInfoField();
    m_lengthLabel = new QLabel;
    m_length = MakeInfoField();
    auto* motionButtons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_motionZoomIn, m_motionZoomOut, m_addPose, m_deletePose, m_addOption, m_deleteOption,
             m_makePose, m_runMotion, m_saveMotion, m_loadMotion}) {
        motionButtons->addWidget(w);
    }
    motionButtons->addStretch(1);
    motionButtons->addWidget(m_movePoses);
    auto* motionInfo = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_poseLabel, m_poseCombo, m_motionTimeLabel, m_motionTime, m_motionTotalLabel,
             m_motionTotal, m_optionLabel, m_option, m_lengthLabel, m_length}) {
        motionInfo->addWidget(w);
    }
    motionInfo->addStretch(1);
    auto* motionLayout = new QVBoxLayout(m_motionPane);
    motionLayout->addLayout(motionButtons);
    motionLayout->addWidget(m_motionCanvas, 1);
    motionLayout->addLayout(motionInfo);

    // Scenario editor, laid out the same way.
    m_scenarioPane = new PaneBox;
    m_scenarioCanvas = MakeCanvasFrame();
    m_scenarioZoomIn = MakeZoomButton();
    m_scenarioZoomOut = MakeZoomButton();
    m_addMotion = MakeButton();
    m_deleteMotion = MakeButton();
    m_runScenario = MakeButton();
    m_saveScenario = MakeButton();
    m_loadScenario = MakeButton();
    m_moveMotions = new QCheckBox;
    m_motionLabel = new QLabel;
    m_motionCombo = new QComboBox;
    m_motionCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_motionCombo->setMinimumContentsLength(12);
    m_scenarioTimeLabel = new QLabel;
    m_scenarioTime = MakeInfoField();
    m_startLabel = new QLabel;
    m_start = MakeInfoField();
    m_scenarioTotalLabel = new QLabel;
    m_scenarioTotal = MakeInfoField();
    m_endLabel = new QLabel;
    m_end = MakeInfoField();
    auto* scenarioButtons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_scenarioZoomIn, m_scenarioZoomOut,
                                                      m_addMotion, m_deleteMotion, m_runScenario,
                                                      m_saveScenario, m_loadScenario}) {
        scenarioButtons->addWidget(w);
    }
    scenarioButtons->addStretch(1);
    scenarioButtons->addWidget(m_moveMotions);
    auto* scenarioInfo = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_motionLabel, m_motionCombo, m_scenarioTimeLabel, m_scenarioTime, m_startLabel,
             m_start, m_scenarioTotalLabel, m_scenarioTotal, m_endLabel, m_end}) {
        scenarioInfo->addWidget(w);
    }
    scenarioInfo->addStretch(1);
    auto* scenarioLayout = new QVBoxLayout(m_scenarioPane);
    scenarioLayout->addLayout(scenarioButtons);
    scenarioLayout->addWidget(m_scenarioCanvas, 1);
    scenarioLayout->addLayout(scenarioInfo);

    auto* right = new QVBoxLayout;
    right->addWidget(m_posePane, 3);
    right->addWidget(m_motionPane, 2);
    right->addWidget(m_scenarioPane, 2);

    auto* top = new QHBoxLayout(central);
    top->addLayout(left);
    top->addLayout(right, 1);

    // Enter in an editable field moves the focus on.
    for (QWidget* field : std::initializer_list<QWidget*>{
             m_playTime, m_angle, m_maxTorque, m_complianceR, m_complianceL, m_captureThreshold,
             m_motionTime, m_motionTotal, m_option, m_length, m_scenarioTime, m_start,
             m_scenarioTotal, m_end}) {
        MoveFocusOnEnter(field);
    }
    // The keyboard focus entering these controls selects their pane.
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_poseCombo, m_motionTime, m_motionTotal, m_option, m_length, m_movePoses,
             m_motionCombo, m_scenarioTime, m_start, m_scenarioTotal, m_end, m_moveMotions}) {
        w->installEventFilter(this);
    }
}

void CZaziraDavaroZQX70Dlg::SetCaptionsAndTooltips() {
    using namespace caption;
    auto set = [](auto* widget, int number) { widget->setText(Caption(number)); };
    m_commGroup->setTitle(Caption(kCommunicationGroup));
    m_trimGroup->setTitle(Caption(kTrimmingGroup));
    m_posePane->setTitle(Caption(kPoseEditorGroup));
    m_controlGroup->setTitle(Caption(kControlGroup));
    m_motionPane->setTitle(Caption(kMotionEditorGroup));
    m_scenarioPane->setTitle(Caption(kScenarioEditorGroup));

    set(m_connect, kConnect);
    set(m_synch, kSynchOn);
    set(m_trim, kStartTrimming);
    set(m_saveTrim, kSaveTrimming);
    set(m_trimTransfer, kTrimmingTransfer);
    set(m_deleteFilename, kDeleteFilename);

    set(m_nameLabel, kColumnName);
    set(m_idLabel, kColumnId);
    set(m_directionLabel, kColumnDirection);
    set(m_angleLabel, kColumnAngle);
    set(m_maxTorqueLabel, kColumnMaxTorque);
    set(m_complianceRLabel, kComplianceR);
    set(m_complianceLLabel, kComplianceL);
    set(m_torqueCheck, kColumnTorque);
    m_groupList->setHeaderLabels({Caption(kColumnGroup), Caption(kGroupTorqueColumn)});
    m_servoList->SetColumnTitles();

    set(m_capture, kCapture);
    set(m_selectCapture, kSelectCapture);
    set(m_captureCheck, kCaptureThreshold);
    set(m_transmission, kTransmission);
    set(m_initPose, kInitPose);
    set(m_savePose, kSavePose);
    set(m_loadPose, kLoadPose);
    set(m_loadTC, kLoadTC);
    set(m_tempSave, kTempSave);
    set(m_tempLoad, kTempLoad);
    set(m_torqueOff, kTorqueOff);
    set(m_torqueOn, kTorqueOn);
    set(m_motionRadio, kMotionRadio);
    set(m_scenarioRadio, kScenarioRadio);
    set(m_backgroundColor, kBackgroundColor);

    set(m_motionZoomIn, kZoomIn);
    set(m_motionZoomOut, kZoomOut);
    set(m_addPose, kAddPose);
    set(m_deletePose, kDeletePose);
    set(m_addOption, kAddOption);
    set(m_deleteOption, kDeleteOption);
    set(m_runMotion, kRunMotion);
    set(m_makePose, kMakePose);
    set(m_saveMotion, kSaveMotion);
    set(m_loadMotion, kLoadMotion);
    set(m_movePoses, kMovePosesAltogether);
    set(m_poseLabel, kInfoPose);
    set(m_motionTimeLabel, kInfoTime);
    set(m_motionTotalLabel, kInfoTotalTime);
    set(m_optionLabel, kInfoOption);
    set(m_lengthLabel, kInfoLength);

    set(m_scenarioZoomIn, kZoomIn);
    set(m_scenarioZoomOut, kZoomOut);
    set(m_addMotion, kAddMotion);
    set(m_deleteMotion, kDeleteMotion);
    set(m_runScenario, kRunScenario);
    set(m_saveScenario, kSaveScenario);
    set(m_loadScenario, kLoadScenario);
    set(m_moveMotions, kMoveMotionsAltogether);
    set(m_motionLabel, kInfoMotion);
    set(m_scenarioTimeLabel, kInfoTime);
    set(m_startLabel, kInfoStart);
    set(m_scenarioTotalLabel, kInfoTotalTime);
    set(m_endLabel, kInfoEnd);

    auto tip = [](QWidget* widget, int number) { widget->setToolTip(Caption(number)); };
    tip(m_capture, kTipCapture);
    tip(m_transmission, kTipTransmission);
    tip(m_initPose, kTipInitPose);
    tip(m_savePose, kTipSavePose);
    tip(m_loadPose, kTipLoadPose);
    tip(m_tempSave, kTipTempSave);
    tip(m_tempLoad, kTipTempLoad);
    tip(m_torqueOff, kTipAllServoTorqueOn);
    tip(m_motionZoomIn, kTipMotionZoomIn);
    tip(m_motionZoomOut, kTipMotionZoomOut);
    tip(m_addPose, kTipAddPose);
    tip(m_deletePose, kTipDeletePose);
    tip(m_addOption, kTipAddOption);
    tip(m_deleteOption, kTipDeleteOption);
    tip(m_runMotion, kTipRunMotion);
    tip(m_makePose, kTipMakePose);
    tip(m_saveMotion, kTipSaveMotion);
    tip(m_loadMotion, kTipLoadMotion);
    tip(m_scenarioZoomIn, kTipScenarioZoomIn);
    tip(m_scenarioZoomOut, kTipScenarioZoomOut);
    tip(m_addMotion, kTipAddMotion);
    tip(m_deleteMotion, kTipDeleteMotion);
    tip(m_runScenario, kTipRunScenario);
    tip(m_saveScenario, kTipSaveScenario);
    tip(m_loadScenario, kTipLoadScenario);
    tip(m_deleteFilename, kTipDeleteFilename);
    tip(m_selectCapture, kTipSelectCapture);
    tip(m_loadTC, kTipLoadTC);
}

// ---- state and enabling --------------------------------------------------------------------

void CZaziraDavaroZQX70Dlg::ResetState() {
    m_state = MainState();
    m_editor = PoseEditorState();
    m_project.reset();
    for (auto& pose : m_poses) {
        pose.reset();
    }
    m_motion.reset();
    m_scenario.reset();
    m_motionPlayTime = MakePlayTimeText(0);
    m_scenarioPlayTime = MakePlayTimeText(0);
}

void CZaziraDavaroZQX70Dlg::ConnectCommands() {
    connect(m_newProjectAction, &QAction::triggered, this, &CZaziraDavaroZQX70Dlg::NewProject);
    connect(m_loadProjectAction, &QAction::triggered, this, &CZaziraDavaroZQX70Dlg::LoadProject);
    connect(m_saveProjectAction, &QAction::triggered, this, &CZaziraDavaroZQX70Dlg::SaveProject);
    connect(m_robotPropertyAction, &QAction::triggered, this,
            &CZaziraDavaroZQX70Dlg::RobotProperty);
    connect(m_exitAction, &QAction::triggered, this, &QWidget::close);
    connect(m_projectSettingAction, &QAction::triggered, this,
            &CZaziraDavaroZQX70Dlg::ProjectSetting);
    connect(m_defaultSettingAction, &QAction::triggered, this,
            &CZaziraDavaroZQX70Dlg::DefaultSetting);
    connect(m_manualAction, &QAction::triggered, this, &CZaziraDavaroZQX70Dlg::OpenManual);
    connect(m_aboutAction, &QAction::triggered, this, &CZaziraDavaroZQX70Dlg::About);

    connect(m_connect, &QPushButton::clicked, this, &CZaziraDavaroZQX70Dlg::ConnectOrDisconnect);
    connect(m_deleteFilename, &QPushButton::clicked, this, &CZaziraDavaroZQX70Dlg::DeleteFilename);
    connect(m_fileTree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { OnTreeDoubleClicked(item); });
    connect(m_posePane, &PaneBox::Clicked, this, [this] { OnPaneClicked(Pane::PoseEditor); });
    connect(m_motionPane, &PaneBox::Clicked, this, [this] { OnPaneClicked(Pane::MotionEditor); });
    connect(m_scenarioPane, &PaneBox::Clicked, this,
            [this] { OnPaneClicked(Pane::ScenarioEditor); });
    connect(m_servoList, &ServoListWidget::RowSelected, this,
            &CZaziraDavaroZQX70Dlg::OnServoRowSelected);
    connect(m_backgroundColor, &QCheckBox::toggled, this, [this](bool checked) {
        m_editor.backgroundColor = checked;
        RefreshServoList();
    });
    connect(m_captureCheck, &QCheckBox::toggled, this,
            [this](bool checked) { m_editor.captureThresholdOn = checked; });
}

void CZaziraDavaroZQX70Dlg::ApplyEnabling() {
    const EnabledControls e = ComputeEnabling(m_state);
    auto enable = [](bool on, std::initializer_list<QWidget*> widgets) {
        for (QWidget* w : widgets) {
            w->setEnabled(on);
        }
    };
    enable(e.connect, {m_connect});
    enable(e.synch, {m_synch});
    enable(e.trimming, {m_trim});
    enable(e.saveTrimming, {m_saveTrim, m_trimTransfer});
    enable(e.capture, {m_capture, m_selectCapture, m_captureCheck, m_captureThreshold});
    enable(e.transmission, {m_transmission});
    enable(e.poseFileCommands,
           {m_initPose, m_savePose, m_loadPose, m_tempSave, m_tempLoad, m_loadTC});
    enable(e.torqueButtons, {m_torqueOff, m_torqueOn});
    enable(e.servoAngle, {m_angle});
    enable(e.servoTorqueFields, {m_maxTorque, m_complianceR, m_complianceL, m_torqueCheck});
    enable(e.groupControls, {m_groupCombo, m_groupList});
    enable(e.motionCommands, {m_motionZoomIn, m_motionZoomOut, m_addPose, m_deletePose, m_addOption,
                              m_deleteOption, m_makePose, m_saveMotion, m_loadMotion});
    enable(e.runMotion, {m_runMotion});
    enable(e.scenarioCommands, {m_scenarioZoomIn, m_scenarioZoomOut, m_addMotion, m_deleteMotion,
                                m_saveScenario, m_loadScenario});
    enable(e.runScenario, {m_runScenario});
    enable(e.deleteFilename, {m_deleteFilename});
    enable(e.fileTree, {m_fileTree});

    if (e.connectCaption != 0) {
        m_connect->setText(Caption(e.connectCaption));
    }
    if (e.synchCaption != 0) {
        m_synch->setText(Caption(e.synchCaption));
    }
    if (e.trimmingCaption != 0) {
        m_trim->setText(Caption(e.trimmingCaption));
    }
    if (e.radio == PlaybackRadio::Motion) {
        m_motionRadio->setChecked(true);
    } else if (e.radio == PlaybackRadio::Scenario) {
        m_scenarioRadio->setChecked(true);
    }

    if (m_projectMenu != nullptr) {
        m_projectMenu->menuAction()->setEnabled(e.projectMenus);
        m_windowsMenu->menuAction()->setEnabled(e.projectMenus);
        m_settingMenu->menuAction()->setEnabled(e.projectMenus);
        m_saveProjectAction->setEnabled(e.saveProject);
        m_robotPropertyAction->setEnabled(e.robotProperty);
        m_dataTransferAction->setEnabled(e.dataTransfer);
        m_transferTrimAction->setEnabled(e.trimFileItems);
        m_saveTrimAction->setEnabled(e.trimFileItems);
    }
}

void CZaziraDavaroZQX70Dlg::ChangeMode(EditMode mode) {
    ApplyModeChange(m_state.SetMode(mode));
}

void CZaziraDavaroZQX70Dlg::ApplyModeChange(const ModeChange& change) {
    if (!change.changed) {
        return;
    }
    // The stop requests of the two players (change.stopMotionPlayer, stopScenarioPlayer) go to
    // the players once playback exists.
    RefreshServoList();
    RefreshServoProperties();
    ApplyEnabling();
}

void CZaziraDavaroZQX70Dlg::OnPaneClicked(Pane pane) {
    if (WorkerBusy()) {
        return;
    }
    const PaneResult result = m_state.PaneClick(pane);
    if (result.message != MainMessage::None) {
        m_messages.Show(static_cast<int>(result.message));
    }
    // result.passToCanvas: the click goes on to the timeline canvas once it is in its frame.
    ApplyModeChange(result.change);
}

void CZaziraDavaroZQX70Dlg::OnPaneFocus(Pane pane) {
    ApplyModeChange(m_state.PaneFocus(pane).change);
}

bool CZaziraDavaroZQX70Dlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (QObject* w : {static_cast<QObject*>(m_poseCombo), static_cast<QObject*>(m_motionTime),
                           static_cast<QObject*>(m_motionTotal), static_cast<QObject*>(m_option),
                           static_cast<QObject*>(m_length), static_cast<QObject*>(m_movePoses)}) {
            if (watched == w) {
                OnPaneFocus(Pane::MotionEditor);
            }
        }
        for (QObject* w :
             {static_cast<QObject*>(m_motionCombo), static_cast<QObject*>(m_scenarioTime),
              static_cast<QObject*>(m_start), static_cast<QObject*>(m_scenarioTotal),
              static_cast<QObject*>(m_end), static_cast<QObject*>(m_moveMotions)}) {
            if (watched == w) {
                OnPaneFocus(Pane::ScenarioEditor);
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- servo list ----------------------------------------------------------------------------

void CZaziraDavaroZQX70Dlg::RefreshServoList(RefreshCause cause) {
    CPoseData* pose = PoseSlot(m_state.PoseSlot());
    if (!m_project || pose == nullptr) {
        m_servoList->ClearRows();
        return;
    }
    const ServoListView view =
        RefreshAndApplyServoList(*m_project, *pose, m_state, m_editor, m_settings.ListColor(),
                                 m_servoList->topLevelItemCount(), cause);
    m_servoList->Show(view);
    m_captureThreshold->setText(QString::fromStdString(view.captureThreshold));
    if (view.showCorrectedNotice) {
        m_messages.Show(kCorrectedPoseMessage);
    }
}

void CZaziraDavaroZQX70Dlg::OnServoRowSelected(int row) {
    bool usable = true;
    if (m_project && m_project->ServoTable() != nullptr) {
        if (const CServoParamData* servo = m_project->ServoTable()->Get(row)) {
            usable = servo->UseServo != 0;
        }
    }
    m_state.SelectServoRow(row, usable);
    RefreshServoProperties();
    ApplyEnabling();
}

void CZaziraDavaroZQX70Dlg::RefreshServoProperties() {
    const int row = m_state.SelectedServoRow();
    const CPoseData* pose = PoseSlot(m_state.PoseSlot());
    const CServoTable* table = m_project ? m_project->ServoTable() : nullptr;
    const tagPOSEDATA* entry = pose != nullptr ? pose->Get(row) : nullptr;
    const CServoParamData* servo = table != nullptr ? table->Get(row) : nullptr;
    if (entry == nullptr) {
        for (QLineEdit* e : {m_servoName, m_servoId, m_servoDirection}) {
            e->clear();
        }
        for (SpinField* f : {m_angle, m_maxTorque, m_complianceR, m_complianceL}) {
            f->setText(QString());
        }
        m_torqueCheck->setChecked(false);
        return;
    }
    const bool torqueOn = m_editor.TorqueFlag(row, servo) != 0;
    const ServoListTexts texts =
        ServoListRowTexts(row, *entry, servo, m_project->Groups, torqueOn, m_state.Trimming());
    m_servoName->setText(FromBytes(texts[servo_list_column::kName]));
    m_servoId->setText(QString::fromStdString(texts[servo_list_column::kId]).trimmed());
    m_servoDirection->setText(QString::fromStdString(texts[servo_list_column::kDirection]));
    m_angle->setText(QString::fromStdString(texts[servo_list_column::kAngle]));
    m_maxTorque->setText(QString::number(entry->MaxTorque.Value()));
    m_complianceR->setText(QString::number(entry->ComplianceR.Value()));
    m_complianceL->setText(QString::number(entry->ComplianceL.Value()));
    m_torqueCheck->setChecked(torqueOn);
}

void CZaziraDavaroZQX70Dlg::RefreshGroupList() {
    m_groupCombo->clear();
    m_groupList->clear();
    m_groupCombo->addItem(QStringLiteral("----------------"));
    if (!m_project) {
        return;
    }
    const std::vector<tagGROUPDATA>& groups = m_project->Groups.Records();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const QString name = FromBytes(groups[i].Name);
        m_groupCombo->addItem(name);
        auto* item = new QTreeWidgetItem(m_groupList);
        item->setText(0, name);
        item->setText(1, m_editor.GroupTorqueOn(static_cast<int>(i)) ? QStringLiteral("ON")
                                                                     : QStringLiteral("OFF"));
    }
}

// ---- file tree -----------------------------------------------------------------------------

namespace {

// Where a tree widget item keeps what it stands for.
constexpr int kRoleKind = Qt::UserRole;
constexpr int kRoleCategory = Qt::UserRole + 1;
constexpr int kRoleName = Qt::UserRole + 2;

void TagTreeItem(QTreeWidgetItem* item, const FileTreeItem& tree) {
    item->setText(0, FromBytes(tree.text));
    item->setData(0, kRoleKind, static_cast<int>(tree.kind));
    item->setData(0, kRoleCategory, static_cast<int>(tree.category));
    item->setData(0, kRoleName, QByteArray::fromStdString(tree.text));
}

FileTreeItem TreeItemOf(const QTreeWidgetItem* item) {
    FileTreeItem tree;
    tree.kind = static_cast<FileTreeItemKind>(item->data(0, kRoleKind).toInt());
    tree.category = static_cast<FileCategory>(item->data(0, kRoleCategory).toInt());
    tree.text = item->data(0, kRoleName).toByteArray().toStdString();
    return tree;
}

}  // namespace

void CZaziraDavaroZQX70Dlg::RebuildFileTree() {
    m_fileTree->clear();
    if (!m_project) {
        return;
    }
    m_tree = BuildFileTree(*m_project);
    auto* root = new QTreeWidgetItem(m_fileTree);
    TagTreeItem(root, m_tree.root);
    for (const FileTreeBranch& branch : m_tree.branches) {
        auto* category = new QTreeWidgetItem(root);
        TagTreeItem(category, branch.item);
        for (const FileTreeItem& name : branch.names) {
            TagTreeItem(new QTreeWidgetItem(category), name);
        }
    }
    m_fileTree->expandAll();
}

void CZaziraDavaroZQX70Dlg::OnTreeDoubleClicked(QTreeWidgetItem* item) {
    if (item == nullptr || !m_project || WorkerBusy()) {
        return;
    }
    TreeOpenResult result = OpenTreeItem(*m_project, m_state, TreeItemOf(item), m_messages);
    if (result.status == ProjectFlowStatus::Ok) {
        switch (result.category) {
            case FileCategory::Pose:
                m_poses[0] = std::make_unique<CPoseData>(std::move(result.pose));
                break;
            case FileCategory::Motion:
                // The motion player is reset and loaded with it once playback exists.
                m_motion = std::make_unique<CMotionData>(std::move(result.motion));
                break;
            case FileCategory::Scenario:
                m_scenario = std::make_unique<CScenarioData>(std::move(result.scenario));
                break;
        }
    } else if (result.status != ProjectFlowStatus::Cancelled) {
        m_messages.Show(static_cast<int>(result.status));
    }
    RefreshServoList();
    RefreshServoProperties();
    ApplyEnabling();
}

void CZaziraDavaroZQX70Dlg::DeleteFilename() {
    QTreeWidgetItem* item = m_fileTree->currentItem();
    if (item == nullptr || !m_project) {
        return;
    }
    if (zqx::DeleteFilename(*m_project, m_state, TreeItemOf(item))) {
        delete item;
    }
}

// ---- project flows -------------------------------------------------------------------------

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
            return SavePoseWithDialog(0);
        case SaveQuestion::MotionEditorPose:
            return SavePoseWithDialog(1);
        case SaveQuestion::ScenarioEditorPose:
            return SavePoseWithDialog(2);
        case SaveQuestion::Motion:
            return SaveMotionWithDialog();
        case SaveQuestion::Scenario:
            return SaveScenarioWithDialog();
    }
    return false;
}

bool CZaziraDavaroZQX70Dlg::SaveProjectWithDialog() {
    if (!m_project) {
        return false;
    }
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
    RebuildFileTree();
    return true;
}

namespace {

// The save dialog of a pose, motion or scenario: nothing when the user cancels.
std::optional<std::filesystem::path> AskItemPath(UserChoices& choices, QWidget* parent,
                                                 const CProjectData& project, SavedItemKind kind,
                                                 int titleCaption) {
    return choices.SaveFile(parent, Caption(titleCaption), ItemSaveFolder(project, kind), QString(),
                            QtFileFilter(LoadCaption(ItemFileFilterCaption(kind))));
}

}  // namespace

bool CZaziraDavaroZQX70Dlg::SavePoseWithDialog(int slot) {
    CPoseData* pose = PoseSlot(slot);
    if (!m_project || pose == nullptr) {
        return false;
    }
    if (!m_project->HasProjectFolder()) {
        m_messages.Show(static_cast<int>(ItemSaveStatus::NoProjectFolder));
        return false;
    }
    const auto path =
        AskItemPath(m_choices, this, *m_project, SavedItemKind::Pose, caption::kSavePose);
    if (!path.has_value()) {
        return false;
    }
    const ItemSaveStatus status = SavePoseItem(*path, *pose, slot, *m_project, m_state);
    if (status != ItemSaveStatus::Ok) {
        m_messages.Show(static_cast<int>(status));
        return false;
    }
    RebuildFileTree();
    return true;
}

bool CZaziraDavaroZQX70Dlg::SaveMotionWithDialog() {
    if (!m_project || !m_motion) {
        return false;
    }
    if (!m_project->HasProjectFolder()) {
        m_messages.Show(static_cast<int>(ItemSaveStatus::NoProjectFolder));
        return false;
    }
    const auto path =
        AskItemPath(m_choices, this, *m_project, SavedItemKind::Motion, caption::kSaveMotion);
    if (!path.has_value()) {
        return false;
    }
    const ItemSaveStatus status = SaveMotionItem(*path, *m_motion, *m_project, m_state);
    if (status != ItemSaveStatus::Ok) {
        m_messages.Show(static_cast<int>(status));
        return false;
    }
    RebuildFileTree();
    return true;
}

bool CZaziraDavaroZQX70Dlg::SaveScenarioWithDialog() {
    if (!m_project || !m_scenario) {
        return false;
    }
    if (!m_project->HasProjectFolder()) {
        m_messages.Show(static_cast<int>(ItemSaveStatus::NoProjectFolder));
        return false;
    }
    const auto path =
        AskItemPath(m_choices, this, *m_project, SavedItemKind::Scenario, caption::kSaveScenario);
    if (!path.has_value()) {
        return false;
    }
    const ItemSaveStatus status = SaveScenarioItem(*path, *m_scenario, *m_project, m_state);
    if (status != ItemSaveStatus::Ok) {
        m_messages.Show(static_cast<int>(status));
        return false;
    }
    RebuildFileTree();
    return true;
}

void CZaziraDavaroZQX70Dlg::NewProject() {
    if (WorkerBusy() || !AskSaveQuestions()) {
        return;
    }
    NewProjectDialog dialog(NewProjectMode::NewProject, m_settings, m_catalogue, m_project.get(),
                            m_port.get(), m_messages, m_choices, this);
    if (m_choices.Exec(dialog) != QDialog::Accepted) {
        return;
    }
    ProjectOpenResult result = CreateNewProject(NewProjectRequestOf(dialog.values()), m_program);
    if (result.status != ProjectFlowStatus::Ok) {
        m_messages.Show(static_cast<int>(result.status));
        return;
    }
    InstallOpened(std::move(result.opened));
}

void CZaziraDavaroZQX70Dlg::LoadProject() {
    if (WorkerBusy() || !AskSaveQuestions()) {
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
    ProjectOpenResult result = zqx::LoadProject(file);
    if (result.status != ProjectFlowStatus::Ok) {
        m_messages.Show(static_cast<int>(result.status));
        return false;
    }
    InstallOpened(std::move(result.opened));
    // The motion and scenario players load the motion and the scenario here once playback
    // exists (messages 15 and 20 when there is nothing to play).
    return true;
}

void CZaziraDavaroZQX70Dlg::SaveProject() {
    if (WorkerBusy()) {
        return;
    }
    SaveProjectWithDialog();
}

void CZaziraDavaroZQX70Dlg::InstallOpened(OpenedProject&& opened) {
    ReleaseProject();
    m_project = std::make_unique<CProjectData>(std::move(opened.project));
    m_program = opened.program;
    for (int i = 0; i < kPoseSlotCount; ++i) {
        m_poses[static_cast<std::size_t>(i)] =
            std::make_unique<CPoseData>(std::move(opened.poses[static_cast<std::size_t>(i)]));
    }
    m_motion = std::make_unique<CMotionData>(std::move(opened.motion));
    m_scenario = std::make_unique<CScenarioData>(std::move(opened.scenario));
    m_dataPath = opened.dataPath;
    m_projectName = opened.projectName;
    InstallProjectState(m_state, m_editor, m_settings, *m_project);
    RefreshAfterInstall();
}

void CZaziraDavaroZQX70Dlg::ReleaseProject() {
    m_project.reset();
    for (auto& pose : m_poses) {
        pose.reset();
    }
    m_motion.reset();
    m_scenario.reset();
}

void CZaziraDavaroZQX70Dlg::RefreshAfterInstall() {
    RebuildFileTree();
    m_servoList->ClearRows();
    RefreshServoList();
    RefreshServoProperties();
    RefreshGroupList();
    m_motionPlayTime = MakePlayTimeText(0);
    m_scenarioPlayTime = MakePlayTimeText(0);
    m_playTime->setText(QString::fromStdString(m_motionPlayTime.text));
    ApplyEnabling();
    SendReverseTable();
    // With the 3D display setting 1 the 3D window is shown here once it exists.
}

void CZaziraDavaroZQX70Dlg::SendReverseTable() {
    if (m_project) {
        m_reverse = ReverseTableOf(*m_project);
    }
}

void CZaziraDavaroZQX70Dlg::ProjectSetting() {
    if (!m_project || WorkerBusy()) {
        return;
    }
    NewProjectDialog dialog(NewProjectMode::ProjectSetting, m_settings, m_catalogue,
                            m_project.get(), m_state.Connected() ? m_port.get() : nullptr,
                            m_messages, m_choices, this);
    const int result = m_choices.Exec(dialog);
    const NewProjectDialog::FormatOutcome& outcome = dialog.Outcome();
    if (outcome.completed) {
        m_state.SetProjectMismatch(false);
    }
    if (outcome.projectIdRenewed) {
        // The board now holds the new id: the project must be saved with it, whatever the
        // window's result.
        m_state.SetMark(kMarkProject);
    }
    if (result == QDialog::Accepted && ApplyProjectSetting(dialog.values(), *m_project, m_state)) {
        RefreshServoList();
        RefreshServoProperties();
        SendReverseTable();
    }
    ApplyEnabling();
}

void CZaziraDavaroZQX70Dlg::DefaultSetting() {
    if (!m_project || WorkerBusy()) {
        return;
    }
    DefaultSettingDialog dialog(*m_project, FindSerialDevices(DefaultSerialDeviceFolders()),
                                m_messages, this);
    if (m_choices.Exec(dialog) == QDialog::Accepted) {
        m_captureThreshold->setText(
            QString::fromStdString(CaptureThresholdText(m_project->CaptureSetting)));
        m_state.SetMark(kMarkProject);
    }
}

// ---- robot ---------------------------------------------------------------------------------

PortNameMap CZaziraDavaroZQX70Dlg::PortMap() const {
    return LoadPortNameMap(ProgramPath("", CInitData::kFileName)).map;
}

void CZaziraDavaroZQX70Dlg::ConnectOrDisconnect() {
    if (!m_project || WorkerBusy()) {
        return;
    }
    if (m_state.Connected()) {
        Disconnect();
    } else {
        Connect();
    }
}

void CZaziraDavaroZQX70Dlg::ShowLinkMessages(const std::vector<LinkMessage>& messages) {
    for (const LinkMessage& m : messages) {
        m_messages.Show(m.number, {}, m.extra);
    }
}

void CZaziraDavaroZQX70Dlg::Connect() {
    ConnectInputs inputs;
    inputs.open = RobotPortOpener(m_project->ComPort, m_project->ComSpeed, PortMap());
    inputs.stalePort = &m_port;
    inputs.projectId = m_project->ProjectId;
    inputs.servos = m_project->ServoTable();
    inputs.catalogue = &m_catalogue;
    inputs.torqueFlags = m_editor.torqueFlags;
    ConnectResult result;
    const std::vector<LinkMessage> messages = m_worker->Run(
        [&](LinkReporter& reporter) { result = RunConnectSequence(inputs, reporter); });

    m_wrongKind = result.wrongKind;
    if (result.infoRead) {
        m_boardInfo = result.info;
        m_boardInfoRead = true;
    }
    if (!result.servoValues.empty() && m_project->ServoTable() != nullptr) {
        ApplyServoValues(*m_project->ServoTable(), result.servoValues);
    }
    if (result.Connected()) {
        m_port = std::move(result.port);
        m_state.SetConnected(true);
        m_state.SetProjectMismatch(result.projectMismatch);
        if (result.trims.has_value()) {
            m_state.Trims() = *result.trims;
        }
    }
    m_progress->setValue(0);
    RefreshServoList();
    RefreshServoProperties();
    ApplyEnabling();
    // Message 81 (a board of the wrong kind) is shown in the robot information window.
    std::vector<LinkMessage> boxes;
    for (const LinkMessage& m : messages) {
        if (m.number != kMsgWrongRobotKind) {
            boxes.push_back(m);
        }
    }
    ShowLinkMessages(boxes);
    if (result.status == ConnectStatus::WrongKind) {
        RobotProperty();
    }
}

void CZaziraDavaroZQX70Dlg::Disconnect() {
    const std::vector<LinkMessage> messages =
        m_worker->Run([&](LinkReporter& reporter) { zqx::Disconnect(m_port, reporter); });
    m_state.SetConnected(false);
    // Nothing can follow the edits without a robot.
    m_state.SetSynchronised(false);
    m_progress->setValue(0);
    ApplyEnabling();
    ShowLinkMessages(messages);
}

void CZaziraDavaroZQX70Dlg::RobotProperty() {
    if (!m_project || WorkerBusy()) {
        return;
    }
    RobotInfoDialog dialog(m_state.Connected() ? m_port.get() : nullptr,
                           RobotPortOpener(m_project->ComPort, m_project->ComSpeed, PortMap()),
                           m_wrongKind, m_messages, this);
    m_choices.Exec(dialog);
}

// ---- help ----------------------------------------------------------------------------------

void CZaziraDavaroZQX70Dlg::About() {
    QMessageBox box(this);
    box.setWindowTitle(Caption(caption::kAboutTitle));
    box.setIconPixmap(windowIcon().pixmap(48, 48));
    box.setText(UIText(kAppTitleText) + "\n" + Caption(caption::kAboutVersion) + " " +
                QStringLiteral(ZQX_VERSION));
    box.addButton(Caption(caption::kOk), QMessageBox::AcceptRole);
    m_choices.Exec(box);
}

void CZaziraDavaroZQX70Dlg::OpenManual() {
    const std::filesystem::path manual = ProgramPath("doc", LoadCaption(caption::kManualFile));
    QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQString(manual)));
}

// ---- shutdown ------------------------------------------------------------------------------

bool CZaziraDavaroZQX70Dlg::SaveSettings() {
    return m_settings.Save(ProgramPath("", CInitData::kFileName)).Ok();
}

void CZaziraDavaroZQX70Dlg::closeEvent(QCloseEvent* event) {
    if (WorkerBusy()) {
        event->ignore();
        return;
    }
    if (m_released) {
        event->accept();
        return;
    }
    // 1. The 3D display setting follows the 3D window's visibility (unless it is 2); there is
    // no 3D window yet, so the value is kept as it was read.
    // 2. Settings.
    SaveSettings();
    // 3. The save questions; Cancel keeps everything and the window open.
    if (!AskSaveQuestions()) {
        event->ignore();
        return;
    }
    // 4. Release: settings once more, then everything the window owns.
    m_timer100.stop();
    SaveSettings();
    ReleaseProject();
    m_state.ReleaseProject();
    if (m_port) {
        CloseRobotPort(m_port);
    }
    m_settings.Release();
    m_released = true;
    event->accept();
}

}  // namespace zqx
