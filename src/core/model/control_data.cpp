/*
 * Keeps key assignments in the order they were added; keys need not be unique, so lookups by key
 * scan every record.
 */
#include "core/model/control_data.h"

namespace zqx {

int CControlData::Add(std::int32_t key, std::string_view text) {
    m_records.push_back(tagKEYASSIGNDATA{key, std::string(text)});
    return Count();
}

const tagKEYASSIGNDATA* CControlData::Get(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_records.size()) {
        return nullptr;
    }
    // The pointer stays valid only until the next Add or Clear, since the vector may reallocate or
    // empty.
    return &m_records[static_cast<std::size_t>(index)];
}

const std::string* CControlData::TextOfKey(std::int32_t key) const {
    // The first match wins; a later record with the same key is never returned here.
    for (const tagKEYASSIGNDATA& r : m_records) {
        if (r.Key == key) {
            return &r.Text;
        }
    }
    return nullptr;
}

int CControlData::SetTextOfKey(std::int32_t key, std::string_view text) {
    int set = 0;
    // Every record with the key is changed and counted; an absent key adds nothing and returns 0.
    for (tagKEYASSIGNDATA& r : m_records) {
        if (r.Key == key) {
            r.Text = std::string(text);
            ++set;
        }
    }
    return set;
}

}  // namespace zqx
