/*
 * Keeps the G-sensor events in a vector in insertion order and converts each event to and from its
 * nine file fields. Lookups by event number take the first match, so with duplicate numbers only
 * the first is found or removed. Index access goes through RecordAt.
 */
#include "core/model/event_data.h"

#include <utility>

#include "core/model/record_set.h"

namespace zqx {

std::array<std::int32_t, tagEVENTDATA::kFieldCount> tagEVENTDATA::Fields() const {
    return {Event, GxMin, GxMax, GyMin, GyMax, GzMin, GzMax, TimeMs, Assignment};
}

tagEVENTDATA tagEVENTDATA::FromFields(const std::array<std::int32_t, kFieldCount>& f) {
    // Reads f[0]..f[8] in the order Fields writes them, so FromFields(e.Fields()) == e.
    return tagEVENTDATA{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
}

int CEventData::Add(const tagEVENTDATA& event) {
    m_records.push_back(event);
    return Count();
}

bool CEventData::Remove(std::int32_t eventNumber) {
    return EraseFirst(m_records,
                      [eventNumber](const tagEVENTDATA& e) { return e.Event == eventNumber; });
}

tagEVENTDATA* CEventData::Find(std::int32_t eventNumber) {
    // The const overload does the search; casting its result back is sound because this object is
    // non-const here.
    return const_cast<tagEVENTDATA*>(std::as_const(*this).Find(eventNumber));
}

const tagEVENTDATA* CEventData::Find(std::int32_t eventNumber) const {
    return FindFirst(m_records,
                     [eventNumber](const tagEVENTDATA& e) { return e.Event == eventNumber; });
}

const tagEVENTDATA* CEventData::Get(int index) const {
    return RecordAt(m_records, index);
}

}  // namespace zqx
