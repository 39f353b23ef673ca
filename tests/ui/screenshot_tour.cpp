// A tour of the editor's windows for people to look at: starts a simulated board, opens the demo
// project in the main window, connects, and saves a PNG picture of the main window and of each
// window of this part into a folder. It also prints the resident memory after connecting. Run
// it on a display (e.g. under xvfb-run); it is not a test.
//
//   ui_screenshot_tour ja|en OUTPUT_FOLDER

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "core/base/captions.h"
#include "core/link/port_names.h"
#include "core/model/motion_file.h"
#include "core/model/scenario_file.h"
#include "support/sim_process.h"
#include "ui/editors/motion_canvas.h"
#include "ui/editors/pose_editor_pane.h"
#include "ui/editors/scenario_canvas.h"
#include "ui/editors/servo_list_widget.h"
#include "ui/shell/robot_session.h"
#include "ui/view3d/model_setting_dialog.h"
#include "ui/view3d/model_window.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/pane_box.h"
#include "ui/widgets/qt_text.h"
#include "ui/windows/add_option_dialog.h"
#include "ui/windows/analog_dialog.h"
#include "ui/windows/capture_selection_dialog.h"
#include "ui/windows/controller_dialog.h"
#include "ui/windows/data_transfer_dialog.h"
#include "ui/windows/group_dialog.h"
#include "ui/windows/gsensor_dialog.h"
#include "ui/windows/gyro_dialog.h"
#include "ui/windows/mirror_pose_dialog.h"
#include "ui/windows/new_project_dialog.h"
#include "ui/windows/pick_list_dialog.h"
#include "ui/windows/robot_info_dialog.h"
#include "ui/windows/servo_id_dialog.h"
#include "ui/windows/servo_parameter_dialog.h"
#include "ui_test_support.h"

namespace {

namespace fs = std::filesystem;

std::string ResidentMemory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            return line;
        }
    }
    return "VmRSS: unknown";
}

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

// A left click on an empty spot of a pane: selects its editing mode.
void ClickPane(QWidget* pane) {
    QTest::mouseClick(pane, Qt::LeftButton, Qt::NoModifier, QPoint(3, pane->height() - 3));
    Settle();
}

void Save(QWidget& widget, const fs::path& file) {
    widget.show();
    Settle();
    widget.grab().save(QString::fromStdString(file.string()), "PNG");
    std::cout << "saved " << file.string() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: ui_screenshot_tour ja|en OUTPUT_FOLDER\n";
        return 64;
    }
    const zqx::Language language =
        std::string(argv[1]) == "ja" ? zqx::Language::Japanese : zqx::Language::English;
    const fs::path out = argv[2];
    fs::create_directories(out);
    const std::string tag = argv[1];

    zqx::test::SimProcess sim({"--servos", "1-20", "--project-id", "20261212"});
    if (!sim.Ready()) {
        std::cerr << sim.Output();
        return 1;
    }
    zqx::test::UiFixture f;
    // The 3D window shows with the project, as the shipped settings have it.
    f.SetControlKeys({{"3DDisplay", 1}});
    if (!f.StartWithDemo(language)) {
        return 1;
    }
    zqx::CZaziraDavaroZQX70Dlg& w = *f.window;
    w.Project()->ComPort = sim.LinkPath().string();
    w.resize(QGuiApplication::primaryScreen()->availableGeometry().size());
    Save(w, out / ("main-" + tag + "-offline.png"));
    zqx::C3DDlg* model = zqx::test::MainWindowProbe::ModelView(w).Window();
    QTest::qWait(300);
    Save(*model, out / ("model3d-" + tag + ".png"));
    auto* connect = w.findChild<QPushButton*>("connect");
    connect->click();
    Settle();
    std::cout << "after connecting: " << ResidentMemory() << "\n";
    Save(w, out / ("main-" + tag + "-connected.png"));
    // The pose editor synchronised, with a servo of a group selected.
    w.findChild<zqx::ServoListWidget*>("servoList")->SelectRow(3);
    w.findChild<QPushButton*>("synch")->click();
    Settle();
    Save(*w.findChild<zqx::PoseEditorPane*>("poseEditorPane"),
         out / ("pose-editor-" + tag + ".png"));
    Save(w, out / ("main-" + tag + "-synchronised.png"));
    w.findChild<QPushButton*>("synch")->click();
    ClickPane(w.findChild<zqx::PaneBox*>("motionEditorPane"));
    Save(w, out / ("main-" + tag + "-motion-mode.png"));
    // The timelines with the demo laid out by its load, at their first zoom and zoomed; the
    // pose at 1.0 s selected fills the info fields.
    auto* motionPane = w.findChild<QWidget*>("motionEditorPane");
    auto* scenarioPane = w.findChild<QWidget*>("scenarioEditorPane");
    auto* motionCanvas = w.findChild<zqx::CDrawZaziraDavaro*>();
    const zqx::TimelineContext& view = motionCanvas->Model().Context();
    QTest::mouseClick(motionCanvas, Qt::LeftButton, Qt::NoModifier,
                      QPoint(view.XOfTime(10) - view.scroll, 75));
    Settle();
    Save(*motionPane, out / ("motion-timeline-" + tag + ".png"));
    Save(*scenarioPane, out / ("scenario-timeline-" + tag + ".png"));
    // An edit of the pose's time, then the Edit menu that names it.
    auto* time = w.findChild<QLineEdit*>("motionTimeField");
    time->setText("1.5");
    time->setModified(true);
    emit time->editingFinished();
    Settle();
    auto* editMenu = w.findChild<QMenu*>("editMenu");
    editMenu->popup(w.mapToGlobal(QPoint(80, 30)));
    Settle();
    Save(*editMenu, out / ("edit-menu-" + tag + ".png"));
    editMenu->hide();
    w.findChild<QAction*>("undo")->trigger();
    Settle();
    // The servo curve strip under the canvas, with the shoulder and arm servos selected.
    auto* curves = motionPane->findChild<QCheckBox*>("curvesCheck");
    curves->setChecked(true);
    auto* servoList = w.findChild<zqx::ServoListWidget*>("servoList");
    servoList->SelectRow(0);
    for (const int row : {2, 3, 4, 5}) {
        servoList->setCurrentItem(servoList->topLevelItem(row), 0,
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    Save(*motionPane, out / ("motion-curves-" + tag + ".png"));
    for (int i = 0; i < 4; ++i) {
        motionCanvas->ZoomOut();
    }
    motionCanvas->SetCursorTime(25);
    Save(*motionPane, out / ("motion-curves-zoom2-" + tag + ".png"));
    Save(w, out / ("main-" + tag + "-curves.png"));
    curves->setChecked(false);
    servoList->SelectRow(0);
    Save(*motionPane, out / ("motion-timeline-zoom2-" + tag + ".png"));
    auto* scenarioCanvas = w.findChild<zqx::CDrawScenarioEditor*>();
    for (int i = 0; i < 10; ++i) {
        scenarioCanvas->ZoomIn();
    }
    scenarioCanvas->SetCursorTime(80);
    Save(*scenarioPane, out / ("scenario-timeline-zoom20-" + tag + ".png"));
    Save(w, out / ("main-" + tag + "-timelines.png"));
    // The motion plays on the screen: the play-time field and the servo list move.
    w.findChild<QToolButton*>("play")->click();
    QTest::qWait(1500);
    Save(w, out / ("main-" + tag + "-playing.png"));
    Save(*model, out / ("model3d-" + tag + "-playing.png"));
    w.findChild<QToolButton*>("stop")->click();
    QTest::qWait(300);
    ClickPane(w.findChild<zqx::PaneBox*>("poseEditorPane"));
    // Trimming: the list shows the trim pose, the controls that edit are disabled.
    auto* trimming = w.findChild<QPushButton*>("trimming");
    trimming->click();
    Settle();
    Save(w, out / ("main-" + tag + "-trimming.png"));
    trimming->click();
    Settle();

    {
        // The 3D model setting window, and the 3D window in its preview.
        zqx::RecordingMessageSink setupSink;
        zqx::C3DSetupDlg setup(
            zqx::ModelSettingContext{model, &f.settings, &setupSink, zqx::Model3DFolders()}, &w);
        setup.move(20, 20);
        Save(setup, out / ("model-setting-" + tag + ".png"));
        model->ApplyPose(*w.Project()->ServoTable(), w.PoseSlot(0));
        QTest::qWait(300);
        Save(*model, out / ("model3d-" + tag + "-preview.png"));
        setup.reject();
        Settle();
    }

    zqx::MirrorPoseDialog mirror(*w.Project()->ServoTable(), &w);
    Save(mirror, out / ("mirror-pose-" + tag + ".png"));
    mirror.hide();

    zqx::QtMessageSink sink;
    zqx::NewProjectDialog created(zqx::NewProjectMode::NewProject, f.settings, f.catalogue, nullptr,
                                  nullptr, sink, f.choices, &w);
    Save(created, out / ("new-project-" + tag + ".png"));
    created.hide();
    zqx::NewProjectDialog setting(zqx::NewProjectMode::ProjectSetting, f.settings, f.catalogue,
                                  w.Project(), nullptr, sink, f.choices, &w);
    setting.FormatButton()->setEnabled(true);
    Save(setting, out / ("project-setting-" + tag + ".png"));
    setting.hide();
    zqx::ServoIdDialog ids(&w);
    Save(ids, out / ("servo-id-" + tag + ".png"));
    ids.hide();
    zqx::CAddPoseDlg addPose(w.Project(), &w);
    Save(addPose, out / ("add-pose-" + tag + ".png"));
    addPose.hide();
    zqx::CAddMotionDlg addMotion(w.Project(), &w);
    Save(addMotion, out / ("add-motion-" + tag + ".png"));
    addMotion.hide();
    zqx::AddOptionDialog addOption(f.settings, sink, &w);
    addOption.setValues({2, "0.5"});
    Save(addOption, out / ("add-option-" + tag + ".png"));
    addOption.hide();
    zqx::CaptureSelection captureSelection;
    captureSelection.Apply(std::vector<int>{1, 4, 5});
    zqx::CaptureSelectionDialog capture(
        zqx::CaptureSelectionRows(*w.Project(), w.PoseSlot(0), zqx::PoseEditorState(),
                                  captureSelection),
        captureSelection, &w);
    Save(capture, out / ("capture-selection-" + tag + ".png"));
    capture.hide();
    // Connected: the confirm button reads "Transfer".
    zqx::CEventDlg1 gsensor(*w.Project(), &zqx::test::MainWindowProbe::Session(w), sink, &w);
    Save(gsensor, out / ("gsensor-" + tag + ".png"));
    gsensor.hide();
    zqx::CControlDlg1 controller(&w);
    const zqx::ControllerSlotCounts counts = zqx::ControllerSlotCountsOf(w.Project());
    controller.Prepare(counts, true);
    zqx::ControllerKeysValues keys =
        zqx::LoadControllerKeys(&w.Project()->Control, counts, language, zqx::ControllerModel::J22);
    keys.choices[7] = 2;                    // L1: motion slot 2
    keys.choices[15] = counts.motions + 3;  // "1": scenario slot 3
    keys.threshold = 19;
    keys.expo = "64";
    controller.setValues(keys);
    Save(controller, out / ("controller-j22-" + tag + ".png"));
    keys.model = zqx::ControllerModel::J26;
    controller.setValues(keys);
    Save(controller, out / ("controller-j26-" + tag + ".png"));
    controller.hide();
    zqx::GyroDialog gyro(w.Project()->Jyros, w.Project()->ServoTable(), f.catalogue, &w);
    Save(gyro, out / ("gyro-" + tag + ".png"));
    gyro.hide();
    zqx::AnalogDialog analog(w.Project()->Analogs, w.Project()->ServoTable(), f.catalogue,
                             w.Project()->PoseFolder(), sink, f.choices, &w);
    Save(analog, out / ("analog-" + tag + ".png"));
    analog.hide();
    zqx::GroupDialog groups(w.Project()->Groups, sink, &w);
    Save(groups, out / ("groups-" + tag + ".png"));
    groups.hide();
    // The servo parameter window after a Servo ID Check of every servo (its message about the
    // servo kinds is recorded, not shown).
    zqx::ServoParameterDialog servoParameters(*w.Project()->ServoTable(), f.catalogue,
                                              zqx::test::MainWindowProbe::Session(w), f.messages,
                                              &w);
    servoParameters.show();
    servoParameters.CheckServos();
    Settle();
    Save(servoParameters, out / ("servo-parameter-" + tag + ".png"));
    servoParameters.hide();
    {
        // The data transfer window in transfer mode, a loop registered in slot 2.
        zqx::RecordingMessageSink transferSink;
        zqx::RobotSession transferSession;
        zqx::DataTransferContext context;
        context.project = w.Project();
        context.mode = zqx::DataTransferMode::Transfer;
        context.runner = &transferSession;
        context.messages = &transferSink;
        zqx::DataTransferDialog transfer(context, &w);
        zqx::DataTransferDialog::Values v = transfer.values();
        v.tables.Motions[1].ReturnPose = 3;
        v.tables.Motions[1].StartPose = 0;
        v.tables.Motions[1].ReturnTime = 15;
        v.tables.Motions[1].Flags = zqx::MotionSlot::kTimeLink | zqx::MotionSlot::kAngleLink;
        transfer.setValues(v);
        Save(transfer, out / ("data-transfer-" + tag + ".png"));
        transfer.hide();
    }
    // The information window opens the port itself: the main window lets go of it first.
    connect->click();
    Settle();
    zqx::RobotSession session;
    zqx::RobotInfoDialog info(
        session, zqx::RobotPortOpener(sim.LinkPath().string(), 115200, zqx::PortNameMap()), true,
        sink, &w);
    info.Refresh();
    Save(info, out / ("robot-info-" + tag + ".png"));
    info.hide();

    QMessageBox box(&w);
    box.setWindowTitle(zqx::UIText(0));
    box.setText(zqx::UIText(78) + "( 3 7 )");
    box.setIcon(QMessageBox::Warning);
    box.addButton(zqx::Caption(354), QMessageBox::AcceptRole);
    Save(box, out / ("message-" + tag + ".png"));
    box.setText(zqx::Caption(zqx::caption::kFileNameCharacters));
    Save(box, out / ("message-file-name-" + tag + ".png"));
    box.hide();
    return 0;
}
