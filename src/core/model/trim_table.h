#pragma once

// The trim table: one signed offset per servo-table row, in tenths of a degree, as the board
// keeps it (96 bytes at board memory address 1792) and the trimming file stores it.

#include <array>
#include <cstdint>

#include "core/model/servo_table.h"

namespace zqx {

using TrimTable = std::array<std::int16_t, kMaxServoCount>;

}  // namespace zqx
