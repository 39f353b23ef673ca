#pragma once

// The board's boot loader speaking STK500 version 2, the protocol avrdude -c stk500 and
// -c stk500v2 use, to the same ATmega128 (Atmega128Chip, stk500.h) as the version-1 side.
//
// Every command and answer is a message: MESSAGE_START (0x1B), a sequence number, the body size
// (two bytes, high first, 1..275), TOKEN (0x0E), the body and a checksum (the XOR of all bytes
// before it). FrameParser cuts the messages (Stk500v2MessageSize) and SimBoard hands each one to
// Execute(), which appends the answer: a message with the same sequence number whose body
// starts with the command byte and a status, STATUS_CMD_OK (0x00) followed by the data, or
// STATUS_CMD_FAILED (0xC0) when the command cannot be carried out (an unknown parameter, a body
// too short for its command, memory outside the chip, an instruction a boot loader cannot
// carry out); a failed command changes nothing. An unknown command is answered
// STATUS_CMD_UNKNOWN (0xC9), a message with a wrong checksum ANSWER_CKSUM_ERROR (0xB0),
// STATUS_CKSUM_ERROR (0xC1), and neither is carried out.
//
// Commands: SIGN_ON ("STK500_2"), SET_PARAMETER and GET_PARAMETER (the parameters of an STK500
// with firmware 2.10), OSCCAL, LOAD_ADDRESS, ENTER_PROGMODE_ISP, LEAVE_PROGMODE_ISP,
// CHIP_ERASE_ISP, PROGRAM_FLASH_ISP and READ_FLASH_ISP, PROGRAM_EEPROM_ISP and READ_EEPROM_ISP,
// READ_FUSE_ISP, READ_LOCK_ISP, READ_SIGNATURE_ISP and READ_OSCCAL_ISP (their 4-byte
// instruction carried out by the chip), PROGRAM_FUSE_ISP and PROGRAM_LOCK_ISP (refused) and
// SPI_MULTI with one 4-byte instruction.
//
// Addresses: LOAD_ADDRESS sets a 32-bit address, high byte first; bit 31 (load the extended
// address first) is taken off. For flash the address counts words, for EEPROM bytes. Programming
// or reading a block moves the address on past it, so consecutive blocks need one LOAD_ADDRESS.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "sim/boot/stk500.h"

namespace zqx::sim {

namespace stk500v2 {

inline constexpr std::uint8_t kMessageStart = 0x1B;
inline constexpr std::uint8_t kToken = 0x0E;
inline constexpr std::size_t kMaxBodySize = 275;

inline constexpr std::uint8_t kSignOn = 0x01;
inline constexpr std::uint8_t kSetParameter = 0x02;
inline constexpr std::uint8_t kGetParameter = 0x03;
inline constexpr std::uint8_t kOscCal = 0x05;
inline constexpr std::uint8_t kLoadAddress = 0x06;
inline constexpr std::uint8_t kEnterProgmodeIsp = 0x10;
inline constexpr std::uint8_t kLeaveProgmodeIsp = 0x11;
inline constexpr std::uint8_t kChipEraseIsp = 0x12;
inline constexpr std::uint8_t kProgramFlashIsp = 0x13;
inline constexpr std::uint8_t kReadFlashIsp = 0x14;
inline constexpr std::uint8_t kProgramEepromIsp = 0x15;
inline constexpr std::uint8_t kReadEepromIsp = 0x16;
inline constexpr std::uint8_t kProgramFuseIsp = 0x17;
inline constexpr std::uint8_t kReadFuseIsp = 0x18;
inline constexpr std::uint8_t kProgramLockIsp = 0x19;
inline constexpr std::uint8_t kReadLockIsp = 0x1A;
inline constexpr std::uint8_t kReadSignatureIsp = 0x1B;
inline constexpr std::uint8_t kReadOscCalIsp = 0x1C;
inline constexpr std::uint8_t kSpiMulti = 0x1D;

inline constexpr std::uint8_t kStatusOk = 0x00;
inline constexpr std::uint8_t kStatusFailed = 0xC0;
inline constexpr std::uint8_t kStatusChecksumError = 0xC1;
inline constexpr std::uint8_t kStatusUnknown = 0xC9;
inline constexpr std::uint8_t kAnswerChecksumError = 0xB0;

inline constexpr std::uint8_t kParamHardwareVersion = 0x90;
inline constexpr std::uint8_t kParamSoftwareMajor = 0x91;
inline constexpr std::uint8_t kParamSoftwareMinor = 0x92;
inline constexpr std::uint8_t kParamVTarget = 0x94;
inline constexpr std::uint8_t kParamVAdjust = 0x95;
inline constexpr std::uint8_t kParamOscPrescale = 0x96;
inline constexpr std::uint8_t kParamOscCompareMatch = 0x97;
inline constexpr std::uint8_t kParamSckDuration = 0x98;
inline constexpr std::uint8_t kParamTopCardDetect = 0x9A;
inline constexpr std::uint8_t kParamStatus = 0x9C;
inline constexpr std::uint8_t kParamData = 0x9D;
inline constexpr std::uint8_t kParamResetPolarity = 0x9E;
inline constexpr std::uint8_t kParamControllerInit = 0x9F;

}  // namespace stk500v2

// Stk500v2MessageSize's answer for bytes that cannot start a message.
inline constexpr std::size_t kStk500v2NotAMessage = static_cast<std::size_t>(-1);

// The size of the message whose first count bytes are at bytes: 0 while the header is not
// complete, kStk500v2NotAMessage as soon as the bytes cannot start a message (no MESSAGE_START,
// a body size of 0 or above 275, no TOKEN), else header, body and checksum together.
std::size_t Stk500v2MessageSize(const std::uint8_t* bytes, std::size_t count);

// True for the whole message (right checksum) that leaves programming mode and hands the line
// back to the board firmware.
bool Stk500v2LeavesBootLoader(const std::vector<std::uint8_t>& message);

class Stk500v2BootLoader {
public:
    explicit Stk500v2BootLoader(Atmega128Chip& chip);

    // Carries out one whole message and appends the answer message to out.
    void Execute(const std::vector<std::uint8_t>& message, std::vector<std::uint8_t>& out);
    // The board left the boot loader: the next session starts as after a reset (address 0,
    // parameters at their defaults); the memories keep their contents.
    void Restart();

private:
    // The answer body (command byte, status, data) to a body with the right checksum.
    std::vector<std::uint8_t> Answer(const std::vector<std::uint8_t>& body);
    // The data of a successful command; nullopt when it fails.
    std::optional<std::vector<std::uint8_t>> Carry(const std::vector<std::uint8_t>& body);
    std::optional<std::vector<std::uint8_t>> Block(const std::vector<std::uint8_t>& body);

    Atmega128Chip& m_chip;
    std::map<std::uint8_t, std::uint8_t> m_parameters;
    std::uint32_t m_address = 0;  // flash: words, EEPROM: bytes
};

}  // namespace zqx::sim
