// End-to-end tests of the boot loader: the real zqx70-sim, written by the real avrdude with the
// command line the transfer window runs (-p m128 -c stk500 -D -V -U flash:w:<hex> -P <port>),
// and with -c stk500v1 and -c arduino, which verify. Each test starts its own simulator in its
// own temporary folder and stops exactly the processes it started (by pid), avrdude included
// when it hangs. Set-up can fail when the machine has no free pseudo-terminal or the executable
// was not built; the avrdude tests are skipped when /usr/bin/avrdude is not installed.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_dir.h"

extern char** environ;

namespace zqx::sim {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

const std::string kSimulator = std::string(ZQX_PROGRAM_DIR) + "/zqx70-sim";
const std::string kAvrdude = "/usr/bin/avrdude";
constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 5000;
// A programmer that gets no answer retries for minutes; a working run takes about a second.
constexpr int kProgrammerTimeoutMs = 60000;
constexpr std::size_t kFlashBytes = 0x20000;
constexpr std::size_t kImageAddress = 0x10000;

int MsSince(SteadyClock::time_point start) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count());
}

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// One child process with stdout and stderr in a file, started in folder. The destructor stops it
// if it still runs (SIGTERM, then SIGKILL) and reaps it.
class Child {
public:
    Child(const std::vector<std::string>& argv, const fs::path& output, const fs::path& folder) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        std::vector<std::string> args = argv;
        std::vector<char*> cargv;
        for (std::string& arg : args) {
            cargv.push_back(arg.data());
        }
        cargv.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, cargv.data(), environ) == 0) {
            m_pid = pid;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return m_pid > 0 || m_status.has_value(); }
    bool Running() {
        Reap(false);
        return m_pid > 0;
    }

    // The wait status once the process ended by itself, nothing after timeoutMs.
    std::optional<int> Wait(int timeoutMs) {
        const auto start = SteadyClock::now();
        while (Running() && MsSince(start) < timeoutMs) {
            SleepMs(10);
        }
        return m_status;
    }

    // SIGTERM, then SIGKILL when it does not end; the wait status, nothing when it was killed.
    std::optional<int> Stop() {
        if (!Running()) {
            return m_status;
        }
        kill(m_pid, SIGTERM);
        if (const auto status = Wait(kStopTimeoutMs)) {
            return status;
        }
        kill(m_pid, SIGKILL);
        Reap(true);
        return std::nullopt;
    }

private:
    void Reap(bool block) {
        int status = 0;
        if (m_pid > 0 && waitpid(m_pid, &status, block ? 0 : WNOHANG) == m_pid) {
            m_pid = -1;
            m_status = status;
        }
    }

    pid_t m_pid = -1;
    std::optional<int> m_status;
};

// The HEX file the transfer window writes: an extended segment address record for the base,
// 16-byte data records, a start segment address record and the end record, upper-case hex,
// CR LF line ends.
std::string HexFile(const std::string& data, std::size_t base) {
    const auto record = [](int type, std::size_t address, const std::string& bytes) {
        std::string body;
        body += static_cast<char>(bytes.size());
        body += static_cast<char>((address >> 8) & 0xFF);
        body += static_cast<char>(address & 0xFF);
        body += static_cast<char>(type);
        body += bytes;
        unsigned sum = 0;
        std::string line = ":";
        char hex[3];
        for (const char c : body) {
            sum += static_cast<unsigned char>(c);
            std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
            line += hex;
        }
        std::snprintf(hex, sizeof hex, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
        return line + hex + "\r\n";
    };
    const std::string segment = {static_cast<char>(base >> 12),
                                 static_cast<char>((base >> 4) & 0xFF)};
    std::string text = record(2, 0, segment);
    for (std::size_t at = 0; at < data.size(); at += 16) {
        text += record(0, at, data.substr(at, 16));
    }
    text += record(3, 0, segment + std::string(2, '\0'));
    return text + ":00000001FF\r\n";
}

std::string Pattern(std::size_t count, int seed) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<char>((seed * 31 + i * 7 + (i >> 8)) & 0xFF);
    }
    return bytes;
}

class AvrdudeTest : public ::testing::Test {
protected:
    fs::path Link() const { return m_dir.Path() / "robot"; }
    fs::path Path(const std::string& name) const { return m_dir.Path() / name; }

    // Starts a simulator on Link() with the flash written to flash.bin and waits until it serves.
    std::unique_ptr<Child> StartSimulator(std::vector<std::string> args = {}) {
        args.insert(args.begin(), {kSimulator, "--link", Link().string(), "--flash-out",
                                   Path("flash.bin").string()});
        auto sim = std::make_unique<Child>(args, Path("sim.out"), m_dir.Path());
        EXPECT_TRUE(sim->Started()) << "cannot start " << kSimulator;
        const auto start = SteadyClock::now();
        while (zqx::test::ReadBytes(Path("sim.out")).find("serving on") == std::string::npos) {
            if (!sim->Running() || MsSince(start) > kStartTimeoutMs) {
                ADD_FAILURE() << "the simulator did not start: "
                              << zqx::test::ReadBytes(Path("sim.out"));
                break;
            }
            SleepMs(10);
        }
        return sim;
    }

    // Runs avrdude in the test folder, as the transfer window does in the program folder; its
    // exit status, or -1 when it did not end in time (it is then stopped).
    int RunAvrdude(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {kAvrdude};
        argv.insert(argv.end(), args.begin(), args.end());
        Child avrdude(argv, Path("avrdude.out"), m_dir.Path());
        EXPECT_TRUE(avrdude.Started());
        const auto status = avrdude.Wait(kProgrammerTimeoutMs);
        m_avrdudeOutput = zqx::test::ReadBytes(Path("avrdude.out"));
        if (!status || !WIFEXITED(*status)) {
            return -1;
        }
        return WEXITSTATUS(*status);
    }

    // Writes data as Data/System/trnsFLS0.hex for base 0x10000, the path the command line names.
    void WriteImage(const std::string& data) {
        m_dir.Write("Data/System/trnsFLS0.hex", HexFile(data, kImageAddress));
    }

    // The board's ping, "A" 00, answered with ACK. The simulator clears the line of the client
    // that just left, which may take the first bytes of a client that comes at once with it, so
    // the ping is tried a few times.
    bool BoardAnswersPing() {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int fd = open(Link().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                return false;
            }
            termios settings{};
            tcgetattr(fd, &settings);
            cfmakeraw(&settings);
            tcsetattr(fd, TCSANOW, &settings);
            const unsigned char ping[] = {'A', 0x00};
            unsigned char answer = 0;
            bool answered = false;
            if (write(fd, ping, sizeof ping) == static_cast<ssize_t>(sizeof ping)) {
                pollfd in{fd, POLLIN, 0};
                answered = poll(&in, 1, 1000) > 0 && read(fd, &answer, 1) == 1;
            }
            close(fd);
            if (answered) {
                return answer == 0x07;
            }
            SleepMs(100);
        }
        return false;
    }

    zqx::test::ScratchDir m_dir;
    std::string m_avrdudeOutput;
};

const std::vector<std::string> kWrite = {"-U", "flash:w:Data/System/trnsFLS0.hex"};

std::vector<std::string> Args(const std::string& programmer, std::vector<std::string> options,
                              const std::vector<std::string>& operation, const fs::path& port) {
    std::vector<std::string> args = {"-p", "m128", "-c", programmer};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), operation.begin(), operation.end());
    args.insert(args.end(), {"-P", port.string()});
    return args;
}

TEST_F(AvrdudeTest, WritesTheFlashWithEachProgrammerType) {
    if (!fs::exists(kAvrdude)) {
        GTEST_SKIP() << kAvrdude << " is not installed";
    }
    // The part of the flash below the image holds a program that -D (no chip erase) must keep.
    const std::string lower = Pattern(kImageAddress, 99);
    m_dir.Write("lower.bin", lower);
    auto sim = StartSimulator({"--flash-in", Path("lower.bin").string()});
    const struct {
        const char* programmer;
        std::vector<std::string> options;
        bool verifies;
    } runs[] = {
        {"stk500", {"-D", "-V"}, false},  // the transfer window's default options
        {"stk500v1", {"-D"}, true},
        {"arduino", {"-D"}, true},
    };
    int seed = 0;
    for (const auto& run : runs) {
        SCOPED_TRACE(run.programmer);
        const std::string image = Pattern(1024, ++seed);
        WriteImage(image);
        ASSERT_EQ(RunAvrdude(Args(run.programmer, run.options, kWrite, Link())), 0)
            << m_avrdudeOutput;
        if (run.verifies) {
            EXPECT_NE(m_avrdudeOutput.find("1024 bytes of flash verified"), std::string::npos)
                << m_avrdudeOutput;
        }
        const std::string flash = zqx::test::ReadBytes(Path("flash.bin"));
        ASSERT_EQ(flash.size(), kFlashBytes);
        EXPECT_TRUE(flash.substr(kImageAddress, image.size()) == image);
        EXPECT_TRUE(flash.substr(0, kImageAddress) == lower);
        EXPECT_EQ(flash.find_first_not_of('\xFF', kImageAddress + image.size()), std::string::npos);
        EXPECT_TRUE(BoardAnswersPing()) << "the board has its line back";
    }
    EXPECT_EQ(sim->Stop(), 0);
}

TEST_F(AvrdudeTest, VerifyingOtherBytesFails) {
    if (!fs::exists(kAvrdude)) {
        GTEST_SKIP() << kAvrdude << " is not installed";
    }
    auto sim = StartSimulator();
    WriteImage(Pattern(1024, 5));
    ASSERT_EQ(RunAvrdude(Args("stk500", {"-D", "-V"}, kWrite, Link())), 0) << m_avrdudeOutput;
    std::string other = Pattern(1024, 5);
    other[700] ^= 0x10;
    WriteImage(other);
    EXPECT_EQ(RunAvrdude(Args("stk500v1", {}, {"-U", "flash:v:Data/System/trnsFLS0.hex"}, Link())),
              1)
        << m_avrdudeOutput;
    EXPECT_NE(m_avrdudeOutput.find("0x102bc"), std::string::npos) << m_avrdudeOutput;
    EXPECT_TRUE(BoardAnswersPing());
}

// Needs no programmer: what the simulator does with its flash files when it starts.
TEST_F(AvrdudeTest, FlashFilesAreCheckedAtStart) {
    m_dir.Write("small.bin", "\x01\x02\x03");
    m_dir.Write("large.bin", std::string(kFlashBytes + 1, '\0'));
    {
        auto sim = StartSimulator({"--flash-in", Path("small.bin").string()});
        const std::string flash = zqx::test::ReadBytes(Path("flash.bin"));
        ASSERT_EQ(flash.size(), kFlashBytes) << "written at start";
        EXPECT_EQ(flash.substr(0, 4), std::string("\x01\x02\x03\xFF"));
        EXPECT_EQ(flash.find_first_not_of('\xFF', 3), std::string::npos);
    }
    const struct {
        const char* what;
        std::vector<std::string> args;
        const char* message;
    } refused[] = {
        {"an image larger than the flash",
         {"--flash-in", Path("large.bin").string()},
         "cannot load the flash"},
        {"a missing image", {"--flash-in", Path("none.bin").string()}, "cannot load the flash"},
        {"a flash file in a missing folder",
         {"--flash-out", Path("none/flash.bin").string()},
         "cannot write the flash"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {kSimulator, "--link", Link().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Child sim(args, Path("refused.out"), m_dir.Path());
        const auto status = sim.Wait(kStartTimeoutMs);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(WEXITSTATUS(*status), 1);
        EXPECT_NE(zqx::test::ReadBytes(Path("refused.out")).find(c.message), std::string::npos)
            << zqx::test::ReadBytes(Path("refused.out"));
        EXPECT_FALSE(fs::exists(fs::symlink_status(Link())));
    }
}

}  // namespace
}  // namespace zqx::sim
