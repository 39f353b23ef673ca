#pragma once

// The G-sensor events of the project: what the robot plays when the sensor readings stay inside
// a box for a time. Edited by the G-sensor event window, stored in the project file's [EVNT]
// section (nine integers per event, in the field order below).

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zqx {

struct tagEVENTDATA {
    static constexpr std::size_t kFieldCount = 9;

    std::int32_t Event = 0;  // event number 0..4
    std::int32_t GxMin = 0;  // sensor readings 0..1023
    std::int32_t GxMax = 0;
    std::int32_t GyMin = 0;
    std::int32_t GyMax = 0;
    std::int32_t GzMin = 0;
    std::int32_t GzMax = 0;
    std::int32_t TimeMs = 0;
    std::int32_t Assignment = 0;  // 0 none, k = motion slot k

    // The nine fields in file order, and back.
    std::array<std::int32_t, kFieldCount> Fields() const;
    static tagEVENTDATA FromFields(const std::array<std::int32_t, kFieldCount>& fields);

    bool operator==(const tagEVENTDATA&) const = default;
};

class CEventData {
public:
    const std::vector<tagEVENTDATA>& Records() const { return m_records; }
    int Count() const { return static_cast<int>(m_records.size()); }

    // Appends an event; returns the new count.
    int Add(const tagEVENTDATA& event);
    // Removes the first event with this event number; false when there is none.
    bool Remove(std::int32_t eventNumber);
    // The first event with this event number, or nullptr.
    tagEVENTDATA* Find(std::int32_t eventNumber);
    const tagEVENTDATA* Find(std::int32_t eventNumber) const;
    // nullptr when index is negative or not below the count.
    const tagEVENTDATA* Get(int index) const;

    void Clear() { m_records.clear(); }

    bool operator==(const CEventData&) const = default;

private:
    std::vector<tagEVENTDATA> m_records;
};

}  // namespace zqx
