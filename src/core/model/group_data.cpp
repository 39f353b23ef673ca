/*
 * Appends group records by value and returns the new count; Get returns nullptr for an index
 * outside 0..Count()-1, and the non-const Get reuses the const one.
 */
#include "core/model/group_data.h"

#include <utility>

namespace zqx {

int CGroupData::Add(tagGROUPDATA record) {
    m_records.push_back(std::move(record));
    return Count();
}

tagGROUPDATA* CGroupData::Get(int index) {
    return const_cast<tagGROUPDATA*>(std::as_const(*this).Get(index));
}

const tagGROUPDATA* CGroupData::Get(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_records.size()) {
        return nullptr;
    }
    return &m_records[static_cast<std::size_t>(index)];
}

}  // namespace zqx
