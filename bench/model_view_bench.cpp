// The 3D window's frame with the sample humanoid model at a drawing area of 480 x 480 pixels:
// what a tick does to draw (root pose, combined matrices, skinning, repaint) until the picture
// is finished (glFinish), and the same with the picture read back (grabFramebuffer). Target:
// at most 10 ms per frame on Mesa's software renderer. Run it on a display, for example
//
//   tools/with-xvfb.sh build/bin/model_view_bench
//
// After the benchmarks it prints the resident memory of the process (the window with the model
// shown). With --pictures=DIR it first saves the window at preset 0 and with servo 4 (right
// shoulder roll) turned 90 degrees into DIR.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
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

const std::filesystem::path kFolder =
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

struct Shown {
    CInitData settings;
    std::unique_ptr<C3DDlg> dialog;
    CServoTable servos = Servos();
    bool ok = false;

    Shown() {
        dialog = std::make_unique<C3DDlg>(ModelWindowContext{&settings, nullptr, {kFolder}},
                                          nullptr);
        tagMODELSETTINGDATA setting;
        if (ReadModelSetting(kFolder / "zqx70_sample.3di", setting) != 1) {
            return;
        }
        // The drawing area takes the width and the height less the buttons' room.
        dialog->resize(kSide, kSide + 110);
        dialog->show();
        QApplication::processEvents();
        dialog->SetProjectOpen(true);
        ok = dialog->LoadModel(setting) && dialog->DrawingArea()->size() == QSize(kSide, kSide);
        dialog->ApplyPose(servos, nullptr);
    }
};

// Made in main after the application and freed before it.
Shown* g_window = nullptr;

Shown& Window() {
    return *g_window;
}

void BM_FrameRenderFinish(benchmark::State& state) {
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
        view->repaint();
        view->makeCurrent();
        view->context()->functions()->glFinish();
        view->doneCurrent();
    }
}
BENCHMARK(BM_FrameRenderFinish)->Unit(benchmark::kMillisecond);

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
    w.dialog->PressViewButton(2);
    w.dialog->grab().save(QString::fromStdString((folder / "model_servo4_90_view2.png").string()));
    w.dialog->ApplyPose(w.servos, nullptr);
    w.dialog->PressViewButton(1);
}

void PrintMemory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0 || line.rfind("VmRSS:", 0) == 0) {
            std::printf("%s\n", line.c_str());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string pictures;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--pictures=", 11) == 0) {
            pictures = argv[i] + 11;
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
    PrintMemory();
    g_window = nullptr;
    window.reset();
    return 0;
}
