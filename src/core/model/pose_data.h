#pragma once

// A pose: one goal angle per servo of the robot, in servo-table order. The same type holds a
// trim set (angle offsets per servo). The editors own one CPoseData per pose slot; the pose file
// reader fills an empty one, and BuildFromServoTable makes the entries of a fresh pose.
//
// Entries are owned by value; a pointer returned by a lookup stays valid until the entry list
// changes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/fields.h"

namespace zqx {

class CServoTable;

// One servo's line of a pose.
struct tagPOSEDATA {
    static constexpr std::size_t kTagLength = 4;

    std::string Tag;    // the servo's short tag (its Name in the servo table), e.g. "S001"
    CAngleField Angle;  // relative to the servo's InitAngle
    CDigitField Reserved;
    CDigitField MaxTorque;
    CDigitField ComplianceR;
    CDigitField ComplianceL;

    bool operator==(const tagPOSEDATA&) const = default;
};

// What a pose holds: a pose proper or a trim set. The numbers are the kinds of the pose file.
enum class PoseKind : std::int32_t { Pose = 0, TrimSet = 1 };

// Result codes of pose operations and of the pose and trim files.
enum class PoseStatus : int {
    Ok = 0,
    FileError = 1,      // wrong extension, or the file cannot be opened or created
    FormatError = 2,    // wrong header kind, or an empty pose to save
    LineLength = 3,     // a servo line is not exactly 26 characters
    CountMismatch = 5,  // entries read differ from the stated count
    NotEmpty = 6,       // the target pose already has entries
};

class CPoseData {
public:
    static constexpr std::size_t kHeaderLength = 22;

    PoseKind Kind = PoseKind::Pose;
    std::string Header;  // header line of the pose file it was read from

    std::vector<tagPOSEDATA>& Entries() { return m_entries; }
    const std::vector<tagPOSEDATA>& Entries() const { return m_entries; }
    int Size() const { return static_cast<int>(m_entries.size()); }
    bool Empty() const { return m_entries.empty(); }

    void Append(tagPOSEDATA entry) { m_entries.push_back(std::move(entry)); }

    // The entry for a servo tag, compared over 4 characters; nullptr when none.
    tagPOSEDATA* Find(std::string_view tag);
    const tagPOSEDATA* Find(std::string_view tag) const;
    // nullptr when index is negative or not below the entry count.
    tagPOSEDATA* Get(int index);
    const tagPOSEDATA* Get(int index) const;

    void Clear() { m_entries.clear(); }

    // Makes one entry per servo-table row, in table order: tag = Name (at most 4 characters),
    // angle 0.0, reserved 0, max torque = Torq, compliance R and L = RevSlo. Sets the kind.
    // Refused with NotEmpty when the pose already has entries (nothing changes then).
    PoseStatus BuildFromServoTable(const CServoTable& table, PoseKind kind);

    bool operator==(const CPoseData&) const = default;

private:
    std::vector<tagPOSEDATA> m_entries;
};

}  // namespace zqx
