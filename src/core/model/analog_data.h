#pragma once

// The real-time analog motions of the project, edited by the analog motion window and stored
// in the project file's [ANAL] section. Each block holds one value per servo position 0..47 of
// the servo table, in tenths of a degree: the angle that servo takes with the stick pushed fully
// in that direction. Records are only appended and read by index.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zqx {

struct tagANALOGDATA {
    static constexpr std::size_t kNameMax = 31;  // bytes
    static constexpr std::size_t kServoPositions = 48;
    using Block = std::array<std::int32_t, kServoPositions>;

    std::string Name;
    Block Down{};
    Block Up{};
    Block Right{};
    Block Left{};

    bool operator==(const tagANALOGDATA&) const = default;
};

class CAnalogData {
public:
    std::int32_t Revision = 0;  // carried unchanged

    const std::vector<tagANALOGDATA>& Records() const { return m_records; }
    int Count() const { return static_cast<int>(m_records.size()); }

    // Appends a record; returns the new count.
    int Add(tagANALOGDATA record);
    // nullptr when index is negative or not below the count.
    tagANALOGDATA* Get(int index);
    const tagANALOGDATA* Get(int index) const;
    // Removes every record (count 0); the revision stays.
    void Clear() { m_records.clear(); }

    bool operator==(const CAnalogData&) const = default;

private:
    std::vector<tagANALOGDATA> m_records;
};

}  // namespace zqx
