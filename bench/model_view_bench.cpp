// The 3D window's frame with the sample humanoid model at a drawing area of 480 x 480 pixels:
// a new pose (the passes over the servo table), what a tick does to draw (root pose, combined
// matrices, skinning) and the drawing itself until the picture is read back (grabFramebuffer,
// which renders into the widget's frame buffer and waits for it). Target: at most 10 ms per
// frame on Mesa's software renderer. Run it on a display, for example
//
//   tools/with-xvfb.sh build/bin/model_view_bench
//
// After the benchmarks it prints the resident memory of the process (the window with the model
// shown). --folder=DIR reads the sample from another folder. With --pictures=DIR it first saves the
// window at preset 0 and with servo 4 (right shoulder roll) turned 90 degrees, and so turned in the
// views of buttons 2..6, into DIR.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/base/language.h"
#include "core/model/init_data.h"
#include "core/model/pose_data.h"
#include "core/model/servo_table.h"
#include "core/view3d/model_setting.h"
#include "support/servo_rows.h"
#include "ui/view3d/model_view.h"
#include "ui/view3d/model_window.h"

namespace {

using namespace zqx;

constexpr int kSide = 480;
constexpr int kServos = 20;  // the sample model's servos
constexpr int kTurnedServo = 4;

// The sample model's folder (--folder=DIR for another copy of it).
std::filesystem::path g_folder =
    std::filesystem::path(ZQX_SOURCE_DIR) / "data" / "Data" / "System" / "3D";

CServoTable Servos() {
    CServoTable table;
    for (int id = 1; id <= kServos; ++id) {
        CServoParamData row = test::ServoRow(id);
        row.InitAngle.Set(0.0);
        table.Append(row);
    }
    return table;
}

CPoseData Pose(int turnedServo, double degrees) {
    CPoseData pose;
    for (int id = 1; id <= kServos; ++id) {
        tagPOSEDATA e;
        e.Tag = test::ServoTag(id);
        e.Angle.Set(id == turnedServo ? degrees : 0.0);
        pose.Append(e);
    }
    return pose;
}

// The resident memory lines of the process (VmHWM: the most it held, VmRSS: now).
std::string Memory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    std::string lines;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0 || line.rfind("VmRSS:", 0) == 0) {
            lines += line + "\n";
        }
    }
    return lines;
}

struct Shown {
    CInitData settings;
    std::unique_ptr<C3DDlg> dialog;
    CServoTable servos = Servos();
    bool ok = false;
    std::string memoryBeforeModel;  // the window shown, its GL context made, no model yet

    Shown() {
        dialog =
            std::make_unique<C3DDlg>(ModelWindowContext{&settings, nullptr, {g_folder}}, nullptr);
        tagMODELSETTINGDATA setting;
        if (ReadModelSetting(g_folder / "zqx70_sample.3di", setting) != 1) {
            return;
        }
        // The drawing area takes the width and the height less the buttons' room.
        dialog->resize(kSide, kSide + 110);
        dialog->show();
        for (int i = 0;
             i < 200 && !(dialog->windowHandle() != nullptr && dialog->windowHandle()->isExposed());
             ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        dialog->SetProjectOpen(true);
        dialog->DrawingArea()->grabFramebuffer();
        memoryBeforeModel = Memory();
        ok = dialog->LoadModel(setting) && dialog->DrawingArea()->size() == QSize(kSide, kSide);
        dialog->ApplyPose(servos, nullptr);
    }
};

// Made in main after the application and freed before it.
Shown* g_window = nullptr;

Shown& Window() {
    return *g_window;
}

void BM_FrameGrab(benchmark::State& state) {
    Shown& w = Window();
    if (!w.ok) {
        state.SkipWithError("the sample model does not load");
        return;
    }
    ModelView* view = w.dialog->DrawingArea();
    int frame = 0;
    for (auto _ : state) {
        const CPoseData pose = Pose(kTurnedServo, (frame++ % 90) * 1.0);
        w.dialog->ApplyPose(w.servos, &pose);
        w.dialog->Redraw();
        QImage image = view->grabFramebuffer();
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_FrameGrab)->Unit(benchmark::kMillisecond);

void SavePictures(const std::filesystem::path& folder) {
    Shown& w = Window();
    if (!w.ok) {
        std::fprintf(stderr, "the sample model does not load\n");
        return;
    }
    std::filesystem::create_directories(folder);
    w.dialog->ApplyPose(w.servos, nullptr);
    w.dialog->Redraw();
    w.dialog->grab().save(QString::fromStdString((folder / "model_preset0.png").string()));
    const CPoseData turned = Pose(kTurnedServo, 90.0);
    w.dialog->ApplyPose(w.servos, &turned);
    w.dialog->Redraw();
    w.dialog->grab().save(QString::fromStdString((folder / "model_servo4_90.png").string()));
    for (int button = 2; button <= kViewPresetCount; ++button) {
        w.dialog->PressViewButton(button);
        const std::string name = "model_servo4_90_button" + std::to_string(button) + ".png";
        w.dialog->grab().save(QString::fromStdString((folder / name).string()));
    }
    w.dialog->ApplyPose(w.servos, nullptr);
    w.dialog->PressViewButton(1);
    w.dialog->WireFrameBox()->setChecked(true);
    w.dialog->Redraw();
    w.dialog->grab().save(QString::fromStdString((folder / "model_wire_frame.png").string()));
    w.dialog->WireFrameBox()->setChecked(false);
}

}  // namespace

int main(int argc, char** argv) {
    std::string pictures;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--pictures=", 11) == 0) {
            pictures = argv[i] + 11;
        } else if (std::strncmp(argv[i], "--folder=", 9) == 0) {
            g_folder = argv[i] + 9;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    SetUILanguage(Language::English);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    auto window = std::make_unique<Shown>();
    g_window = window.get();
    if (!pictures.empty()) {
        SavePictures(pictures);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("Window shown without a model:\n%sWith the sample model:\n%s",
                window->memoryBeforeModel.c_str(), Memory().c_str());
    g_window = nullptr;
    window.reset();
    return 0;
}
