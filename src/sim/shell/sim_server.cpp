/*
 * Runs the simulator. SimMain parses the arguments, and unless help or a usage error ends things
 * there, RunSimulator sets up the frame log, the stop signals, the pseudo-terminal and the board,
 * then serves in one poll loop. Each pass waits on the signal pipe and, while a client holds the
 * slave, on the master. Bytes read go to SimBoard::Receive. Its answers wait in the AnswerQueue
 * until due, then go into an unsent buffer that is written as the terminal takes them. A hang-up
 * hands the client's unread bytes to the board, writes the memory dump and clears every queue, so
 * the next client starts afresh.
 */
#include "sim/shell/sim_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "core/model/file_io.h"
#include "sim/board/sim_board.h"
#include "sim/link/answer_queue.h"
#include "sim/link/frame_log.h"
#include "sim/link/pty_link.h"

namespace zqx::sim {

namespace {

// Answers a client does not read pile up here once the terminal is full; beyond this the board
// loses them, as a full transmit buffer would.
constexpr std::size_t kMaxUnsentBytes = 1 << 20;
// Cap on one poll wait for the next due answer, which also keeps the millisecond difference within
// int.
constexpr int kLongestWaitMs = 60000;
// Reads taken per wake-up before the loop moves on to sending answers.
constexpr int kReadsPerWakeUp = 16;
// What a departed client left unread is logged, up to this much.
constexpr std::size_t kMaxUnreadAtHangUp = 1 << 16;

// Set by StopSignals::Install and reset to -1 when the dispositions are restored. The handler
// writes to it.
int g_signalWriteFd = -1;

// Does only async-signal-safe work: one byte into the non-blocking pipe, with errno saved and
// restored so the interrupted code sees its own value.
void OnStopSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_signalWriteFd, &byte, 1);
    errno = saved;
}

// SIGINT, SIGTERM and SIGHUP end the loop through a pipe that poll() watches; SIGPIPE is
// ignored. The previous dispositions come back when this goes out of scope.
class StopSignals {
public:
    StopSignals() = default;
    // Restores the dispositions only if Install got that far. The pipe is closed either way.
    ~StopSignals() {
        if (m_installed) {
            for (std::size_t i = 0; i < std::size(kSignals); ++i) {
                sigaction(kSignals[i], &m_previous[i], nullptr);
            }
            sigaction(SIGPIPE, &m_previousPipe, nullptr);
            g_signalWriteFd = -1;
        }
        for (const int fd : m_pipe) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Both pipe ends are made non-blocking, so the handler never blocks on a full pipe, and
    // close-on-exec. Only failure to create the pipe returns false.
    bool Install() {
        if (pipe(m_pipe) != 0) {
            return false;
        }
        for (const int fd : m_pipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        // Set before the handlers are installed, so a signal arriving right after sees a valid
        // descriptor.
        g_signalWriteFd = m_pipe[1];
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            sigaction(kSignals[i], &action, &m_previous[i]);
        }
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &m_previousPipe);
        m_installed = true;
        return true;
    }

    int ReadFd() const { return m_pipe[0]; }

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

    int m_pipe[2] = {-1, -1};
    bool m_installed = false;
    // One saved disposition per entry of kSignals, in the same order.
    struct sigaction m_previous[std::size(kSignals)]{};
    struct sigaction m_previousPipe {};
};

// Writes `bytes` to `path` (nothing to do for an empty path); false, with the problem on err,
// when it cannot be written.
bool WriteDump(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
               std::string_view what, std::ostream& err) {
    // An empty path means this dump was not asked for, and it counts as success.
    if (path.empty() ||
        WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                   bytes.size())) == WriteStatus::Ok) {
        return true;
    }
    err << "zqx70-sim: cannot write the " << what << " to " << path.string() << "\n";
    return false;
}

// With nobody holding the slave, polling the master reports POLLHUP. The zero timeout makes this a
// check that never waits.
bool NobodyHoldsSlave(int master) {
    pollfd probe{master, POLLIN, 0};
    return poll(&probe, 1, 0) > 0 && (probe.revents & POLLHUP) != 0;
}

}  // namespace

// Returns 1 when set-up fails, after a poll error, or when the final dumps cannot be written;
// otherwise it returns 0 after a stop signal. The flash is loaded before the first flash dump, so
// that file starts with the loaded image.
int RunSimulator(const SimOptions& options, std::ostream& out, std::ostream& err) {
    FrameLog log;
    if (!options.log.empty() && !log.Open(options.log)) {
        err << "zqx70-sim: cannot write the log " << options.log.string() << "\n";
        return 1;
    }
    StopSignals signals;
    if (!signals.Install()) {
        err << "zqx70-sim: cannot set up signal handling: " << std::strerror(errno) << "\n";
        return 1;
    }
    PtyLink pty;
    const std::string problem = pty.Open(options.link);
    if (!problem.empty()) {
        err << "zqx70-sim: " << problem << "\n";
        return 1;
    }
    const int master = pty.MasterFd();

    const auto start = std::chrono::steady_clock::now();
    // Milliseconds since start on the monotonic clock. Both the answer queue and the board's frame
    // timestamps use this time base.
    const auto nowMs = [start] {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now() - start)
                                              .count());
    };
    SimBoard board(options.board, options.servos);
    if (!options.flashIn.empty()) {
        const auto image = ReadFileBytes(options.flashIn, kFlashSize);
        if (!image || !board.Chip().LoadFlash(*image)) {
            err << "zqx70-sim: cannot load the flash from " << options.flashIn.string()
                << " (a readable file of at most " << kFlashSize << " bytes)\n";
            return 1;
        }
    }
    const auto writeFlash = [&options, &board, &err] {
        return WriteDump(options.flashOut, board.Chip().Flash(), "flash", err);
    };
    if (!writeFlash()) {
        return 1;
    }
    // Each later hand-back to the board rewrites the flash file. A failure there is reported on
    // err but does not stop serving.
    board.SetBootLoaderExitObserver([&writeFlash] { writeFlash(); });
    const auto writeMemory = [&options, &board, &err] {
        return WriteDump(options.memoryOut, board.Memory(), "memory", err);
    };
    if (log.IsOpen()) {
        board.SetFrameObserver(
            [&log](const BoardFrame& frame, std::uint64_t ms) { log.Write(ms, frame); });
    }
    AnswerQueue answers(options.line);
    std::vector<std::uint8_t> unsent;
    bool client = false;
    // Reads what the client sent but the board never took, stopping once at least
    // kMaxUnreadAtHangUp bytes are gathered (it may overshoot by up to one 4096-byte buffer), and
    // hands it to the board's Disconnected. It then writes the memory dump, drops pending answers
    // and unsent bytes, and flushes the terminal so the next client sees none of it.
    const auto hangUp = [&] {
        std::vector<std::uint8_t> unread;
        std::uint8_t buffer[4096];
        ssize_t n = 0;
        while (unread.size() < kMaxUnreadAtHangUp &&
               (n = read(master, buffer, sizeof buffer)) > 0) {
            unread.insert(unread.end(), buffer, buffer + n);
        }
        board.Disconnected(unread, nowMs());
        writeMemory();
        answers.Clear();
        unsent.clear();
        const std::string notCleared = pty.DiscardQueuedBytes();
        if (!notCleared.empty()) {
            err << "zqx70-sim: " << notCleared << "\n";
        }
        client = false;
    };

    out << "zqx70-sim: serving on " << options.link.string() << " (pty " << pty.SlaveName() << ")"
        << std::endl;

    int status = 0;
    while (true) {
        if (!client) {
            // A client counts as present as soon as something holds the slave open, and stays
            // present until a hang-up is seen.
            client = !NobodyHoldsSlave(master);
        }
        // Without a client the master is not polled, so the loop wakes every kNoClientRecheckMs to
        // look again. With a client it waits until something happens or the next answer is due.
        int timeout = client ? -1 : kNoClientRecheckMs;
        if (const auto due = answers.NextDueMs()) {
            const std::uint64_t now = nowMs();
            // An answer due at 1250 with now at 1000 gives a wait of 250. An overdue answer gives
            // 0, and waits are capped at kLongestWaitMs.
            const int wait =
                *due > now ? static_cast<int>(std::min<std::uint64_t>(*due - now, kLongestWaitMs))
                           : 0;
            timeout = timeout < 0 ? wait : std::min(timeout, wait);
        }
        pollfd fds[2] = {
            {signals.ReadFd(), POLLIN, 0},
            {client ? master : -1, static_cast<short>(POLLIN | (unsent.empty() ? 0 : POLLOUT)), 0},
        };
        if (poll(fds, 2, timeout) < 0) {
            if (errno == EINTR) {
                continue;
            }
            err << "zqx70-sim: poll failed: " << std::strerror(errno) << "\n";
            status = 1;
            break;
        }
        // Any activity on the signal pipe ends the loop. The pipe is never drained.
        if (fds[0].revents != 0) {
            break;
        }
        if (client && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            hangUp();
            continue;
        }
        if (client && (fds[1].revents & POLLIN) != 0) {
            // A bounded number of reads, so that a client that never stops sending still gets
            // its answers.
            std::uint8_t buffer[4096];
            for (int reads = 0; reads < kReadsPerWakeUp; ++reads) {
                const ssize_t n = read(master, buffer, sizeof buffer);
                if (n > 0) {
                    const std::uint64_t now = nowMs();
                    answers.Push(board.Receive(buffer, static_cast<std::size_t>(n), now), now);
                    continue;
                }
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                    hangUp();
                }
                break;
            }
            // A read error above may have run hangUp, which clears client.
            if (!client) {
                continue;
            }
        }
        const std::vector<std::uint8_t> due = answers.TakeDue(nowMs());
        // Bytes beyond kMaxUnsentBytes are dropped: with 1 MiB already waiting, every newly due
        // answer is lost.
        const std::size_t room = kMaxUnsentBytes - std::min(unsent.size(), kMaxUnsentBytes);
        unsent.insert(unsent.end(), due.begin(), due.begin() + std::min(room, due.size()));
        if (client && !unsent.empty()) {
            // One write per pass. Whatever the terminal did not take stays at the front of unsent
            // for the next POLLOUT.
            const ssize_t n = write(master, unsent.data(), unsent.size());
            if (n > 0) {
                unsent.erase(unsent.begin(), unsent.begin() + n);
            } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                hangUp();
            }
        }
    }
    // Written once more at exit. A failure makes the exit status 1.
    if (!writeFlash() || !writeMemory()) {
        status = 1;
    }
    return status;
}

// Help goes to out with status 0, and a usage error goes to err with kSimUsageError (64).
// Otherwise the status is RunSimulator's.
int SimMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedSimOptions parsed = ParseSimOptions(args);
    if (parsed.help) {
        out << kSimUsage;
        return 0;
    }
    if (!parsed.error.empty()) {
        err << "zqx70-sim: " << parsed.error << "\n"
            << "Run zqx70-sim --help for the options.\n";
        return kSimUsageError;
    }
    return RunSimulator(parsed.options, out, err);
}

}  // namespace zqx::sim
