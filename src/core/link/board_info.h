#pragma once

// What the controller board reports about itself ("I" "H", two information blocks), decoded and
// turned into the texts of the robot information window, and the procedure that reads it.
//
// First block (40 bytes, little-endian): CPU code (2), board code (2), robot registration (4),
// vendor code (4), project id (4), ROM KB (2), RAM KB (2), firmware version (4), data format
// version (4), serial number (4), 8 unused bytes. Second block (32 bytes): eight 32-bit
// peripheral words: G-sensor, gyro, controller, console, servo, battery, LED, sound.
//
// The connect sequence accepts a board only when bit 0 of its CPU code and bit 2 of its board
// code are set and its data format version is exactly 121200 (IsConnectableBoard).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/link/link_procedure.h"
#include "core/link/protocol.h"

namespace zqx {

inline constexpr std::uint32_t kRequiredFormatVersion = 121200;
inline constexpr std::uint32_t kRegistrationNotSet = 0;
inline constexpr std::uint32_t kRegistrationSet = 1;
inline constexpr std::uint32_t kRegistrationAnyType = 0x80000000u;

// The two blocks as they arrive.
struct BoardInfoBlocks {
    std::array<std::uint8_t, kBoardInfoBlock1Size> first{};
    std::array<std::uint8_t, kBoardInfoBlock2Size> second{};

    bool operator==(const BoardInfoBlocks&) const = default;
};

// Positions of the peripheral words in the second block.
enum class Peripheral : int {
    GSensor = 0,
    Gyro = 1,
    Controller = 2,
    Console = 3,
    Servo = 4,
    Battery = 5,
    Led = 6,
    Sound = 7,
};
inline constexpr int kPeripheralCount = 8;

// The fields of the two blocks.
struct BoardInfo {
    std::uint16_t CpuCode = 0;    // 1 = ATmega128
    std::uint16_t BoardCode = 0;  // 1 ZQX-70, 2 ZQX-71, 4 ZQX-70 with gyro
    std::uint32_t Registration = 0;
    std::uint32_t Vendor = 0;
    std::int32_t ProjectId = 0;  // the project id registered in the board
    std::uint16_t RomKb = 0;
    std::uint16_t RamKb = 0;
    std::uint32_t Firmware = 0;       // decimal-coded version
    std::uint32_t FormatVersion = 0;  // decimal-coded version
    std::uint32_t SerialNumber = 0;   // 0 = none
    std::array<std::uint32_t, kPeripheralCount> Peripherals{};

    std::uint32_t PeripheralWord(Peripheral p) const {
        return Peripherals[static_cast<std::size_t>(p)];
    }
};

BoardInfo DecodeBoardInfo(const BoardInfoBlocks& blocks);

// The board kind the editor works with: CPU code bit 0, board code bit 2, format 121200.
bool IsConnectableBoard(const BoardInfo& info);

// ---- texts of the robot information window ------------------------------------------------

// The field texts before anything was read.
inline constexpr const char* kInfoFieldUnknown = "Unknown";

// The values of the window's fields (its captions "CPU:", "Family:", ... are the window's) and
// the lines of its list box.
struct BoardInfoTexts {
    std::string Cpu = kInfoFieldUnknown;  // "CPU:", the board
    std::string Family = kInfoFieldUnknown;
    std::string Rom = kInfoFieldUnknown;
    std::string Ram = kInfoFieldUnknown;
    std::string Firmware = kInfoFieldUnknown;
    std::string Format = kInfoFieldUnknown;
    std::string Frame = kInfoFieldUnknown;
    std::string Vendor = kInfoFieldUnknown;  // "Vender:"
    std::vector<std::string> Peripherals;

    bool operator==(const BoardInfoTexts&) const = default;
};

// "%d.%d.%d.%d-%02d" of v / 100000, v % 100000 / 10000, v % 10000 / 1000, v % 1000 / 100,
// v % 100: 121200 -> "1.2.1.2-00".
std::string BoardVersionText(std::uint32_t version);
// The suffixes of a peripheral word, e.g. ": ON-BOARD: RS232C" for 0x01010000.
std::string PeripheralSuffixes(std::uint32_t word);
// All field texts and list lines for what the board reported.
BoardInfoTexts MakeBoardInfoTexts(const BoardInfo& info);
// The window's status line: message 81 when the connect sequence found the board of the wrong
// kind, else empty.
std::string BoardInfoStatusLine(bool wrongKind, Language language);

// ---- reading the robot information --------------------------------------------------------

enum class RobotInfoStatus : int {
    Ok = 0,
    OpenFailed = 1,  // the port could not be opened (message 65)
    NoAnswer = 2,    // the board did not answer the ping (message 65)
    ReadFailed = 3,  // no information block came (message 65)
};

struct RobotInfoReading {
    RobotInfoStatus status = RobotInfoStatus::Ok;
    BoardInfoBlocks blocks;  // as read (partly filled blocks count); zero unless status is Ok
    BoardInfoTexts texts;    // "Unknown" fields and no list lines unless status is Ok
};

// What the information window does when it opens and at every "Update". With `connectedPort`
// (the robot port while connected) it reads through that port and leaves it open. Without it,
// it opens the port itself with `open`, drains 200 ms and pings; when the board does not
// answer it sends the attention byte, waits 3000 ms and pings again; then it reads, drains
// 100 ms and closes the port it opened. Failures to open, to get a ping answer or to read the
// blocks report message 65. `reverse` is not needed: no servo is addressed.
RobotInfoReading ReadRobotInformation(SerialPort* connectedPort, const PortOpener& open,
                                      LinkReporter& reporter, Clock& clock = RealClock());

}  // namespace zqx
