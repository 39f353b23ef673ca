/*
 * Checks the Intel HEX text that FormatIntelHex builds and the files that WriteIntelHex writes. It
 * covers exact records for small blocks, how data is split at 64 KB segment boundaries, the shape
 * of a full flash image, refusal of ranges past the 20-bit address space, what a failed write
 * leaves on disk, and a round trip through srec_cat. Counting and RandomBytes give reproducible
 * data, and Lines splits the text on CR LF so records can be compared one by one.
 */
#include "core/link/intel_hex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/link/flash_image.h"
#include "support/file_faults.h"
#include "support/scratch_dir.h"

namespace zqx {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScratchDir;

// Gives the bytes 0, 1, 2 and so on; the uint8_t counter wraps after 255, so longer blocks repeat
// the pattern every 256 bytes.
std::vector<std::uint8_t> Counting(std::size_t n) {
    std::vector<std::uint8_t> data(n);
    std::iota(data.begin(), data.end(), std::uint8_t{0});
    return data;
}

// The fixed seed makes the data the same on every run, so a failing case can be repeated; each
// byte is the low 8 bits of one generator output.
std::vector<std::uint8_t> RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<std::uint8_t> data(n);
    for (std::uint8_t& b : data) {
        b = static_cast<std::uint8_t>(gen() & 0xFF);
    }
    return data;
}

// Splits only on CR LF. A last piece without CR LF gets a marker appended, so a missing or bare-LF
// terminator makes the comparison fail instead of going unnoticed; empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(IntelHex, RecordsOfSmallBlocks) {
    // 20 bytes at 0x10000: one segment record, a 16-byte and a 4-byte record, start, end.
    const HexText at64k = FormatIntelHex(Counting(20), 0x10000);
    ASSERT_EQ(at64k.status, HexStatus::Ok);
    // 0x10000 is segment 0x1000 times 16, so the data records use offsets 0000 and 0010; each
    // record ends with the byte that makes its byte sum zero modulo 256, e.g. 0x100 - (02+02+10) =
    // 0xEC.
    EXPECT_EQ(at64k.text,
              ":020000021000EC\r\n"
              ":10000000000102030405060708090A0B0C0D0E0F78\r\n"
              ":0400100010111213A6\r\n"
              ":0400000310000000E9\r\n"
              ":00000001FF\r\n");

    // Below 64 KB no segment record is needed; digits are upper case.
    const std::vector<std::uint8_t> bytes = {0xAB, 0xCD, 0xEF};
    const HexText low = FormatIntelHex(bytes, 0x1230);
    ASSERT_EQ(low.status, HexStatus::Ok);
    EXPECT_EQ(low.text,
              ":03123000ABCDEF54\r\n"
              ":040000030123123093\r\n"
              ":00000001FF\r\n");

    const HexText empty = FormatIntelHex({}, 0x10000);
    ASSERT_EQ(empty.status, HexStatus::Ok);
    // With no data there is no segment record, only the start and end records.
    EXPECT_EQ(empty.text, ":0400000310000000E9\r\n:00000001FF\r\n");
}

// A record never runs past offset 0xFFFF of its segment, and a base that is not a multiple of 16
// keeps its low digit in the record address, so every byte lands at its own address.
TEST(IntelHex, SegmentsKeepEveryByteAtItsAddress) {
    const HexText across = FormatIntelHex(Counting(16), 0xFFF8);
    ASSERT_EQ(across.status, HexStatus::Ok);
    // Offsets FFF8..FFFF take the first 8 bytes, then a segment record moves to 0x10000 and the
    // last 8 bytes start at offset 0000.
    EXPECT_EQ(Lines(across.text),
              (std::vector<std::string>{":08FFF8000001020304050607E5", ":020000021000EC",
                                        ":0800000008090A0B0C0D0E0F9C", ":040000030FFFFFF8F4",
                                        ":00000001FF"}));

    const HexText odd = FormatIntelHex(Counting(2), 0x10008);
    ASSERT_EQ(odd.status, HexStatus::Ok);
    // The record address stays 0008; it is not rounded down to 0000 with padding.
    EXPECT_EQ(Lines(odd.text), (std::vector<std::string>{":020000021000EC", ":020008000001F5",
                                                         ":0400000310000008E1", ":00000001FF"}));

    // Two boundaries: 0x10000 and 0x20000.
    const HexText big = FormatIntelHex(Counting(0x20010), 0);
    ASSERT_EQ(big.status, HexStatus::Ok);
    const std::vector<std::string> lines = Lines(big.text);
    EXPECT_EQ(lines.at(0x1000), ":020000021000EC");
    EXPECT_EQ(lines.at(0x2001), ":020000022000DC");
    EXPECT_EQ(lines.size(), 0x2002u + 1 + 2);
}

// The flash image at 0x10000: one segment record, 3968 data records at 0000..F7F0, start, end.
TEST(IntelHex, FlashImageFileShape) {
    const std::vector<std::uint8_t> image = RandomBytes(kFlashImageSize, 7);
    const HexText hex = FormatIntelHex(image, kFlashImageBase);
    ASSERT_EQ(hex.status, HexStatus::Ok);
    const std::vector<std::string> lines = Lines(hex.text);
    // 3968 records of 16 bytes are 63488 bytes, and the last record starts at 3967 × 16 = 0xF7F0.
    ASSERT_EQ(lines.size(), 1u + 3968u + 2u);
    EXPECT_EQ(lines.front(), ":020000021000EC");
    EXPECT_EQ(lines[1].substr(0, 9), ":10000000");
    EXPECT_EQ(lines[3968].substr(0, 9), ":10F7F000");
    EXPECT_EQ(lines[3969], ":0400000310000000E9");
    EXPECT_EQ(lines[3970], ":00000001FF");
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find_first_of("abcdef"), std::string::npos) << line;
    }
}

TEST(IntelHex, AddressRangeIsRefusedAndNothingIsWritten) {
    struct Case {
        std::uint32_t base;
        std::size_t size;
        HexStatus status;
    };
    // The last byte, base + size - 1, must stay at or below 0xFFFFF; a zero-size block is still
    // refused when its base is past that.
    const Case cases[] = {
        {0x100000, 20, HexStatus::AddressRange},
        {0x100000, 0, HexStatus::AddressRange},
        {0xF0001, 0x10000, HexStatus::AddressRange},  // last byte 0x100000
        {0xF0000, 0x10000, HexStatus::Ok},            // last byte 0xFFFFF
        {0xFFFFF, 1, HexStatus::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.base) + " + " + std::to_string(c.size));
        ScratchDir scratch;
        const fs::path path = scratch.Path() / "out.hex";
        EXPECT_EQ(WriteIntelHex(Counting(c.size), path, c.base), c.status);
        EXPECT_EQ(fs::exists(path), c.status == HexStatus::Ok);
        // A refused range creates nothing: neither the target nor any other entry.
        EXPECT_EQ(scratch.EntryCount(), c.status == HexStatus::Ok ? 1 : 0);
    }
}

TEST(IntelHex, WriteFailuresKeepTheOlderFileAndLeaveNoTemporaryFile) {
    const std::vector<std::uint8_t> image = RandomBytes(kFlashImageSize, 3);
    ScratchDir scratch;
    EXPECT_EQ(WriteIntelHex(image, test::UnderARegularFile(scratch, "out.hex"), kFlashImageBase),
              HexStatus::CannotCreate);

    const fs::path path = scratch.Write("trnsFLS0.hex", "older file");
    {
        // The text of a full image is far larger than 4096 bytes, so the write cannot complete
        // under this limit.
        test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        EXPECT_EQ(WriteIntelHex(image, path, kFlashImageBase), HexStatus::WriteFailed);
    }
    EXPECT_EQ(ReadBytes(path), "older file");
    EXPECT_EQ(scratch.EntryCount(), 2);  // plain-file and the older HEX file

    // Once the limit's scope ends, the same call succeeds and the file holds exactly the text that
    // FormatIntelHex gives.
    ASSERT_EQ(WriteIntelHex(image, path, kFlashImageBase), HexStatus::Ok);
    EXPECT_EQ(ReadBytes(path), FormatIntelHex(image, kFlashImageBase).text);
}

// An independent reader (srec_cat of srecord) turns our files back into the same bytes.
TEST(IntelHex, IndependentReaderGetsTheSameBytes) {
    // Runs only where srec_cat can be started; otherwise the test is skipped, not failed.
    if (std::system("srec_cat -VERSion > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "srec_cat (package srecord) is not installed";
    }
    struct Case {
        std::uint32_t base;
        std::vector<std::uint8_t> data;
    };
    const Case cases[] = {
        {kFlashImageBase, RandomBytes(kFlashImageSize, 11)},
        {0xFFF8, RandomBytes(40, 12)},
        {0x10008, RandomBytes(100, 13)},
        {0x00000, RandomBytes(0x20010, 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        ScratchDir scratch;
        const fs::path hex = scratch.Path() / "in.hex";
        const fs::path bin = scratch.Path() / "out.bin";
        ASSERT_EQ(WriteIntelHex(c.data, hex, c.base), HexStatus::Ok);
        // A negative -offset moves the records back to address 0, so the binary should equal the
        // input bytes. The cases cover a full image, a block across 0x10000, an unaligned base and
        // two segment boundaries.
        const std::string command = "srec_cat '" + hex.string() + "' -Intel -offset -" +
                                    std::to_string(c.base) + " -o '" + bin.string() +
                                    "' -Binary 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string bytes = ReadBytes(bin);
        EXPECT_EQ(bytes, std::string(c.data.begin(), c.data.end()));
    }
}

}  // namespace
}  // namespace zqx
