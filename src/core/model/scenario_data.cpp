/*
 * Keeps a scenario's entries in one vector and answers index, ID and time lookups over it. Insert
 * and Update keep StartTime order, but Append does not. Get, EntryAtTime and Length therefore work
 * on the list order as it stands, and an ID lookup takes the first entry that has it.
 */
#include "core/model/scenario_data.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/model/record_set.h"

namespace zqx {

tagSCENARIODATA* CScenarioData::Get(int index) {
    return RecordAt(m_entries, index);
}

const tagSCENARIODATA* CScenarioData::Get(int index) const {
    return RecordAt(m_entries, index);
}

// With duplicate IDs the lowest index wins. The -1 for no match makes Get, and so FindById, return
// nullptr.
int CScenarioData::IndexOfId(std::int32_t id) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].ID == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

tagSCENARIODATA* CScenarioData::FindById(std::int32_t id) {
    return Get(IndexOfId(id));
}

const tagSCENARIODATA* CScenarioData::FindById(std::int32_t id) const {
    return Get(IndexOfId(id));
}

int CScenarioData::Insert(tagSCENARIODATA entry) {
    // Upper-bound search: with start times 0,10,10,20, a new entry at 10 lands at index 3, after
    // the existing tens.
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const tagSCENARIODATA& e) { return e.StartTime > entry.StartTime; });
    it = m_entries.insert(it, std::move(entry));
    return static_cast<int>(it - m_entries.begin());
}

bool CScenarioData::Remove(std::int32_t id) {
    const int index = IndexOfId(id);
    if (index < 0) {
        return false;
    }
    m_entries.erase(m_entries.begin() + index);
    return true;
}

bool CScenarioData::Update(std::int32_t id, const tagSCENARIODATA& values, int flags) {
    const int index = IndexOfId(id);
    if (index < 0) {
        return false;
    }
    // Works on a copy that goes back in through Insert. So even an entry whose StartTime did not
    // change moves behind any others with the same StartTime.
    tagSCENARIODATA combined = m_entries[static_cast<std::size_t>(index)];
    if (flags & kUpdateStartTime) {
        combined.StartTime = values.StartTime;
    }
    if (flags & kUpdatePlayTime) {
        combined.PlayTime = values.PlayTime;
    }
    if (flags & kUpdateMotionName) {
        combined.MotionName = values.MotionName;
    }
    m_entries.erase(m_entries.begin() + index);
    Insert(std::move(combined));
    return true;
}

int CScenarioData::EntryAtTime(std::int32_t time) const {
    if (m_entries.empty()) {
        return kNoEntries;
    }
    // Scans the whole list instead of stopping at the first larger StartTime. In an appended,
    // unsorted list the result is the last matching index in list order.
    int found = kBeforeFirst;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].StartTime <= time) {
            found = static_cast<int>(i);
        }
    }
    return found;
}

std::int32_t CScenarioData::Length() const {
    if (m_entries.empty()) {
        return 0;
    }
    const tagSCENARIODATA& last = m_entries.back();
    // Summed in 64 bits and clamped: StartTime 2147483000 plus PlayTime 1000 gives 2147484000,
    // which is returned as 2147483647.
    const std::int64_t end = std::int64_t{last.StartTime} + last.PlayTime;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        end, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace zqx
