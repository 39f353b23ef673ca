#pragma once

// CZaziraDavaroZQX70App: the editor's application object. It owns what lives for the whole
// run besides the main window: the settings holder (built with its defaults), the directory that
// was current at start, the servo type catalogue, the message boxes and the file dialogs. It
// chooses the language once (the system's language, English while Shift is held, or --lang),
// runs the main window's start-up and the main window, and ends when that window has closed.
//
// Command line: zqx70me [--lang ja|en] [--screenshot FILE] [PROJECT.prj]
//   --lang        the language, whatever the system's and the Shift key say
//   --screenshot  saves a picture of the main window (PNG) once it has been painted, then ends
//                 at once without the closing questions and without writing the settings file
//   PROJECT.prj   a project to open after start-up (as Load Project does after its dialog)
// With ZQX_STARTUP_TIMING set in the environment the editor prints, on its standard error, the
// milliseconds from the start of the process to the first painted main window.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/base/language.h"
#include "core/model/init_data.h"
#include "core/model/servo_catalogue.h"

namespace zqx {

struct EditorOptions {
    std::optional<Language> language;
    std::filesystem::path project;
    std::filesystem::path screenshot;
};

inline constexpr int kEditorUsageError = 64;

// The options of the arguments after the program name; nothing (and `problem` says why) when
// they are not usable.
std::optional<EditorOptions> ParseEditorOptions(const std::vector<std::string>& args,
                                                std::string& problem);

class CZaziraDavaroZQX70App {
public:
    explicit CZaziraDavaroZQX70App(EditorOptions options);

    // Chooses the language, runs the main window and returns when it has closed.
    int Run();

    CInitData& Settings() { return m_settings; }
    const std::filesystem::path& StartDirectory() const { return m_startDirectory; }

private:
    EditorOptions m_options;
    CInitData m_settings;
    std::filesystem::path m_startDirectory;
    ServoCatalogue m_catalogue;
};

// The program: the Qt application, the options, the application object.
int RunEditor(int argc, char** argv);

}  // namespace zqx
