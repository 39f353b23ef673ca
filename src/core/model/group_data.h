#pragma once

// The servo groups of the project, edited by the group settings window and stored in the
// project file's [GROP] section. A RecordSet: records are only appended and read by index.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/model/record_set.h"

namespace zqx {

struct tagGROUPDATA {
    static constexpr std::size_t kNameMax = 31;  // bytes
    static constexpr std::size_t kMemberCount = 128;

    std::int32_t GroupValue = 0;  // the group's position in the group list
    std::string Name;
    std::array<std::int32_t, kMemberCount> Members{};  // indexed 0..127, non-zero = member
    std::int32_t Present = 0;                          // 1 for every group read from a file

    bool operator==(const tagGROUPDATA&) const = default;
};

using CGroupData = RecordSet<tagGROUPDATA>;

}  // namespace zqx
