/*
 * Implements the servo table's lookups and its merging assignment. Name lookups compare only the
 * first four characters of a tag (SameServoTag), and the non-const lookups reuse the const ones.
 * Assign merges rows by tag through MergeFrom, which copies every field but the destination's
 * UseServo. The board's motion slot count is derived from the number of rows.
 */
#include "core/model/servo_table.h"

#include <algorithm>
#include <utility>

namespace zqx {

void CServoParamData::MergeFrom(const CServoParamData& other) {
    // UseServo is saved before the whole-struct copy and restored after it, so a merged row keeps
    // its own setting.
    const std::int32_t use = UseServo;
    *this = other;
    UseServo = use;
}

PoseAngleRange PoseAngleRangeOf(const CServoParamData& servo) {
    const int init = servo.InitAngle.Tenths();
    // Limits are taken relative to the initial angle and then ordered, e.g. init 900, LRimit 1800
    // and RLimit 0 tenths give a = 900 and b = -900, so the range is -900..900.
    const int a = servo.LRimit.Tenths() - init;
    const int b = servo.RLimit.Tenths() - init;
    return {std::min(a, b), std::max(a, b)};
}

bool SameServoTag(std::string_view a, std::string_view b) {
    // substr clamps to the length, so shorter texts compare whole: "S00" never equals "S001",
    // while tags differing only after the fourth character match.
    return a.substr(0, 4) == b.substr(0, 4);
}

CServoParamData* CServoTable::FindByName(std::string_view name) {
    const int i = IndexOfName(name);
    return i < 0 ? nullptr : &m_rows[static_cast<std::size_t>(i)];
}

const CServoParamData* CServoTable::FindByName(std::string_view name) const {
    const int i = IndexOfName(name);
    return i < 0 ? nullptr : &m_rows[static_cast<std::size_t>(i)];
}

int CServoTable::IndexOfName(std::string_view name) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (SameServoTag(m_rows[i].Name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CServoParamData* CServoTable::FindById(int id) {
    return const_cast<CServoParamData*>(std::as_const(*this).FindById(id));
}

const CServoParamData* CServoTable::FindById(int id) const {
    if (id < 0 || id > 127) {
        return nullptr;
    }
    auto it = std::find_if(m_rows.begin(), m_rows.end(),
                           [id](const CServoParamData& r) { return r.Id == id; });
    return it == m_rows.end() ? nullptr : &*it;
}

CServoParamData* CServoTable::Get(int index) {
    return const_cast<CServoParamData*>(std::as_const(*this).Get(index));
}

const CServoParamData* CServoTable::Get(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size()) {
        return nullptr;
    }
    return &m_rows[static_cast<std::size_t>(index)];
}

void CServoTable::Assign(const CServoTable& source) {
    if (&source == this) {
        return;
    }
    Count = source.Count;
    Header = source.Header;
    for (const CServoParamData& row : source.m_rows) {
        // Rows absent from the source stay. A new tag is merged onto a fresh row, so it takes a
        // new row's UseServo of 1.
        if (CServoParamData* existing = FindByName(row.Name)) {
            existing->MergeFrom(row);
        } else {
            CServoParamData added;
            added.MergeFrom(row);
            m_rows.push_back(std::move(added));
        }
    }
}

void CServoTable::Clear() {
    m_rows.clear();
    Count = 0;
}

int CServoTable::MotionSlotCount() const {
    return MotionSlotsForServoCount(static_cast<int>(m_rows.size()));
}

int MotionSlotsForServoCount(int servoCount) {
    // E.g. 20 servos give 13046 / (500 + 93) = 22 slots, while 0 servos give 13046 / 93 = 140,
    // capped at 60. A negative count counts as 0.
    const int slots = 13046 / (25 * std::max(servoCount, 0) + 93);
    return std::min(slots, CServoTable::kMaxMotionSlots);
}

}  // namespace zqx
