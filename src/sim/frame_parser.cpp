/*
 * Splits the bytes the board receives into BoardFrame values with a state machine that takes one
 * byte at a time, so frames may arrive split across any number of Feed calls. Each byte goes
 * through TakeByte, which dispatches on m_state: Lead picks the frame type, SubCommand and Length
 * read the second byte, and Body collects bytes until m_frameSize is reached. Complete moves the
 * collected m_frame into the output and returns to Lead. Bytes that start nothing pile up in
 * m_dropped and come out as one Dropped frame, just before the next frame or at the end of Feed.
 */
#include "sim/frame_parser.h"

namespace zqx::sim {

namespace {

constexpr std::uint8_t kLeadAttention = '!';
constexpr std::uint8_t kLeadResume = '#';
constexpr std::uint8_t kLeadPing = 'A';
constexpr std::uint8_t kLeadOutput = 'D';
constexpr std::uint8_t kLeadWriteMemory = 'E';
constexpr std::uint8_t kLeadTrims = 'F';
constexpr std::uint8_t kLeadInfo = 'I';
constexpr std::uint8_t kLeadRelay = 'S';
constexpr std::uint8_t kLeadRelayWithReply = 'T';
// The only length accepted after "D" (twelve bytes, six output words); any other value makes the
// "D" itself dropped.
constexpr std::uint8_t kOutputLength = 0x0C;

}  // namespace

// The switch names every enumerator, so the final return is reached only for a value outside them,
// such as one cast from an integer.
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
    // A trailing run of dropped bytes is reported now rather than held back until the next call; a
    // partly received frame stays pending in m_frame.
    FlushDropped(frames);
}

void FrameParser::Reset(std::vector<BoardFrame>& frames) {
    // The partial frame goes after bytes already dropped, so both come out in arrival order as one
    // Dropped frame.
    m_dropped.insert(m_dropped.end(), m_frame.begin(), m_frame.end());
    m_frame.clear();
    m_state = State::Lead;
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
            // m_frameSize was fixed by ExpectBody, so a body finishes exactly when the frame
            // reaches that size.
            m_frame.push_back(byte);
            if (m_frame.size() == m_frameSize) {
                Complete(m_kind, frames);
            }
            return;
    }
}

// The one place that decides what a lead byte starts; another protocol spoken on the same line
// (a boot loader's, say) would be told apart here.
void FrameParser::StartFrame(std::uint8_t lead, std::vector<BoardFrame>& frames) {
    // Every frame start flushes pending dropped bytes first, so they are reported ahead of the
    // frame that follows them.
    switch (lead) {
        case kLeadAttention:
        case kLeadResume:
            FlushDropped(frames);
            m_frame.assign(1, lead);
            Complete(lead == kLeadAttention ? FrameKind::Attention : FrameKind::Resume, frames);
            return;
        case kLeadPing:
        case kLeadTrims:
        case kLeadInfo:
            FlushDropped(frames);
            m_frame.assign(1, lead);
            m_state = State::SubCommand;
            return;
        case kLeadOutput:
        case kLeadWriteMemory:
        case kLeadRelay:
        case kLeadRelayWithReply:
            FlushDropped(frames);
            m_frame.assign(1, lead);
            m_state = State::Length;
            return;
        default:
            // Not flushed here, so consecutive unknown bytes join into one Dropped frame.
            m_dropped.push_back(lead);
            return;
    }
}

void FrameParser::TakeSubCommand(std::uint8_t byte, std::vector<BoardFrame>& frames) {
    // m_frame[0] always exists in this state, because StartFrame stored the lead before switching
    // to SubCommand.
    const std::uint8_t lead = m_frame[0];
    if (lead == kLeadPing && byte == 0x00) {
        m_frame.push_back(byte);
        Complete(FrameKind::Ping, frames);
    } else if (lead == kLeadInfo && byte == 'H') {
        m_frame.push_back(byte);
        Complete(FrameKind::ReadInfo, frames);
    } else if (lead == kLeadTrims && (byte == 'G' || byte == 'R')) {
        m_frame.push_back(byte);
        Complete(byte == 'G' ? FrameKind::GetTrims : FrameKind::ReloadTrims, frames);
    } else if (lead == kLeadTrims && byte == 'S') {
        m_frame.push_back(byte);
        m_kind = FrameKind::SetTrims;
        // "F" "S" is followed by kTrimBytes (96) trim bytes, giving a 98-byte frame.
        ExpectBody(kTrimBytes, frames);
    } else {
        // No known pairing: the lead is dropped and this byte is tried as a lead. For example "A"
        // "!" gives a Dropped frame holding "A" and then an attention frame.
        DropLead(byte, frames);
    }
}

void FrameParser::TakeLength(std::uint8_t byte, std::vector<BoardFrame>& frames) {
    const std::uint8_t lead = m_frame[0];
    // Only "D" has a fixed length; a wrong one is treated like an unknown sub-command.
    if (lead == kLeadOutput && byte != kOutputLength) {
        DropLead(byte, frames);
        return;
    }
    m_frame.push_back(byte);
    switch (lead) {
        case kLeadOutput:
            m_kind = FrameKind::Output;
            break;
        case kLeadWriteMemory:
            m_kind = FrameKind::WriteMemory;
            break;
        case kLeadRelay:
            m_kind = FrameKind::Relay;
            break;
        // Only "D", "E", "S" and "T" lead to the Length state, and "D" was handled above, so the
        // default is "T".
        default:
            m_kind = FrameKind::RelayWithReply;
            break;
    }
    // The length byte L counts the bytes still to come, so the frame totals 2 + L. With L = 0 it
    // completes at once with two bytes.
    ExpectBody(byte, frames);
}

void FrameParser::ExpectBody(std::size_t remaining, std::vector<BoardFrame>& frames) {
    // Total size, not a remaining count: for set-trims this is 2 + 96 = 98, compared against
    // m_frame.size() in the Body state.
    m_frameSize = m_frame.size() + remaining;
    if (remaining == 0) {
        Complete(m_kind, frames);
    } else {
        m_state = State::Body;
    }
}

void FrameParser::Complete(FrameKind kind, std::vector<BoardFrame>& frames) {
    // The moved-from vector is cleared so it is known to be empty before the next frame reuses it.
    frames.push_back(BoardFrame{kind, std::move(m_frame)});
    m_frame.clear();
    m_state = State::Lead;
}

void FrameParser::DropLead(std::uint8_t byte, std::vector<BoardFrame>& frames) {
    m_dropped.push_back(m_frame[0]);
    m_frame.clear();
    m_state = State::Lead;
    // If this byte starts a frame, StartFrame flushes the dropped lead right away; otherwise both
    // wait in m_dropped.
    StartFrame(byte, frames);
}

void FrameParser::FlushDropped(std::vector<BoardFrame>& frames) {
    if (!m_dropped.empty()) {
        frames.push_back(BoardFrame{FrameKind::Dropped, std::move(m_dropped)});
        m_dropped.clear();
    }
}

}  // namespace zqx::sim
