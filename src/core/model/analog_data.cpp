/*
 * Appends analog motion records and looks them up by index; Add returns the new count, and the
 * non-const Get reuses the const one's range check, giving nullptr outside 0..Count()-1.
 */
#include "core/model/analog_data.h"

#include <utility>

namespace zqx {

int CAnalogData::Add(tagANALOGDATA record) {
    m_records.push_back(std::move(record));
    return Count();
}

tagANALOGDATA* CAnalogData::Get(int index) {
    return const_cast<tagANALOGDATA*>(std::as_const(*this).Get(index));
}

const tagANALOGDATA* CAnalogData::Get(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_records.size()) {
        return nullptr;
    }
    return &m_records[static_cast<std::size_t>(index)];
}

}  // namespace zqx
