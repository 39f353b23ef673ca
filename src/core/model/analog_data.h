#pragma once

// The real-time analog motions of the project, edited by the analog motion window and stored
// in the project file's [ANAL] section. Each block holds one value per servo position 0..47 of
// the servo table, in tenths of a degree: the angle that servo takes with the stick pushed fully
// in that direction. A RecordSet: records are only appended and read by index.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/model/record_set.h"
#include "core/model/servo_table.h"

namespace zqx {

struct tagANALOGDATA {
    static constexpr std::size_t kNameMax = 31;  // bytes
    static constexpr std::size_t kServoPositions = kMaxServoCount;
    using Block = std::array<std::int32_t, kServoPositions>;

    std::string Name;
    Block Down{};
    Block Up{};
    Block Right{};
    Block Left{};

    bool operator==(const tagANALOGDATA&) const = default;
};

using CAnalogData = RecordSet<tagANALOGDATA>;

}  // namespace zqx
