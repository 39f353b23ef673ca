#pragma once

// The robot command protocol: every frame the editor sends to the controller board and every
// answer it expects.
//
// Two kinds of frames go over the robot port. Board commands are executed by the board itself
// (ping, memory writes, trims, information, outputs, attention and resume). Relay frames carry a
// complete servo packet that the board passes on to the servo bus: "S", L, packet (no answer)
// and "T", L, packet, R (the board sends back the R bytes of the servo's reply). L is one byte,
// so a relayed packet is at most 255 bytes long (254 for "T", which also carries R); a longer
// packet is refused, never cut. A relay frame is written in two writes: lead and L, then the
// rest.
//
// Servo packets: FA AF id flags address length count data... checksum, where the checksum is
// the XOR of every byte from the id to the last data byte; a reply is valid when the XOR of its
// bytes from offset 2 through its checksum is 0. A long packet (several servos) has id 0, flags
// 0, length = bytes per servo including its id, count = number of servos. 16-bit values are
// little-endian, except the address of a board memory write (high byte first). Angles are
// signed tenths of a degree.
//
// Every operation takes a RobotLink (the port, the reverse table and the clock) and returns a
// status; none shows a message, the callers turn statuses into message texts. With an empty
// port every operation returns 0 at once and sends nothing. A value that does not fit its field
// on the wire (an id outside 0..255, an angle outside the signed 16-bit range, ...) is refused
// the same way rather than cut to fit. Exchanges with an answer drain stale input first, so a
// late answer to an earlier request is never taken for the answer to this one; frames without
// an answer ("S", "D") neither drain nor sleep, so playback can send a whole pose in one tick.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/link/clock.h"
#include "core/link/serial_port.h"
#include "core/model/servo_table.h"
#include "core/model/trim_table.h"

namespace zqx {

class CServoTable;

// ---- frame bytes and sizes ----------------------------------------------------------------

inline constexpr int kBoardLineRate = 115200;  // bits per second of the board's serial line
inline constexpr std::uint8_t kAck = 0x07;     // one-byte answer of success

// The lead byte of every frame the board takes, and what follows it.
inline constexpr std::uint8_t kRelayLead = 'S';           // L, servo packet
inline constexpr std::uint8_t kRelayWithReplyLead = 'T';  // L, servo packet, R
inline constexpr std::uint8_t kPingLead = 'A';            // kPingByte
inline constexpr std::uint8_t kWriteMemoryLead = 'E';     // L, address (2), data, checksum
inline constexpr std::uint8_t kTrimLead = 'F';            // get, set + trims, reload
inline constexpr std::uint8_t kInfoLead = 'I';            // kInfoReadByte
inline constexpr std::uint8_t kOutputLead = 'D';          // kOutputLength, six words
inline constexpr std::uint8_t kAttentionByte = '!';       // alone
inline constexpr std::uint8_t kResumeByte = '#';          // alone
inline constexpr std::uint8_t kOutputLength = 0x0C;       // L of an output frame
// The second byte of the two-byte commands (the trim set is followed by the trims).
inline constexpr std::uint8_t kPingByte = 0x00;
inline constexpr std::uint8_t kTrimGetByte = 'G';
inline constexpr std::uint8_t kTrimSetByte = 'S';
inline constexpr std::uint8_t kTrimReloadByte = 'R';
inline constexpr std::uint8_t kInfoReadByte = 'H';

inline constexpr int kMaxRelayLength = 255;                // L of a relay frame is one byte
inline constexpr int kMaxBoardWriteLength = 252;           // "E", n + 3: n + 3 must fit one byte
inline constexpr int kBoardInfoBlock1Size = 40;            // first information block
inline constexpr int kBoardInfoBlock2Size = 32;            // second information block
inline constexpr int kTrimTableSize = 2 * kMaxServoCount;  // signed 16-bit trims

// The frames that wait for no answer, by the bytes an operation reports written when all of it
// went out: the servo packet of a relay frame, or the whole board command.
inline constexpr int kOutputFrameSize = 2 + 2 * 6;  // lead, L, six words
inline constexpr int kAttentionFrameSize = 1;

// The output commands ("D"): LED values, buzzer tones and durations (10 ms units) are clamped
// to these; an output word of kOutputUnchanged leaves its output as it is.
inline constexpr int kMaxLedValue = 500;
inline constexpr int kMaxTone = 4;  // 300 + 100 x tone Hz
inline constexpr int kMaxOutputDuration = 32767;
inline constexpr std::uint16_t kOutputUnchanged = 0xFFFF;

// ---- servo packets ------------------------------------------------------------------------

inline constexpr std::uint8_t kServoPacketMark0 = 0xFA;  // a packet to the servos
inline constexpr std::uint8_t kServoPacketMark1 = 0xAF;
inline constexpr std::uint8_t kServoReplyMark0 = 0xFD;  // a servo's reply
inline constexpr std::uint8_t kServoReplyMark1 = 0xDF;
inline constexpr int kServoPacketHeaderSize = 7;  // marks, id, flags, address, length, count
// The bytes of a packet besides its data: the header and the checksum.
inline constexpr int kServoPacketOverhead = kServoPacketHeaderSize + 1;
inline constexpr int kServoBroadcastId = 255;  // every servo takes it; none replies
static_assert(kMaxServoId < kServoBroadcastId);
inline constexpr int kLongPacketId = 0;  // a packet for several servos

// Flags of a packet.
inline constexpr std::uint8_t kServoFlagsWrite = 0x00;
inline constexpr std::uint8_t kServoFlagsLowBlockReply = 0x03;   // reply: memory 0..29
inline constexpr std::uint8_t kServoFlagsStatusReply = 0x09;     // write, reply: memory 42..59
inline constexpr std::uint8_t kServoFlagsHighBlockReply = 0x0B;  // reply: memory 30..41
inline constexpr std::uint8_t kServoFlagsCommit = 0x60;          // with kServoCommitAddress
inline constexpr std::uint8_t kServoCommitAddress = 0xFF;

// The servo's memory: 16-bit values little-endian, angles signed tenths of a degree.
inline constexpr int kServoMemorySize = 60;
inline constexpr int kServoAddrModel = 0;     // read only
inline constexpr int kServoAddrFirmware = 2;  // read only
inline constexpr int kServoAddrId = 4;
inline constexpr int kServoAddrReverse = 5;
inline constexpr int kServoAddrBaud = 6;  // a code of BaudRateOfCode
inline constexpr int kServoAddrMaxAngle = 8;
inline constexpr int kServoAddrMinAngle = 10;
inline constexpr int kServoAddrMarginA = 24;  // CW
inline constexpr int kServoAddrMarginB = 25;  // CCW
inline constexpr int kServoAddrSlopeA = 26;   // CW
inline constexpr int kServoAddrSlopeB = 27;   // CCW
inline constexpr int kServoAddrPunch = 28;
inline constexpr int kServoAddrGoalAngle = 30;
inline constexpr int kServoAddrGoalTime = 32;      // 10 ms units
inline constexpr int kServoAddrAccTime = 34;       // milliseconds
inline constexpr int kServoAddrMaxTorque = 35;     // percent
inline constexpr int kServoAddrTorqueMode = 36;    // 1 on, else off
inline constexpr int kServoAddrPresentAngle = 42;  // read only, as are all addresses from here
inline constexpr int kServoAddrPresentTime = 44;   // 10 ms units since the last goal

inline constexpr int kServoStatusReplySize = 26;     // reply to flags 0x09
inline constexpr int kServoLowBlockReplySize = 38;   // reply to flags 0x03 (addresses 0..29)
inline constexpr int kServoHighBlockReplySize = 20;  // reply to flags 0x0B (addresses 30..41)
inline constexpr int kNoAngleValue = 5555;           // present angle meaning "not available"

// Servo packets sent without a reply, by their size.
inline constexpr int kTorquePacketSize = kServoPacketOverhead + 1;          // torque mode
inline constexpr int kMovePacketSize = kServoPacketOverhead + 4;            // goal angle and time
inline constexpr int kCompliantMovePacketSize = kServoPacketOverhead + 10;  // slopes .. torque
inline constexpr int kCommitPacketSize = kServoPacketOverhead;
// Long packets: each servo's entry (its id and data) and the most entries one relay frame holds.
inline constexpr int kMoveMultiEntrySize = 9;
inline constexpr int kTorqueMultiEntrySize = 3;
inline constexpr int kMaxServosPerMoveMulti =
    (kMaxRelayLength - kServoPacketOverhead) / kMoveMultiEntrySize;  // 27
inline constexpr int kMaxServosPerTorqueMulti =
    (kMaxRelayLength - kServoPacketOverhead) / kTorqueMultiEntrySize;  // 82
inline constexpr int kMaxServosPerMovePacket = 24;  // whole-pose sends, per move packet

// ---- board memory map ---------------------------------------------------------------------

inline constexpr int kBoardMemorySize = 0x10000;  // addresses 0 to 0xFFFF
inline constexpr int kBoardMemoryBlockSize = 16;  // board memory is written 16 bytes at a time
inline constexpr int kProjectHeaderAddress = 8;   // servo count, motion slots, project id
inline constexpr int kProjectHeaderSize = 8;
inline constexpr int kProjectIdAddress = kProjectHeaderAddress + 4;  // 32 bits
inline constexpr int kServoImageAddress = 256;  // servo table image (18 blocks)
inline constexpr int kServoImageSize = 288;
inline constexpr int kEventTableAddress = 1536;  // G-sensor event table (8 blocks)
inline constexpr int kEventTableSize = 128;
inline constexpr int kTrimTableAddress = 1792;  // stored trim table (written as one block)
inline constexpr int kKeyTableAddress = 2048;   // controller key assignment table (28 blocks)
inline constexpr int kKeyTableSize = 448;

// ---- time-outs of the trim commands ---------------------------------------------------------

// BoardGetTrims, BoardSetTrims and BoardReloadTrims as the editor sends them.
inline constexpr int kTrimCommandTimeoutMs = 1000;
// BoardWriteMemory of the stored trim table (one block of kTrimTableSize bytes).
inline constexpr int kTrimTableWriteTimeoutMs = 2000;

// ---- reverse table ------------------------------------------------------------------------

// Which servo ids are mounted in reverse. For such a servo every angle that crosses the wire is
// negated and the A/B pairs (margins, slopes, angle limits) are exchanged. Owned by whoever owns
// the servo table (the main window reloads it whenever the table changes) and handed to the
// operations through the RobotLink, so two links never share hidden state.
class ReverseTable {
public:
    static constexpr int kSize = 256;

    // Clears the table and copies the first min(count, 255) flags (non-zero = reversed), so
    // ids 0..254 can be reversed and id 255, which addresses all servos, never is. Returns the
    // number of flags copied.
    int SetReversedServos(int count, const std::uint8_t* flags);
    // Builds the 256 flags from the servo table (flag[Id] for each row with Rotate == 1; ids
    // outside 0..255 are skipped) and sets them as above.
    int LoadFromServoTable(const CServoTable& servos);
    // True only for an id from 0 to 255 whose flag is set.
    bool IsServoReversed(int id) const;

private:
    std::array<bool, kSize> m_reversed{};
};

// ---- link context -------------------------------------------------------------------------

// What every operation works with: the robot port (may be empty), the reverse table and the
// clock. It refers to all three and owns none; they must outlive it.
class RobotLink {
public:
    // A link on which no servo is reversed.
    explicit RobotLink(SerialPort* port, Clock& clock = RealClock());
    RobotLink(SerialPort* port, const ReverseTable& reverse, Clock& clock = RealClock());
    RobotLink(SerialPort* port, const ReverseTable&& reverse, Clock& clock = RealClock()) = delete;

    SerialPort* Port() const { return m_port; }
    bool IsReversed(int id) const { return m_reverse->IsServoReversed(id); }
    Clock& GetClock() const { return *m_clock; }

private:
    SerialPort* m_port;
    const ReverseTable* m_reverse;
    Clock* m_clock;
};

// ---- packets ------------------------------------------------------------------------------

// XOR of the bytes.
std::uint8_t XorChecksum(std::span<const std::uint8_t> bytes);
// A servo packet: FA AF id flags address length count data checksum.
std::vector<std::uint8_t> MakeServoPacket(std::uint8_t id, std::uint8_t flags, std::uint8_t address,
                                          std::uint8_t length, std::uint8_t count,
                                          std::span<const std::uint8_t> data);
// True when the reply has at least 3 bytes and the XOR of its bytes from offset 2 through the
// last (the checksum) is 0.
bool IsServoReplyValid(std::span<const std::uint8_t> reply);
// Servo baud rate code 0..12 to bits per second; any other code is returned unconverted.
int BaudRateOfCode(int code);

// ---- statuses -----------------------------------------------------------------------------

// ServoPing, ServoChangeId.
enum class ServoReplyStatus : int {
    Valid = 1,
    Invalid = 0,  // bad checksum, refused arguments or no port
    TimedOut = -1,
};

// ServoReadAngle.
enum class AngleStatus : int {
    Ok = 1,
    Failed = 0,       // no valid reply (time-out, bad checksum), refused id or no port
    Unavailable = -1  // the servo reports 5555 (or -5555): it has no angle to give
};

// ServoWriteParams, ServoReadParams.
enum class ParamsStatus : int {
    Ok = 1,
    Refused = 0,  // refused id or values, or no port
    TimedOut = -1,
    BadFirstReply = -2,
    BadSecondReply = -3,
};

// BoardWriteMemory, BoardSetTrims, BoardReloadTrims.
enum class AckStatus : int {
    Ack = 1,
    NotAck = 0,  // another byte came back, refused arguments or no port
    TimedOut = -1,
};

// BoardGetTrims.
enum class TrimReadStatus : int {
    Complete = 1,
    Incomplete = 0,  // fewer bytes than asked for, refused arguments or no port
    TimedOut = -1,   // nothing at all within the time-out
};

// ---- records ------------------------------------------------------------------------------

// One servo of a multi-servo packet. ServoMoveMulti uses Id, SlopeA, SlopeB, Punch, Angle and
// Time; ServoSetTorqueMulti uses Id, MaxTorque and TorqueMode.
struct ServoMultiEntry {
    int Id = 0;
    int Angle = 0;  // goal angle, 0.1 degree
    int Time = 0;   // goal time, 10 ms units
    int SlopeA = 0;
    int SlopeB = 0;
    int Punch = 0;
    int MaxTorque = 0;   // percent
    int TorqueMode = 0;  // 0 off, 1 on
};

// The servo parameter record: what ServoReadParams reads and ServoWriteParams writes, in the
// servo's own terms (for a reversed servo the mapping to its memory is done on the wire).
struct ServoParamRecord {
    int ModelNumber = 0;  // address 0-1, signed 16-bit
    int Version = 0;      // address 2
    int Id = 0;           // address 4
    int BaudRate = 0;     // address 6, decoded to bits per second by BaudRateOfCode
    int MaxAngle = 0;     // address 8-9, signed 16-bit, 0.1 degree
    int MinAngle = 0;     // address 10-11, signed 16-bit, 0.1 degree
    int MaxTorque = 0;    // address 35, percent
    int AccTime = 0;      // address 34, milliseconds
    int MarginA = 0;      // address 24 (CW margin)
    int MarginB = 0;      // address 25 (CCW margin)
    int SlopeA = 0;       // address 26 (CW slope)
    int SlopeB = 0;       // address 27 (CCW slope)
    int Punch = 0;        // address 28-29, signed 16-bit

    bool operator==(const ServoParamRecord&) const = default;
};

struct ServoAngleReading {
    AngleStatus status = AngleStatus::Failed;
    int angle = 0;  // the present angle (0.1 degree), meaningful unless status is Failed
};

struct ServoParamsReading {
    ParamsStatus status = ParamsStatus::Refused;
    ServoParamRecord params;  // filled only when status is Ok
};

// ---- servo operations ---------------------------------------------------------------------

// "S": torque mode (0 off, 1 on) of one servo, or of all with id 255. Bytes written (9).
int ServoSetTorque(const RobotLink& link, int id, int mode);
// "S": goal angle and goal time. Bytes written (12).
int ServoMove(const RobotLink& link, int id, int angle, int time);
// "S": slopes, punch, goal angle, goal time and maximum torque. Bytes written (18).
int ServoMoveCompliant(const RobotLink& link, int id, int angle, int time, int slopeA, int slopeB,
                       int punch, int maxTorque);
// "S": one long packet moving every entry (9 n + 8 bytes; at most 27 entries fit a relay
// frame, more are refused). Bytes written.
int ServoMoveMulti(const RobotLink& link, std::span<const ServoMultiEntry> entries);
// "S": one long packet setting maximum torque and torque mode of every entry (3 n + 8 bytes; at
// most 82 entries). Bytes written.
int ServoSetTorqueMulti(const RobotLink& link, std::span<const ServoMultiEntry> entries);
// A whole pose: ServoSetTorqueMulti for all entries, then ServoMoveMulti in packets of at most
// 24 entries. The first result <= 0 stops the sequence and is returned; otherwise the result of
// the last packet.
int SendWholePose(const RobotLink& link, std::span<const ServoMultiEntry> entries);
// "T": present angle (negated for a reversed servo). Refused for id <= 0.
ServoAngleReading ServoReadAngle(const RobotLink& link, int id, int timeoutMs);
// "T": status block request. Refused for id <= 0.
ServoReplyStatus ServoPing(const RobotLink& link, int id, int timeoutMs);
// "S": the commit packet sent after changed settings. Bytes written (8).
int ServoCommit(const RobotLink& link, int id);
// "T": writes a new id at address 4. Refused when either id is <= 0 or >= 255.
ServoReplyStatus ServoChangeId(const RobotLink& link, int oldId, int newId, int timeoutMs);
// Two "T" exchanges: angle limits (addresses 8-11), then margins, slopes and punch (24-29); the
// second only after a valid first reply. Refused for id <= 0.
ParamsStatus ServoWriteParams(const RobotLink& link, int id, const ServoParamRecord& params,
                              int timeoutMs);
// Two "T" exchanges: addresses 0-29, then 30-41. Refused for id <= 0 and id 255.
ServoParamsReading ServoReadParams(const RobotLink& link, int id, int timeoutMs);

// ---- board operations ---------------------------------------------------------------------

// "A", 0: true when the board answers the acknowledge byte within 1000 ms.
bool BoardPing(const RobotLink& link);
// "E", n + 3, address high, address low, n bytes, checksum. n from 1 to 252 and an address from
// 0 to 0xFFFF; anything else is refused.
AckStatus BoardWriteMemory(const RobotLink& link, int address, const std::uint8_t* data, int count,
                           int timeoutMs);
// Writes count bytes at address in 16-byte blocks (the last one shorter), each with
// BoardWriteMemory and the time-out, stopping at the first block that is not acknowledged and
// returning its status. After each acknowledged block `progress` (when set) is told the number
// of blocks written and the number of blocks in all.
AckStatus BoardWriteBlocks(const RobotLink& link, int address, const std::uint8_t* data, int count,
                           int timeoutMs,
                           const std::function<void(int written, int blocks)>& progress = {});
// "F", "G": reads count trim bytes (the callers ask for 96). dest is written only when all
// arrived.
TrimReadStatus BoardGetTrims(const RobotLink& link, std::uint8_t* dest, int count, int timeoutMs);
// "F", "S", count trim bytes.
AckStatus BoardSetTrims(const RobotLink& link, const std::uint8_t* source, int count,
                        int timeoutMs);
// "F", "R": the board reloads its working trims from the stored table.
AckStatus BoardReloadTrims(const RobotLink& link, int timeoutMs);
// "I", "H": reads the 40-byte block into `first` and, when any of it came, the 32-byte block
// into `second` (partial blocks count). Returns the count of the second block when above 0,
// else 0: the read failed and the caller reports that connecting to the robot failed.
int BoardReadInfo(const RobotLink& link, std::array<std::uint8_t, kBoardInfoBlock1Size>& first,
                  std::array<std::uint8_t, kBoardInfoBlock2Size>& second);
// "!": the board stops running and listens. Bytes written (1).
int BoardAttention(const RobotLink& link);
// "#": the board goes back to running. Bytes written (1).
int BoardResume(const RobotLink& link);
// "D": LED 1 with value 0..500 for the duration (10 ms units). Bytes written (14).
int BoardSetLed1(const RobotLink& link, int value, int duration);
// "D": LED 2 with value 0..500 for the duration. Bytes written (14).
int BoardSetLed2(const RobotLink& link, int value, int duration);
// "D": buzzer tone 0..4 (300 + 100 x tone) for the duration. Bytes written (14).
int BoardSetBuzzer(const RobotLink& link, int tone, int duration);

}  // namespace zqx
