/*
 * Decodes the two information blocks a controller board sends, tests whether the board is of the
 * kind the editor connects to, and turns the fields into the information window's texts.
 * ReadRobotInformation either uses a connected port as it is or opens, drains and pings one
 * itself. It then reads the blocks, passes them through DecodeBoardInfo and MakeBoardInfoTexts,
 * drains, and closes only a port it opened.
 */
#include "core/link/board_info.h"

#include <cstdio>

#include "core/base/ui_text.h"
#include "core/link/robot_port.h"

namespace zqx {
namespace {

// Settle times: the drain after opening, the wait after the attention byte before the second ping,
// and the drain before closing.
constexpr int kInfoOpenDrainMs = 200;
constexpr int kAttentionWaitMs = 3000;
constexpr int kFinalDrainMs = 100;

// Little-endian: bytes 0x34 0x12 give 0x1234.
std::uint16_t U16At(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t U32At(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool Bit(std::uint32_t word, int bit) {
    return (word >> bit) & 1u;
}

// True when any of the bits first..last is set.
bool AnyBit(std::uint32_t word, int first, int last) {
    for (int bit = first; bit <= last; ++bit) {
        if (Bit(word, bit)) {
            return true;
        }
    }
    return false;
}

std::string BoardName(std::uint16_t boardCode) {
    switch (boardCode) {
        case 1:
            return "ZQX-70";
        case 2:
            return "ZQX-71";
        case 4:
            return "ZQX-70 jryo";
        default:
            return "Unkown";
    }
}

// Only a registered board maps its vendor code to a frame name. The not-set and any-type
// registrations have their own texts, and any other registration gets the fallback.
std::string FrameName(std::uint32_t vendor, std::uint32_t registration) {
    if (registration == kRegistrationSet) {
        switch (vendor) {
            case 1:
                return "Dorn5B";
            case 2:
                return "TW-380";
            case 3:
                return "MXL-4";
            default:
                return "Unkown";
        }
    }
    if (registration == kRegistrationNotSet) {
        return "NOT SET";
    }
    if (registration == kRegistrationAnyType) {
        return "ANY TYPE";
    }
    return "Unkown";
}

std::string VendorName(std::uint32_t vendor) {
    switch (vendor) {
        case 0:
            return "NOT SET";
        case 1:
        case 3:
            return "KOVANE";
        case 2:
            return "QRT";
        default:
            return "Unkown";
    }
}

std::string KbText(std::uint16_t kb) {
    return std::to_string(kb) + " (KB)";
}

}  // namespace

// Reads fixed offsets in the first block and eight consecutive 4-byte words in the second, with no
// validation, so all-zero blocks decode to all-zero fields.
BoardInfo DecodeBoardInfo(const BoardInfoBlocks& blocks) {
    const std::uint8_t* a = blocks.first.data();
    BoardInfo info;
    info.CpuCode = U16At(a + 0);
    info.BoardCode = U16At(a + 2);
    info.Registration = U32At(a + 4);
    info.Vendor = U32At(a + 8);
    // The raw word is reinterpreted as signed, so bytes FF FF FF FF give -1.
    info.ProjectId = static_cast<std::int32_t>(U32At(a + 12));
    info.RomKb = U16At(a + 16);
    info.RamKb = U16At(a + 18);
    info.Firmware = U32At(a + 20);
    info.FormatVersion = U32At(a + 24);
    info.SerialNumber = U32At(a + 28);
    for (int i = 0; i < kPeripheralCount; ++i) {
        info.Peripherals[static_cast<std::size_t>(i)] = U32At(blocks.second.data() + 4 * i);
    }
    return info;
}

// These are bit tests on the two codes, so board code 4 or 5 passes and 1 or 2 do not. The format
// version must match exactly.
bool IsConnectableBoard(const BoardInfo& info) {
    return (info.CpuCode & 0x1) != 0 && (info.BoardCode & 0x4) != 0 &&
           info.FormatVersion == kRequiredFormatVersion;
}

std::string BoardVersionText(std::uint32_t v) {
    char text[64];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u-%02u", v / 100000, v % 100000 / 10000,
                  v % 10000 / 1000, v % 1000 / 100, v % 100);
    return text;
}

// Location comes from bits 16 to 19, attachment from bits 24 to 31, then NOUSE for bit 19. For
// example 0x02020000 gives ": OPTION: RS485".
std::string PeripheralSuffixes(std::uint32_t w) {
    std::string s;
    // Where the device sits.
    if (Bit(w, 16)) {
        s += ": ON-BOARD";
    } else if (Bit(w, 17)) {
        s += ": OPTION";
    } else if (!AnyBit(w, 16, 19)) {
        s += ": NO";
    }
    // How it is attached.
    if (Bit(w, 24)) {
        s += ": RS232C";
    } else if (Bit(w, 25)) {
        s += ": RS485";
    } else if (Bit(w, 26)) {
        s += ": SPI";
    } else if (Bit(w, 31) && !Bit(w, 16)) {
        s += ": EXCLUSIVE";
    } else if (AnyBit(w, 24, 31)) {
        s += ": NO";
    } else {
        s += ": UNKNOWN";
    }
    if (Bit(w, 19)) {
        s += ": NOUSE";
    }
    return s;
}

BoardInfoTexts MakeBoardInfoTexts(const BoardInfo& info) {
    BoardInfoTexts t;
    // Only CPU code 1 fills family and CPU; otherwise the CPU field keeps its default.
    if (info.CpuCode == 1) {
        t.Family = "ATmega128";
        t.Cpu = BoardName(info.BoardCode);
    } else {
        t.Family = "Unkown";  // the board field keeps "Unknown"
    }
    t.Frame = FrameName(info.Vendor, info.Registration);
    t.Vendor = VendorName(info.Vendor);
    t.Rom = KbText(info.RomKb);
    t.Ram = KbText(info.RamKb);
    t.Firmware = BoardVersionText(info.Firmware);
    t.Format = BoardVersionText(info.FormatVersion);

    // Zero means no serial number, so the list then starts with the peripherals; the number prints
    // as eight hex digits.
    if (info.SerialNumber != 0) {
        char number[32];
        std::snprintf(number, sizeof number, "NUMBER: %08x", info.SerialNumber);
        t.Peripherals.emplace_back(number);
    }
    const std::pair<const char*, Peripheral> plain[] = {
        {"G-SENSOR", Peripheral::GSensor},      {"GYRO", Peripheral::Gyro},
        {"CONTROLLER", Peripheral::Controller}, {"CONSOLE", Peripheral::Console},
        {"SERVO", Peripheral::Servo},           {"LED", Peripheral::Led},
    };
    for (const auto& [name, which] : plain) {
        t.Peripherals.push_back(name + PeripheralSuffixes(info.PeripheralWord(which)));
    }
    const std::uint32_t sound = info.PeripheralWord(Peripheral::Sound);
    t.Peripherals.push_back("SOUND" + PeripheralSuffixes(sound) +
                            (Bit(sound, 0) ? ": BUZZER" : ": UNKNOWN"));
    // The battery line uses only bit 0; its location and attachment bits are not shown.
    t.Peripherals.push_back(
        std::string("BUTTERY") +
        (Bit(info.PeripheralWord(Peripheral::Battery), 0) ? ": LIPO" : ": UNKNOWN"));
    return t;
}

std::string BoardInfoStatusLine(bool wrongKind, Language language) {
    return wrongKind ? GetUIText(kMsgWrongRobotKind, language) : std::string();
}

RobotInfoReading ReadRobotInformation(SerialPort* connectedPort, const PortOpener& open,
                                      LinkReporter& reporter, Clock& clock) {
    RobotInfoReading reading;
    std::unique_ptr<SerialPort> own;
    SerialPort* port = connectedPort;
    // own holds a port only when this call opened it; with connectedPort given there is no open,
    // drain or ping.
    if (port == nullptr) {
        own = open ? open(clock) : nullptr;
        if (!own) {
            ReportOpenFailure(reporter);
            reading.status = RobotInfoStatus::OpenFailed;
            return reading;
        }
        port = own.get();
        const RobotLink link(port, clock);
        DrainPort(port, kInfoOpenDrainMs, clock);
        // One retry: after a failed ping, the attention byte and the wait come before a second
        // ping, and if that fails too the port opened here is closed.
        if (!BoardPing(link)) {
            BoardAttention(link);
            clock.SleepMs(kAttentionWaitMs);
            if (!BoardPing(link)) {
                reporter.Message({kMsgConnectFailed, {}});
                CloseRobotPort(own);
                reading.status = RobotInfoStatus::NoAnswer;
                return reading;
            }
        }
    }

    const RobotLink link(port, clock);
    BoardInfoBlocks blocks;
    // A result below 1 is failure: blocks and texts keep their defaults, so the caller sees zeros
    // and the default texts.
    if (BoardReadInfo(link, blocks.first, blocks.second) < 1) {
        reporter.Message({kMsgConnectFailed, {}});
        reading.status = RobotInfoStatus::ReadFailed;
    } else {
        reading.blocks = blocks;
        reading.texts = MakeBoardInfoTexts(DecodeBoardInfo(blocks));
    }
    // Drains on success and on read failure alike, for either kind of port.
    DrainPort(port, kFinalDrainMs, clock);
    // Closing a port cannot fail here (CloseRobotPort always succeeds), so the "disconnecting
    // failed" message never arises.
    CloseRobotPort(own);
    return reading;
}

}  // namespace zqx
