#pragma once

// What the window tests share: a program folder of their own (the settings file and the servo
// catalogue copied from data/, so a test may let the editor write its settings), a copy of the
// demo project to change, a recording message sink, scripted file pickers and modal windows,
// a main window made and started up over all of that, the lookup of its widgets by object name,
// and the probe that puts it into states no command reaches yet.

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "core/base/language.h"
#include "core/base/program_folder.h"
#include "core/model/init_data.h"
#include "core/model/servo_catalogue.h"
#include "support/playback_data.h"
#include "support/scratch_dir.h"
#include "support/sim_process.h"
#include "ui/shell/main_window.h"
#include "ui/shell/model_view_commands.h"
#include "ui/shell/playback_driver.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/pane_box.h"
#include "ui/widgets/spin_field.h"
#include "ui/widgets/user_choices.h"

namespace zqx::test {

namespace fs = std::filesystem;

// File pickers answered from queues; modal windows handed to a function instead of a modal loop.
class ScriptedChoices : public UserChoices {
public:
    std::optional<fs::path> OpenFile(QWidget*, const QString&, const fs::path& folder,
                                     const QString& filter) override {
        lastFolder = folder;
        lastFilter = filter;
        return Next();
    }
    std::optional<fs::path> SaveFile(QWidget*, const QString&, const fs::path& folder,
                                     const QString&, const QString& filter) override {
        lastFolder = folder;
        lastFilter = filter;
        return Next();
    }
    std::optional<fs::path> ChooseFolder(QWidget*, const QString&, const fs::path&) override {
        return Next();
    }
    int Exec(QDialog& dialog) override {
        ++execCount;
        if (!exec) {
            return QDialog::Rejected;
        }
        return exec(dialog);
    }

    std::deque<std::optional<fs::path>> paths;  // the pickers' answers, in order
    std::function<int(QDialog&)> exec;          // runs a modal window (none: cancelled)
    fs::path lastFolder;
    QString lastFilter;
    int execCount = 0;

private:
    std::optional<fs::path> Next() {
        if (paths.empty()) {
            return std::nullopt;
        }
        std::optional<fs::path> p = paths.front();
        paths.pop_front();
        return p;
    }
};

class UiFixture {
public:
    UiFixture() {
        m_program = m_scratch.Path() / "program";
        fs::create_directories(m_program);
        fs::copy(fs::path(ZQX_SOURCE_DIR) / "data", m_program, fs::copy_options::recursive);
        SetProgramFolder(m_program);
        // The offscreen platform cannot show the 3D window's OpenGL drawing: it stays hidden
        // unless a test (on a virtual display) asks for it.
        SetControlKeys({{"3DDisplay", 0}});
    }
    ~UiFixture() {
        window.reset();
        SetProgramFolder({});
    }

    const fs::path& ProgramDir() const { return m_program; }

    // Sets integer keys of the [CONTROL] section of the settings file.
    void SetControlKeys(const std::vector<std::pair<std::string, int>>& keys) const {
        std::string text = FileText(SettingsFile());
        for (const auto& [key, value] : keys) {
            text = std::regex_replace(text, std::regex("\n" + key + "=[^\r\n]*"),
                                      "\n" + key + "=" + std::to_string(value));
        }
        std::ofstream(SettingsFile(), std::ios::binary | std::ios::trunc) << text;
    }
    // The value of a [CONTROL] key in the settings file ("" when missing).
    std::string ControlValue(const std::string& key) const {
        std::smatch m;
        const std::string text = FileText(SettingsFile());
        if (std::regex_search(text, m, std::regex("\n" + key + "=([^\r\n]*)"))) {
            return m[1];
        }
        return "";
    }
    fs::path SettingsFile() const { return m_program / "ZaziraDavaroZQX70.ini"; }
    const fs::path& Scratch() const { return m_scratch.Path(); }

    // A copy of the demo project under the scratch folder; returns its project file.
    fs::path CopyDemo(const std::string& folderName = "demo") const {
        const fs::path target = m_scratch.Path() / folderName;
        fs::copy(fs::path(ZQX_SOURCE_DIR) / "samples" / "demo", target,
                 fs::copy_options::recursive);
        return target / "demo.prj";
    }

    // Makes the main window in `language` and runs its start-up; false when it refused.
    bool Start(Language language = Language::English) {
        SetUILanguage(language);
        MainWindowContext context{&settings, &catalogue, &messages, &choices};
        window = std::make_unique<CZaziraDavaroZQX70Dlg>(context);
        return window->Initialise();
    }

    // Start and open the demo copy.
    bool StartWithDemo(Language language = Language::English) {
        return Start(language) && window->LoadProjectFile(CopyDemo());
    }

    // Start, open the demo copy and give it the robot port `port` (a simulator's link).
    bool StartWithDemoOn(const fs::path& port) {
        if (!StartWithDemo()) {
            return false;
        }
        window->Project()->ComPort = port.string();
        return true;
    }

    CInitData settings;
    ServoCatalogue catalogue;
    RecordingMessageSink messages;
    ScriptedChoices choices;
    std::unique_ptr<CZaziraDavaroZQX70Dlg> window;

private:
    static std::string FileText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    ScratchDir m_scratch;
    fs::path m_program;
};

// The child of `parent` of type T with that object name; fails the test (and returns nullptr)
// when there is none, so a renamed widget shows as a clear failure.
template <typename T>
T* Find(const QObject* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        QTest::qFail(qPrintable(QStringLiteral("no child named %1").arg(name)), __FILE__, __LINE__);
    }
    return found;
}

// The main window's state, mode and enabling, for the states no command reaches yet (connected
// without a robot, trimming and playing, change marks of edits that are still to come).
class MainWindowProbe {
public:
    static MainState& State(CZaziraDavaroZQX70Dlg& window) { return window.m_state; }
    static RobotSession& Session(CZaziraDavaroZQX70Dlg& window) { return window.m_session; }
    static PoseEditorCommands& PoseCommands(CZaziraDavaroZQX70Dlg& window) {
        return window.m_poseCommands;
    }
    // Selects a mode as the mode-changing commands do (list, fields and enabling refreshed).
    static void ChangeMode(CZaziraDavaroZQX70Dlg& window, EditMode mode) {
        window.ChangeMode(mode);
    }
    static void ApplyEnabling(CZaziraDavaroZQX70Dlg& window) { window.ApplyEnabling(); }
    static PlaybackDriver& Playback(CZaziraDavaroZQX70Dlg& window) {
        return *window.m_playbackDriver;
    }
    // The 3D window and its commands.
    static ModelViewCommands& ModelView(CZaziraDavaroZQX70Dlg& window) {
        return *window.m_modelView;
    }
    // The motion and the scenario being edited.
    static CMotionData* Motion(CZaziraDavaroZQX70Dlg& window) { return window.m_motion.get(); }
    static CScenarioData* Scenario(CZaziraDavaroZQX70Dlg& window) {
        return window.m_scenario.get();
    }
};

// A left click on an empty spot of a pane (its top-left corner, inside the frame).
inline void ClickPane(PaneBox* pane) {
    QTest::mouseClick(pane, Qt::LeftButton, Qt::NoModifier, QPoint(3, pane->height() - 3));
}

// Types a text into a spin field and presses Enter, which moves the focus on and so leaves it.
inline void Enter(SpinField* field, const QString& text) {
    QWidget* window = field->window();
    if (!window->isVisible()) {
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    field->Edit()->setFocus();
    QVERIFY(field->Edit()->hasFocus());
    field->Edit()->setText(text);
    QTest::keyClick(field->Edit(), Qt::Key_Return);
    QVERIFY(!field->Edit()->hasFocus());
}

// The simulator's arguments for a board that holds the demo project (its servos and its project
// id, so connecting finds no mismatch).
inline std::vector<std::string> DemoBoardArgs() {
    return {"--servos", "1-20", "--project-id", "20261212"};
}

// Starts the window with the demo project on the simulator's port and connects; true when the
// window is connected. The messages of the connect are cleared.
inline bool StartConnectedToDemo(UiFixture& f, const SimProcess& sim) {
    if (!sim.Ready() || !f.StartWithDemo()) {
        return false;
    }
    f.window->Project()->ComPort = sim.LinkPath().string();
    f.window->show();
    Find<QPushButton>(f.window.get(), "connect")->click();
    f.messages.Clear();
    return f.window->State().Connected();
}

// The demo copy with greet.mtn (the motion a project load opens) replaced: servo angles go from 0
// to 30 degrees over ticks 0..10 and back to 0 at tick 57. Returns its project file.
inline fs::path DemoWithTestMotion(const UiFixture& f) {
    constexpr int kDemoServos = 20;
    constexpr int kDemoTorque = 80;  // the smallest maximum torque of the demo's servos
    const fs::path project = f.CopyDemo();
    const fs::path folder = project.parent_path();
    WritePoseFile(folder, "t0.pos", UniformPose(1, kDemoServos, 0.0, kDemoTorque));
    WritePoseFile(folder, "t30.pos", UniformPose(1, kDemoServos, 30.0, kDemoTorque));
    WriteMotionFile(folder, "greet.mtn",
                    MakeMotion({{0, "t0.pos"}, {10, "t30.pos"}, {57, "t0.pos"}}));
    return project;
}

// The bytes of a file ("" when it cannot be read).
inline std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace zqx::test
