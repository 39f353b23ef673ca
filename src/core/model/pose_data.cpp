/*
 * Implements the lookups and the fresh-pose builder of CPoseData. The non-const Find defers to the
 * const one, so the tag comparison lives in one place, and BuildFromServoTable fills an empty pose
 * with one entry per servo-table row; a refused build returns before Kind is touched.
 */
#include "core/model/pose_data.h"

#include <utility>

#include "core/model/record_set.h"
#include "core/model/servo_table.h"

namespace zqx {

tagPOSEDATA* CPoseData::Find(std::string_view tag) {
    // The const_cast only undoes the std::as_const on this line, because the object reached here
    // is itself non-const.
    return const_cast<tagPOSEDATA*>(std::as_const(*this).Find(tag));
}

const tagPOSEDATA* CPoseData::Find(std::string_view tag) const {
    return FindFirst(m_entries, [tag](const tagPOSEDATA& e) { return SameServoTag(e.Tag, tag); });
}

tagPOSEDATA* CPoseData::Get(int index) {
    return RecordAt(m_entries, index);
}

const tagPOSEDATA* CPoseData::Get(int index) const {
    return RecordAt(m_entries, index);
}

PoseStatus CPoseData::BuildFromServoTable(const CServoTable& table, PoseKind kind) {
    if (!m_entries.empty()) {
        return PoseStatus::NotEmpty;
    }
    Kind = kind;
    m_entries.reserve(table.Size());
    for (const CServoParamData& row : table.Rows()) {
        tagPOSEDATA entry;
        // The tag is a 4-character field: a longer Name would not fit a pose file line.
        entry.Tag = row.Name.substr(0, tagPOSEDATA::kTagLength);
        entry.Angle.Set(0.0);
        entry.Reserved.Set(0);
        entry.MaxTorque.Set(row.Torq);
        entry.ComplianceR.Set(row.RevSlo);
        entry.ComplianceL.Set(row.RevSlo);
        m_entries.push_back(std::move(entry));
    }
    return PoseStatus::Ok;
}

}  // namespace zqx
