/*
 * Builds the byte frames spoken to a robot board and its servos over a serial port, and runs the
 * exchanges that send them and wait for answers. Every public operation takes a RobotLink, which
 * supplies the port, the clock used for all waits, and the reverse table. Servo commands become
 * checksummed packets inside a relay frame (lead byte, length, body), while board commands are
 * written as their own frames, most answered by one acknowledgment byte. An exchange that expects
 * an answer drains stale input, writes, sleeps on the link's clock and then reads with a time-out.
 * For reversed servos, angles are negated and the A and B sides are swapped both when sending and
 * when reading back, so callers always work in unreversed terms.
 */
#include "core/link/protocol.h"

#include <algorithm>

#include "core/link/robot_port.h"
#include "core/model/servo_table.h"

namespace zqx {
namespace {

// Waits of the exchanges, in milliseconds.
constexpr int kRequestDrainMs = 200;
constexpr int kRelayReplySleepMs = 50;
constexpr int kBoardAnswerSleepMs = 200;
constexpr int kPingSleepMs = 50;
constexpr int kPingTimeoutMs = 1000;
constexpr int kInfoDrainMs = 100;
constexpr int kInfoSleepMs = 50;
constexpr int kInfoReadMs = 500;
// An attention or resume byte costs a 300 ms sleep and then a 300 ms drain, whatever the board
// answers.
constexpr int kAttentionSleepMs = 300;
constexpr int kAttentionDrainMs = 300;

// A long packet of `servos` entries of `bytesPerServo` bytes fits one relay frame.
bool FitsRelay(std::size_t bytesPerServo, std::size_t servos) {
    // The fit is checked before any entry is built, so a list too long for one relay frame sends
    // nothing at all rather than a truncated packet.
    return kServoPacketOverhead + bytesPerServo * servos <=
           static_cast<std::size_t>(kMaxRelayLength);
}

// Covers the whole range of one byte; operations that need a real servo also require id > 0.
bool FitsId(int id) {
    return id >= 0 && id <= 255;
}
// A byte field: read as signed or unsigned.
bool FitsByte(int v) {
    // Both meanings pass because the cast to uint8_t keeps only the low 8 bits, so -1 goes out as
    // 0xFF, the same byte as 255.
    return v >= -128 && v <= 255;
}
// A 16-bit field that is not an angle: read as signed or unsigned.
bool FitsWord(int v) {
    // PushWord keeps the low 16 bits, so 65535 and -1 both go out as FF FF.
    return v >= -32768 && v <= 65535;
}
// Only the signed range is allowed because WordAt reads angles back as signed; a reversed -32768
// negates to 32768 and is refused.
bool FitsAngle(int v) {
    return v >= -32768 && v <= 32767;
}

// Little-endian, low byte first: 0x1234 becomes 34 12, and -2 becomes FE FF.
void PushWord(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Joins two bytes low first and casts to int16_t, so FF FF reads as -1; offset + 1 must lie inside
// bytes.
int WordAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// Writes lead and L, then the body (the packet, plus R for "T"). Returns the number of body
// bytes written; 0 when the body does not fit one frame or the first write failed.
int SendRelayFrame(SerialPort* port, std::uint8_t lead, const std::vector<std::uint8_t>& body) {
    // The length goes out as one byte, so an empty or overlong body is refused before anything is
    // written.
    if (body.empty() || body.size() > static_cast<std::size_t>(kMaxRelayLength)) {
        return 0;
    }
    const std::uint8_t head[2] = {lead, static_cast<std::uint8_t>(body.size())};
    // When the two head bytes are not all written, the body is skipped and 0 is returned, so a
    // caller's 0 means no body bytes went out.
    if (WritePort(port, head, 2) != 2) {
        return 0;
    }
    return WritePort(port, body.data(), static_cast<int>(body.size()));
}

// The body byte count returned here becomes the result of every servo write operation.
int SendWithoutReply(const RobotLink& link, const std::vector<std::uint8_t>& packet) {
    return SendRelayFrame(link.Port(), kRelayLead, packet);
}

enum class Exchange { Valid, BadChecksum, TimedOut };

// One relay exchange with a reply: drain, send "T", sleep, then collect replySize bytes with
// the time-out counted from the end of the sleep. `reply` holds the reply when Valid.
Exchange ExchangeWithReply(const RobotLink& link, std::vector<std::uint8_t> packet, int replySize,
                           int timeoutMs, std::vector<std::uint8_t>& reply) {
    SerialPort* port = link.Port();
    Clock& clock = link.GetClock();
    // packet is taken by value, so appending R, the number of reply bytes the relay should
    // collect, leaves the caller's packet untouched; replySize must fit one byte.
    packet.push_back(static_cast<std::uint8_t>(replySize));
    // Draining first keeps bytes left over from an earlier exchange from being read as this reply.
    DrainPort(port, kRequestDrainMs, clock);
    // The write result is not checked; a failed send shows up as a time-out on the read below.
    SendRelayFrame(port, kRelayWithReplyLead, packet);
    clock.SleepMs(kRelayReplySleepMs);
    // The buffer is sized and zeroed before the read, so after a time-out reply holds whatever
    // partial bytes arrived followed by zeros.
    reply.assign(static_cast<std::size_t>(replySize), 0);
    if (ReadPort(port, reply.data(), replySize, timeoutMs, clock) < replySize) {
        return Exchange::TimedOut;
    }
    // A reply is valid when the XOR of everything from byte 2 on, its own checksum included, is
    // zero.
    return IsServoReplyValid(reply) ? Exchange::Valid : Exchange::BadChecksum;
}

// The status of a single-reply servo exchange.
ServoReplyStatus ReplyStatusOf(Exchange exchange) {
    switch (exchange) {
        case Exchange::Valid:
            return ServoReplyStatus::Valid;
        case Exchange::BadChecksum:
            return ServoReplyStatus::Invalid;
        case Exchange::TimedOut:
            break;
    }
    return ServoReplyStatus::TimedOut;
}

// The status of one of the two exchanges of a parameter read or write (Ok when it was valid).
ParamsStatus ParamsStatusOf(Exchange exchange, bool secondReply) {
    switch (exchange) {
        case Exchange::Valid:
            return ParamsStatus::Ok;
        case Exchange::BadChecksum:
            // The flag lets callers of the two-step parameter operations tell which of the two
            // replies was bad.
            return secondReply ? ParamsStatus::BadSecondReply : ParamsStatus::BadFirstReply;
        case Exchange::TimedOut:
            break;
    }
    return ParamsStatus::TimedOut;
}

// A board command answered by one byte: drain, send, sleep, then wait for the byte.
AckStatus BoardCommandWithAck(const RobotLink& link, const std::vector<std::uint8_t>& frame,
                              int sleepMs, int timeoutMs) {
    SerialPort* port = link.Port();
    Clock& clock = link.GetClock();
    // Only one answer byte is read; any value other than kAck counts as NotAck, and the write
    // result is not checked.
    DrainPort(port, kRequestDrainMs, clock);
    WritePort(port, frame.data(), static_cast<int>(frame.size()));
    clock.SleepMs(sleepMs);
    std::uint8_t answer = 0;
    if (ReadPort(port, &answer, 1, timeoutMs, clock) < 1) {
        return AckStatus::TimedOut;
    }
    return answer == kAck ? AckStatus::Ack : AckStatus::NotAck;
}

// "!" or "#": send, sleep, then throw away whatever the board answers.
int SendAttentionByte(const RobotLink& link, std::uint8_t byte) {
    SerialPort* port = link.Port();
    // Checked here because the attention and resume functions pass the link straight through.
    if (port == nullptr) {
        return 0;
    }
    Clock& clock = link.GetClock();
    // The result is the number of bytes written (0 or 1); the answer is drained and discarded so
    // later exchanges do not see it.
    const int written = WritePort(port, &byte, 1);
    clock.SleepMs(kAttentionSleepMs);
    DrainPort(port, kAttentionDrainMs, clock);
    return written;
}

int SendOutputCommand(const RobotLink& link, const std::array<int, 6>& words) {
    // Lead and length, then six little-endian words, 14 bytes in all; callers check the port
    // before calling, since this function does not.
    std::vector<std::uint8_t> frame = {kOutputLead, kOutputLength};
    for (const int w : words) {
        PushWord(frame, w);
    }
    return WritePort(link.Port(), frame.data(), static_cast<int>(frame.size()));
}

// A function-local static built once and kept for the whole program, so a RobotLink made without a
// table can point at it without owning it.
const ReverseTable& NoReversedServos() {
    static const ReverseTable table;
    return table;
}

}  // namespace

// ---- reverse table ------------------------------------------------------------------------

int ReverseTable::SetReversedServos(int count, const std::uint8_t* flags) {
    // Clearing first means a call with null flags or a count of zero leaves every servo unreversed
    // instead of keeping earlier flags.
    m_reversed.fill(false);
    if (flags == nullptr || count <= 0) {
        return 0;
    }
    // Input past kSize - 1 flags is ignored, and the number actually copied is returned.
    const int copied = std::min(count, kSize - 1);
    for (int i = 0; i < copied; ++i) {
        m_reversed[static_cast<std::size_t>(i)] = flags[i] != 0;
    }
    return copied;
}

int ReverseTable::LoadFromServoTable(const CServoTable& servos) {
    // Rows with Rotate == 1 and an id inside 0..kSize-1 set their flag; other ids are skipped, and
    // duplicate ids just set the same flag again.
    std::array<std::uint8_t, kSize> flags{};
    for (const CServoParamData& row : servos.Rows()) {
        if (row.Rotate == 1 && row.Id >= 0 && row.Id < kSize) {
            flags[static_cast<std::size_t>(row.Id)] = 1;
        }
    }
    return SetReversedServos(kSize, flags.data());
}

// Ids outside the table are never reversed, so operations send them unchanged.
bool ReverseTable::IsServoReversed(int id) const {
    return id >= 0 && id < kSize && m_reversed[static_cast<std::size_t>(id)];
}

// ---- link context -------------------------------------------------------------------------

RobotLink::RobotLink(SerialPort* port, Clock& clock)
    : m_port(port), m_reverse(&NoReversedServos()), m_clock(&clock) {}

// Both constructors keep the port, the reverse table and the clock by pointer, so all three must
// outlive the link.
RobotLink::RobotLink(SerialPort* port, const ReverseTable& reverse, Clock& clock)
    : m_port(port), m_reverse(&reverse), m_clock(&clock) {}

// ---- packets ------------------------------------------------------------------------------

std::uint8_t XorChecksum(std::span<const std::uint8_t> bytes) {
    // The XOR of all bytes; an empty span gives 0.
    std::uint8_t sum = 0;
    for (const std::uint8_t b : bytes) {
        sum ^= b;
    }
    return sum;
}

// Layout: two marks, id, flags, address, length, count, data, then a checksum covering everything
// after the two marks.
std::vector<std::uint8_t> MakeServoPacket(std::uint8_t id, std::uint8_t flags, std::uint8_t address,
                                          std::uint8_t length, std::uint8_t count,
                                          std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> packet;
    packet.reserve(kServoPacketOverhead + data.size());
    for (const std::uint8_t b :
         {kServoPacketMark0, kServoPacketMark1, id, flags, address, length, count}) {
        packet.push_back(b);
    }
    for (const std::uint8_t b : data) {
        packet.push_back(b);
    }
    packet.push_back(XorChecksum(std::span(packet).subspan(2)));
    return packet;
}

bool IsServoReplyValid(std::span<const std::uint8_t> reply) {
    // Fewer than 3 bytes cannot hold the marks and a checksum. Example: bytes after the marks 01
    // 03 followed by checksum 02 give 01^03^02 = 0, so the reply is valid.
    return reply.size() >= 3 && XorChecksum(reply.subspan(2)) == 0;
}

// The code indexes the table, so code 7 gives 115200; a code outside the table is returned
// unchanged, so code 20 gives 20.
int BaudRateOfCode(int code) {
    static constexpr int kRates[] = {9600,   14400,  19200,  28800,  38400,  57600,  76800,
                                     115200, 153600, 230400, 460800, 691200, 1382400};
    if (code >= 0 && code < static_cast<int>(std::size(kRates))) {
        return kRates[code];
    }
    return code;
}

// ---- servo operations ---------------------------------------------------------------------

int ServoSetTorque(const RobotLink& link, int id, int mode) {
    if (link.Port() == nullptr || !FitsId(id) || !FitsByte(mode)) {
        return 0;
    }
    const std::uint8_t data[] = {static_cast<std::uint8_t>(mode)};
    return SendWithoutReply(link, MakeServoPacket(static_cast<std::uint8_t>(id), kServoFlagsWrite,
                                                  kServoAddrTorqueMode, 1, 1, data));
}

int ServoMove(const RobotLink& link, int id, int angle, int time) {
    if (link.Port() == nullptr || !FitsId(id)) {
        return 0;
    }
    // The angle is negated before the range check, so a reversed 32767 is sent as -32767.
    const int wireAngle = link.IsReversed(id) ? -angle : angle;
    if (!FitsAngle(wireAngle) || !FitsWord(time)) {
        return 0;
    }
    std::vector<std::uint8_t> data;
    PushWord(data, wireAngle);
    PushWord(data, time);
    return SendWithoutReply(link, MakeServoPacket(static_cast<std::uint8_t>(id), kServoFlagsWrite,
                                                  kServoAddrGoalAngle, 4, 1, data));
}

int ServoMoveCompliant(const RobotLink& link, int id, int angle, int time, int slopeA, int slopeB,
                       int punch, int maxTorque) {
    if (link.Port() == nullptr || !FitsId(id)) {
        return 0;
    }
    const bool reversed = link.IsReversed(id);
    const int wireAngle = reversed ? -angle : angle;
    if (!FitsAngle(wireAngle) || !FitsWord(time) || !FitsByte(slopeA) || !FitsByte(slopeB) ||
        !FitsWord(punch) || !FitsByte(maxTorque)) {
        return 0;
    }
    std::vector<std::uint8_t> data;
    // Data is slopeA, slopeB, punch, angle, time, acceleration and max torque, 1+1+2+2+2+1+1 = 10
    // bytes, matching the length 10 below; slopes are swapped for a reversed servo.
    data.push_back(static_cast<std::uint8_t>(reversed ? slopeB : slopeA));
    data.push_back(static_cast<std::uint8_t>(reversed ? slopeA : slopeB));
    PushWord(data, punch);
    PushWord(data, wireAngle);
    PushWord(data, time);
    data.push_back(0);  // acceleration time, not set by a move
    data.push_back(static_cast<std::uint8_t>(maxTorque));
    return SendWithoutReply(link, MakeServoPacket(static_cast<std::uint8_t>(id), kServoFlagsWrite,
                                                  kServoAddrSlopeA, 10, 1, data));
}

// One bad entry anywhere aborts the whole packet, so nothing is ever sent for only part of the
// list.
int ServoMoveMulti(const RobotLink& link, std::span<const ServoMultiEntry> entries) {
    if (link.Port() == nullptr || !FitsRelay(kMoveMultiEntrySize, entries.size())) {
        return 0;
    }
    std::vector<std::uint8_t> data;
    for (const ServoMultiEntry& e : entries) {
        if (!FitsId(e.Id)) {
            return 0;
        }
        const bool reversed = link.IsReversed(e.Id);
        const int wireAngle = reversed ? -e.Angle : e.Angle;
        if (!FitsAngle(wireAngle) || !FitsWord(e.Time) || !FitsByte(e.SlopeA) ||
            !FitsByte(e.SlopeB) || !FitsWord(e.Punch)) {
            return 0;
        }
        // Each entry is id, two slopes (swapped when reversed), punch, angle and time, in the
        // order the long packet carries them.
        data.push_back(static_cast<std::uint8_t>(e.Id));
        data.push_back(static_cast<std::uint8_t>(reversed ? e.SlopeB : e.SlopeA));
        data.push_back(static_cast<std::uint8_t>(reversed ? e.SlopeA : e.SlopeB));
        PushWord(data, e.Punch);
        PushWord(data, wireAngle);
        PushWord(data, e.Time);
    }
    return SendWithoutReply(link, MakeServoPacket(kLongPacketId, kServoFlagsWrite, kServoAddrSlopeA,
                                                  kMoveMultiEntrySize,
                                                  static_cast<std::uint8_t>(entries.size()), data));
}

// Each entry is three bytes, id, max torque and torque mode, written starting at the max-torque
// address.
int ServoSetTorqueMulti(const RobotLink& link, std::span<const ServoMultiEntry> entries) {
    if (link.Port() == nullptr || !FitsRelay(kTorqueMultiEntrySize, entries.size())) {
        return 0;
    }
    std::vector<std::uint8_t> data;
    for (const ServoMultiEntry& e : entries) {
        if (!FitsId(e.Id) || !FitsByte(e.MaxTorque) || !FitsByte(e.TorqueMode)) {
            return 0;
        }
        data.push_back(static_cast<std::uint8_t>(e.Id));
        data.push_back(static_cast<std::uint8_t>(e.MaxTorque));
        data.push_back(static_cast<std::uint8_t>(e.TorqueMode));
    }
    return SendWithoutReply(link, MakeServoPacket(kLongPacketId, kServoFlagsWrite,
                                                  kServoAddrMaxTorque, kTorqueMultiEntrySize,
                                                  static_cast<std::uint8_t>(entries.size()), data));
}

int SendWholePose(const RobotLink& link, std::span<const ServoMultiEntry> entries) {
    // Torque is sent for all entries in one packet; if that fails or does not fit, no move is sent
    // and 0 is returned.
    int result = ServoSetTorqueMulti(link, entries);
    for (std::size_t first = 0; result > 0 && first < entries.size();
         first += kMaxServosPerMovePacket) {
        const std::size_t n =
            std::min(entries.size() - first, static_cast<std::size_t>(kMaxServosPerMovePacket));
        result = ServoMoveMulti(link, entries.subspan(first, n));
    }
    return result;
}

ServoAngleReading ServoReadAngle(const RobotLink& link, int id, int timeoutMs) {
    ServoAngleReading reading;
    // Only ids 1..255 are read; any other id returns the default reading without touching the
    // port.
    if (link.Port() == nullptr || id <= 0 || !FitsId(id)) {
        return reading;
    }
    std::vector<std::uint8_t> reply;
    // The request is a status-reply packet with no data; any reply that is not Valid leaves the
    // default reading.
    if (ExchangeWithReply(
            link,
            MakeServoPacket(static_cast<std::uint8_t>(id), kServoFlagsStatusReply, 0, 0, 1, {}),
            kServoStatusReplySize, timeoutMs, reply) != Exchange::Valid) {
        return reading;
    }
    // The present angle sits little-endian at reply offset 7 and is read as signed.
    const int present = WordAt(reply, 7);
    reading.angle = link.IsReversed(id) ? -present : present;
    // The servo has no angle to give when it reports 5555; for a reversed servo that value
    // arrives here negated.
    reading.status = (reading.angle == kNoAngleValue || reading.angle == -kNoAngleValue)
                         ? AngleStatus::Unavailable
                         : AngleStatus::Ok;
    return reading;
}

// Same request as ServoReadAngle, but only the reply status counts; refused ids give Invalid
// without any exchange.
ServoReplyStatus ServoPing(const RobotLink& link, int id, int timeoutMs) {
    if (link.Port() == nullptr || id <= 0 || !FitsId(id)) {
        return ServoReplyStatus::Invalid;
    }
    std::vector<std::uint8_t> reply;
    return ReplyStatusOf(ExchangeWithReply(
        link, MakeServoPacket(static_cast<std::uint8_t>(id), kServoFlagsStatusReply, 0, 0, 1, {}),
        kServoStatusReplySize, timeoutMs, reply));
}

int ServoCommit(const RobotLink& link, int id) {
    if (link.Port() == nullptr || !FitsId(id)) {
        return 0;
    }
    // A commit packet carries no data, with length and count both 0.
    return SendWithoutReply(link, MakeServoPacket(static_cast<std::uint8_t>(id), kServoFlagsCommit,
                                                  kServoCommitAddress, 0, 0, {}));
}

ServoReplyStatus ServoChangeId(const RobotLink& link, int oldId, int newId, int timeoutMs) {
    // Both ids must lie in 1..kMaxServoId; the new id is written to the id address of the servo
    // still answering to the old id.
    const auto usable = [](int id) { return id > 0 && id <= kMaxServoId; };
    if (link.Port() == nullptr || !usable(oldId) || !usable(newId)) {
        return ServoReplyStatus::Invalid;
    }
    const std::uint8_t data[] = {static_cast<std::uint8_t>(newId)};
    std::vector<std::uint8_t> reply;
    return ReplyStatusOf(
        ExchangeWithReply(link,
                          MakeServoPacket(static_cast<std::uint8_t>(oldId), kServoFlagsStatusReply,
                                          kServoAddrId, 1, 1, data),
                          kServoStatusReplySize, timeoutMs, reply));
}

ParamsStatus ServoWriteParams(const RobotLink& link, int id, const ServoParamRecord& params,
                              int timeoutMs) {
    if (link.Port() == nullptr || id <= 0 || !FitsId(id)) {
        return ParamsStatus::Refused;
    }
    // A reversed servo's maximum is the negated minimum, and its A and B sides are exchanged.
    const bool reversed = link.IsReversed(id);
    // Example: a reversed servo with MinAngle -1000 and MaxAngle 1500 is sent a maximum of 1000
    // and a minimum of -1500.
    const int maxAngle = reversed ? -params.MinAngle : params.MaxAngle;
    const int minAngle = reversed ? -params.MaxAngle : params.MinAngle;
    const int marginA = reversed ? params.MarginB : params.MarginA;
    const int marginB = reversed ? params.MarginA : params.MarginB;
    const int slopeA = reversed ? params.SlopeB : params.SlopeA;
    const int slopeB = reversed ? params.SlopeA : params.SlopeB;
    if (!FitsAngle(maxAngle) || !FitsAngle(minAngle) || !FitsByte(marginA) || !FitsByte(marginB) ||
        !FitsByte(slopeA) || !FitsByte(slopeB) || !FitsWord(params.Punch)) {
        return ParamsStatus::Refused;
    }
    const auto busId = static_cast<std::uint8_t>(id);

    // Two exchanges: maximum and minimum angle at the max-angle address, then margins, slopes and
    // punch (6 bytes) at the margin-A address. If the first fails the second is not sent; if the
    // second fails the limits are already written.
    std::vector<std::uint8_t> limits;
    PushWord(limits, maxAngle);
    PushWord(limits, minAngle);
    std::vector<std::uint8_t> reply;
    const ParamsStatus first = ParamsStatusOf(
        ExchangeWithReply(
            link, MakeServoPacket(busId, kServoFlagsStatusReply, kServoAddrMaxAngle, 4, 1, limits),
            kServoStatusReplySize, timeoutMs, reply),
        false);
    if (first != ParamsStatus::Ok) {
        return first;
    }

    std::vector<std::uint8_t> compliance = {
        static_cast<std::uint8_t>(marginA), static_cast<std::uint8_t>(marginB),
        static_cast<std::uint8_t>(slopeA), static_cast<std::uint8_t>(slopeB)};
    PushWord(compliance, params.Punch);
    return ParamsStatusOf(ExchangeWithReply(link,
                                            MakeServoPacket(busId, kServoFlagsStatusReply,
                                                            kServoAddrMarginA, 6, 1, compliance),
                                            kServoStatusReplySize, timeoutMs, reply),
                          true);
}

ServoParamsReading ServoReadParams(const RobotLink& link, int id, int timeoutMs) {
    ServoParamsReading reading;
    // Unlike the other operations, id 255 is refused here as well, so only 1..254 are read.
    if (link.Port() == nullptr || id <= 0 || id >= 255) {
        return reading;
    }
    const auto busId = static_cast<std::uint8_t>(id);

    // Reply offset 7 + k holds memory address k.
    std::vector<std::uint8_t> low;
    reading.status = ParamsStatusOf(
        ExchangeWithReply(link, MakeServoPacket(busId, kServoFlagsLowBlockReply, 0, 0, 1, {}),
                          kServoLowBlockReplySize, timeoutMs, low),
        false);
    if (reading.status != ParamsStatus::Ok) {
        return reading;
    }
    // Reply offset 7 + k holds memory address 30 + k.
    std::vector<std::uint8_t> high;
    reading.status = ParamsStatusOf(
        ExchangeWithReply(link, MakeServoPacket(busId, kServoFlagsHighBlockReply, 0, 0, 1, {}),
                          kServoHighBlockReplySize, timeoutMs, high),
        true);
    if (reading.status != ParamsStatus::Ok) {
        return reading;
    }

    // Maps memory address k to reply offset 7 + k; high-block addresses subtract 30 first, so
    // address 34 reads high at offset 11.
    const auto address = [](int a) { return static_cast<std::size_t>(7 + a); };
    const bool reversed = link.IsReversed(id);
    ServoParamRecord& p = reading.params;
    p.ModelNumber = WordAt(low, address(0));
    p.Version = low[address(2)];
    p.Id = low[address(4)];
    p.BaudRate = BaudRateOfCode(low[address(6)]);
    const int maxAngle = WordAt(low, address(8));
    const int minAngle = WordAt(low, address(10));
    // The mirror of ServoWriteParams: a reversed servo holding max 1000 and min -1500 reads back
    // as max 1500 and min -1000, so a write followed by a read round-trips.
    p.MaxAngle = reversed ? -minAngle : maxAngle;
    p.MinAngle = reversed ? -maxAngle : minAngle;
    p.MarginA = low[address(reversed ? 25 : 24)];
    p.MarginB = low[address(reversed ? 24 : 25)];
    p.SlopeA = low[address(reversed ? 27 : 26)];
    p.SlopeB = low[address(reversed ? 26 : 27)];
    p.Punch = WordAt(low, address(28));
    p.AccTime = high[address(34 - 30)];
    p.MaxTorque = high[address(35 - 30)];
    reading.status = ParamsStatus::Ok;
    return reading;
}

// ---- board operations ---------------------------------------------------------------------

bool BoardPing(const RobotLink& link) {
    if (link.Port() == nullptr) {
        return false;
    }
    // The two-byte ping waits 50 ms, then up to 1000 ms for the acknowledgment; only Ack counts as
    // true.
    return BoardCommandWithAck(link, {kPingLead, kPingByte}, kPingSleepMs, kPingTimeoutMs) ==
           AckStatus::Ack;
}

AckStatus BoardWriteMemory(const RobotLink& link, int address, const std::uint8_t* data, int count,
                           int timeoutMs) {
    if (link.Port() == nullptr || data == nullptr || count < 1 || count > kMaxBoardWriteLength ||
        address < 0 || address > 0xFFFF) {
        return AckStatus::NotAck;
    }
    // Lead, length count + 3 (two address bytes plus checksum), the address high byte first (the
    // reverse of servo words), the data, then a checksum over everything after lead and length.
    // Example: address 0x1234 with 2 data bytes gives length 5, then 12 34.
    std::vector<std::uint8_t> frame = {kWriteMemoryLead, static_cast<std::uint8_t>(count + 3),
                                       static_cast<std::uint8_t>(address >> 8),
                                       static_cast<std::uint8_t>(address & 0xFF)};
    frame.insert(frame.end(), data, data + count);
    frame.push_back(XorChecksum(std::span(frame).subspan(2)));
    return BoardCommandWithAck(link, frame, kBoardAnswerSleepMs, timeoutMs);
}

AckStatus BoardWriteBlocks(const RobotLink& link, int address, const std::uint8_t* data, int count,
                           int timeoutMs,
                           const std::function<void(int written, int blocks)>& progress) {
    if (link.Port() == nullptr || data == nullptr || count < 1 || address < 0 ||
        static_cast<std::int64_t>(address) + count - 1 > 0xFFFF) {
        return AckStatus::NotAck;
    }
    // Rounds up: with a block size of 128, a count of 300 goes as three blocks of 128, 128 and 44.
    const int blocks = (count + kBoardMemoryBlockSize - 1) / kBoardMemoryBlockSize;
    for (int i = 0; i < blocks; ++i) {
        const int offset = i * kBoardMemoryBlockSize;
        const int n = std::min(kBoardMemoryBlockSize, count - offset);
        const AckStatus status =
            BoardWriteMemory(link, address + offset, data + offset, n, timeoutMs);
        // Stops at the first block that is not acknowledged, with earlier blocks already written;
        // progress is reported only after each acknowledged block.
        if (status != AckStatus::Ack) {
            return status;
        }
        if (progress) {
            progress(i + 1, blocks);
        }
    }
    return AckStatus::Ack;
}

TrimReadStatus BoardGetTrims(const RobotLink& link, std::uint8_t* dest, int count, int timeoutMs) {
    SerialPort* port = link.Port();
    if (port == nullptr || dest == nullptr || count < 1) {
        return TrimReadStatus::Incomplete;
    }
    Clock& clock = link.GetClock();
    DrainPort(port, kRequestDrainMs, clock);
    const std::uint8_t frame[] = {kTrimLead, kTrimGetByte};
    WritePort(port, frame, 2);
    clock.SleepMs(kBoardAnswerSleepMs);
    std::vector<std::uint8_t> trims(static_cast<std::size_t>(count));
    const int got = ReadPort(port, trims.data(), count, timeoutMs, clock);
    // No bytes at all is TimedOut and a partial read is Incomplete; dest is written only when
    // every byte arrived.
    if (got == 0) {
        return TrimReadStatus::TimedOut;
    }
    if (got < count) {
        return TrimReadStatus::Incomplete;
    }
    std::copy(trims.begin(), trims.end(), dest);
    return TrimReadStatus::Complete;
}

AckStatus BoardSetTrims(const RobotLink& link, const std::uint8_t* source, int count,
                        int timeoutMs) {
    if (link.Port() == nullptr || source == nullptr || count < 1) {
        return AckStatus::NotAck;
    }
    std::vector<std::uint8_t> frame = {kTrimLead, kTrimSetByte};
    // The frame is lead, set byte and the raw trim bytes, with no length or checksum, and count
    // has no upper limit here.
    frame.insert(frame.end(), source, source + count);
    return BoardCommandWithAck(link, frame, kBoardAnswerSleepMs, timeoutMs);
}

AckStatus BoardReloadTrims(const RobotLink& link, int timeoutMs) {
    if (link.Port() == nullptr) {
        return AckStatus::NotAck;
    }
    return BoardCommandWithAck(link, {kTrimLead, kTrimReloadByte}, kBoardAnswerSleepMs, timeoutMs);
}

int BoardReadInfo(const RobotLink& link, std::array<std::uint8_t, kBoardInfoBlock1Size>& first,
                  std::array<std::uint8_t, kBoardInfoBlock2Size>& second) {
    SerialPort* port = link.Port();
    if (port == nullptr) {
        return 0;
    }
    Clock& clock = link.GetClock();
    // Info uses a shorter 100 ms drain and allows up to 500 ms for each of the two block reads.
    DrainPort(port, kInfoDrainMs, clock);
    const std::uint8_t frame[] = {kInfoLead, kInfoReadByte};
    WritePort(port, frame, 2);
    clock.SleepMs(kInfoSleepMs);
    // Gives 0 when nothing of the first block arrived; otherwise the result is the byte count of
    // the second read alone.
    if (ReadPort(port, first.data(), kBoardInfoBlock1Size, kInfoReadMs, clock) <= 0) {
        return 0;
    }
    return ReadPort(port, second.data(), kBoardInfoBlock2Size, kInfoReadMs, clock);
}

int BoardAttention(const RobotLink& link) {
    return SendAttentionByte(link, kAttentionByte);
}

int BoardResume(const RobotLink& link) {
    return SendAttentionByte(link, kResumeByte);
}

int BoardSetLed1(const RobotLink& link, int value, int duration) {
    if (link.Port() == nullptr) {
        return 0;
    }
    // Value and duration are clamped rather than refused; the other outputs get kOutputUnchanged
    // and a duration of 0, and LED 1's duration goes in word 3.
    return SendOutputCommand(
        link, {std::clamp(value, 0, kMaxLedValue), kOutputUnchanged, kOutputUnchanged,
               std::clamp(duration, 0, kMaxOutputDuration), 0, 0});
}

int BoardSetLed2(const RobotLink& link, int value, int duration) {
    if (link.Port() == nullptr) {
        return 0;
    }
    // Same frame as LED 1, but LED 2 takes word 1 for its value and word 4 for its duration.
    return SendOutputCommand(
        link, {kOutputUnchanged, std::clamp(value, 0, kMaxLedValue), kOutputUnchanged, 0,
               std::clamp(duration, 0, kMaxOutputDuration), 0});
}

int BoardSetBuzzer(const RobotLink& link, int tone, int duration) {
    if (link.Port() == nullptr) {
        return 0;
    }
    // The clamped tone maps to 300 + 100 × tone, so tone 0 sends 300 and tone 5 sends 800; the
    // buzzer's duration goes in word 5.
    return SendOutputCommand(
        link, {kOutputUnchanged, kOutputUnchanged, 300 + 100 * std::clamp(tone, 0, kMaxTone), 0, 0,
               std::clamp(duration, 0, kMaxOutputDuration)});
}

}  // namespace zqx
