/*
 * Keeps a project file-name list in which every id is non-negative and unique. Each add path ends
 * in Add(record), which refuses a negative or used id, and Add(name) takes its id from FreeId.
 * Names are not checked for uniqueness, so IdOfName returns the first match. Transfer values are
 * reached by their 1-based numbers.
 */
#include "core/model/file_list_data.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/model/record_set.h"

namespace zqx {

std::int32_t tagFILELISTDATA::TransferValue(int number) const {
    if (number < 1 || number > kTransferValueCount) {
        return 0;
    }
    // Number 1 maps to Values[0] and number 7 to Values[6].
    return Values[static_cast<std::size_t>(number - 1)];
}

bool tagFILELISTDATA::SetTransferValue(int number, std::int32_t value) {
    if (number < 1 || number > kTransferValueCount) {
        return false;
    }
    Values[static_cast<std::size_t>(number - 1)] = value;
    return true;
}

std::int32_t CFileListData::FreeId() const {
    std::vector<std::int32_t> ids;
    ids.reserve(m_records.size());
    for (const tagFILELISTDATA& r : m_records) {
        // Negative ids are skipped; they cannot occupy a free id.
        if (r.Id >= 0) {
            ids.push_back(r.Id);
        }
    }
    std::sort(ids.begin(), ids.end());
    // The walk over the sorted ids stops at the first gap: with ids {0, 1, 3}, candidate goes 0 to
    // 1 to 2, then 3 > 2 ends the loop and 2 is returned.
    std::int32_t candidate = 0;
    for (std::int32_t id : ids) {
        if (id > candidate) {
            break;
        }
        if (id == candidate) {
            // When the ids run up to the int32 maximum, incrementing would overflow, so no id is
            // free.
            if (candidate == std::numeric_limits<std::int32_t>::max()) {
                return kNone;
            }
            ++candidate;
        }
    }
    return candidate;
}

std::int32_t CFileListData::Add(std::string_view name) {
    return AddWithId(FreeId(), name);
}

std::int32_t CFileListData::AddWithId(std::int32_t id, std::string_view name) {
    tagFILELISTDATA record;
    record.Id = id;
    record.Name = std::string(name);
    return Add(record);
}

std::int32_t CFileListData::Add(const tagFILELISTDATA& record) {
    // Checking for a used id is a linear scan of the list.
    if (record.Id < 0 || FindById(record.Id) != nullptr) {
        return kNone;
    }
    m_records.push_back(record);
    return record.Id;
}

bool CFileListData::Remove(std::int32_t id) {
    return EraseFirst(m_records, [id](const tagFILELISTDATA& r) { return r.Id == id; });
}

tagFILELISTDATA* CFileListData::Get(int index) {
    return RecordAt(m_records, index);
}

const tagFILELISTDATA* CFileListData::Get(int index) const {
    return RecordAt(m_records, index);
}

tagFILELISTDATA* CFileListData::FindById(std::int32_t id) {
    return const_cast<tagFILELISTDATA*>(std::as_const(*this).FindById(id));
}

const tagFILELISTDATA* CFileListData::FindById(std::int32_t id) const {
    return FindFirst(m_records, [id](const tagFILELISTDATA& r) { return r.Id == id; });
}

std::int32_t CFileListData::IdOfName(std::string_view name) const {
    for (const tagFILELISTDATA& r : m_records) {
        if (r.Name == name) {
            return r.Id;
        }
    }
    return kNone;
}

}  // namespace zqx
