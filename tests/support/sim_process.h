#pragma once

// One running zqx70-sim for an end-to-end test: the simulated board on a pseudo-terminal,
// reached through a link in a temporary folder of its own.
//
//   zqx::test::SimProcess sim({"--servos", "1-3", "--fault", "no-answer"});
//   ASSERT_TRUE(sim.Ready()) << sim.Output();
//   ... open sim.LinkPath() as the robot port ...
//   std::vector<std::string> frames = sim.LogLines();  // "<ms> <kind> <hex bytes>"
//
// The constructor creates the folder, starts the program with "--link FOLDER/link" (and
// "--log FOLDER/frames.log" unless told otherwise) followed by the test's arguments, and waits
// up to 10 s for its "serving on" line. Its standard output and error go to a pipe and are kept
// (Output()). Stop(), which the destructor calls, sends SIGTERM to exactly the process it
// started (by its pid) and reaps it with waitpid; a process that has not ended 5 s later is
// killed (SIGKILL) and reaped. Then the folder is removed. So a test leaves no simulator and no
// file behind, even when it fails half-way.
//
// A test of the command line itself starts the program with its arguments as they are
// (SimProcess(SimProcess::Verbatim{}, args)): no folder, link or log of its own; WaitExit() then
// collects the status of a program that ends by itself, and Stop(signal) ends it another way.
//
// The program is ZQX_PROGRAM_DIR/zqx70-sim (the test targets define ZQX_PROGRAM_DIR), or the
// path given. Set-up fails (Ready() false) when the program was not built or the machine has
// no free pseudo-terminal. Header-only and standard C++ plus POSIX, so any test target can use
// it; the target should depend on zqx70-sim so that the program is built first.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace zqx::test {

class SimProcess {
public:
    static constexpr int kStartTimeoutMs = 10000;
    static constexpr int kStopTimeoutMs = 5000;

    static std::filesystem::path DefaultProgram() {
#ifdef ZQX_PROGRAM_DIR
        return std::filesystem::path(ZQX_PROGRAM_DIR) / "zqx70-sim";
#else
        return "zqx70-sim";
#endif
    }

    explicit SimProcess(const std::vector<std::string>& args = {}, bool withLog = true,
                        const std::filesystem::path& program = DefaultProgram()) {
        if (!MakeFolder()) {
            m_text = "cannot create a temporary folder for the simulator\n";
            return;
        }
        m_link = m_folder / "link";
        std::vector<std::string> argv = {program.string(), "--link", m_link.string()};
        if (withLog) {
            m_log = m_folder / "frames.log";
            argv.insert(argv.end(), {"--log", m_log.string()});
        }
        argv.insert(argv.end(), args.begin(), args.end());
        if (!Spawn(program, argv)) {
            m_text = "cannot start " + program.string() + "\n";
            return;
        }
        m_ready = WaitReady();
        if (!m_ready) {
            m_text += "\n(no \"serving on\" line from " + program.string() + ")\n";
        }
    }

    // The program with exactly these arguments; Ready() once it serves.
    struct Verbatim {};
    SimProcess(Verbatim, const std::vector<std::string>& args,
               const std::filesystem::path& program = DefaultProgram()) {
        std::vector<std::string> argv = {program.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        if (!Spawn(program, argv)) {
            m_text = "cannot start " + program.string() + "\n";
            return;
        }
        m_ready = WaitReady();
    }

    ~SimProcess() {
        Stop();
        if (m_output >= 0) {
            close(m_output);
        }
        if (!m_folder.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_folder, ec);
        }
    }

    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Started and serving.
    bool Ready() const {
        return m_ready;
    }
    pid_t Pid() const {
        return m_pid;
    }
    bool Running() const {
        return m_pid > 0;
    }
    // The link to open as the robot port.
    const std::filesystem::path& LinkPath() const {
        return m_link;
    }
    // The frame log (empty path without one).
    const std::filesystem::path& LogPath() const {
        return m_log;
    }
    const std::filesystem::path& Folder() const {
        return m_folder;
    }
    // What the program printed so far (or why it could not be started).
    const std::string& Output() {
        while (ReadOutput(0)) {
        }
        return m_text;
    }

    // The lines of the frame log as they are now.
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // Polls the frame log until `done` accepts its lines or timeoutMs passed; the last lines.
    std::vector<std::string> WaitForLog(
        const std::function<bool(const std::vector<std::string>&)>& done, int timeoutMs) const {
        const auto start = Clock::now();
        for (;;) {
            std::vector<std::string> lines = LogLines();
            if (done(lines) || MsSince(start) > timeoutMs) {
                return lines;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Waits for the process to end by itself and reaps it; its wait status, or nothing when it
    // still runs after timeoutMs (or was not running).
    std::optional<int> WaitExit(int timeoutMs) {
        const auto start = Clock::now();
        while (m_pid > 0) {
            int status = 0;
            const pid_t done = waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_pid = -1;
                Output();
                return status;
            }
            if (done < 0 && errno != EINTR) {
                m_pid = -1;  // no longer a child of this process: nothing to reap
                return std::nullopt;
            }
            if (MsSince(start) > timeoutMs) {
                break;
            }
            ReadOutput(10);
        }
        return std::nullopt;
    }

    // Sends the signal to the process and reaps it (SIGKILL after 5 s). Its wait status, or
    // nothing when it was not running or had to be killed.
    std::optional<int> Stop(int signal = SIGTERM) {
        if (m_pid <= 0) {
            return std::nullopt;
        }
        kill(m_pid, signal);
        if (const std::optional<int> status = WaitExit(kStopTimeoutMs)) {
            return status;
        }
        if (m_pid <= 0) {
            return std::nullopt;
        }
        kill(m_pid, SIGKILL);
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
        return std::nullopt;
    }

private:
    using Clock = std::chrono::steady_clock;

    static int MsSince(Clock::time_point start) {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }

    bool MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zqx-sim-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return false;
        }
        m_folder = pattern;
        return true;
    }

    bool Spawn(const std::filesystem::path& program, std::vector<std::string>& argv) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        std::vector<char*> cargv;
        for (std::string& arg : argv) {
            cargv.push_back(arg.data());
        }
        cargv.push_back(nullptr);
        pid_t pid = -1;
        const int spawned =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, cargv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_output = fds[0];
        if (spawned != 0) {
            return false;
        }
        m_pid = pid;
        return true;
    }

    // Waits for the whole "serving on" line; false when the process ended or took too long.
    bool WaitReady() {
        const auto start = Clock::now();
        for (;;) {
            const std::size_t at = m_text.find("serving on");
            if (at != std::string::npos && m_text.find('\n', at) != std::string::npos) {
                return true;
            }
            const int left = kStartTimeoutMs - MsSince(start);
            if (left <= 0 || !ReadOutput(left)) {
                return false;
            }
        }
    }

    // Appends what the process printed within timeoutMs. False at the end of its output (or,
    // with a time-out of 0, when nothing was waiting).
    bool ReadOutput(int timeoutMs) {
        if (m_output < 0) {
            return false;
        }
        pollfd fd{m_output, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0) {
            return timeoutMs > 0;
        }
        char buffer[1024];
        const ssize_t n = read(m_output, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        m_text.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_link;
    std::filesystem::path m_log;
    pid_t m_pid = -1;
    int m_output = -1;
    std::string m_text;
    bool m_ready = false;
};

}  // namespace zqx::test
