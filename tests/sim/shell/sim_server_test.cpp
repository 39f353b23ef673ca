// End-to-end tests: the real zqx70-sim executable, reached through its link with plain POSIX
// terminal calls, as the editor reaches a board. Each test starts its own simulator on a link in
// its own temporary folder and stops exactly that process (by its pid) before the folder goes.
// Set-up can fail when the machine has no free pseudo-terminal or the executable was not built.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/board/sim_board.h"
#include "sim/sim_test_support.h"
#include "support/scratch_dir.h"
#include "support/sim_process.h"

namespace zqx::sim {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Le16;
using test::MemoryWriteFrame;
using test::RelayFrame;
using test::RelayReplyFrame;
using test::ShortPacket;
using test::SignedWordAt;
using test::StatusRequest;
using test::XorFrom2;
using zqx::test::SimProcess;
using SteadyClock = std::chrono::steady_clock;

// The wait allowed for a simulator to start or to exit, taken from SimProcess so both use one
// limit.
constexpr int kStartTimeoutMs = SimProcess::kStartTimeoutMs;

// Whole milliseconds since start on the steady clock, which changes to the wall clock cannot move.
int MsSince(SteadyClock::time_point start) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count());
}

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The client side of the link, opened and set up the way a serial port is: raw, 115200 baud.
class TestPort {
public:
    // The port is opened non-blocking so Read and Write can wait with poll under their own time
    // limits. O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal. If
    // open fails, m_fd stays -1 and IsOpen reports it.
    explicit TestPort(const fs::path& path) {
        m_fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0) {
            return;
        }
        termios settings{};
        tcgetattr(m_fd, &settings);
        // Raw mode turns off echo, line buffering and byte translation, so frames pass through
        // unchanged both ways.
        cfmakeraw(&settings);
        cfsetispeed(&settings, B115200);
        cfsetospeed(&settings, B115200);
        tcsetattr(m_fd, TCSANOW, &settings);
    }
    ~TestPort() { Close(); }
    TestPort(const TestPort&) = delete;
    TestPort& operator=(const TestPort&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    void Close() {
        if (m_fd >= 0) {
            close(m_fd);
            m_fd = -1;
        }
    }

    // Retries until every byte is written. A short write advances the offset, and a refused write
    // waits up to 10 ms for the port to take more before trying again.
    void Write(const Bytes& bytes) {
        std::size_t done = 0;
        while (m_fd >= 0 && done < bytes.size()) {
            const ssize_t n = write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            } else {
                pollfd fd{m_fd, POLLOUT, 0};
                poll(&fd, 1, 10);
            }
        }
    }

    // Collects bytes until count have arrived or timeoutMs has passed.
    Bytes Read(std::size_t count, int timeoutMs) {
        Bytes got;
        const auto start = SteadyClock::now();
        while (m_fd >= 0 && got.size() < count) {
            // The time left is recomputed on every pass, so polls and short reads together stay
            // within timeoutMs.
            const int left = timeoutMs - MsSince(start);
            if (left <= 0) {
                break;
            }
            pollfd fd{m_fd, POLLIN, 0};
            // A timed-out poll goes round again, and the time check above then ends the loop.
            if (poll(&fd, 1, left) <= 0) {
                continue;
            }
            std::uint8_t buffer[512];
            // At most the bytes still wanted are read, so anything past count stays in the port
            // for the next call.
            const ssize_t n = read(m_fd, buffer, std::min(sizeof buffer, count - got.size()));
            if (n > 0) {
                got.insert(got.end(), buffer, buffer + n);
            }
        }
        return got;
    }

    // Whatever arrives within ms.
    Bytes ReadFor(int ms) { return Read(SIZE_MAX, ms); }

    // Writes a request and waits for count answer bytes. Tests that expect silence pass a shorter
    // timeout so the empty result comes back sooner.
    Bytes Exchange(const Bytes& request, std::size_t count, int timeoutMs = 2000) {
        Write(request);
        return Read(count, timeoutMs);
    }

private:
    int m_fd = -1;
};

class SimServerTest : public ::testing::Test {
protected:
    fs::path Link() const { return m_dir.Path() / "robot"; }
    fs::path Path(const std::string& name) const { return m_dir.Path() / name; }

    // Starts a simulator on Link() and waits until it serves.
    std::unique_ptr<SimProcess> Start(std::vector<std::string> args) {
        // --link goes first, so every simulator serves this test's own folder.
        args.insert(args.begin(), {"--link", Link().string()});
        auto process = std::make_unique<SimProcess>(SimProcess::Verbatim{}, args);
        // A failed start is recorded together with the simulator's output but is not fatal, so the
        // caller still gets the process back.
        EXPECT_TRUE(process->Ready()) << process->Output();
        return process;
    }

    zqx::test::ScratchDir m_dir;
};

// A relay of a short packet for servo id that carries the goal angle and the time in ticks, each
// as a 16-bit little-endian word.
Bytes Move(int id, int angle, int ticks) {
    return RelayFrame(ShortPacket(id, 0x00, 0x1E, test::Join({Le16(angle), Le16(ticks)})));
}

Bytes TorqueOn(int id) {
    return RelayFrame(ShortPacket(id, 0x00, 0x24, {0x01}));
}

// A relay that waits for the servo's status reply, which the tests read as 26 bytes.
Bytes AngleRequest(int id) {
    return RelayReplyFrame(StatusRequest(id), 26);
}

TEST_F(SimServerTest, AnswersBoardCommands) {
    auto sim = Start({"--project-id", "77", "--board-code", "1", "--format-version", "121100"});
    TestPort port(Link());
    ASSERT_TRUE(port.IsOpen());

    // A ping is answered with the single byte 0x07, the same byte that most later commands return.
    EXPECT_EQ(port.Exchange({'A', 0x00}, 1), Bytes{0x07});

    // The info answer is 72 bytes, and the double words at offsets 12 and 24 carry the
    // --project-id and --format-version values, 77 and 121100.
    Bytes info = port.Exchange({'I', 'H'}, 72);
    ASSERT_EQ(info.size(), 72u);
    EXPECT_EQ(SignedWordAt(info, 0), 1);
    EXPECT_EQ(SignedWordAt(info, 2), 1);
    EXPECT_EQ(test::DwordAt(info, 12), 77u);
    EXPECT_EQ(test::DwordAt(info, 24), 121100u);

    // Formatting writes the project header; the board then reports the new project id.
    EXPECT_EQ(port.Exchange(MemoryWriteFrame(8, test::ProjectHeader(17, 22, 123456)), 1),
              Bytes{0x07});
    // The header write built with the extra true argument is answered 0x15 rather than 0x07, and
    // the id read next is still 123456.
    EXPECT_EQ(port.Exchange(MemoryWriteFrame(8, test::ProjectHeader(1, 1, 5), true), 1),
              Bytes{0x15});
    info = port.Exchange({'I', 'H'}, 72);
    ASSERT_EQ(info.size(), 72u);
    EXPECT_EQ(test::DwordAt(info, 12), 123456u);

    // Two different 96-byte trim sets, 0 to 95 and 200 down to 105, so a reply shows which one the
    // board holds.
    Bytes working(96);
    Bytes stored(96);
    for (std::size_t i = 0; i < 96; ++i) {
        working[i] = static_cast<std::uint8_t>(i);
        stored[i] = static_cast<std::uint8_t>(200 - i);
    }
    EXPECT_EQ(port.Exchange(test::Join({{'F', 'S'}, working}), 1), Bytes{0x07});
    EXPECT_EQ(port.Exchange({'F', 'G'}, 96), working);
    // After the stored set is written at 1792, F R makes F G return it in place of the working
    // set.
    EXPECT_EQ(port.Exchange(MemoryWriteFrame(1792, stored), 1), Bytes{0x07});
    EXPECT_EQ(port.Exchange({'F', 'R'}, 1), Bytes{0x07});
    EXPECT_EQ(port.Exchange({'F', 'G'}, 96), stored);
    EXPECT_TRUE(port.ReadFor(100).empty()) << "no byte beyond the answers";
}

TEST_F(SimServerTest, ServoMovesToItsGoalAndReportsTheAngle) {
    auto sim = Start({"--servos", "1-3"});
    TestPort port(Link());
    ASSERT_TRUE(port.IsOpen());
    port.Write(TorqueOn(2));
    port.Write(Move(2, -450, 5));  // 50 ms
    // 150 ms leaves the 50 ms move ample time to finish before the angle is read.
    SleepMs(150);
    const Bytes reply = port.Exchange(AngleRequest(2), 26);
    ASSERT_EQ(reply.size(), 26u);
    // An XorFrom2 of 0 means the bytes from offset 2 on cancel out, which the tests treat as a
    // valid checksum. Byte 2 is the servo id, and the word at offset 7 is the angle.
    EXPECT_EQ(XorFrom2(reply), 0);
    EXPECT_EQ(reply[2], 2);
    EXPECT_EQ(SignedWordAt(reply, 7), -450);

    // Corrupting the last byte of the request breaks its checksum. The 300 ms wait keeps the
    // silent case short, and the normal request after it shows the servo still answers.
    const Bytes corrupt = test::Corrupted(StatusRequest(2), StatusRequest(2).size() - 1);
    EXPECT_TRUE(port.Exchange(RelayReplyFrame(corrupt, 26), 1, 300).empty())
        << "a servo ignores a packet with a bad checksum";
    EXPECT_EQ(port.Exchange(AngleRequest(2), 26).size(), 26u);
}

TEST_F(SimServerTest, FaultsShowOnTheLine) {
    // A board built with default settings gives the full info block that the dropped-bytes case
    // compares with.
    SimBoard reference({}, {});
    const auto fullInfo = reference.InfoBlocks();
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::function<void(TestPort&)> check;
    } cases[] = {
        {"no answer",
         {"--fault", "no-answer"},
         [](TestPort& port) {
             // Three different kinds of request are sent, and none may get any byte within 400 ms.
             port.Write({'A', 0x00});
             port.Write({'I', 'H'});
             port.Write(AngleRequest(1));
             EXPECT_TRUE(port.ReadFor(400).empty());
         }},
        {"late answer",
         {"--fault", "late-answer=300"},
         [](TestPort& port) {
             const auto start = SteadyClock::now();
             port.Write({'A', 0x00});
             // No byte may arrive in the first 200 ms; then comes the ping answer, at least 300 ms
             // after it was sent.
             EXPECT_TRUE(port.Read(1, 200).empty());
             EXPECT_EQ(port.Read(1, 3000), Bytes{0x07});
             EXPECT_GE(MsSince(start), 300);
         }},
        {"dropped bytes",
         {"--fault", "drop=2"},
         [&fullInfo](TestPort& port) {
             // With drop=2 every second byte of the connection is lost. Of the 72 info bytes, only
             // those at offsets 0, 2, 4 and so on arrive, 36 in all, so Read stops at its 500 ms
             // limit.
             Bytes everyOther;
             for (std::size_t i = 0; i < fullInfo.size(); i += 2) {
                 everyOther.push_back(fullInfo[i]);
             }
             port.Write({'I', 'H'});
             EXPECT_EQ(port.Read(72, 500), everyOther);
         }},
        {"bad servo checksum",
         {"--fault", "bad-checksum"},
         [](TestPort& port) {
             const Bytes reply = port.Exchange(AngleRequest(1), 26);
             ASSERT_EQ(reply.size(), 26u);
             // The reply keeps its full length, but its bytes no longer cancel out.
             EXPECT_NE(XorFrom2(reply), 0);
         }},
        {"angle 5555",
         {"--fault", "angle5555=2"},
         [](TestPort& port) {
             const Bytes noAngle = port.Exchange(AngleRequest(2), 26);
             ASSERT_EQ(noAngle.size(), 26u);
             // Servo 2 reports 5555 with a checksum that still holds, while servo 1 gives the
             // default standing angle of 0.
             EXPECT_EQ(SignedWordAt(noAngle, 7), 5555);
             EXPECT_EQ(XorFrom2(noAngle), 0);
             const Bytes normal = port.Exchange(AngleRequest(1), 26);
             ASSERT_EQ(normal.size(), 26u);
             EXPECT_EQ(SignedWordAt(normal, 7), 0);
         }},
        {"missing servo",
         {"--missing", "2"},
         [](TestPort& port) {
             // A missing servo leaves the relay without a reply, yet the board keeps answering for
             // other servos and for pings.
             EXPECT_TRUE(port.Exchange(AngleRequest(2), 26, 300).empty());
             EXPECT_EQ(port.Exchange(AngleRequest(1), 26).size(), 26u);
             EXPECT_EQ(port.Exchange({'A', 0x00}, 1), Bytes{0x07});
         }},
    };
    // Each case starts its own simulator on the same link and closes the port before stopping it.
    // A stop status of 0 means a normal exit with code 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto sim = Start(c.args);
        TestPort port(Link());
        ASSERT_TRUE(port.IsOpen());
        c.check(port);
        port.Close();
        EXPECT_EQ(sim->Stop(SIGTERM), 0);
    }
}

TEST_F(SimServerTest, LogsEveryReceivedFrame) {
    const fs::path log = Path("frames.log");
    auto sim = Start({"--log", log.string(), "--servos", "1"});
    TestPort port(Link());
    ASSERT_TRUE(port.IsOpen());
    // The two unknown bytes before the ping are logged as one dropped frame ahead of it.
    EXPECT_EQ(port.Exchange({0x00, 0x99, 'A', 0x00}, 1), Bytes{0x07});
    EXPECT_EQ(port.Exchange(MemoryWriteFrame(0x0708, {0xAB}), 1), Bytes{0x07});
    EXPECT_EQ(port.Exchange(AngleRequest(1), 26).size(), 26u);
    // Attention gets no answer to wait for, so it is only written, and the polling below waits for
    // its line.
    port.Write({'!'});

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"dropped", "00 99"},
        {"ping", "41 00"},
        {"write-memory", "45 04 07 08 AB A4"},
        {"relay-reply", "54 09 FA AF 01 09 00 00 01 09 1A"},
        {"attention", "21"},
    };
    std::vector<std::string> lines;
    const auto start = SteadyClock::now();
    // The simulator writes the log on its own schedule, so the file is reread from scratch every
    // 20 ms until all five lines are there or 3 seconds pass.
    while (lines.size() < expected.size() && MsSince(start) < 3000) {
        SleepMs(20);
        std::istringstream text(zqx::test::ReadBytes(log));
        lines.clear();
        for (std::string line; std::getline(text, line);) {
            lines.push_back(line);
        }
    }
    ASSERT_EQ(lines.size(), expected.size());
    // A line is a decimal time, a lower-case kind that may hold hyphens, and upper-case hex pairs
    // separated by single spaces.
    const std::regex format(R"(^(\d+) ([a-z-]+) ([0-9A-F]{2}(?: [0-9A-F]{2})*)$)");
    long previous = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match, format)) << lines[i];
        // Two frames may share a time, but a later line never has an earlier time.
        EXPECT_GE(std::stol(match[1]), previous) << "times never go back";
        previous = std::stol(match[1]);
        EXPECT_EQ(match[2], expected[i].first);
        EXPECT_EQ(match[3], expected[i].second);
    }
}

TEST_F(SimServerTest, StopsCleanlyOnSignalsAndRemovesTheLink) {
    // SIGTERM and SIGINT must both give the same clean end.
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        auto sim = Start({});
        // The start message names the link and the pseudo-terminal under /dev that it points to.
        EXPECT_NE(sim->Output().find("zqx70-sim: serving on " + Link().string() + " (pty /dev/"),
                  std::string::npos)
            << sim->Output();
        ASSERT_TRUE(fs::is_symlink(Link()));
        TestPort port(Link());
        EXPECT_EQ(port.Exchange({'A', 0x00}, 1), Bytes{0x07});
        const auto status = sim->Stop(signal);
        // Stop returns no status when the simulator did not exit on the signal and had to be
        // killed.
        ASSERT_TRUE(status.has_value()) << "it had to be killed";
        EXPECT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), 0);
        // symlink_status looks at the link itself, so a link left dangling would still count as
        // present.
        EXPECT_FALSE(fs::exists(fs::symlink_status(Link())));
    }
}

TEST_F(SimServerTest, KeepsServingWhenThePortIsClosedAndReopened) {
    const fs::path log = Path("frames.log");
    auto sim = Start({"--log", log.string()});
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        {
            // A client that leaves an answer unread and a frame unfinished.
            TestPort first(Link());
            ASSERT_TRUE(first.IsOpen());
            EXPECT_EQ(first.Exchange({'A', 0x00}, 1), Bytes{0x07});
            first.Write({'I', 'H'});
            first.Write({'E', 0x13, 0x08});
        }
        // The pause lets the board notice the first client leaving before the next one opens the
        // port.
        SleepMs(100);
        TestPort next(Link());
        ASSERT_TRUE(next.IsOpen());
        EXPECT_EQ(next.Exchange({'A', 0x00}, 1), Bytes{0x07});
        // The answer to the unread I H and the unfinished E frame must not reach the new client.
        EXPECT_TRUE(next.ReadFor(200).empty()) << "nothing left over from the last client";
        // A full info answer shows the new client's I H is parsed as a fresh frame.
        EXPECT_EQ(next.Exchange({'I', 'H'}, 72).size(), 72u);
        next.Close();
        // The board clears the line when it sees a client leave; a client that opened the port
        // in the same instant could lose its first bytes to that clearing, so the next round
        // waits as a reconnecting program would.
        SleepMs(100);
    }
    // The unfinished frame is logged as dropped, after the unread "I" "H" when the client left
    // before the board took it.
    const std::string text = zqx::test::ReadBytes(log);
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\d+ dropped (49 48 )?45 13 08\n)"))) << text;
}

TEST_F(SimServerTest, ReplacesAStaleLinkButNoOtherFile) {
    // A link pointing at a file that does not exist counts as stale and is replaced.
    fs::create_symlink(Path("gone"), Link());
    {
        auto sim = Start({});
        // The new link points into /dev, at the simulator's pseudo-terminal.
        EXPECT_EQ(fs::read_symlink(Link()).string().rfind("/dev/", 0), 0u);
        TestPort port(Link());
        EXPECT_EQ(port.Exchange({'A', 0x00}, 1), Bytes{0x07});
    }
    // Once sim leaves its scope, the link no longer exists.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Link())));

    // A regular file at the link path must be refused with exit status 1 and keep its content.
    m_dir.Write("robot", "my notes\n");
    SimProcess refused(SimProcess::Verbatim{}, {"--link", Link().string()});
    const auto status = refused.WaitExit(kStartTimeoutMs);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_NE(refused.Output().find("is not a symbolic link"), std::string::npos)
        << refused.Output();
    EXPECT_EQ(zqx::test::ReadBytes(Link()), "my notes\n");
}

TEST_F(SimServerTest, UsageErrorsAndHelp) {
    SimProcess bad(SimProcess::Verbatim{}, {"--link", Link().string(), "--servos", "0"});
    auto status = bad.WaitExit(kStartTimeoutMs);
    ASSERT_TRUE(status.has_value());
    // Bad arguments end with status 64 and the parse message, before any link is made.
    EXPECT_EQ(WEXITSTATUS(*status), 64);
    EXPECT_NE(bad.Output().find("--servos takes ids"), std::string::npos) << bad.Output();
    EXPECT_FALSE(fs::exists(fs::symlink_status(Link())));

    SimProcess help(SimProcess::Verbatim{}, {"--help"});
    status = help.WaitExit(kStartTimeoutMs);
    ASSERT_TRUE(status.has_value());
    // Help exits with status 0 and prints the usage line.
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_NE(help.Output().find("Usage: zqx70-sim --link PATH"), std::string::npos);
}

// CPU time of a process in clock ticks (user + system), from /proc.
long CpuTicks(pid_t pid) {
    // Reads /proc/PID/stat. The process name in field 2 is in parentheses and may hold spaces, so
    // parsing starts after its last ')' and the space that follows.
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    // The first field after the name is field 3. Fields 14 and 15 are user and system time, and
    // the loop stops once it has read them.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) {
            ticks += std::stol(field);
        }
    }
    return ticks;
}

TEST_F(SimServerTest, UsesNoProcessorWhileWaiting) {
    auto sim = Start({});
    // ticksPerSecond / 20 is a tenth of half a second, so with 100 ticks a second each half second
    // may use at most 5.
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    const long atStart = CpuTicks(sim->Pid());
    SleepMs(500);  // nobody holds the port
    const long withoutClient = CpuTicks(sim->Pid());
    TestPort port(Link());
    // The ping answer confirms the client is connected before the second idle measurement starts.
    EXPECT_EQ(port.Exchange({'A', 0x00}, 1), Bytes{0x07});
    SleepMs(500);  // a client holds the port and sends nothing
    const long withClient = CpuTicks(sim->Pid());
    // A busy loop would use all of the half second; allow a tenth of it.
    EXPECT_LE(withoutClient - atStart, ticksPerSecond / 20);
    EXPECT_LE(withClient - withoutClient, ticksPerSecond / 20);
}

}  // namespace
}  // namespace zqx::sim
