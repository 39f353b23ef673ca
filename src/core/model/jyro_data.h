#pragma once

// The gyro settings of the project, edited by the gyro window and stored in the project file's
// [JYRO] section. Each block holds one correction per servo position 0..47 of the servo table,
// in tenths of a degree. A RecordSet: records are only appended and read by index.
//
// The project file writes the four settings before the blocks and the blocks in the order
// XPlus, ZPlus, XMinus, ZMinus; the record keeps its own field order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/model/record_set.h"
#include "core/model/servo_table.h"

namespace zqx {

struct tagJYROGDATA {
    static constexpr std::size_t kNameMax = 31;  // bytes
    static constexpr std::size_t kServoPositions = kMaxServoCount;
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

using CJyroData = RecordSet<tagJYROGDATA>;

}  // namespace zqx
