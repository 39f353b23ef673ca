#include "core/link/serial_port_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/link/clock.h"
#include "core/link/robot_port.h"
#include "support/scratch_dir.h"

namespace zqx {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A pseudo-terminal: the test talks on the master side, the code under test opens the slave by
// its path like any serial device. Set-up fails when the system has no pseudo-terminals left.
class Pty {
public:
    Pty() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0) {
            const char* name = ptsname(m_master);
            if (name != nullptr) {
                m_slavePath = name;
            }
        }
    }
    ~Pty() { CloseMaster(); }
    void CloseMaster() {
        if (m_master >= 0) {
            close(m_master);
            m_master = -1;
        }
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool Ok() const { return !m_slavePath.empty(); }
    const std::string& SlavePath() const { return m_slavePath; }

    void Send(const Bytes& bytes) const {
        ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Reads from the master until `count` bytes came or the time is up.
    Bytes Receive(std::size_t count, int timeoutMs = 1000) const {
        Bytes got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (got.size() < count && std::chrono::steady_clock::now() < end) {
            pollfd pfd{m_master, POLLIN, 0};
            if (poll(&pfd, 1, 10) > 0) {
                std::uint8_t buf[512];
                const ssize_t n = read(m_master, buf, sizeof buf);
                if (n > 0) {
                    got.insert(got.end(), buf, buf + n);
                }
            }
        }
        return got;
    }
    // The slave's line settings (termios requests on the master act on the slave).
    termios SlaveSettings() const {
        termios tio{};
        tcgetattr(m_master, &tio);
        return tio;
    }

private:
    int m_master = -1;
    std::string m_slavePath;
};

// Takes what the port receives until `count` bytes came or the time is up.
Bytes Collect(SerialPort& port, std::size_t count, int timeoutMs = 1000) {
    Bytes got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < count && std::chrono::steady_clock::now() < end) {
        port.WaitReadable(10);
        const int queued = port.QueuedCount();
        if (queued > 0) {
            Bytes chunk(static_cast<std::size_t>(queued));
            chunk.resize(static_cast<std::size_t>(port.ReadQueued(chunk.data(), queued)));
            got.insert(got.end(), chunk.begin(), chunk.end());
        }
    }
    return got;
}

TEST(PosixSerialPort, OpensAPseudoTerminalExclusively) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    auto first = OpenSerialDevice(pty.SlavePath(), 115200, 8, kParityNone);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(OpenSerialDevice(pty.SlavePath(), 115200, 8, kParityNone), nullptr);
    first.reset();
    // Closing gives the device back.
    EXPECT_NE(OpenSerialDevice(pty.SlavePath(), 115200, 8, kParityNone), nullptr);
}

TEST(PosixSerialPort, RefusesWhatIsNotAUsableTerminalAndSaysWhy) {
    test::ScratchDir dir;
    const auto file = dir.Write("plain.txt", "not a tty");
    Pty held;
    ASSERT_TRUE(held.Ok());
    const auto holder = OpenSerialDevice(held.SlavePath(), 115200, 8, kParityNone);
    ASSERT_NE(holder, nullptr);
    struct Refusal {
        std::string path;
        int baud;
        int error;
    };
    const Refusal refusals[] = {
        {(dir.Path() / "no-such-device").string(), 115200, ENOENT},
        {file.string(), 115200, ENOTTY},
        {"", 115200, ENOENT},
        {held.SlavePath(), 115200, EBUSY},
        {held.SlavePath(), 12345, EINVAL},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.path);
        int error = -1;
        EXPECT_EQ(OpenSerialDevice(r.path, r.baud, 8, 0, &error), nullptr);
        EXPECT_EQ(error, r.error);
    }

    Pty pty;
    ASSERT_TRUE(pty.Ok());
    struct Case {
        int baud, byteSize, parity;
    };
    const int refused[][3] = {{12345, 8, 0},  {0, 8, 0},      {14400, 8, 0},  {115200, 9, 0},
                              {115200, 4, 0}, {115200, 8, 3}, {115200, 8, -1}};
    for (const auto& f : refused) {
        termios tio{};
        EXPECT_FALSE(ApplyLineFormat(tio, f[0], f[1], f[2])) << f[0] << " " << f[1] << " " << f[2];
    }
}

// The rate check that callers run before a port is opened agrees with what opening accepts.
TEST(PosixSerialPort, StandardLineRatesAreExactlyTheRatesTheLineTakes) {
    const struct {
        int baud;
        bool standard;
    } cases[] = {
        {300, true},      {1200, true},     {9600, true},   {57600, true},   {115200, true},
        {230400, true},   {500000, true},   {921600, true}, {1000000, true}, {0, false},
        {-9600, false},   {299, false},     {14400, false}, {12345, false},  {1000001, false},
        {2000000, false}, {4000000, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsStandardLineRate(c.baud), c.standard) << c.baud;
        termios tio{};
        EXPECT_EQ(ApplyLineFormat(tio, c.baud, 8, kParityNone), c.standard) << c.baud;
    }
}

TEST(PosixSerialPort, SetsTheLineFormatOfTheDevice) {
    // A pseudo-terminal keeps only some of the settings (it has no real line); rate and raw mode
    // are among them.
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    const auto port = OpenSerialDevice(pty.SlavePath(), 115200, 8, kParityNone);
    ASSERT_NE(port, nullptr);
    const termios tio = pty.SlaveSettings();
    EXPECT_EQ(cfgetospeed(&tio), B115200);
    EXPECT_EQ(tio.c_cflag & CSIZE, CS8);
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(tio.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
}

TEST(PosixSerialPort, CarriesEveryByteValueUnchangedBothWays) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    const auto port = OpenSerialDevice(pty.SlavePath(), 115200, 8, kParityNone);
    ASSERT_NE(port, nullptr);

    Bytes all(256);
    for (int i = 0; i < 256; ++i) {
        all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    pty.Send(all);
    // Queued input is counted before anything is read.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (port->QueuedCount() < 256 && std::chrono::steady_clock::now() < end) {
        port->WaitReadable(10);
    }
    EXPECT_EQ(port->QueuedCount(), 256);
    EXPECT_EQ(Collect(*port, 256), all);
    EXPECT_EQ(port->QueuedCount(), 0);

    EXPECT_EQ(port->Write(all.data(), 256), 256);
    EXPECT_EQ(pty.Receive(256), all);
}

TEST(PosixSerialPort, WaitReadableReturnsEarlyOnlyWhenInputIsThere) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    const auto port = OpenSerialDevice(pty.SlavePath(), 115200, 8, kParityNone);
    ASSERT_NE(port, nullptr);
    std::uint8_t byte = 0;
    EXPECT_EQ(port->ReadQueued(&byte, 1), 0);  // nothing queued: no wait, nothing read

    auto start = std::chrono::steady_clock::now();
    port->WaitReadable(60);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));

    start = std::chrono::steady_clock::now();
    pty.Send({0x42});
    port->WaitReadable(2000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(port->ReadQueued(&byte, 1), 1);
    EXPECT_EQ(byte, 0x42);

    // A quiet line that is still there is not lost.
    EXPECT_FALSE(port->Lost());

    // The other side hangs up (a simulator stopped, an adapter pulled): the port is lost from
    // the first wait on, which then returns at once, and nothing more is written.
    pty.CloseMaster();
    start = std::chrono::steady_clock::now();
    port->WaitReadable(2000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_TRUE(port->Lost());
    EXPECT_EQ(port->QueuedCount(), 0);
    const std::uint8_t ping[] = {'A', 0x00};
    EXPECT_EQ(port->Write(ping, 2), 0);
}

TEST(RobotPortOnPty, AReadStopsAtAHangUpInsteadOfItsDeadline) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    const auto port = OpenSerialDevice(pty.SlavePath(), 115200, 8, kParityNone);
    ASSERT_NE(port, nullptr);
    std::thread board([&pty] {
        pty.Send({0x07});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pty.CloseMaster();
    });
    std::uint8_t answer[4] = {};
    const auto start = std::chrono::steady_clock::now();
    // The byte sent before the hang-up is read; the rest never comes, and the read knows it.
    EXPECT_EQ(ReadPort(port.get(), answer, 4, 5000), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    board.join();
    EXPECT_EQ(answer[0], 0x07);
    EXPECT_TRUE(PortLost(port.get()));
    EXPECT_FALSE(PortLost(nullptr));
}

TEST(RobotPortOnPty, OpensByMappedNameDrainsStaleInputAndReads) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    PortNameMap ports;
    ports.SetDevice(7, pty.SlavePath());

    // Bytes the board sends right after the port opens are stale and must be thrown away.
    std::thread board([&pty] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        pty.Send({0xDE, 0xAD});
    });
    const auto start = std::chrono::steady_clock::now();
    auto port = OpenRobotPort("COM7", 115200, 8, kParityNone, ports);
    const auto took = std::chrono::steady_clock::now() - start;
    board.join();
    ASSERT_NE(port, nullptr);
    EXPECT_GE(took, std::chrono::milliseconds(kOpenDrainMs));
    EXPECT_EQ(port->QueuedCount(), 0);

    // The name of an open device cannot be opened twice.
    EXPECT_EQ(OpenRobotPort(pty.SlavePath(), 115200, 8, kParityNone, ports), nullptr);

    pty.Send({1, 2, 3, 4, 5});
    std::uint8_t dest[8] = {};
    EXPECT_EQ(ReadPort(port.get(), dest, 5, 500), 5);
    EXPECT_EQ(Bytes(dest, dest + 5), (Bytes{1, 2, 3, 4, 5}));
    const auto waitStart = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadPort(port.get(), dest, 1, 80), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - waitStart, std::chrono::milliseconds(80));

    const std::uint8_t frame[] = {'A', 0};
    EXPECT_EQ(WritePort(port.get(), frame, 2), 2);
    EXPECT_EQ(pty.Receive(2), (Bytes{'A', 0}));
    EXPECT_EQ(CloseRobotPort(port), 1);
    EXPECT_EQ(port, nullptr);
}

}  // namespace
}  // namespace zqx
