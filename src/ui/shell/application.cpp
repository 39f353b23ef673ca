/*
 * Parses the command line, picks the language, builds the main window with its message and choice
 * interfaces, and runs the Qt event loop. RunEditor makes the QApplication and turns the arguments
 * after the program name into EditorOptions. On help or a bad argument it prints the usage, and
 * only usable options reach CZaziraDavaroZQX70App::Run. Run sets the UI language and Qt's own
 * translation before the window exists, initialises and sizes the window, and arms a one-time
 * first-paint hook for the start-up timing and the screenshot. It then shows the window and opens
 * the command-line project.
 */
#include "ui/shell/application.h"

#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "ui/shell/main_window.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/user_choices.h"

namespace zqx {

namespace {

constexpr const char* kUsage =
    "usage: zqx70me [--lang ja|en] [--screenshot FILE] [PROJECT.prj]\n"
    "\n"
    "  --lang ja|en       run in Japanese or in English, whatever the system's language\n"
    "                     (holding Shift at start also chooses English)\n"
    "  --screenshot FILE  save a PNG picture of the main window once it is painted, then end\n"
    "                     without the closing questions and without writing the settings\n"
    "  PROJECT.prj        open this project after start-up\n";

// Milliseconds since this process started (from /proc/self/stat and the boot-time clock), or -1.
long long MillisecondsSinceProcessStart() {
    // The command name in field 2 is in parentheses and may itself hold spaces or ')'. So the
    // parse starts after the last ')'; close + 2 skips it and the space after it.
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Field 3 is the first after the command name; the start time is field 22.
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    // Fields 3 to 21 have been read and dropped, so the next number read is the start time, in
    // clock ticks since boot.
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) {
        return -1;
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    const long long nowMs = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    // CLOCK_BOOTTIME also counts from boot, so both sides share one origin. For example, a start
    // at 250 ticks with 100 ticks per second is 2500 ms, and a now of 4200 ms gives 1700.
    return nowMs - static_cast<long long>(startTicks) * 1000 / ticksPerSecond;
}

// Calls `done` once, after the first paint of the window has completed.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, std::function<void()> done)
        : QObject(window), m_done(std::move(done)) {
        // The filter sits on the window itself, so it sees the window's own Paint events.
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // m_done is emptied on the first hit, so later Paint events pass by and `done` runs once.
        if (event->type() == QEvent::Paint && m_done) {
            watched->removeEventFilter(this);
            // The zero timer lets the paint in progress finish before `done` runs, so a grab sees
            // a painted window. The callback is moved into the lambda, so emptying m_done next
            // does not lose it.
            QTimer::singleShot(0, this, [done = std::move(m_done)] { done(); });
            m_done = nullptr;
        }
        // The event is never swallowed; the window paints as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_done;
};

}  // namespace

std::optional<EditorOptions> ParseEditorOptions(const std::vector<std::string>& args,
                                                std::string& problem) {
    EditorOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Reads the option's value either from "--name=value" or from the next argument, which it
        // consumes by advancing i. A bare option given last yields nothing. For example, with
        // {"--lang", "en", "a.prj"}, "en" is taken, i becomes 1, and the loop's next step sees
        // "a.prj" as the project.
        auto value = [&](const std::string& name) -> std::optional<std::string> {
            if (a.starts_with(name + "=")) {
                return a.substr(name.size() + 1);
            }
            if (a == name && i + 1 < args.size()) {
                return args[++i];
            }
            return std::nullopt;
        };
        if (a == "--lang" || a.starts_with("--lang=")) {
            const std::optional<std::string> v = value("--lang");
            // A missing value and a value ParseLanguageOption rejects end the same way, with the
            // same problem text.
            options.language = v ? ParseLanguageOption(*v) : std::nullopt;
            if (!options.language) {
                problem = "--lang takes ja or en";
                return std::nullopt;
            }
        } else if (a == "--screenshot" || a.starts_with("--screenshot=")) {
            const std::optional<std::string> v = value("--screenshot");
            if (!v || v->empty()) {
                problem = "--screenshot takes a file name";
                return std::nullopt;
            }
            options.screenshot = *v;
        } else if (a == "-h" || a == "--help") {
            problem.clear();
            return std::nullopt;
        } else if (a.starts_with("-") && a != "-") {
            problem = "unknown option " + a;
            return std::nullopt;
        } else if (options.project.empty()) {
            options.project = a;
        } else {
            problem = "only one project can be opened";
            return std::nullopt;
        }
    }
    return options;
}

CZaziraDavaroZQX70App::CZaziraDavaroZQX70App(EditorOptions options)
    : m_options(std::move(options)) {
    std::error_code ec;
    // The error_code overload of current_path does not throw. On failure the start directory is
    // left as an empty path.
    m_startDirectory = std::filesystem::current_path(ec);
}

int CZaziraDavaroZQX70App::Run() {
    // The language, once, before the main window exists.
    const bool shiftHeld = (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
    const Language language = ChooseLanguage(SystemLanguageName(), shiftHeld, m_options.language);
    SetUILanguage(language);
    // qtTexts lives on Run's stack until exec returns, so the installed translator stays valid for
    // the whole run. If the Japanese file does not load, Qt keeps its built-in texts.
    QTranslator qtTexts;
    if (language == Language::Japanese &&
        qtTexts.load(QStringLiteral("qtbase_ja"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtTexts);
    }

    QtMessageSink messages;
    QtUserChoices choices;
    MainWindowContext context{&m_settings, &m_catalogue, &messages, &choices};
    CZaziraDavaroZQX70Dlg window(context);
    // The sink gets the window as its parent only now, since the window needed the sink in its
    // context first.
    messages.SetParent(&window);
    // When start-up fails, Run returns 0 without showing the window or entering the event loop.
    if (!window.Initialise()) {
        return 0;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize available = screen->availableGeometry().size();
        // expandedTo followed by boundedTo always gives exactly the available size. For example, a
        // hint of 800x600 on a 1920x1040 area grows to 1920x1040 and is then bounded to the same.
        window.resize(window.sizeHint().expandedTo(available).boundedTo(available));
    }

    const bool timing = qEnvironmentVariableIsSet("ZQX_STARTUP_TIMING");
    const std::filesystem::path screenshot = m_options.screenshot;
    if (timing || !screenshot.empty()) {
        // The FirstPaint object has the window as its QObject parent, so it goes with the window.
        // The lambda holds the window by reference, and it runs inside exec while the window is
        // still alive on this stack.
        new FirstPaint(&window, [&window, timing, screenshot] {
            if (timing) {
                std::cerr << "zqx70me: first paint " << MillisecondsSinceProcessStart()
                          << " ms after the process started\n";
            }
            if (!screenshot.empty()) {
                if (!window.grab().save(PathToQString(screenshot), "PNG")) {
                    std::cerr << "zqx70me: cannot write " << screenshot.string() << "\n";
                }
                // The loop ends right after the grab, whether or not the file was written, so exec
                // returns 0.
                QCoreApplication::exit(0);
            }
        });
    }
    window.show();
    // The project of the command line opens in the window that is up, as one the user opens:
    // the 3D window it shows comes up above the main window.
    if (!m_options.project.empty()) {
        // A relative project path is resolved against the current directory at this point.
        window.LoadProjectFile(std::filesystem::absolute(m_options.project));
    }
    return QApplication::exec();
}

int RunEditor(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zqx70me"));
    std::vector<std::string> args;
    const QStringList arguments = QCoreApplication::arguments();
    // Index 0, the program name, is skipped.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        args.push_back(arguments[i].toStdString());
    }
    std::string problem;
    const std::optional<EditorOptions> options = ParseEditorOptions(args, problem);
    if (!options) {
        if (problem.empty()) {
            std::cout << kUsage;
            return 0;
        }
        std::cerr << "zqx70me: " << problem << "\n" << kUsage;
        // A bad command line prints the problem and the usage on standard error and exits with
        // kEditorUsageError. Help goes to standard output and exits with 0.
        return kEditorUsageError;
    }
    CZaziraDavaroZQX70App application(*options);
    return application.Run();
}

}  // namespace zqx
