#pragma once

// Ways to make file operations fail on purpose in tests, including when the tests run as root
// (permissions do not stop root from writing): a file size limit that makes writes fail part-way,
// a path below a regular file, and deterministic garbage bytes.

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "support/scratch_dir.h"

namespace zqx::test {

// While alive, no file of this process can grow past maxBytes: a write beyond fails with EFBIG
// (SIGXFSZ is ignored meanwhile). Restores the previous limit and signal action.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t maxBytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &m_oldAction);
        rlimit limit = m_old;
        limit.rlim_cur = maxBytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        sigaction(SIGXFSZ, &m_oldAction, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Active() const { return m_active; }

private:
    rlimit m_old{};
    struct sigaction m_oldAction {};
    bool m_active = false;
};

// A path whose folder cannot be created: its parent is a regular file.
inline std::filesystem::path UnderARegularFile(const ScratchDir& scratch, std::string_view name) {
    const std::filesystem::path file = scratch.Write("plain-file", "x");
    return file / std::string(name);
}

// Deterministic bytes of every value 0..255, with many NUL, CR and LF bytes.
inline std::string Garbage(std::size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(size, '\0');
    for (char& c : s) {
        c = static_cast<char>(gen() & 0xFF);
    }
    return s;
}

}  // namespace zqx::test
