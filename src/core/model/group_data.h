#pragma once

// The servo groups of the project, edited by the group settings window and stored in the
// project file's [GROP] section. Records are only appended and read by index.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

class CGroupData {
public:
    std::int32_t Revision = 0;  // carried unchanged

    const std::vector<tagGROUPDATA>& Records() const { return m_records; }
    int Count() const { return static_cast<int>(m_records.size()); }

    // Appends a record; returns the new count.
    int Add(tagGROUPDATA record);
    // nullptr when index is negative or not below the count.
    tagGROUPDATA* Get(int index);
    const tagGROUPDATA* Get(int index) const;
    // Removes every record (count 0); the revision stays.
    void Clear() { m_records.clear(); }

    bool operator==(const CGroupData&) const = default;

private:
    std::vector<tagGROUPDATA> m_records;
};

}  // namespace zqx
