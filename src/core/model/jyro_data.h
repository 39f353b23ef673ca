#pragma once

// The gyro settings of the project, edited by the gyro window and stored in the project file's
// [JYRO] section. Each block holds one correction per servo position 0..47 of the servo table,
// in tenths of a degree. Records are only appended and read by index.
//
// The project file writes the four settings before the blocks and the blocks in the order
// XPlus, ZPlus, XMinus, ZMinus; the record keeps its own field order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zqx {

struct tagJYROGDATA {
    static constexpr std::size_t kNameMax = 31;  // bytes
    static constexpr std::size_t kServoPositions = 48;
    using Block = std::array<std::int32_t, kServoPositions>;

    std::string Name;
    Block XPlus{};                    // X-axis (+)
    Block XMinus{};                   // X-axis (-)
    Block ZPlus{};                    // Z-axis (+)
    Block ZMinus{};                   // Z-axis (-)
    std::int32_t LowFilter = 0;       // percent
    std::int32_t NoiseFilter = 0;     // percent
    std::int32_t CorrectionType = 0;  // 0 maximum value, 1 quantity of change
    std::int32_t Value = 0;

    bool operator==(const tagJYROGDATA&) const = default;
};

class CJyroData {
public:
    std::int32_t Revision = 0;  // carried unchanged

    const std::vector<tagJYROGDATA>& Records() const { return m_records; }
    int Count() const { return static_cast<int>(m_records.size()); }

    // Appends a record; returns the new count.
    int Add(tagJYROGDATA record);
    // nullptr when index is negative or not below the count.
    tagJYROGDATA* Get(int index);
    const tagJYROGDATA* Get(int index) const;
    // Removes every record (count 0); the revision stays.
    void Clear() { m_records.clear(); }

    bool operator==(const CJyroData&) const = default;

private:
    std::vector<tagJYROGDATA> m_records;
};

}  // namespace zqx
