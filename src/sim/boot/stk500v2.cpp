/*
 * Implements the boot loader side of STK500 version 2 on the same Atmega128Chip.
 * Stk500v2MessageSize frames messages for the caller: start byte, sequence, big-endian body size,
 * token, body, XOR checksum. Execute checks the checksum, passes the body to Answer, and frames
 * the reply with the request's sequence number. Answer builds the command/status prefix from
 * MinimumBodySize and from Carry's result. Carry handles each command, and Block does paged memory
 * access that, unlike version 1, advances the loaded address after each block.
 */
#include "sim/boot/stk500v2.h"

#include <algorithm>
#include <string_view>

namespace zqx::sim {

namespace {

using namespace stk500v2;

constexpr std::size_t kHeaderSize = 5;  // start, sequence, size high, size low, token
constexpr std::string_view kSignature = "STK500_2";
// The top bit of LOAD_ADDRESS is cleared before use, so 80 00 10 00 loads word 0x1000.
constexpr std::uint32_t kLoadExtendedAddressBit = 0x80000000u;
// SPI_MULTI accepts only whole 4-byte serial programming instructions.
constexpr std::size_t kInstructionSize = 4;

// The parameters GET_PARAMETER knows and their values after a reset: an STK500 hardware 2 with
// firmware 2.10 and no top card, 5.0 V target and reference voltages, 3.686 MHz oscillator,
// fastest programming clock, reset active low.
const std::map<std::uint8_t, std::uint8_t>& DefaultParameters() {
    // Each loader copies this table, so sets change only its own copy and Restart can copy the
    // defaults back.
    static const std::map<std::uint8_t, std::uint8_t> parameters = {
        {kParamHardwareVersion, 2}, {kParamSoftwareMajor, 2}, {kParamSoftwareMinor, 10},
        {kParamVTarget, 50},        {kParamVAdjust, 50},      {kParamOscPrescale, 1},
        {kParamOscCompareMatch, 0}, {kParamSckDuration, 0},   {kParamTopCardDetect, 0xFF},
        {kParamStatus, 0},          {kParamData, 0},          {kParamResetPolarity, 1},
        {kParamControllerInit, 0},
    };
    return parameters;
}

// The smallest body each known command needs; 0 for commands the boot loader does not know.
std::size_t MinimumBodySize(std::uint8_t command) {
    // Each count includes the command byte, so LOAD_ADDRESS needs 5: the command and four address
    // bytes.
    switch (command) {
        case kSignOn:
        case kOscCal:
            return 1;
        case kGetParameter:
            return 2;
        case kSetParameter:
        case kLeaveProgmodeIsp:
            return 3;
        case kReadFlashIsp:
        case kReadEepromIsp:
        case kSpiMulti:
            return 4;
        case kLoadAddress:
        case kProgramFuseIsp:
        case kProgramLockIsp:
            return 5;
        case kReadFuseIsp:
        case kReadLockIsp:
        case kReadSignatureIsp:
        case kReadOscCalIsp:
            return 6;
        case kChipEraseIsp:
            return 7;
        case kProgramFlashIsp:
        case kProgramEepromIsp:
            return 10;
        case kEnterProgmodeIsp:
            return 12;
        default:
            return 0;
    }
}

std::uint8_t Checksum(const std::uint8_t* bytes, std::size_t count) {
    // XOR of all the bytes: run over a whole message including its checksum byte, a correct
    // message gives 0.
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum ^= bytes[i];
    }
    return sum;
}

// A whole message (its size checked) whose checksum is right.
bool ChecksumRight(const std::vector<std::uint8_t>& message) {
    return Checksum(message.data(), message.size()) == 0;
}

bool Whole(const std::vector<std::uint8_t>& message) {
    // Once this holds, callers can index the header, the body and the checksum without further
    // bounds checks.
    return !message.empty() &&
           Stk500v2MessageSize(message.data(), message.size()) == message.size();
}

std::size_t BigEndian16(const std::uint8_t* at) {
    return (static_cast<std::size_t>(at[0]) << 8) | at[1];
}

}  // namespace

std::size_t Stk500v2MessageSize(const std::uint8_t* bytes, std::size_t count) {
    // Rejected as soon as the first byte is seen, so the framer learns at once that these bytes do
    // not start a message.
    if (count >= 1 && bytes[0] != kMessageStart) {
        return kStk500v2NotAMessage;
    }
    if (count < 4) {
        return 0;
    }
    const std::size_t bodySize = BigEndian16(bytes + 2);
    // The size is checked before the token arrives: a body size of 0 or above kMaxBodySize rejects
    // the message at its fourth byte.
    if (bodySize == 0 || bodySize > kMaxBodySize) {
        return kStk500v2NotAMessage;
    }
    if (count < kHeaderSize) {
        return 0;
    }
    if (bytes[4] != kToken) {
        return kStk500v2NotAMessage;
    }
    // Header, body and checksum together: a 3-byte body gives 9 bytes.
    return kHeaderSize + bodySize + 1;
}

bool Stk500v2LeavesBootLoader(const std::vector<std::uint8_t>& message) {
    // A LEAVE_PROGMODE with a wrong checksum does not count; Execute answers it with a checksum
    // error instead.
    return Whole(message) && ChecksumRight(message) && message[kHeaderSize] == kLeaveProgmodeIsp;
}

Stk500v2BootLoader::Stk500v2BootLoader(Atmega128Chip& chip)
    : m_chip(chip), m_parameters(DefaultParameters()) {}

void Stk500v2BootLoader::Restart() {
    // The chip's extended address is left as it is; flash addressing here comes from LOAD_ADDRESS
    // alone.
    m_parameters = DefaultParameters();
    m_address = 0;
}

void Stk500v2BootLoader::Execute(const std::vector<std::uint8_t>& message,
                                 std::vector<std::uint8_t>& out) {
    if (!Whole(message)) {
        return;  // FrameParser never hands over less than a whole message
    }
    // Strips the 5-byte header and the trailing checksum; Whole guarantees that at least one body
    // byte remains.
    const std::vector<std::uint8_t> body(message.begin() + kHeaderSize, message.end() - 1);
    // A bad checksum gets a two-byte reply, and the body is not carried out.
    const std::vector<std::uint8_t> answer =
        ChecksumRight(message)
            ? Answer(body)
            : std::vector<std::uint8_t>{kAnswerChecksumError, kStatusChecksumError};
    const std::size_t start = out.size();
    out.push_back(kMessageStart);
    // Echoes the request's sequence number.
    out.push_back(message[1]);
    out.push_back(static_cast<std::uint8_t>(answer.size() >> 8));
    out.push_back(static_cast<std::uint8_t>(answer.size() & 0xFF));
    out.push_back(kToken);
    out.insert(out.end(), answer.begin(), answer.end());
    // XOR over this reply's own header and answer, starting at start, so bytes already in out are
    // left out.
    out.push_back(Checksum(out.data() + start, out.size() - start));
}

std::vector<std::uint8_t> Stk500v2BootLoader::Answer(const std::vector<std::uint8_t>& body) {
    const std::uint8_t command = body[0];
    const std::size_t minimum = MinimumBodySize(command);
    if (minimum == 0) {
        // An unknown command byte is answered with the command and the unknown status, with no
        // data.
        return {command, kStatusUnknown};
    }
    // A body shorter than the minimum fails without calling Carry, so Carry may read its arguments
    // up to that size unchecked.
    const auto data = body.size() >= minimum ? Carry(body) : std::nullopt;
    if (!data) {
        return {command, kStatusFailed};
    }
    std::vector<std::uint8_t> answer = {command, kStatusOk};
    answer.insert(answer.end(), data->begin(), data->end());
    return answer;
}

std::optional<std::vector<std::uint8_t>> Stk500v2BootLoader::Carry(
    const std::vector<std::uint8_t>& body) {
    const std::uint8_t* args = body.data() + 1;
    switch (body[0]) {
        case kSignOn: {
            // The signature is length-prefixed: 8, then its 8 characters.
            std::vector<std::uint8_t> data = {static_cast<std::uint8_t>(kSignature.size())};
            data.insert(data.end(), kSignature.begin(), kSignature.end());
            return data;
        }
        case kGetParameter:
            return AccessParameter(m_parameters, args[0], std::nullopt);
        case kSetParameter:
            return AccessParameter(m_parameters, args[0], args[1]);
        case kOscCal:
            return std::vector<std::uint8_t>{};
        case kLoadAddress:
            // Big-endian, 32 bits.
            m_address = ((static_cast<std::uint32_t>(args[0]) << 24) |
                         (static_cast<std::uint32_t>(args[1]) << 16) |
                         (static_cast<std::uint32_t>(args[2]) << 8) | args[3]) &
                        ~kLoadExtendedAddressBit;
            return std::vector<std::uint8_t>{};
        case kEnterProgmodeIsp:
        case kLeaveProgmodeIsp:  // SimBoard hands the line back to the board after it
            return std::vector<std::uint8_t>{};
        case kChipEraseIsp:
            m_chip.Erase();
            return std::vector<std::uint8_t>{};
        case kProgramFlashIsp:
        case kReadFlashIsp:
        case kProgramEepromIsp:
        case kReadEepromIsp:
            return Block(body);
        case kProgramFuseIsp:
        case kProgramLockIsp:
        case kReadFuseIsp:
        case kReadLockIsp:
        case kReadSignatureIsp:
        case kReadOscCalIsp: {
            // The program commands carry the instruction at once, the read ones after the
            // position of the answer byte.
            const bool program = body[0] == kProgramFuseIsp || body[0] == kProgramLockIsp;
            // Program bodies hold the command and the instruction (5 bytes). Read bodies put the
            // answer position byte first (6 bytes), and that byte is not used: the answer is
            // always the byte Instruction returns. A program command succeeds only for an
            // instruction Instruction carries out, such as AC 80.
            const auto result = m_chip.Instruction(program ? args : args + 1);
            if (!result) {
                return std::nullopt;
            }
            // This status byte sits inside the data, after the outer status OK that Answer adds.
            return program ? std::vector<std::uint8_t>{kStatusOk}
                           : std::vector<std::uint8_t>{*result, kStatusOk};
        }
        case kSpiMulti: {
            // Transmit count, receive count, first received byte kept, the bytes sent. The chip
            // echoes each byte one byte later and answers in the fourth.
            const std::size_t sent = args[0];
            const std::size_t kept = args[1];
            const std::size_t first = args[2];
            // The body must be exactly the command, three counts and four instruction bytes, 8
            // bytes in all.
            if (sent != kInstructionSize || body.size() != 4 + sent) {
                return std::nullopt;
            }
            const auto result = m_chip.Instruction(args + 3);
            if (!result) {
                return std::nullopt;
            }
            // Each sent byte is echoed one position late, so the first received byte is 0x00 and
            // the third instruction byte is never echoed.
            const std::uint8_t received[kInstructionSize] = {0x00, args[3], args[4], *result};
            std::vector<std::uint8_t> data;
            // Returns kept bytes starting at index first and pads with 0x00 past the fourth. For
            // example, first 3 and kept 2 give the result, then 0x00; kept 0 gives no bytes.
            for (std::size_t i = first; data.size() < kept; ++i) {
                data.push_back(i < kInstructionSize ? received[i] : 0x00);
            }
            data.push_back(kStatusOk);
            return data;
        }
        default:
            return std::nullopt;
    }
}

std::optional<std::vector<std::uint8_t>> Stk500v2BootLoader::Block(
    const std::vector<std::uint8_t>& body) {
    // Program: size (2 bytes), mode, delay, three instructions, two poll values, the data.
    // Read: size (2 bytes), the read instruction.
    const std::uint8_t command = body[0];
    const bool flash = command == kProgramFlashIsp || command == kReadFlashIsp;
    const bool program = command == kProgramFlashIsp || command == kProgramEepromIsp;
    const std::size_t count = BigEndian16(body.data() + 1);
    // A program body must be exactly the 10 leading bytes plus count data bytes. For a read, count
    // + 3 is the size of the reply body (command, status, data, status), which must fit in a
    // message.
    if (program ? body.size() != 10 + count : count + 3 > kMaxBodySize) {
        return std::nullopt;
    }
    // Flash addresses are in words and are doubled to give a byte offset; EEPROM addresses are in
    // bytes.
    std::uint8_t* bytes =
        flash ? m_chip.Bytes(Atmega128Chip::Memory::Flash, 2 * std::size_t{m_address}, count)
              : m_chip.Bytes(Atmega128Chip::Memory::Eeprom, m_address, count);
    if (bytes == nullptr) {
        return std::nullopt;
    }
    // Advanced only after the range is known to fit, so a failed block leaves the address where it
    // was. 256 flash bytes move it on 128 words, so consecutive blocks need no new LOAD_ADDRESS.
    m_address += static_cast<std::uint32_t>(flash ? count / 2 : count);
    if (program) {
        // The data starts after the 10 leading bytes.
        std::copy_n(body.data() + 10, count, bytes);
        return std::vector<std::uint8_t>{};
    }
    std::vector<std::uint8_t> data(bytes, bytes + count);
    data.push_back(kStatusOk);
    return data;
}

}  // namespace zqx::sim
