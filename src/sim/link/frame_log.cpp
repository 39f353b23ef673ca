/*
 * Writes each received frame to a file as one text line: time, kind word and the bytes in hex.
 */
#include "sim/link/frame_log.h"

namespace zqx::sim {

std::string FormatFrameLogLine(std::uint64_t ms, const BoardFrame& frame) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string line = std::to_string(ms);
    line += ' ';
    line += FrameKindName(frame.kind);
    for (const std::uint8_t byte : frame.bytes) {
        line += ' ';
        // The high nibble and then the low nibble, each used as an index into kHex; 0x4A becomes
        // "4A".
        line += kHex[byte >> 4];
        line += kHex[byte & 0x0F];
    }
    line += '\n';
    return line;
}

bool FrameLog::Open(const std::filesystem::path& path) {
    m_out.open(path, std::ios::binary | std::ios::trunc);
    return m_out.is_open();
}

void FrameLog::Write(std::uint64_t ms, const BoardFrame& frame) {
    if (!m_out.is_open()) {
        return;
    }
    m_out << FormatFrameLogLine(ms, frame);
    // Flushed after every line so the file is complete even if the process stops abruptly.
    m_out.flush();
}

}  // namespace zqx::sim
