/*
 * Turns a byte block into Intel HEX text and writes it to a file. FormatIntelHex checks the
 * address range and allocates one string sized for the most records the data can need. It then
 * drives RecordWriter, which puts each record's digits straight into that buffer and keeps the
 * running checksum. At the end the string is cut back to what was written. WriteIntelHex formats
 * the text, then turns the result of WriteFileAtomically into a HexStatus.
 */
#include "core/link/intel_hex.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <new>
#include <string_view>

#include "core/model/file_io.h"

namespace zqx {

namespace {

constexpr std::uint8_t kTypeData = 0x00;
constexpr std::uint8_t kTypeEnd = 0x01;
constexpr std::uint8_t kTypeSegment = 0x02;
constexpr std::uint8_t kTypeStart = 0x03;
constexpr std::size_t kRecordBytes = 16;
constexpr std::uint64_t kSegmentSpan = 0x10000;

// Two upper-case hex digits for every byte value.
constexpr std::array<char, 512> MakeDigitPairs() {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::array<char, 512> pairs{};
    for (std::size_t b = 0; b < 256; ++b) {
        pairs[2 * b] = kDigits[b >> 4];
        pairs[2 * b + 1] = kDigits[b & 0xF];
    }
    return pairs;
}
// Byte b takes entries 2b and 2b+1; for 0xEC these are 'E' and 'C'. The table is built at compile
// time.
constexpr std::array<char, 512> kDigitPairs = MakeDigitPairs();

// Formats records into a buffer sized in advance.
class RecordWriter {
public:
    explicit RecordWriter(char* out) : m_out(out) {}

    // The count goes out as a single byte, and callers pass at most 16. The checksum is 0x100
    // minus the low byte of the sum of the count, address, type and data bytes. The end record
    // sums to 1, which gives FF. A sum of 0 gives 0x100, and the cast turns it into 00.
    void Record(std::uint8_t type, std::uint16_t address, const std::uint8_t* data,
                std::size_t count) {
        *m_out++ = ':';
        std::uint8_t sum = 0;
        Byte(static_cast<std::uint8_t>(count), sum);
        Byte(static_cast<std::uint8_t>(address >> 8), sum);
        Byte(static_cast<std::uint8_t>(address & 0xFF), sum);
        Byte(type, sum);
        for (std::size_t i = 0; i < count; ++i) {
            Byte(data[i], sum);
        }
        const auto checksum = static_cast<std::uint8_t>(0x100 - sum);
        Pair(checksum);
        *m_out++ = '\r';
        *m_out++ = '\n';
    }

    // A record whose data is 16-bit words, most significant byte first.
    void WordRecord(std::uint8_t type, std::initializer_list<std::uint16_t> words) {
        // The array holds two words. The segment record passes one and the start record two, and
        // the address field is always 0.
        std::array<std::uint8_t, 4> bytes{};
        std::size_t n = 0;
        for (const std::uint16_t w : words) {
            bytes[n++] = static_cast<std::uint8_t>(w >> 8);
            bytes[n++] = static_cast<std::uint8_t>(w & 0xFF);
        }
        Record(type, 0, bytes.data(), n);
    }

    char* End() const { return m_out; }

private:
    // Writes through m_out with no end check. FormatIntelHex sizes the buffer so that every record
    // fits.
    void Pair(std::uint8_t b) {
        m_out[0] = kDigitPairs[2 * b];
        m_out[1] = kDigitPairs[2 * b + 1];
        m_out += 2;
    }
    void Byte(std::uint8_t b, std::uint8_t& sum) {
        sum = static_cast<std::uint8_t>(sum + b);
        Pair(b);
    }

    char* m_out;
};

// Characters of a record with count data bytes, line end included.
constexpr std::size_t RecordLength(std::size_t count) {
    // One ':' plus two digits for each of the count, the two address bytes, the type, the data
    // bytes and the checksum, plus CR LF. Sixteen data bytes take 1 + 2 × 21 + 2 = 45 characters.
    return 1 + 2 * (4 + count + 1) + 2;
}

}  // namespace

HexText FormatIntelHex(std::span<const std::uint8_t> data, std::uint32_t base) {
    HexText result;
    const std::uint64_t size = data.size();
    const std::uint64_t last = size == 0 ? base : std::uint64_t{base} + size - 1;
    if (base > kHexMaxAddress || last > kHexMaxAddress) {
        result.status = HexStatus::AddressRange;
        return result;
    }

    // Records: one per 16 bytes, plus one more for every segment boundary the data crosses, a
    // segment record per segment, the start record and the end record.
    const std::size_t segments = static_cast<std::size_t>((last >> 16) - (base >> 16)) + 2;
    const std::size_t dataRecords = static_cast<std::size_t>(size / kRecordBytes) + segments;
    const std::size_t capacity = dataRecords * RecordLength(kRecordBytes) +
                                 segments * RecordLength(2) + RecordLength(4) + RecordLength(0);
    std::string text;
    try {
        text.resize(capacity);
    } catch (const std::bad_alloc&) {
        result.status = HexStatus::OutOfMemory;
        return result;
    }

    RecordWriter writer(text.data());
    // Because segment starts at 0, any base of 0x10000 or more emits a segment record first. For
    // 0x10000 the segment becomes 0x10000 and the word 0x1000, giving ":020000021000EC".
    std::uint64_t segment = 0;  // address of the current segment's offset 0
    std::uint64_t address = base;
    std::size_t pos = 0;
    while (pos < data.size()) {
        if (address - segment >= kSegmentSpan) {
            // The segment is aligned down to 16 bytes, so the first offset inside it is below 16.
            segment = address & ~std::uint64_t{0xF};
            writer.WordRecord(kTypeSegment, {static_cast<std::uint16_t>(segment >> 4)});
        }
        const std::uint64_t offset = address - segment;
        const std::size_t count = static_cast<std::size_t>(
            std::min<std::uint64_t>({kRecordBytes, data.size() - pos, kSegmentSpan - offset}));
        writer.Record(kTypeData, static_cast<std::uint16_t>(offset), data.data() + pos, count);
        pos += count;
        address += count;
    }
    writer.WordRecord(kTypeStart, {static_cast<std::uint16_t>(base >> 4),
                                   static_cast<std::uint16_t>(base & 0xFFFF)});
    writer.Record(kTypeEnd, 0, nullptr, 0);
    // Cuts the string to the characters written, dropping the unused part of the estimate.
    text.resize(static_cast<std::size_t>(writer.End() - text.data()));
    result.text = std::move(text);
    return result;
}

HexStatus WriteIntelHex(std::span<const std::uint8_t> data, const std::filesystem::path& path,
                        std::uint32_t base) {
    const HexText hex = FormatIntelHex(data, base);
    if (hex.status != HexStatus::Ok) {
        return hex.status;
    }
    // WriteFailed leaves the switch and reaches the final return, as any value not listed would.
    switch (WriteFileAtomically(path, hex.text)) {
        case WriteStatus::Ok:
            return HexStatus::Ok;
        case WriteStatus::CannotCreate:
            return HexStatus::CannotCreate;
        case WriteStatus::WriteFailed:
            break;
    }
    return HexStatus::WriteFailed;
}

}  // namespace zqx
