/*
 * Stores gyro records in append order: Add returns the new count, and the non-const Get reuses the
 * const bounds check, giving nullptr outside 0..Count()-1.
 */
#include "core/model/jyro_data.h"

#include <utility>

namespace zqx {

int CJyroData::Add(tagJYROGDATA record) {
    m_records.push_back(std::move(record));
    return Count();
}

tagJYROGDATA* CJyroData::Get(int index) {
    return const_cast<tagJYROGDATA*>(std::as_const(*this).Get(index));
}

const tagJYROGDATA* CJyroData::Get(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_records.size()) {
        return nullptr;
    }
    return &m_records[static_cast<std::size_t>(index)];
}

}  // namespace zqx
