#pragma once

// The pseudo-terminal the simulated board is reached through, and the symbolic link that gives
// it a stable name.
//
// Open() creates the terminal pair and puts both sides in raw mode (no byte is translated), at
// 115200 baud, so that a client that sets no line mode of its own still sees the bytes as they
// were sent. The terminal keeps these settings while the simulator holds the master side, so a
// client may close and reopen the slave device as often as it likes. The link is created as a
// temporary link renamed over PATH, so a stale link is replaced in one step; an existing entry
// that is not a symbolic link is refused. The destructor removes the link, but only while it
// still points to this terminal, and closes the master side.

#include <filesystem>
#include <string>

namespace zqx::sim {

class PtyLink {
public:
    PtyLink() = default;
    ~PtyLink();
    PtyLink(const PtyLink&) = delete;
    PtyLink& operator=(const PtyLink&) = delete;

    // Opens the terminal and creates the link; returns an error text, empty on success.
    std::string Open(const std::filesystem::path& link);

    // The master side, non-blocking; -1 before Open.
    int MasterFd() const { return m_master; }
    // The slave device, e.g. "/dev/pts/3".
    const std::string& SlaveName() const { return m_slaveName; }

    // Discards everything queued in both directions: bytes the board sent that no client read
    // and bytes a client sent that the board did not take. Used after the client went away.
    // Returns an error text when the slave side could not be reached, empty otherwise; a client
    // that ended without leaving exclusive mode (TIOCEXCL) keeps unprivileged processes out,
    // this one included, until the simulator is restarted.
    std::string DiscardQueuedBytes();

private:
    void RemoveLink();

    int m_master = -1;
    std::string m_slaveName;
    std::filesystem::path m_link;
    bool m_linked = false;
};

}  // namespace zqx::sim
