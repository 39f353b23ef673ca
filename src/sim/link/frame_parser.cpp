/*
 * Cuts the board's incoming bytes into frames, as a state machine taking one byte at a time, and
 * also follows the line into the board's boot loader. m_line records which protocol the line is
 * speaking. While it is Board, the usual lead bytes start board frames. If m_withBootLoader is
 * set, a MESSAGE_START byte or a GET_SYNC followed by its end byte starts a boot-loader exchange
 * instead. Complete switches m_line to that protocol, and a later frame that leaves the boot
 * loader switches it back. Boot-loader frames are collected in the BootLoader state, and their
 * size comes from Stk500CommandSize or Stk500v2MessageSize once the header is complete.
 */
#include "sim/link/frame_parser.h"

#include "core/link/protocol.h"
#include "sim/boot/stk500.h"
#include "sim/boot/stk500v2.h"

namespace zqx::sim {

// Every enumerator has a case; the final return is reached only for a value outside them.
const char* FrameKindName(FrameKind kind) {
    switch (kind) {
        case FrameKind::Ping:
            return "ping";
        case FrameKind::WriteMemory:
            return "write-memory";
        case FrameKind::GetTrims:
            return "get-trims";
        case FrameKind::SetTrims:
            return "set-trims";
        case FrameKind::ReloadTrims:
            return "reload-trims";
        case FrameKind::ReadInfo:
            return "read-info";
        case FrameKind::Attention:
            return "attention";
        case FrameKind::Resume:
            return "resume";
        case FrameKind::Output:
            return "output";
        case FrameKind::Relay:
            return "relay";
        case FrameKind::RelayWithReply:
            return "relay-reply";
        case FrameKind::Stk500:
            return "stk500";
        case FrameKind::Stk500v2:
            return "stk500v2";
        case FrameKind::Dropped:
            return "dropped";
    }
    return "dropped";
}

void FrameParser::Feed(const std::uint8_t* data, std::size_t count,
                       std::vector<BoardFrame>& frames) {
    for (std::size_t i = 0; i < count; ++i) {
        TakeByte(data[i], frames);
    }
    // Flushes a trailing run of dropped bytes at the end of each call; an unfinished frame stays
    // pending.
    FlushDropped(frames);
}

void FrameParser::Reset(std::vector<BoardFrame>& frames) {
    m_dropped.insert(m_dropped.end(), m_frame.begin(), m_frame.end());
    m_frame.clear();
    m_state = State::Lead;
    // The line goes back to Board, so whatever comes next is read as board frames, even in the
    // middle of a boot-loader session.
    m_line = Line::Board;
    FlushDropped(frames);
}

void FrameParser::TakeByte(std::uint8_t byte, std::vector<BoardFrame>& frames) {
    switch (m_state) {
        case State::Lead:
            StartFrame(byte, frames);
            return;
        case State::SubCommand:
            TakeSubCommand(byte, frames);
            return;
        case State::Length:
            TakeLength(byte, frames);
            return;
        case State::Body:
            m_frame.push_back(byte);
            if (m_frame.size() == m_frameSize) {
                Complete(m_kind, frames);
            }
            return;
        case State::BootLoader:
            TakeBootLoaderByte(byte, frames);
            return;
    }
}

// The one place that decides what a lead byte starts, for the board and for its boot loader.
void FrameParser::StartFrame(std::uint8_t lead, std::vector<BoardFrame>& frames) {
    // While STK500 (version 1) is spoken, every byte starts a boot-loader command and no board
    // lead is recognised.
    if (m_line == Line::Stk500) {
        StartBootLoaderFrame(FrameKind::Stk500, lead, frames);
        return;
    }
    // MESSAGE_START opens a version-2 message when a boot loader is present, or when the line is
    // already speaking version 2.
    if (lead == stk500v2::kMessageStart && (m_withBootLoader || m_line == Line::Stk500v2)) {
        StartBootLoaderFrame(FrameKind::Stk500v2, lead, frames);
        return;
    }
    // In the version-2 line, anything other than MESSAGE_START between messages is dropped rather
    // than read as a board lead.
    if (m_line == Line::Stk500v2) {
        m_dropped.push_back(lead);
        return;
    }
    // This test comes before the board leads, so with a boot loader present GET_SYNC takes
    // precedence over any board meaning the same byte might have.
    if (lead == stk500::kGetSync && m_withBootLoader) {
        FlushDropped(frames);
        m_frame.assign(1, lead);
        m_state = State::SubCommand;
        return;
    }
    switch (lead) {
        case kAttentionByte:
        case kResumeByte:
            FlushDropped(frames);
            m_frame.assign(1, lead);
            Complete(lead == kAttentionByte ? FrameKind::Attention : FrameKind::Resume, frames);
            return;
        case kPingLead:
        case kTrimLead:
        case kInfoLead:
            FlushDropped(frames);
            m_frame.assign(1, lead);
            m_state = State::SubCommand;
            return;
        case kOutputLead:
        case kWriteMemoryLead:
        case kRelayLead:
        case kRelayWithReplyLead:
            FlushDropped(frames);
            m_frame.assign(1, lead);
            m_state = State::Length;
            return;
        default:
            m_dropped.push_back(lead);
            return;
    }
}

void FrameParser::TakeSubCommand(std::uint8_t byte, std::vector<BoardFrame>& frames) {
    const std::uint8_t lead = m_frame[0];
    if (lead == kPingLead && byte == kPingByte) {
        m_frame.push_back(byte);
        Complete(FrameKind::Ping, frames);
    } else if (lead == kInfoLead && byte == kInfoReadByte) {
        m_frame.push_back(byte);
        Complete(FrameKind::ReadInfo, frames);
    } else if (lead == kTrimLead && (byte == kTrimGetByte || byte == kTrimReloadByte)) {
        m_frame.push_back(byte);
        Complete(byte == kTrimGetByte ? FrameKind::GetTrims : FrameKind::ReloadTrims, frames);
    } else if (lead == stk500::kGetSync && byte == stk500::kSyncCrcEop) {
        m_frame.push_back(byte);
        Complete(FrameKind::Stk500, frames);
    } else if (lead == kTrimLead && byte == kTrimSetByte) {
        m_frame.push_back(byte);
        m_kind = FrameKind::SetTrims;
        ExpectBody(kTrimTableSize, frames);
    } else {
        DropLead(byte, frames);
    }
}

void FrameParser::TakeLength(std::uint8_t byte, std::vector<BoardFrame>& frames) {
    const std::uint8_t lead = m_frame[0];
    // Only the output lead has a fixed length byte; any other value makes the lead dropped.
    if (lead == kOutputLead && byte != kOutputLength) {
        DropLead(byte, frames);
        return;
    }
    m_frame.push_back(byte);
    switch (lead) {
        case kOutputLead:
            m_kind = FrameKind::Output;
            break;
        case kWriteMemoryLead:
            m_kind = FrameKind::WriteMemory;
            break;
        case kRelayLead:
            m_kind = FrameKind::Relay;
            break;
        default:
            m_kind = FrameKind::RelayWithReply;
            break;
    }
    ExpectBody(byte, frames);
}

void FrameParser::StartBootLoaderFrame(FrameKind kind, std::uint8_t lead,
                                       std::vector<BoardFrame>& frames) {
    FlushDropped(frames);
    m_kind = kind;
    m_frame.clear();
    // Zero means the size is not yet known; the lead then goes through TakeBootLoaderByte so the
    // size function sees it as byte one.
    m_frameSize = 0;
    m_state = State::BootLoader;
    TakeBootLoaderByte(lead, frames);
}

void FrameParser::TakeBootLoaderByte(std::uint8_t byte, std::vector<BoardFrame>& frames) {
    m_frame.push_back(byte);
    // The size is asked again with each byte while it is 0 (header incomplete) and is fixed once
    // known. For a version-2 message with body size 3 this is 5 header bytes + 3 + 1 checksum = 9.
    if (m_frameSize == 0) {
        m_frameSize = m_kind == FrameKind::Stk500
                          ? Stk500CommandSize(m_frame.data(), m_frame.size())
                          : Stk500v2MessageSize(m_frame.data(), m_frame.size());
    }
    if (m_frameSize == kStk500v2NotAMessage) {
        // The bytes cannot start a message, so the lead is dropped and the rest are read again.
        DropLeadAndRescan(frames);
    } else if (m_frame.size() == m_frameSize) {
        Complete(m_kind, frames);
    }
}

void FrameParser::ExpectBody(std::size_t remaining, std::vector<BoardFrame>& frames) {
    m_frameSize = m_frame.size() + remaining;
    if (remaining == 0) {
        Complete(m_kind, frames);
    } else {
        m_state = State::Body;
    }
}

void FrameParser::Complete(FrameKind kind, std::vector<BoardFrame>& frames) {
    // A boot-loader frame keeps the line on its protocol; only one that leaves the boot loader
    // returns it to Board.
    if (kind == FrameKind::Stk500) {
        m_line = Stk500LeavesBootLoader(m_frame) ? Line::Board : Line::Stk500;
    } else if (kind == FrameKind::Stk500v2) {
        m_line = Stk500v2LeavesBootLoader(m_frame) ? Line::Board : Line::Stk500v2;
    }
    frames.push_back(BoardFrame{kind, std::move(m_frame)});
    m_frame.clear();
    m_state = State::Lead;
}

void FrameParser::DropLead(std::uint8_t byte, std::vector<BoardFrame>& frames) {
    m_dropped.push_back(m_frame[0]);
    m_frame.clear();
    m_state = State::Lead;
    StartFrame(byte, frames);
}

void FrameParser::DropLeadAndRescan(std::vector<BoardFrame>& frames) {
    // The rest is copied first because m_frame is cleared and then refilled as those bytes are fed
    // again through TakeByte from the Lead state. For 1B 00 00 (body size 0), the 1B is dropped
    // and 00 00 are examined as new leads.
    const std::vector<std::uint8_t> rest(m_frame.begin() + 1, m_frame.end());
    m_dropped.push_back(m_frame[0]);
    m_frame.clear();
    m_state = State::Lead;
    for (const std::uint8_t byte : rest) {
        TakeByte(byte, frames);
    }
}

void FrameParser::FlushDropped(std::vector<BoardFrame>& frames) {
    if (!m_dropped.empty()) {
        frames.push_back(BoardFrame{FrameKind::Dropped, std::move(m_dropped)});
        m_dropped.clear();
    }
}

}  // namespace zqx::sim
