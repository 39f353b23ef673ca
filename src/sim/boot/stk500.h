#pragma once

// The board's boot loader: the ATmega128 as the boot loader reaches it (Atmega128Chip) and the
// boot loader's side of the STK500 version 1 protocol (Stk500BootLoader), enough for avrdude
// -c stk500v1 and -c arduino to write, read and verify the flash. stk500v2.h speaks version 2
// to the same chip.
//
// The boot loader shares the serial line with the board firmware. FrameParser cuts its commands
// (Stk500CommandSize says where one ends) and SimBoard hands each whole command to Execute(),
// which appends the answer:
//   - a command the boot loader does not know, or one whose last byte is not Sync_CRC_EOP
//     (0x20), is answered with Resp_STK_NOSYNC (0x15) alone and changes nothing;
//   - every other command is answered Resp_STK_INSYNC (0x14), its data, then Resp_STK_OK (0x10),
//     or Resp_STK_INSYNC, Resp_STK_FAILED (0x11) when it cannot be carried out (an unknown
//     parameter, an unknown memory type, a page outside the memory, an instruction the boot
//     loader does not carry out); a failed command changes nothing.
// Commands: GET_SYNC, GET_SIGN_ON ("AVR STK"), SET_PARAMETER and GET_PARAMETER (the parameters
// of an STK500 with firmware 1.18), SET_DEVICE and SET_DEVICE_EXT (accepted), ENTER_PROGMODE,
// LEAVE_PROGMODE, CHIP_ERASE, LOAD_ADDRESS, UNIVERSAL (one serial programming instruction, see
// Atmega128Chip::Instruction), PROG_PAGE and READ_PAGE ('F' flash, 'E' EEPROM) and READ_SIGN.
//
// Addresses: LOAD_ADDRESS sets a 16-bit address, little-endian. For flash it counts words: a page
// starts at byte 2 * (extended * 0x10000 + address), where extended is the byte the
// load-extended-address instruction (4D 00 x 00) last set, 0 at start; the ATmega128 needs it
// only to be 0, as its 64 Ki words are all reached with 16 bits. For EEPROM it counts bytes. The
// address does not move on after a page: every page is preceded by its own LOAD_ADDRESS.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace zqx::sim {

namespace stk500 {

inline constexpr std::uint8_t kGetSync = 0x30;
inline constexpr std::uint8_t kGetSignOn = 0x31;
inline constexpr std::uint8_t kSetParameter = 0x40;
inline constexpr std::uint8_t kGetParameter = 0x41;
inline constexpr std::uint8_t kSetDevice = 0x42;
inline constexpr std::uint8_t kSetDeviceExt = 0x45;
inline constexpr std::uint8_t kEnterProgmode = 0x50;
inline constexpr std::uint8_t kLeaveProgmode = 0x51;
inline constexpr std::uint8_t kChipErase = 0x52;
inline constexpr std::uint8_t kLoadAddress = 0x55;
inline constexpr std::uint8_t kUniversal = 0x56;
inline constexpr std::uint8_t kProgPage = 0x64;
inline constexpr std::uint8_t kReadPage = 0x74;
inline constexpr std::uint8_t kReadSign = 0x75;

inline constexpr std::uint8_t kSyncCrcEop = 0x20;

inline constexpr std::uint8_t kOk = 0x10;
inline constexpr std::uint8_t kFailed = 0x11;
inline constexpr std::uint8_t kInSync = 0x14;
inline constexpr std::uint8_t kNoSync = 0x15;

inline constexpr std::uint8_t kParamHardwareVersion = 0x80;
inline constexpr std::uint8_t kParamSoftwareMajor = 0x81;
inline constexpr std::uint8_t kParamSoftwareMinor = 0x82;
inline constexpr std::uint8_t kParamVTarget = 0x84;
inline constexpr std::uint8_t kParamVAdjust = 0x85;
inline constexpr std::uint8_t kParamOscPrescale = 0x86;
inline constexpr std::uint8_t kParamOscCompareMatch = 0x87;
inline constexpr std::uint8_t kParamSckDuration = 0x89;
inline constexpr std::uint8_t kParamTopCardDetect = 0x98;

inline constexpr std::uint8_t kMemoryFlash = 'F';
inline constexpr std::uint8_t kMemoryEeprom = 'E';

}  // namespace stk500

inline constexpr std::size_t kFlashSize = 0x20000;
inline constexpr std::size_t kEepromSize = 0x1000;
inline constexpr std::array<std::uint8_t, 3> kAtmega128Signature = {0x1E, 0x97, 0x02};

// The ATmega128's memories, 0xFF when erased, which outlive the boot loader's sessions, and the
// serial programming instructions a boot loader can carry out on it. A page written replaces the
// bytes it covers, as the boot loader erases each page before it programs it.
class Atmega128Chip {
public:
    enum class Memory { Flash, Eeprom };

    Atmega128Chip();

    const std::vector<std::uint8_t>& Flash() const { return m_flash; }
    const std::vector<std::uint8_t>& Eeprom() const { return m_eeprom; }
    // Copies image into the flash from address 0; false (nothing copied) when it is larger than
    // the flash.
    bool LoadFlash(std::string_view image);
    // Erases flash and EEPROM (the EEPROM is not saved: the EESAVE fuse is unprogrammed).
    void Erase();

    // The count bytes of memory from byte offset, or nullptr when they do not all fit.
    std::uint8_t* Bytes(Memory memory, std::size_t offset, std::size_t count);

    // Carries out one 4-byte serial programming instruction and returns the byte the chip sends
    // back during its fourth byte: the signature (30 xx 0n xx), the calibration bytes
    // (38 xx 0n xx), the low, high and extended fuses (50 00, 58 08, 50 08) and the lock bits
    // (58 00), chip erase (AC 80) and load extended address (4D 00 x 00, which sets
    // ExtendedAddress()). nullopt for the rest (fuse and lock writes, byte-wise memory access),
    // which a boot loader cannot do; nothing changes then.
    std::optional<std::uint8_t> Instruction(const std::uint8_t* instruction);
    std::uint8_t ExtendedAddress() const { return m_extendedAddress; }
    // A new session: the extended address is 0 again.
    void ResetExtendedAddress() { m_extendedAddress = 0; }

private:
    std::vector<std::uint8_t> m_flash;
    std::vector<std::uint8_t> m_eeprom;
    std::uint8_t m_extendedAddress = 0;
};

// GET_PARAMETER (newValue empty) or SET_PARAMETER on a boot loader's parameter table (version 1
// and version 2 have their own): the answer data, the value for a get and nothing for a set;
// nullopt, changing nothing, for a parameter not in the table.
std::optional<std::vector<std::uint8_t>> AccessParameter(
    std::map<std::uint8_t, std::uint8_t>& parameters, std::uint8_t parameter,
    std::optional<std::uint8_t> newValue);

// The size of the command whose first count bytes are at bytes (command byte, arguments and
// Sync_CRC_EOP), or 0 while it cannot be told yet: SET_DEVICE_EXT sends a byte that counts itself
// and its arguments, PROG_PAGE two bytes (high first) that count its data. A command byte the
// boot loader does not know is a command of one byte, so that a host that sends GET_SYNC again
// is in step at once. count must be at least 1.
std::size_t Stk500CommandSize(const std::uint8_t* bytes, std::size_t count);

// True for the command that ends programming and hands the line back to the board firmware.
bool Stk500LeavesBootLoader(const std::vector<std::uint8_t>& command);

class Stk500BootLoader {
public:
    explicit Stk500BootLoader(Atmega128Chip& chip);

    // Carries out one whole command and appends its answer to out.
    void Execute(const std::vector<std::uint8_t>& command, std::vector<std::uint8_t>& out);
    // The board left the boot loader: the next session starts as after a reset (addresses 0,
    // parameters at their defaults); the memories keep their contents.
    void Restart();

private:
    // The answer between Resp_STK_INSYNC and Resp_STK_OK; nullopt when the command fails.
    std::optional<std::vector<std::uint8_t>> Answer(const std::vector<std::uint8_t>& command);

    Atmega128Chip& m_chip;
    std::map<std::uint8_t, std::uint8_t> m_parameters;
    std::uint16_t m_address = 0;  // flash: words, EEPROM: bytes
};

}  // namespace zqx::sim
