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
//
// A parser made for a board with a boot loader also listens for the boot loader, which speaks
// STK500 version 1 (stk500.h) and version 2 (stk500v2.h). At a frame start, the version-1 sync
// command "0" " " (30 20) hands the line to the version-1 boot loader: from then on the bytes
// are its commands, cut by Stk500CommandSize into Stk500 frames, and none is dropped. A
// version-2 message (1B, sequence, size, 0E, body, checksum) hands the line to the version-2
// boot loader: from then on the bytes are its messages, cut by Stk500v2MessageSize into
// Stk500v2 frames, and bytes between messages are dropped; a 1B that does not start a message
// is dropped and the bytes after it are looked at again. The command that leaves programming
// mode (version 1: 51 20, version 2: a message with body 11 ..) hands the line back to the
// board, and so does Reset().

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
    Stk500,
    Stk500v2,
    Dropped,
};

// The word the frame log uses for a kind.
const char* FrameKindName(FrameKind kind);

struct BoardFrame {
    FrameKind kind = FrameKind::Dropped;
    std::vector<std::uint8_t> bytes;  // the whole frame, lead byte included
};

class FrameParser {
public:
    // withBootLoader: the board's boot loader can be reached from the line (see above).
    explicit FrameParser(bool withBootLoader = false) : m_withBootLoader(withBootLoader) {}

    // Appends the frames these bytes complete to frames, in order. Dropped bytes are reported
    // before the frame that follows them, and at the latest at the end of this call.
    void Feed(const std::uint8_t* data, std::size_t count, std::vector<BoardFrame>& frames);
    // Forgets a partly received frame (reported as Dropped), e.g. when the sender went away.
    void Reset(std::vector<BoardFrame>& frames);
    // True when no frame is partly received.
    bool Idle() const { return m_state == State::Lead; }
    // True while the line belongs to the boot loader.
    bool InBootLoader() const { return m_line != Line::Board; }

private:
    enum class State { Lead, SubCommand, Length, Body, BootLoader };
    enum class Line { Board, Stk500, Stk500v2 };  // who the line belongs to

    void TakeByte(std::uint8_t byte, std::vector<BoardFrame>& frames);
    void StartFrame(std::uint8_t lead, std::vector<BoardFrame>& frames);
    void TakeSubCommand(std::uint8_t byte, std::vector<BoardFrame>& frames);
    void TakeLength(std::uint8_t byte, std::vector<BoardFrame>& frames);
    void StartBootLoaderFrame(FrameKind kind, std::uint8_t lead, std::vector<BoardFrame>& frames);
    void TakeBootLoaderByte(std::uint8_t byte, std::vector<BoardFrame>& frames);
    void ExpectBody(std::size_t remaining, std::vector<BoardFrame>& frames);
    void Complete(FrameKind kind, std::vector<BoardFrame>& frames);
    void DropLead(std::uint8_t byte, std::vector<BoardFrame>& frames);
    void DropLeadAndRescan(std::vector<BoardFrame>& frames);
    void FlushDropped(std::vector<BoardFrame>& frames);

    State m_state = State::Lead;
    FrameKind m_kind = FrameKind::Dropped;
    std::vector<std::uint8_t> m_frame;
    std::size_t m_frameSize = 0;  // total size of the frame in m_frame once known
    std::vector<std::uint8_t> m_dropped;
    bool m_withBootLoader = false;
    Line m_line = Line::Board;
};

}  // namespace zqx::sim
