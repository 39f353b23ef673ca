#include "core/link/serial_port_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>

namespace zqx {
namespace {

std::optional<speed_t> SpeedConstant(int baud) {
    switch (baud) {
        case 300:
            return B300;
        case 600:
            return B600;
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        case 460800:
            return B460800;
        case 500000:
            return B500000;
        case 576000:
            return B576000;
        case 921600:
            return B921600;
        case 1000000:
            return B1000000;
        default:
            return std::nullopt;
    }
}

std::optional<tcflag_t> SizeFlag(int byteSize) {
    switch (byteSize) {
        case 5:
            return CS5;
        case 6:
            return CS6;
        case 7:
            return CS7;
        case 8:
            return CS8;
        default:
            return std::nullopt;
    }
}

// The errors after which a descriptor passes nothing any more: the device is gone (a USB adapter
// pulled) or the line was hung up (the other end of a pseudo-terminal closed).
bool IsDeviceGone(int error) {
    return error == EIO || error == ENXIO || error == ENODEV || error == EPIPE || error == EBADF;
}

}  // namespace

bool IsStandardLineRate(int baud) {
    return SpeedConstant(baud).has_value();
}

bool ApplyLineFormat(termios& tio, int baud, int byteSize, int parity) {
    const std::optional<speed_t> speed = SpeedConstant(baud);
    const std::optional<tcflag_t> size = SizeFlag(byteSize);
    if (!speed || !size || parity < kParityNone || parity > kParityEven) {
        return false;
    }
    // Frames are binary: every byte value must pass unchanged in both directions. So no
    // canonical line editing, no echo, no signal characters, no CR/LF translation, no stripping
    // of the eighth bit, no output processing, and no XON/XOFF flow control (it would swallow
    // the bytes 0x11 and 0x13 of a packet). Hardware flow control stays as the driver has it.
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF | IXANY);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // Receiver on; the link has no modem control lines to wait for.
    tio.c_cflag |= CREAD | CLOCAL;
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD);
    tio.c_cflag |= *size;
    if (parity == kParityNone) {
        tio.c_iflag &= ~static_cast<tcflag_t>(INPCK);
    } else {
        tio.c_cflag |= PARENB;
        if (parity == kParityOdd) {
            tio.c_cflag |= PARODD;
        }
        tio.c_iflag |= INPCK;
    }
    // Reads never wait: the descriptor is non-blocking and only queued bytes are taken.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return cfsetispeed(&tio, *speed) == 0 && cfsetospeed(&tio, *speed) == 0;
}

namespace {

class PosixSerialPort : public SerialPort {
public:
    PosixSerialPort(int fd, int baud) : m_fd(fd), m_baud(baud) {}
    ~PosixSerialPort() override {
        // Exclusive mode belongs to the tty, not to this descriptor: release it so that the
        // device can be opened again while another process (a simulator) keeps it open.
        if (m_exclusive) {
            ioctl(m_fd, TIOCNXCL);
        }
        close(m_fd);
    }
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    // Puts the tty in exclusive mode (further opens fail for unprivileged processes).
    bool MakeExclusive() {
        m_exclusive = ioctl(m_fd, TIOCEXCL) == 0;
        return m_exclusive;
    }

    int Write(const std::uint8_t* data, int count) override {
        if (data == nullptr || count <= 0 || m_lost) {
            return 0;
        }
        // A full output queue is waited out, but never longer than the block's transfer time
        // (ten bits a byte) plus two seconds.
        const auto limit = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(2000 + count * 10000LL / m_baud);
        int written = 0;
        while (written < count) {
            const ssize_t n = write(m_fd, data + written, static_cast<size_t>(count - written));
            if (n > 0) {
                written += static_cast<int>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                NoteError(errno);
                break;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                limit - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                break;
            }
            pollfd pfd{m_fd, POLLOUT, 0};
            if (poll(&pfd, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) {
                break;
            }
            if (NoteHangUp(pfd.revents)) {
                break;
            }
        }
        return written;
    }

    int QueuedCount() override {
        int queued = 0;
        if (ioctl(m_fd, FIONREAD, &queued) != 0) {
            NoteError(errno);
            return 0;
        }
        if (queued < 0) {
            return 0;
        }
        return queued;
    }

    int ReadQueued(std::uint8_t* dest, int count) override {
        if (dest == nullptr || count <= 0) {
            return 0;
        }
        ssize_t n;
        do {
            n = read(m_fd, dest, static_cast<size_t>(count));
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            NoteError(errno);
        }
        return n > 0 ? static_cast<int>(n) : 0;
    }

    void WaitReadable(int timeoutMs) override {
        const int wait = timeoutMs < 0 ? 0 : timeoutMs;
        if (m_lost) {
            return;
        }
        pollfd pfd{m_fd, POLLIN, 0};
        if (poll(&pfd, 1, wait) > 0 && QueuedCount() == 0) {
            // Ready with nothing to read: a hung-up or failed line. The port is lost from now on
            // and the link's loops stop at it; a line that is merely ready again is waited out
            // so that the polling loops do not spin to their deadlines.
            if (NoteHangUp(pfd.revents)) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        }
    }

    bool Lost() const override { return m_lost; }

private:
    void NoteError(int error) {
        if (IsDeviceGone(error)) {
            m_lost = true;
        }
    }
    // True (and the port lost) when poll reported a hang-up or an error on the descriptor.
    bool NoteHangUp(short revents) {
        if ((revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            m_lost = true;
        }
        return m_lost;
    }

    int m_fd;
    int m_baud;
    bool m_exclusive = false;
    bool m_lost = false;
};

}  // namespace

std::unique_ptr<SerialPort> OpenSerialDevice(const std::string& devicePath, int baud, int byteSize,
                                             int parity, int* error) {
    auto fail = [error](int why) -> std::unique_ptr<SerialPort> {
        if (error != nullptr) {
            *error = why;
        }
        return nullptr;
    };
    // The line format is checked before the device is touched.
    termios tio{};
    if (devicePath.empty()) {
        return fail(ENOENT);
    }
    if (!ApplyLineFormat(tio, baud, byteSize, parity)) {
        return fail(EINVAL);
    }
    const int fd = open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return fail(errno);
    }
    // From here on the port object owns the descriptor and closes it on every failure path.
    // The advisory lock comes first: a device that someone else holds is left untouched.
    auto port = std::make_unique<PosixSerialPort>(fd, baud);
    if (!isatty(fd)) {
        return fail(ENOTTY);
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !port->MakeExclusive()) {
        return fail(EBUSY);
    }
    if (tcgetattr(fd, &tio) != 0 || !ApplyLineFormat(tio, baud, byteSize, parity) ||
        tcsetattr(fd, TCSANOW, &tio) != 0) {
        return fail(EINVAL);
    }
    if (error != nullptr) {
        *error = 0;
    }
    return port;
}

}  // namespace zqx
