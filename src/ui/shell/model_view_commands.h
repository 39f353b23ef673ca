#pragma once

// ModelViewCommands: the main window's part of the 3D model view. It makes the 3D window
// (C3DDlg) at start-up and owns it for the whole run, runs the two 3D commands (Windows > "3D
// Model" shows or hides the window; Setting > "3D Model Setting" runs the setting window over
// it), poses the model from the current pose at each tick of timer 100 and at each playback tick,
// shows the window when a project is opened with the 3D display setting 1, and writes the
// display setting back from the window's visibility at close.
//
// The window is reached through ModelWindowControl, so tests can watch what the main window asks
// of it. With the 3D display setting 2 the window is made but never shown. The rules are
// core/shell/model_view_rules.

#include <QObject>
#include <memory>

#include "core/shell/main_commands.h"
#include "ui/shell/command_services.h"

namespace zqx {

class C3DDlg;
class CInitData;
class ModelWindowControl;

class ModelViewCommands : public QObject {
    Q_OBJECT

public:
    ModelViewCommands(CommandServices services, CInitData& settings, QObject* parent = nullptr);
    ~ModelViewCommands() override;

    // Start-up, after the settings are read: the 3D window is made hidden, owned by the main
    // window unless the 3D window mode is 0 (then a top-level window of its own), and loads the
    // model of the stored setting.
    void CreateWindow();

    // Runs "3D Model" or "3D Model Setting"; false, doing nothing, for any other command.
    bool Run(Command command);

    // A project was installed (the window renders, and is shown with the display setting 1) or
    // released.
    void ProjectOpened();
    void ProjectReleased();

    // Timer 100: poses the model from the current pose while the rules say so.
    void OnTimer100();
    // Poses the model from the current pose (a playback tick showed a new time).
    void PoseModel();

    // Close: the 3D display setting follows the window's visibility (unless it is 2).
    void StoreDisplaySetting();
    // The main window goes: the 3D window goes out of sight with it (a window of its own would
    // otherwise keep the program running).
    void CloseWindow();

    bool WindowShown() const;
    bool SettingWindowOpen() const { return m_settingOpen; }
    C3DDlg* Window() const { return m_window.get(); }
    // What the commands act on: the 3D window, or a stand-in a test gives (nullptr: the window).
    void SetControl(ModelWindowControl* control);

signals:
    // The 3D window was shown or hidden (the "3D Model" check mark follows).
    void ShownChanged(bool shown);

private:
    bool Has3DWindow() const;
    void SetShown(bool shown);
    void RunSettingWindow();

    CommandServices m_s;
    CInitData& m_settings;
    std::unique_ptr<C3DDlg> m_window;
    ModelWindowControl* m_control = nullptr;
    bool m_settingOpen = false;
};

}  // namespace zqx
