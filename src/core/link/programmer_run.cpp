/*
 * Writes a flash image to the board through an external programmer. TransferImage runs the steps
 * in order and reports each stage: it writes the image as an Intel hex file, waits on the clock,
 * resolves the port name to a device, then finds, configures and runs the programmer.
 * RunProgrammer starts the child with posix_spawn, collects its stdout and stderr through one pipe
 * and waits for it to end. Each result is mapped to a message number and its text.
 */
#include "core/link/programmer_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/base/message_numbers.h"
#include "core/base/ui_text.h"
#include "core/link/flash_image.h"

extern char** environ;

namespace zqx {

namespace fs = std::filesystem;

namespace {

bool IsExecutableFile(const fs::path& path) {
    std::error_code ec;
    // The error_code keeps a missing or unreadable path from throwing, and access also requires
    // execute permission for this process.
    return fs::is_regular_file(path, ec) && access(path.c_str(), X_OK) == 0;
}

// Owns the spawn attributes and file actions of one start.
class SpawnSetup {
public:
    SpawnSetup() {
        m_ok = posix_spawn_file_actions_init(&m_actions) == 0;
        // Both inits always run. m_ok is true only when both succeeded, and Prepare refuses with
        // ENOMEM otherwise.
        m_ok = posix_spawnattr_init(&m_attr) == 0 && m_ok;
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // stdin from /dev/null, stdout and stderr into outFd, nothing else open, default signals.
    int Prepare(int outFd, const fs::path& workingFolder) {
        if (!m_ok) {
            return ENOMEM;
        }
        // Each step runs only while the steps before it returned 0, and Prepare returns the first
        // error number.
        int rc = posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0);
        if (rc == 0) {
            rc = posix_spawn_file_actions_adddup2(&m_actions, outFd, 1);
        }
        if (rc == 0) {
            rc = posix_spawn_file_actions_adddup2(&m_actions, outFd, 2);
        }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        if (rc == 0) {
            // On C libraries that offer it, this closes every descriptor from 3 upward in the
            // child. The pipe ends are close-on-exec either way.
            rc = posix_spawn_file_actions_addclosefrom_np(&m_actions, 3);
        }
#endif
        if (rc == 0 && !workingFolder.empty()) {
            rc = posix_spawn_file_actions_addchdir_np(&m_actions, workingFolder.c_str());
        }
        sigset_t all;
        sigset_t none;
        sigfillset(&all);
        sigemptyset(&none);
        if (rc == 0) {
            // All signals go back to their default handling and none are blocked, so the child
            // does not inherit what the parent ignores or blocks.
            rc = posix_spawnattr_setsigdefault(&m_attr, &all);
        }
        if (rc == 0) {
            rc = posix_spawnattr_setsigmask(&m_attr, &none);
        }
        if (rc == 0) {
            rc = posix_spawnattr_setflags(&m_attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        }
        return rc;
    }

    const posix_spawn_file_actions_t* Actions() const {
        return &m_actions;
    }
    const posix_spawnattr_t* Attributes() const {
        return &m_attr;
    }

private:
    posix_spawn_file_actions_t m_actions{};
    posix_spawnattr_t m_attr{};
    bool m_ok = false;
};

// Reads fd to its end into output, keeping at most kMaxProgrammerOutput bytes.
void ReadAll(int fd, std::string& output) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) {
            return;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // Once kMaxProgrammerOutput bytes are kept, room is 0 and later reads are dropped. Reading
        // still goes on to end of file, so the child never stalls on a full pipe.
        const std::size_t room =
            kMaxProgrammerOutput - std::min(output.size(), kMaxProgrammerOutput);
        output.append(buffer, std::min(static_cast<std::size_t>(n), room));
    }
}

std::string ErrorText(int error) {
    return std::system_category().message(error);
}

}  // namespace

std::optional<fs::path> FindProgrammer(const fs::path& programFolder,
                                       const EnvironmentLookup& env) {
    // The programmer shipped under the program folder comes first and is only checked for
    // existence. Otherwise PATH is searched for an executable file.
    const fs::path shipped = AppendWindowsPath(
        programFolder, std::string(kProgrammerSubFolder) + std::string(kProgrammerFileName));
    std::error_code ec;
    if (fs::exists(shipped, ec)) {
        return shipped;
    }
    const std::optional<std::string> pathVariable = env ? env("PATH") : std::nullopt;
    // With no lookup, or no PATH variable, a fixed list of system folders is searched instead.
    const std::string folders = pathVariable.value_or("/usr/local/bin:/usr/bin:/bin");
    std::size_t start = 0;
    // Using <= lets the segment after the last colon be read. When end reaches size, start becomes
    // size+1 and the loop ends. Empty segments, as in "/a::/b", are skipped.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const fs::path candidate = fs::path(folder) / std::string(kProgrammerFileName);
            if (IsExecutableFile(candidate)) {
                return candidate;
            }
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::vector<std::string> ProgrammerArguments(std::string_view options, std::string_view hexPath,
                                             std::string_view device) {
    std::vector<std::string> args;
    std::size_t i = 0;
    // Options are split on runs of spaces and tabs, with no quoting: "-a  -b x" becomes "-a",
    // "-b", "x", followed by "-U", "flash:w:<hex>", "-P" and the device.
    while (i < options.size()) {
        while (i < options.size() && (options[i] == ' ' || options[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < options.size() && options[i] != ' ' && options[i] != '\t') {
            ++i;
        }
        if (i > start) {
            args.emplace_back(options.substr(start, i - start));
        }
    }
    args.emplace_back("-U");
    args.push_back("flash:w:" + std::string(hexPath));
    args.emplace_back("-P");
    args.emplace_back(device);
    return args;
}

ProgrammerRun RunProgrammer(const ProgrammerCommand& command) {
    ProgrammerRun run;
    if (command.executable.empty()) {
        run.startError = "no programmer found";
        return run;
    }
    int pipeFds[2];
    // O_CLOEXEC keeps both pipe ends out of the child, except where the write end is duplicated
    // onto descriptors 1 and 2.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        run.startError = "cannot make a pipe: " + ErrorText(errno);
        return run;
    }

    std::vector<std::string> argStrings;
    argStrings.reserve(command.arguments.size() + 1);
    argStrings.push_back(command.executable.string());
    argStrings.insert(argStrings.end(), command.arguments.begin(), command.arguments.end());
    std::vector<char*> argv;
    argv.reserve(argStrings.size() + 1);
    for (std::string& a : argStrings) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    pid_t pid = -1;
    int rc = 0;
    {
        SpawnSetup setup;
        rc = setup.Prepare(pipeFds[1], command.workingFolder);
        if (rc == 0) {
            rc = posix_spawn(&pid, argStrings.front().c_str(), setup.Actions(), setup.Attributes(),
                             argv.data(), environ);
        }
    }
    // The parent closes its write end before reading, otherwise ReadAll would never see end of
    // file.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        // posix_spawn returns its error number instead of setting errno, so rc is the number that
        // gets described.
        run.startError = command.executable.string() + ": " + ErrorText(rc);
        return run;
    }

    // The output is drained before waiting, so a child that writes more than the pipe holds can
    // still finish.
    ReadAll(pipeFds[0], run.output);
    close(pipeFds[0]);

    int status = 0;
    pid_t waited = -1;
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited < 0) {
        run.status = ProgrammerStatus::Failed;
        run.startError = "cannot wait for the programmer: " + ErrorText(errno);
        return run;
    }
    // Only exit code 0 counts as success. A child ended by a signal records the signal number and
    // fails.
    if (WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
        run.status = run.exitCode == 0 ? ProgrammerStatus::Ok : ProgrammerStatus::Failed;
    } else {
        run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        run.status = ProgrammerStatus::Failed;
    }
    return run;
}

TransferOutcome TransferImage(std::span<const std::uint8_t> image, std::string_view portName,
                              const TransferSettings& settings, Clock& clock,
                              const std::function<void(TransferStage)>& progress) {
    TransferOutcome outcome;
    // finish fills in the status, the number and the message's text, then returns a copy of the
    // outcome, which ends each path.
    auto finish = [&outcome](TransferStatus status, int messageNumber) {
        outcome.status = status;
        outcome.messageNumber = messageNumber;
        outcome.message = GetUIText(messageNumber);
        return outcome;
    };
    auto stage = [&progress](TransferStage s) {
        if (progress) {
            progress(s);
        }
    };

    stage(TransferStage::WritingHex);
    outcome.hexPath = AppendWindowsPath(settings.dataFolder,
                                        std::string(kHexSubFolder) + std::string(kHexFileName));
    std::error_code ec;
    // A folder that cannot be made is not reported here; the hex write then fails and gives
    // kMsgHexFailed.
    fs::create_directories(outcome.hexPath.parent_path(), ec);
    outcome.hexStatus = WriteIntelHex(image, outcome.hexPath, kFlashImageBase);
    if (outcome.hexStatus != HexStatus::Ok) {
        return finish(TransferStatus::HexFailed, kMsgHexFailed);
    }

    stage(TransferStage::Settling);
    // The pause goes through the procedure's clock, so a test clock can skip it.
    clock.SleepMs(kHexSettleMs);

    const std::optional<std::string> device = settings.ports.DevicePath(portName);
    if (!device) {
        return finish(TransferStatus::NoPort, kMsgNoPort);
    }
    // The programmer runs in the program folder: a relative device path is made absolute here.
    outcome.portDevice = *device;
    if (fs::path(*device).is_relative()) {
        outcome.portDevice = fs::absolute(*device, ec).lexically_normal().string();
        if (ec) {
            outcome.portDevice = *device;
        }
    }

    stage(TransferStage::Programming);
    // When no programmer is found the path is left empty, and RunProgrammer turns that into a
    // start error.
    outcome.command.executable =
        FindProgrammer(settings.programFolder, settings.environment).value_or(fs::path());
    outcome.command.arguments =
        ProgrammerArguments(settings.programmerOptions, kHexArgumentPath, outcome.portDevice);
    outcome.command.workingFolder = settings.dataFolder;
    outcome.run = RunProgrammer(outcome.command);
    // Each programmer status picks its own message. Failed covers a non-zero exit code, a signal
    // and a failed wait.
    switch (outcome.run.status) {
        case ProgrammerStatus::Ok:
            return finish(TransferStatus::Ok, kMsgTransferDone);
        case ProgrammerStatus::CannotStart:
            return finish(TransferStatus::CannotStart, kMsgCannotStartTransferTool);
        case ProgrammerStatus::Failed:
            break;
    }
    return finish(TransferStatus::ProgrammerFailed, kMsgTransferFailed);
}

}  // namespace zqx
