#pragma once

// The simulated controller board: what it holds and how it answers each frame.
//
// Receive() takes the bytes that arrived from the PC, cuts them into frames (FrameParser),
// executes every complete frame and returns the bytes the board sends back. The board holds:
//   - 64 KiB of memory. "E" writes are checked by their checksum: a good one is stored and
//     answered with ACK (0x07); a bad checksum, a frame shorter than address + checksum, or a
//     block that would run past the end of memory stores nothing and is answered with NAK (0x15).
//     The project header lives at address 8 (servo count, motion slots, project id); the
//     information block reports the project id from address 12..15.
//   - the working trims (96 bytes) that "F" "S" sets and "F" "G" returns, and the stored trim
//     table at address 1792 in memory that "F" "R" copies into the working trims. Both answer
//     ACK.
//   - the information blocks "I" "H" returns (40 + 32 bytes).
//   - the last value and duration of each output (LED 1, LED 2, buzzer) from "D" frames.
//   - how many attention ("!") and resume ("#") bytes arrived; neither is answered.
//   - the servo bus: "S" hands its packet to the bus and answers nothing; "T" hands the packet
//     to the bus and sends back at most R bytes of the servo's reply (nothing when no servo
//     answers).
//   - the boot loader with the ATmega128's flash and EEPROM, which speaks STK500 version 1
//     (stk500.h) and version 2 (stk500v2.h). A version-1 sync command or a version-2 message
//     arriving between frames hands the line to it, leaving programming mode hands it back
//     (FrameParser), and so does the PC going away. The memories outlive the sessions.
// Time is passed in by the caller (milliseconds of a steady clock) and only drives the servos.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/link/protocol.h"
#include "sim/board/servo_bus.h"
#include "sim/boot/stk500.h"
#include "sim/boot/stk500v2.h"
#include "sim/link/frame_parser.h"

namespace zqx::sim {

// The answer to a memory write the board refuses (kAck, core/link/protocol.h, to one it takes).
inline constexpr std::uint8_t kNak = 0x15;

// What the board reports about itself.
struct BoardSetup {
    std::uint16_t boardCode = 4;  // 1 ZQX-70, 2 ZQX-71, 4 ZQX-70 with gyro
    std::uint32_t registration = 1;
    std::uint32_t vendor = 1;
    std::uint32_t projectId = 0;  // initial content of the project header
    std::uint32_t firmware = 100305;
    std::uint32_t formatVersion = 121200;
    std::uint32_t serialNumber = 0x00070001;
};

// The last "D" command for one output; value is the LED value or the buzzer frequency.
struct OutputState {
    bool set = false;
    std::uint16_t value = 0;
    std::uint16_t duration = 0;  // 10 ms units
    std::uint64_t atMs = 0;
};

class SimBoard {
public:
    using FrameObserver = std::function<void(const BoardFrame&, std::uint64_t nowMs)>;
    using BootLoaderExitObserver = std::function<void()>;

    SimBoard(const BoardSetup& setup, const std::vector<ServoSetup>& servos);

    // Called with every frame (dropped bytes included) before it is executed.
    void SetFrameObserver(FrameObserver observer) { m_observer = std::move(observer); }
    // Called each time the boot loader hands the line back to the board, after the command that
    // did it was carried out and before its answer is returned.
    void SetBootLoaderExitObserver(BootLoaderExitObserver observer) {
        m_bootLoaderExitObserver = std::move(observer);
    }

    std::vector<std::uint8_t> Receive(const std::uint8_t* data, std::size_t count,
                                      std::uint64_t nowMs);
    // The PC went away: a partly received frame and the bytes it sent that were never taken
    // (unread) are forgotten, reported to the observer as one Dropped frame.
    void Disconnected(const std::vector<std::uint8_t>& unread, std::uint64_t nowMs);

    const std::vector<std::uint8_t>& Memory() const { return m_memory; }
    const std::array<std::uint8_t, kTrimTableSize>& WorkingTrims() const { return m_workingTrims; }
    std::array<std::uint8_t, kBoardInfoBlock1Size + kBoardInfoBlock2Size> InfoBlocks() const;
    const OutputState& Led1() const { return m_led1; }
    const OutputState& Led2() const { return m_led2; }
    const OutputState& Buzzer() const { return m_buzzer; }
    int AttentionCount() const { return m_attentionCount; }
    int ResumeCount() const { return m_resumeCount; }
    ServoBus& Bus() { return m_bus; }
    Atmega128Chip& Chip() { return m_chip; }
    const Atmega128Chip& Chip() const { return m_chip; }

private:
    void Execute(const BoardFrame& frame, std::uint64_t nowMs, std::vector<std::uint8_t>& out);
    std::uint8_t WriteMemory(const std::vector<std::uint8_t>& frame);
    void SetOutputs(const std::vector<std::uint8_t>& frame, std::uint64_t nowMs);
    void Deliver(const std::vector<BoardFrame>& frames, std::uint64_t nowMs,
                 std::vector<std::uint8_t>* out);
    void LeaveBootLoader();

    BoardSetup m_setup;
    FrameParser m_parser;
    ServoBus m_bus;
    Atmega128Chip m_chip;
    Stk500BootLoader m_stk500{m_chip};
    Stk500v2BootLoader m_stk500v2{m_chip};
    std::vector<std::uint8_t> m_memory;
    std::array<std::uint8_t, kTrimTableSize> m_workingTrims{};
    OutputState m_led1;
    OutputState m_led2;
    OutputState m_buzzer;
    int m_attentionCount = 0;
    int m_resumeCount = 0;
    FrameObserver m_observer;
    BootLoaderExitObserver m_bootLoaderExitObserver;
};

}  // namespace zqx::sim
