/*
 * Simulates the controller board. Receive feeds raw bytes to the FrameParser, and Deliver passes
 * each finished frame first to the frame observer and then to Execute, which appends any answer to
 * the output. Execute dispatches on the frame kind over the board memory, the working trims, the
 * output states, the servo bus and the two boot loaders, which share one chip. Disconnected
 * flushes the parser and discards every answer. If the parser was in the boot loader, Disconnected
 * also restarts both loaders through LeaveBootLoader.
 */
#include "sim/board/sim_board.h"

#include <algorithm>

namespace zqx::sim {

namespace {

constexpr std::uint16_t kCpuAtmega128 = 1;
constexpr std::uint16_t kRomKb = 128;
constexpr std::uint16_t kRamKb = 4;
// The board-code bit that marks a gyro; the default board code 4 has it set.
constexpr std::uint16_t kBoardCodeGyroBit = 4;

// Bits of a peripheral word in the second information block.
constexpr std::uint32_t kOnBoard = 1u << 16;
constexpr std::uint32_t kRs232c = 1u << 24;
constexpr std::uint32_t kRs485 = 1u << 25;
constexpr std::uint32_t kSpi = 1u << 26;
constexpr std::uint32_t kBatteryLipo = 1u << 0;
constexpr std::uint32_t kSoundBuzzer = 1u << 0;

// Little-endian: Put16(at, 0x1234) stores 0x34 then 0x12, and only the low 16 bits of value are
// used.
void Put16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void Put32(std::uint8_t* at, std::uint32_t value) {
    Put16(at, value & 0xFFFF);
    Put16(at + 2, value >> 16);
}

// Reads back what Put32 wrote, lowest byte first.
std::uint32_t Get32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// Word i is the little-endian pair that follows the frame's two leading bytes: index 0 reads bytes
// 2..3 and index 3 reads bytes 8..9.
std::uint16_t Word(const std::vector<std::uint8_t>& frame, int index) {
    const std::size_t at = 2 + 2 * static_cast<std::size_t>(index);
    return static_cast<std::uint16_t>(frame[at] | (frame[at + 1] << 8));
}

}  // namespace

SimBoard::SimBoard(const BoardSetup& setup, const std::vector<ServoSetup>& servos)
    : m_setup(setup), m_parser(true), m_bus(servos), m_memory(kBoardMemorySize, 0) {
    Put32(&m_memory[kProjectIdAddress], setup.projectId);
    std::copy_n(m_memory.begin() + kTrimTableAddress, kTrimTableSize, m_workingTrims.begin());
}

std::vector<std::uint8_t> SimBoard::Receive(const std::uint8_t* data, std::size_t count,
                                            std::uint64_t nowMs) {
    std::vector<BoardFrame> frames;
    m_parser.Feed(data, count, frames);
    std::vector<std::uint8_t> out;
    Deliver(frames, nowMs, &out);
    return out;
}

void SimBoard::Disconnected(const std::vector<std::uint8_t>& unread, std::uint64_t nowMs) {
    std::vector<BoardFrame> frames;
    // The boot-loader state is taken before Reset so that the state at disconnect decides whether
    // the loaders restart.
    const bool inBootLoader = m_parser.InBootLoader();
    // Reset hands back whatever partly received frame the parser held.
    m_parser.Reset(frames);
    if (!unread.empty()) {
        // When no partial frame is pending, a Dropped frame is made to carry the unread bytes.
        if (frames.empty()) {
            frames.push_back(BoardFrame{FrameKind::Dropped, {}});
        }
        frames.back().bytes.insert(frames.back().bytes.end(), unread.begin(), unread.end());
    }
    // A null output makes Deliver discard every answer, because there is no PC left to receive
    // them.
    Deliver(frames, nowMs, nullptr);
    if (inBootLoader) {
        LeaveBootLoader();
    }
}

void SimBoard::LeaveBootLoader() {
    // Both loaders restart, whichever one was speaking.
    m_stk500.Restart();
    m_stk500v2.Restart();
    if (m_bootLoaderExitObserver) {
        m_bootLoaderExitObserver();
    }
}

void SimBoard::Deliver(const std::vector<BoardFrame>& frames, std::uint64_t nowMs,
                       std::vector<std::uint8_t>* out) {
    // Collects answers that the caller asked not to receive.
    std::vector<std::uint8_t> ignored;
    for (const BoardFrame& frame : frames) {
        if (m_observer) {
            m_observer(frame, nowMs);
        }
        Execute(frame, nowMs, out != nullptr ? *out : ignored);
    }
}

std::array<std::uint8_t, kBoardInfoBlock1Size + kBoardInfoBlock2Size> SimBoard::InfoBlocks() const {
    std::array<std::uint8_t, kBoardInfoBlock1Size + kBoardInfoBlock2Size> info{};
    std::uint8_t* first = info.data();
    Put16(first + 0, kCpuAtmega128);
    Put16(first + 2, m_setup.boardCode);
    Put32(first + 4, m_setup.registration);
    Put32(first + 8, m_setup.vendor);
    // The project id is read back from memory, so an "E" write over the project id address changes
    // what this block reports.
    Put32(first + 12, Get32(&m_memory[kProjectIdAddress]));
    Put16(first + 16, kRomKb);
    Put16(first + 18, kRamKb);
    Put32(first + 20, m_setup.firmware);
    Put32(first + 24, m_setup.formatVersion);
    Put32(first + 28, m_setup.serialNumber);

    // Without the gyro bit the gyro's peripheral word is 0.
    const bool gyro = (m_setup.boardCode & kBoardCodeGyroBit) != 0;
    const std::uint32_t peripherals[8] = {
        kOnBoard | kSpi,                // G-sensor
        gyro ? (kOnBoard | kSpi) : 0u,  // gyro
        kOnBoard | kRs232c,             // remote controller receiver
        kOnBoard | kRs232c,             // console (this serial line)
        kOnBoard | kRs485,              // servo bus
        kOnBoard | kBatteryLipo,        // battery
        kOnBoard,                       // LEDs
        kOnBoard | kSoundBuzzer,        // sound
    };
    for (int i = 0; i < 8; ++i) {
        // The second block follows the first and holds 8 words of 4 bytes each.
        Put32(info.data() + kBoardInfoBlock1Size + 4 * i, peripherals[i]);
    }
    return info;
}

void SimBoard::Execute(const BoardFrame& frame, std::uint64_t nowMs,
                       std::vector<std::uint8_t>& out) {
    const std::vector<std::uint8_t>& bytes = frame.bytes;
    switch (frame.kind) {
        case FrameKind::Ping:
            out.push_back(kAck);
            return;
        case FrameKind::WriteMemory:
            out.push_back(WriteMemory(bytes));
            return;
        case FrameKind::GetTrims:
            out.insert(out.end(), m_workingTrims.begin(), m_workingTrims.end());
            return;
        case FrameKind::SetTrims:
            // The trim bytes follow the frame's two leading bytes.
            std::copy_n(bytes.begin() + 2, kTrimTableSize, m_workingTrims.begin());
            out.push_back(kAck);
            return;
        case FrameKind::ReloadTrims:
            std::copy_n(m_memory.begin() + kTrimTableAddress, kTrimTableSize,
                        m_workingTrims.begin());
            out.push_back(kAck);
            return;
        case FrameKind::ReadInfo: {
            const auto info = InfoBlocks();
            out.insert(out.end(), info.begin(), info.end());
            return;
        }
        case FrameKind::Attention:
            ++m_attentionCount;
            return;
        case FrameKind::Resume:
            ++m_resumeCount;
            return;
        case FrameKind::Output:
            SetOutputs(bytes, nowMs);
            return;
        case FrameKind::Relay:
            // The packet follows the two leading frame bytes; the bus reply is discarded.
            m_bus.Transfer(bytes.data() + 2, static_cast<int>(bytes.size()) - 2, nowMs);
            return;
        case FrameKind::RelayWithReply: {
            // The frame needs its two leading bytes and the trailing reply-length byte.
            if (bytes.size() < 3) {
                return;
            }
            // The last byte is the most reply bytes to send back. With a 26-byte status reply, 26
            // or more sends all of it and 10 sends the first 10.
            const std::size_t replyLength = bytes.back();
            const std::vector<std::uint8_t> reply =
                m_bus.Transfer(bytes.data() + 2, static_cast<int>(bytes.size()) - 3, nowMs);
            const std::size_t sent = std::min(replyLength, reply.size());
            out.insert(out.end(), reply.begin(), reply.begin() + static_cast<long>(sent));
            return;
        }
        case FrameKind::Stk500:
            m_stk500.Execute(bytes, out);
            // The loader's answer is appended before the loader is left, so the exit observer runs
            // before that answer is returned.
            if (Stk500LeavesBootLoader(bytes)) {
                LeaveBootLoader();
            }
            return;
        case FrameKind::Stk500v2:
            m_stk500v2.Execute(bytes, out);
            if (Stk500v2LeavesBootLoader(bytes)) {
                LeaveBootLoader();
            }
            return;
        case FrameKind::Dropped:
            return;
    }
}

std::uint8_t SimBoard::WriteMemory(const std::vector<std::uint8_t>& frame) {
    // "E", L, address high, address low, L - 3 data bytes, checksum.
    const std::size_t length = frame[1];
    if (length < 3) {
        return kNak;
    }
    const std::uint8_t* payload = frame.data() + 2;
    std::uint8_t sum = 0;
    // Sums the address bytes and data, length - 1 bytes in all, and compares the result with the
    // last byte. With length 5, the payload holds the address high and low bytes, 2 data bytes and
    // the checksum at payload[4].
    for (std::size_t i = 0; i + 1 < length; ++i) {
        sum ^= payload[i];
    }
    const std::size_t address = (static_cast<std::size_t>(payload[0]) << 8) | payload[1];
    const std::size_t count = length - 3;
    // With 64 KiB of memory, address 0xFFFF with count 2 ends past the memory and is refused.
    if (sum != payload[length - 1] || address + count > m_memory.size()) {
        return kNak;
    }
    std::copy_n(payload + 2, count, m_memory.begin() + static_cast<long>(address));
    return kAck;
}

void SimBoard::SetOutputs(const std::vector<std::uint8_t>& frame, std::uint64_t nowMs) {
    // Words w0..w2 set LED 1, LED 2 and the buzzer (0xFFFF: unchanged); w3..w5 their durations.
    OutputState* outputs[3] = {&m_led1, &m_led2, &m_buzzer};
    for (int channel = 0; channel < 3; ++channel) {
        const std::uint16_t value = Word(frame, channel);
        if (value == kOutputUnchanged) {
            continue;
        }
        *outputs[channel] = OutputState{true, value, Word(frame, channel + 3), nowMs};
    }
}

}  // namespace zqx::sim
