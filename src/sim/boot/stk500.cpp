/*
 * Simulates an ATmega128 as seen from its boot loader, together with the boot loader's half of
 * STK500 version 1. Stk500CommandSize lets the framing layer cut out whole commands. Execute then
 * checks the framing, asks Answer for the data, and wraps it as INSYNC data OK, INSYNC FAILED, or
 * a lone NOSYNC. Answer keeps the loaded address and parameter table per session and reaches
 * memory through Atmega128Chip, whose flash and EEPROM keep their contents across Restart.
 */
#include "sim/boot/stk500.h"

#include <algorithm>

namespace zqx::sim {

namespace {

using namespace stk500;

constexpr std::uint8_t kErased = 0xFF;
constexpr std::string_view kSignOn = "AVR STK";

// Serial programming instructions (first byte, and second where it tells more).
constexpr std::uint8_t kReadSignatureByte = 0x30;
constexpr std::uint8_t kReadCalibrationByte = 0x38;
constexpr std::uint8_t kReadFuseLow = 0x50;   // 50 00: low fuse, 50 08: extended fuse
constexpr std::uint8_t kReadFuseHigh = 0x58;  // 58 08: high fuse, 58 00: lock bits
constexpr std::uint8_t kUpperFuseBit = 0x08;
constexpr std::uint8_t kProgrammingEnable = 0xAC;
constexpr std::uint8_t kChipEraseSecond = 0x80;
constexpr std::uint8_t kLoadExtendedAddress = 0x4D;

constexpr std::uint8_t kLowFuse = 0xFF;       // external crystal, brown-out detection off
constexpr std::uint8_t kHighFuse = 0xCC;      // 1 Ki-word boot section, reset into it
constexpr std::uint8_t kExtendedFuse = 0xFF;  // no ATmega103 mode, watchdog not forced on
constexpr std::uint8_t kLockBits = 0xEF;      // SPM may not write the boot section
constexpr std::uint8_t kCalibration = 0xA8;   // internal oscillator calibration

// The parameters GET_PARAMETER knows and their values after a reset: an STK500 hardware 2 with
// firmware 1.18 and no top card, 5.0 V target and reference voltages, 3.686 MHz oscillator,
// fastest programming clock.
const std::map<std::uint8_t, std::uint8_t>& DefaultParameters() {
    // Built once. Each boot loader copies it, so SET_PARAMETER changes only that loader's table
    // and Restart can copy the defaults back.
    static const std::map<std::uint8_t, std::uint8_t> parameters = {
        {kParamHardwareVersion, 2}, {kParamSoftwareMajor, 1}, {kParamSoftwareMinor, 18},
        {kParamVTarget, 50},        {kParamVAdjust, 50},      {kParamOscPrescale, 1},
        {kParamOscCompareMatch, 0}, {kParamSckDuration, 0},   {kParamTopCardDetect, 0xFF},
    };
    return parameters;
}

// High byte first, which is how the PROG_PAGE and READ_PAGE size fields are sent.
std::size_t BigEndian16(const std::uint8_t* at) {
    return (static_cast<std::size_t>(at[0]) << 8) | at[1];
}

}  // namespace

Atmega128Chip::Atmega128Chip() : m_flash(kFlashSize, kErased), m_eeprom(kEepromSize, kErased) {}

// Bytes past the image keep what the flash held before, which is 0xFF after construction or Erase.
bool Atmega128Chip::LoadFlash(std::string_view image) {
    if (image.size() > m_flash.size()) {
        return false;
    }
    std::copy(image.begin(), image.end(), m_flash.begin());
    return true;
}

void Atmega128Chip::Erase() {
    std::fill(m_flash.begin(), m_flash.end(), kErased);
    std::fill(m_eeprom.begin(), m_eeprom.end(), kErased);
}

std::uint8_t* Atmega128Chip::Bytes(Memory memory, std::size_t offset, std::size_t count) {
    std::vector<std::uint8_t>& bytes = memory == Memory::Flash ? m_flash : m_eeprom;
    // Written as count > size - offset rather than offset + count > size, so a huge count cannot
    // wrap around; a zero count at offset == size still yields a non-null end pointer.
    if (offset > bytes.size() || count > bytes.size() - offset) {
        return nullptr;
    }
    return bytes.data() + offset;
}

std::optional<std::uint8_t> Atmega128Chip::Instruction(const std::uint8_t* instruction) {
    const std::uint8_t first = instruction[0];
    const std::uint8_t second = instruction[1];
    const std::uint8_t third = instruction[2];
    switch (first) {
        case kReadSignatureByte: {
            // Only the low two bits of the third byte pick the byte; index 3 is past the three
            // signature bytes and answers 0x00.
            const std::size_t index = third & 0x03;
            return index < kAtmega128Signature.size() ? kAtmega128Signature[index] : 0x00;
        }
        case kReadCalibrationByte:
            // The same byte is returned whatever calibration index is asked for.
            return kCalibration;
        case kReadFuseLow:
            // Bit 3 of the second byte selects the upper fuse: 50 08 reads the extended fuse, 50
            // 00 the low fuse.
            return (second & kUpperFuseBit) != 0 ? kExtendedFuse : kLowFuse;
        case kReadFuseHigh:
            return (second & kUpperFuseBit) != 0 ? kHighFuse : kLockBits;
        case kLoadExtendedAddress:
            m_extendedAddress = third;
            return 0x00;
        case kProgrammingEnable:
            // Only the chip-erase form is carried out; any other second byte fails without
            // erasing.
            if (second == kChipEraseSecond) {
                Erase();
                return 0x00;
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<std::vector<std::uint8_t>> AccessParameter(
    std::map<std::uint8_t, std::uint8_t>& parameters, std::uint8_t parameter,
    std::optional<std::uint8_t> newValue) {
    const auto entry = parameters.find(parameter);
    if (entry == parameters.end()) {
        return std::nullopt;
    }
    if (!newValue) {
        // A get answers with the one stored byte; a set answers with no data, so Execute emits
        // just INSYNC OK.
        return std::vector<std::uint8_t>{entry->second};
    }
    entry->second = *newValue;
    return std::vector<std::uint8_t>{};
}

std::size_t Stk500CommandSize(const std::uint8_t* bytes, std::size_t count) {
    switch (bytes[0]) {
        case kGetSync:
        case kGetSignOn:
        case kEnterProgmode:
        case kLeaveProgmode:
        case kChipErase:
        case kReadSign:
            // The command byte plus Sync_CRC_EOP.
            return 2;
        case kGetParameter:
            return 3;
        case kSetParameter:
        case kLoadAddress:
            return 4;
        case kReadPage:
            return 5;
        case kUniversal:
            return 6;
        case kSetDevice:
            // The command, 20 device parameter bytes and EOP.
            return 22;
        case kSetDeviceExt:
            // The size byte counts itself and the arguments; a size of 0 still has its EOP.
            return count < 2 ? 0 : 2 + std::max<std::size_t>(bytes[1], 1);
        case kProgPage:
            // Command, two size bytes, memory type, data, EOP.
            return count < 3 ? 0 : 5 + BigEndian16(bytes + 1);
        default:
            // A one-byte command is shorter than two bytes, so Execute answers it with NOSYNC.
            return 1;
    }
}

bool Stk500LeavesBootLoader(const std::vector<std::uint8_t>& command) {
    // Requires the same exact size and EOP that Execute checks, so only a well-formed
    // LEAVE_PROGMODE qualifies.
    return command.size() == 2 && command[0] == kLeaveProgmode && command[1] == kSyncCrcEop;
}

Stk500BootLoader::Stk500BootLoader(Atmega128Chip& chip)
    : m_chip(chip), m_parameters(DefaultParameters()) {}

void Stk500BootLoader::Restart() {
    // Only per-session state returns to its reset values; the chip's memories are untouched.
    m_parameters = DefaultParameters();
    m_address = 0;
    m_chip.ResetExtendedAddress();
}

void Stk500BootLoader::Execute(const std::vector<std::uint8_t>& command,
                               std::vector<std::uint8_t>& out) {
    // This check also protects Answer: once command.size() equals Stk500CommandSize, every
    // argument byte Answer indexes is present.
    if (command.size() < 2 || Stk500CommandSize(command.data(), command.size()) != command.size() ||
        command.back() != kSyncCrcEop) {
        out.push_back(kNoSync);
        return;
    }
    // Computed before anything is appended, so INSYNC is followed either by the data and OK or by
    // FAILED alone.
    const auto answer = Answer(command);
    out.push_back(kInSync);
    if (!answer) {
        out.push_back(kFailed);
        return;
    }
    out.insert(out.end(), answer->begin(), answer->end());
    out.push_back(kOk);
}

std::optional<std::vector<std::uint8_t>> Stk500BootLoader::Answer(
    const std::vector<std::uint8_t>& command) {
    const std::uint8_t* args = command.data() + 1;
    switch (command[0]) {
        case kGetSync:
        case kSetDevice:
        case kSetDeviceExt:
            return std::vector<std::uint8_t>{};
        case kGetSignOn:
            return std::vector<std::uint8_t>(kSignOn.begin(), kSignOn.end());
        case kGetParameter:
            return AccessParameter(m_parameters, args[0], std::nullopt);
        case kSetParameter:
            return AccessParameter(m_parameters, args[0], args[1]);
        case kEnterProgmode:
        case kLeaveProgmode:  // SimBoard hands the line back to the board after it
            return std::vector<std::uint8_t>{};
        case kChipErase:
            m_chip.Erase();
            return std::vector<std::uint8_t>{};
        case kLoadAddress:
            // Little-endian, unlike the page size: the bytes 00 02 load 0x0200.
            m_address = static_cast<std::uint16_t>(args[0] | (args[1] << 8));
            return std::vector<std::uint8_t>{};
        case kUniversal: {
            const auto result = m_chip.Instruction(args);
            if (!result) {
                return std::nullopt;
            }
            return std::vector<std::uint8_t>{*result};
        }
        case kProgPage:
        case kReadPage: {
            const std::size_t count = BigEndian16(args);
            const std::uint8_t type = args[2];
            std::uint8_t* bytes = nullptr;
            if (type == kMemoryFlash) {
                // Flash addresses count words. With extended 0 and address 0x0200, the page starts
                // at byte 0x400. With extended 1, it points at byte 0x20000, the end of the flash,
                // so any non-empty page fails there.
                const std::size_t word =
                    (static_cast<std::size_t>(m_chip.ExtendedAddress()) << 16) | m_address;
                bytes = m_chip.Bytes(Atmega128Chip::Memory::Flash, 2 * word, count);
            } else if (type == kMemoryEeprom) {
                bytes = m_chip.Bytes(Atmega128Chip::Memory::Eeprom, m_address, count);
            }
            if (bytes == nullptr) {
                return std::nullopt;
            }
            if (command[0] == kProgPage) {
                // The data follows the memory type byte, and Execute's size check guarantees that
                // count bytes are there.
                std::copy_n(args + 3, count, bytes);
                return std::vector<std::uint8_t>{};
            }
            // A READ_PAGE of 0 bytes inside the memory answers INSYNC OK with no data.
            return std::vector<std::uint8_t>(bytes, bytes + count);
        }
        case kReadSign:
            return std::vector<std::uint8_t>(kAtmega128Signature.begin(),
                                             kAtmega128Signature.end());
        default:
            return std::nullopt;
    }
}

}  // namespace zqx::sim
