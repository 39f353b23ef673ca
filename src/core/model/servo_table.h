#pragma once

// The servo table: one CServoParamData row per servo of the robot. The row order is the servo
// order everywhere (pose entries, flash image, lists on screen, the servo positions 0..47 of the
// analog and gyro records). The project owns one table; the settings file holds a template of
// 60 rows from which new projects are made.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/fields.h"

namespace zqx {

// The most servos a project, a pose and the board hold: one per servo-table row.
inline constexpr int kMaxServoCount = 48;
// The ids a servo can have on the bus (0 marks a packet for several servos, 255 is for all).
inline constexpr int kMinServoId = 1;
inline constexpr int kMaxServoId = 254;

// One servo of the robot. Field names follow the columns of the servo parameter table file.
struct CServoParamData {
    static constexpr std::size_t kNameMax = 4;    // short tag "S001"
    static constexpr std::size_t kPartMax = 255;  // display name

    std::int32_t Id = 0;      // bus id 0..127
    std::string Name;         // short tag made with "S%03d"; links pose entries to the table
    std::string Part;         // display name of the servo
    std::int32_t Rotate = 0;  // 0 normal, 1 reversed
    CVersionField Version;
    std::int32_t Comspeed = 0;  // servo baud rate
    CAngleField RLimit;         // maximum angle, degrees
    CAngleField LRimit;         // minimum angle, degrees
    CAngleField InitAngle = EmptyAngle();
    std::int32_t Torq = 0;     // maximum torque
    std::int32_t Time = 0;     // acceleration time
    std::int32_t Margine = 0;  // CW compliance margin
    std::int32_t RevMarg = 0;  // CCW compliance margin
    std::int32_t Slo = 0;      // CW compliance slope
    std::int32_t RevSlo = 0;   // CCW compliance slope
    std::int32_t Punch = 0;
    std::int32_t Type = 0;      // servo type code (servo type catalogue)
    std::int32_t Loaded = 0;    // 1 for every row read from a project file
    std::int32_t UseServo = 1;  // 1: takes part in formatting and transfer

    // Copies every field except UseServo (the merge rule of CServoTable::Assign).
    void MergeFrom(const CServoParamData& other);

    bool operator==(const CServoParamData&) const = default;

private:
    static CAngleField EmptyAngle() {
        CAngleField a;
        a.SetEmpty();
        return a;
    }
};

// The range a pose angle of the servo may take, in tenths of a degree relative to its initial
// angle (as poses hold angles): the smaller and the larger of its two limits, each minus the
// initial angle.
struct PoseAngleRange {
    int low = 0;
    int high = 0;

    bool operator==(const PoseAngleRange&) const = default;
};
PoseAngleRange PoseAngleRangeOf(const CServoParamData& servo);

// Compares two servo tags over their first four characters, as the table lookups do.
bool SameServoTag(std::string_view a, std::string_view b);

class CServoTable {
public:
    static constexpr std::size_t kHeaderLength = 22;
    static constexpr std::int32_t kNewProjectRevision = 1000;
    static constexpr int kScenarioSlots = 10;
    static constexpr int kMaxMotionSlots = 60;

    std::int32_t Revision = 0;  // [PARA] REVISION; carried unchanged
    std::int32_t Count = 0;     // [PARA] COUNT and assignment; the rows decide the real size
    std::string Header;         // header line of the servo parameter table file

    std::vector<CServoParamData>& Rows() { return m_rows; }
    const std::vector<CServoParamData>& Rows() const { return m_rows; }
    std::size_t Size() const { return m_rows.size(); }

    CServoParamData* FindByName(std::string_view name);
    const CServoParamData* FindByName(std::string_view name) const;
    // Ids outside 0..127 never match.
    CServoParamData* FindById(int id);
    const CServoParamData* FindById(int id) const;
    // None when index is negative or not below the row count.
    CServoParamData* Get(int index);
    const CServoParamData* Get(int index) const;
    // Row position of the servo with this tag, or -1.
    int IndexOfName(std::string_view name) const;

    void Append(CServoParamData row) { m_rows.push_back(std::move(row)); }

    // Copies the count and the header, then merges every source row by Name: a row with the
    // same tag is overwritten (UseServo kept), any other row is appended.
    void Assign(const CServoTable& source);
    void Clear();

    // Motion slots on the board: min(60, 13046 / (25 * servos + 93)).
    int MotionSlotCount() const;
    int ScenarioSlotCount() const { return kScenarioSlots; }

    bool operator==(const CServoTable&) const = default;

private:
    std::vector<CServoParamData> m_rows;
};

// Motion slots for a given servo count: min(60, 13046 / (25 * servos + 93)).
int MotionSlotsForServoCount(int servoCount);

}  // namespace zqx
