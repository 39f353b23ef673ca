#pragma once

// RecordSet: a record list of the project that is only appended to and read by index, with the
// revision number its project-file section carries unchanged. The servo groups (CGroupData), the
// analog motions (CAnalogData) and the gyro settings (CJyroData) are record sets. The project
// reader appends what it reads, the windows edit a record in place through Get, and nothing is
// removed but everything at once (Clear).
//
// RecordAt is the index rule that every record list of the model follows: a pointer to the
// record, nullptr for an index that is negative or not below the count. FindFirst and EraseFirst
// are the rule of their lookups and removals: the first record that matches is the one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zqx {

// The record at index of a std::vector, or nullptr when index is negative or not below the
// count. The pointer is const for a const vector.
template <typename Records>
auto RecordAt(Records& records, int index) -> decltype(records.data()) {
    if (index < 0 || static_cast<std::size_t>(index) >= records.size()) {
        return nullptr;
    }
    return records.data() + index;
}

// The first record of a std::vector that matches, or nullptr. The pointer is const for a const
// vector.
template <typename Records, typename Match>
auto FindFirst(Records& records, Match match) -> decltype(records.data()) {
    const auto it = std::find_if(records.begin(), records.end(), match);
    return it == records.end() ? nullptr : &*it;
}

// Erases the first record of a std::vector that matches; false when none does.
template <typename Records, typename Match>
bool EraseFirst(Records& records, Match match) {
    const auto it = std::find_if(records.begin(), records.end(), match);
    if (it == records.end()) {
        return false;
    }
    records.erase(it);
    return true;
}

template <typename Record>
class RecordSet {
public:
    std::int32_t Revision = 0;  // carried unchanged

    const std::vector<Record>& Records() const { return m_records; }
    int Count() const { return static_cast<int>(m_records.size()); }

    // Appends a record; returns the new count.
    int Add(Record record) {
        m_records.push_back(std::move(record));
        return Count();
    }
    // nullptr when index is negative or not below the count.
    Record* Get(int index) { return RecordAt(m_records, index); }
    const Record* Get(int index) const { return RecordAt(m_records, index); }
    // Removes every record (count 0); the revision stays.
    void Clear() { m_records.clear(); }

    bool operator==(const RecordSet&) const = default;

private:
    std::vector<Record> m_records;
};

}  // namespace zqx
