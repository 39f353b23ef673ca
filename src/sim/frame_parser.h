#pragma once

// Cuts the byte stream the board receives into frames.
//
// A state machine fed byte by byte, so a frame may arrive in any number of pieces. A frame
// starts with a lead byte:
//   "!" attention, "#" resume                      1 byte
//   "A" 00 ping, "I" "H" information,
//   "F" "G" get trims, "F" "R" reload trims        2 bytes
//   "F" "S" + 96 trim bytes                        98 bytes
//   "D" 0C + 12 bytes (six output words)           14 bytes
//   "E" L + L bytes (address, data, checksum)      2 + L bytes
//   "S" L + L bytes (servo packet)                 2 + L bytes
//   "T" L + L bytes (servo packet, reply length)   2 + L bytes
// Any other lead byte is dropped. When the byte after "A", "F", "I" or "D" does not make a
// known frame, the lead byte is dropped and that byte is taken as a possible lead byte, so the
// parser finds the next frame after any garbage. Dropped bytes are reported as Dropped frames
// (one per run of consecutive dropped bytes), so every byte fed comes out in exactly one frame.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zqx::sim {

enum class FrameKind {
    Ping,
    WriteMemory,
    GetTrims,
    SetTrims,
    ReloadTrims,
    ReadInfo,
    Attention,
    Resume,
    Output,
    Relay,
    RelayWithReply,
    Dropped,
};

// The word the frame log uses for a kind.
const char* FrameKindName(FrameKind kind);

struct BoardFrame {
    FrameKind kind = FrameKind::Dropped;
    std::vector<std::uint8_t> bytes;  // the whole frame, lead byte included
};

inline constexpr int kTrimBytes = 96;

class FrameParser {
public:
    // Appends the frames these bytes complete to frames, in order. Dropped bytes are reported
    // before the frame that follows them, and at the latest at the end of this call.
    void Feed(const std::uint8_t* data, std::size_t count, std::vector<BoardFrame>& frames);
    // Forgets a partly received frame (reported as Dropped), e.g. when the sender went away.
    void Reset(std::vector<BoardFrame>& frames);
    // True when no frame is partly received.
    bool Idle() const { return m_state == State::Lead; }

private:
    enum class State { Lead, SubCommand, Length, Body };

    void TakeByte(std::uint8_t byte, std::vector<BoardFrame>& frames);
    void StartFrame(std::uint8_t lead, std::vector<BoardFrame>& frames);
    void TakeSubCommand(std::uint8_t byte, std::vector<BoardFrame>& frames);
    void TakeLength(std::uint8_t byte, std::vector<BoardFrame>& frames);
    void ExpectBody(std::size_t remaining, std::vector<BoardFrame>& frames);
    void Complete(FrameKind kind, std::vector<BoardFrame>& frames);
    void DropLead(std::uint8_t byte, std::vector<BoardFrame>& frames);
    void FlushDropped(std::vector<BoardFrame>& frames);

    State m_state = State::Lead;
    FrameKind m_kind = FrameKind::Dropped;
    std::vector<std::uint8_t> m_frame;
    std::size_t m_frameSize = 0;  // total size of the frame in m_frame once known
    std::vector<std::uint8_t> m_dropped;
};

}  // namespace zqx::sim
