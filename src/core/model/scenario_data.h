#pragma once

// A scenario: motions placed on a timeline, ordered by StartTime. The scenario editor owns the
// scenario being edited; playback and the flash image builder load their own. The scenario
// canvas gives each entry its ID and edits through Insert/Update/Remove.
//
// Insert keeps the list in StartTime order (equal start times in insertion order). Append adds
// in the given order, as the scenario file reader does: the reader does not re-sort.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zqx {

struct tagSCENARIODATA {
    static constexpr std::size_t kMotionNameMax = 255;  // bytes

    std::int32_t ID = 0;
    std::int32_t StartTime = 0;  // ticks
    std::int32_t PlayTime = 0;   // ticks
    std::string MotionName;      // a name of the project's motion list

    bool operator==(const tagSCENARIODATA&) const = default;
};

class CScenarioData {
public:
    static constexpr std::size_t kHeaderLength = 22;

    // Parts of an entry that Update replaces; combine with '|'.
    static constexpr int kUpdateStartTime = 1;
    static constexpr int kUpdatePlayTime = 2;
    static constexpr int kUpdateMotionName = 4;

    // Results of EntryAtTime besides an index.
    static constexpr int kNoEntries = -1;
    static constexpr int kBeforeFirst = -2;

    std::string Header;  // header line of the scenario file it was read from

    const std::vector<tagSCENARIODATA>& Entries() const { return m_entries; }
    int Size() const { return static_cast<int>(m_entries.size()); }
    bool Empty() const { return m_entries.empty(); }

    // nullptr when index is negative or not below the count.
    tagSCENARIODATA* Get(int index);
    const tagSCENARIODATA* Get(int index) const;
    // The first entry with this ID, or nullptr.
    tagSCENARIODATA* FindById(std::int32_t id);
    const tagSCENARIODATA* FindById(std::int32_t id) const;
    int IndexOfId(std::int32_t id) const;

    // Inserts before the first entry whose StartTime is greater, else at the end. Returns the
    // index of the new entry.
    int Insert(tagSCENARIODATA entry);
    // Appends in the given order (reading a file).
    void Append(tagSCENARIODATA entry) { m_entries.push_back(std::move(entry)); }
    // Removes the first entry with this ID; false when there is none.
    bool Remove(std::int32_t id);
    // Replaces the entry with this ID by one that takes the parts chosen by flags from values
    // and the rest from the old entry, re-inserted in order. False when there is no such entry.
    bool Update(std::int32_t id, const tagSCENARIODATA& values, int flags);

    // The entry playing at time t: kNoEntries for an empty scenario; kBeforeFirst when t lies
    // before the first entry's StartTime; else the index of the last entry with StartTime <= t
    // (a gap between entries belongs to the entry before it).
    int EntryAtTime(std::int32_t time) const;
    // StartTime + PlayTime of the last entry in the list; 0 when empty.
    std::int32_t Length() const;

    void Clear() { m_entries.clear(); }

    bool operator==(const CScenarioData&) const = default;

private:
    std::vector<tagSCENARIODATA> m_entries;
};

}  // namespace zqx
