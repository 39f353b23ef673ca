#pragma once

// The Intel HEX file handed to the flash programmer. The data transfer window writes the flash
// image with base address 0x10000 into "Data/System/trnsFLS0.hex" of the program folder.
//
// File: one record per line, ":" + count + address + type + data + checksum in upper-case hex
// digits, each line ended by CR LF; the checksum is the two's complement of the low byte of the
// sum of the record's bytes. Records in order:
// - an extended segment address record (type 02, data = segment = address >> 4) whenever the next
//   byte's address does not fit the 16-bit offset of the current segment (the segment starts at
//   0, so a block at base 0x10000 begins with ":020000021000EC");
// - data records (type 00) of up to 16 bytes; a record never runs past offset 0xFFFF of its
//   segment, so every byte lands at its own address;
// - a start segment address record (type 03) with base >> 4 and base & 0xFFFF;
// - the end record ":00000001FF".
// The whole text is formatted into one buffer and written with one write into a temporary file
// beside the target, then renamed over it: a failed write leaves no partial file and keeps any
// older file at the path.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace zqx {

// Highest flash byte address a HEX file may address (1 MB).
inline constexpr std::uint32_t kHexMaxAddress = 0xFFFFF;

enum class HexStatus : int {
    Ok = 0,
    OutOfMemory = -1,   // the text could not be allocated
    CannotCreate = -2,  // the file cannot be created
    WriteFailed = -3,   // the file could not be written completely (or not renamed into place)
    AddressRange = -4,  // the base address or the last byte's address is above 0xFFFFF
};

struct HexText {
    HexStatus status = HexStatus::Ok;
    std::string text;  // empty unless Ok
};

// The HEX text of data placed at base. Refused (AddressRange) when base + size - 1 (or base for
// empty data) is above 0xFFFFF.
HexText FormatIntelHex(std::span<const std::uint8_t> data, std::uint32_t base);

// Writes FormatIntelHex(data, base) to path; nothing is written when formatting is refused.
HexStatus WriteIntelHex(std::span<const std::uint8_t> data, const std::filesystem::path& path,
                        std::uint32_t base);

}  // namespace zqx
