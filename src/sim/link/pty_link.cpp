/*
 * Implements PtyLink: Open() opens a pseudo-terminal master, unlocks and names its slave, makes
 * the master non-blocking, puts both sides in raw 115200-baud mode, and then publishes the slave's
 * name through a symbolic link at the requested path. Each failing step returns an error text at
 * once. The master descriptor stays open for the destructor to close, and the link is not yet
 * marked as created. DiscardQueuedBytes() flushes both sides between clients. The destructor
 * removes the link only if it still points to this terminal, then closes the master.
 */
#include "sim/link/pty_link.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace zqx::sim {

namespace {

// Reads errno at the moment of the call, so it has to be built right after the failing system
// call, before anything else can change errno.
std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Returns false when the current settings cannot be read or the new ones cannot be applied. CLOCAL
// makes the modem control lines irrelevant, and CREAD enables the receiver.
bool MakeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        return false;
    }
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&settings, B115200);
    cfsetospeed(&settings, B115200);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

}  // namespace

PtyLink::~PtyLink() {
    RemoveLink();
    if (m_master >= 0) {
        close(m_master);
    }
}

std::string PtyLink::Open(const std::filesystem::path& link) {
    namespace fs = std::filesystem;
    // O_NOCTTY keeps the terminal from becoming the simulator's controlling terminal, and
    // O_CLOEXEC keeps it out of any child process.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0) {
        return SystemError("cannot open a pseudo-terminal");
    }
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        return SystemError("cannot unlock the pseudo-terminal");
    }
    const char* name = ptsname(m_master);
    if (name == nullptr) {
        return SystemError("cannot name the pseudo-terminal");
    }
    m_slaveName = name;
    // Non-blocking, so the server's read and write loops stop at EAGAIN instead of waiting.
    const int flags = fcntl(m_master, F_GETFL);
    if (flags < 0 || fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0) {
        return SystemError("cannot make the pseudo-terminal non-blocking");
    }
    // The slave side's settings are the ones that translate bytes; set them through a slave
    // descriptor of our own, closed again so that a client's close is seen as a hang-up.
    const int slave = open(m_slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        return SystemError("cannot open " + m_slaveName);
    }
    const bool slaveRaw = MakeRaw(slave);
    close(slave);
    if (!slaveRaw || !MakeRaw(m_master)) {
        return SystemError("cannot put " + m_slaveName + " in raw mode");
    }

    std::error_code ec;
    // symlink_status does not follow the link, so a dangling link still counts as a symbolic link
    // and may be replaced.
    const fs::file_status status = fs::symlink_status(link, ec);
    if (fs::exists(status) && !fs::is_symlink(status)) {
        return link.string() + " exists and is not a symbolic link; not replacing it";
    }
    // The temporary name carries the process id, so two simulators aiming at the same path use
    // different temporaries. One left behind by an earlier run with the same id is removed first.
    fs::path temporary = link;
    temporary += ".zqx70-sim-" + std::to_string(getpid());
    fs::remove(temporary, ec);
    fs::create_symlink(m_slaveName, temporary, ec);
    if (ec) {
        return "cannot create a link next to " + link.string() + ": " + ec.message();
    }
    // rename puts the new link over any existing one in one step, so a client opening the path
    // finds either the old link or the new one.
    fs::rename(temporary, link, ec);
    if (ec) {
        // A separate error code keeps the rename's message intact for the returned text.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return "cannot create " + link.string() + ": " + ec.message();
    }
    m_link = link;
    m_linked = true;
    return {};
}

// Does nothing before Open. TCIOFLUSH drops both the queued input and the queued output of the
// master.
std::string PtyLink::DiscardQueuedBytes() {
    if (m_master < 0) {
        return {};
    }
    tcflush(m_master, TCIOFLUSH);
    // Bytes already handed to the slave side stay there after its last close, and a flush of
    // the master does not reach them; a short-lived slave descriptor does.
    const int slave = open(m_slaveName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0) {
        return SystemError("cannot clear " + m_slaveName + " for the next client");
    }
    tcflush(slave, TCIOFLUSH);
    close(slave);
    return {};
}

// m_linked is cleared first, so the link is looked at only once even when the checks fail. The
// path is removed only while it is still a link whose target equals this slave's name, so a link
// another process has since pointed elsewhere is left alone.
void PtyLink::RemoveLink() {
    if (!m_linked) {
        return;
    }
    m_linked = false;
    std::error_code ec;
    if (std::filesystem::is_symlink(m_link, ec) &&
        std::filesystem::read_symlink(m_link, ec) == std::filesystem::path(m_slaveName)) {
        std::filesystem::remove(m_link, ec);
    }
}

}  // namespace zqx::sim
