#include "core/view3d/model_pose.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "core/model/pose_data.h"
#include "core/model/servo_table.h"

namespace zqx {

namespace {

// The servo ids whose angle is remembered: 1..127.
constexpr int kFirstPlacedId = 1;
constexpr int kLastPlacedId = 127;

bool IsPlaceableId(int id) {
    return id >= kFirstPlacedId && id <= kLastPlacedId;
}

// The angles the passes remember per servo id, whole degrees, and which ids are placed.
class PlacedAngles {
public:
    bool Placed(int id) const { return IsPlaceableId(id) && m_placed[Slot(id)]; }
    int Angle(int id) const { return IsPlaceableId(id) ? m_angle[Slot(id)] : 0; }
    // Ids outside 1..127 (0 is "no servo") are not remembered: they share no slot.
    void Place(int id, int degrees) {
        if (IsPlaceableId(id)) {
            m_placed[Slot(id)] = true;
            m_angle[Slot(id)] = degrees;
        }
    }

private:
    static std::size_t Slot(int id) { return static_cast<std::size_t>(id); }
    std::array<bool, kLastPlacedId + 1> m_placed{};
    std::array<int, kLastPlacedId + 1> m_angle{};
};

// A used servo of the table; id 0 is "no servo" in the mesh name table and never one.
bool IsUsedServo(const CServoTable& table, int id) {
    const CServoParamData* row = id == 0 ? nullptr : table.FindById(id);
    return row != nullptr && row->UseServo != 0;
}

// The pose angle of a servo in tenths: its entry found by the row's tag; 0 without one.
int PoseTenths(const CPoseData* pose, const CServoParamData& row) {
    if (pose == nullptr) {
        return 0;
    }
    const tagPOSEDATA* entry = pose->Find(row.Name);
    return entry == nullptr ? 0 : entry->Angle.Tenths();
}

// The angles linked records follow. A record follows the record whose servo id is its link id
// (the first such record), scaled by its link ratio, until a record whose link id is 0 or whose
// servo id is placed gives its remembered angle; a link that no record answers gives 0.
//
// The chain is walked without recursion, and a link back into the chain being walked is a loop
// that also gives 0, so a table whose links form a cycle or a very long chain still poses in
// bounded time and stack. Each record on the way remembers its result (whole degrees) as placed
// when its servo id is 1..127; every record's result is also kept for the rest of the pass, so
// that records of other servo ids do not walk the same chain again.
class LinkFollower {
public:
    LinkFollower(const CMeshNameData& meshNames, PlacedAngles& placed)
        : m_records(meshNames.Records()),
          m_placed(placed),
          m_state(m_records.size(), State::Open),
          m_angle(m_records.size(), 0) {
        m_byServoId.reserve(m_records.size());
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            m_byServoId.emplace_back(m_records[i].ServoId, i);
        }
        // Stable: the first record of a servo id stays first, as FindByServoId finds it.
        std::stable_sort(m_byServoId.begin(), m_byServoId.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    int Angle(std::size_t start) {
        m_chain.clear();
        int angle = 0;
        bool loose = false;  // the chain ends on a link no record answers, or on a loop
        std::size_t current = start;
        while (true) {
            const tagMESHNAMEDATA& r = m_records[current];
            if (r.LinkId == 0 || m_placed.Placed(r.ServoId)) {
                angle = m_placed.Angle(r.ServoId);
                break;
            }
            if (m_state[current] == State::Known) {
                angle = m_angle[current];
                break;
            }
            m_chain.push_back(current);
            m_state[current] = State::InChain;
            const std::optional<std::size_t> next = FirstOfServoId(r.LinkId);
            if (!next || m_state[*next] == State::InChain) {
                loose = true;
                break;
            }
            current = *next;
        }
        for (auto it = m_chain.rbegin(); it != m_chain.rend(); ++it) {
            if (loose) {
                loose = false;
                angle = 0;
            } else {
                const std::int64_t scaled =
                    static_cast<std::int64_t>(angle) * m_records[*it].LinkRatio / 100;
                angle = static_cast<int>(std::clamp<std::int64_t>(scaled, INT32_MIN, INT32_MAX));
                m_placed.Place(m_records[*it].ServoId, angle);
            }
            m_state[*it] = State::Known;
            m_angle[*it] = angle;
        }
        return angle;
    }

private:
    enum class State : std::uint8_t { Open, InChain, Known };

    std::optional<std::size_t> FirstOfServoId(int servoId) const {
        const auto it = std::lower_bound(
            m_byServoId.begin(), m_byServoId.end(), servoId,
            [](const std::pair<int, std::size_t>& e, int id) { return e.first < id; });
        if (it == m_byServoId.end() || it->first != servoId) {
            return std::nullopt;
        }
        return it->second;
    }

    const std::vector<tagMESHNAMEDATA>& m_records;
    PlacedAngles& m_placed;
    std::vector<State> m_state;
    std::vector<int> m_angle;
    std::vector<std::pair<int, std::size_t>> m_byServoId;
    std::vector<std::size_t> m_chain;
};

}  // namespace

glm::mat4 AxisRotation(int axisCode, double degrees) {
    static constexpr float kAxes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    if (axisCode < 0 || axisCode > 5) {
        return glm::mat4(1.0f);
    }
    const int axis = axisCode % 3;
    const double angle = axisCode >= 3 ? -degrees : degrees;
    return glm::rotate(glm::mat4(1.0f), static_cast<float>(glm::radians(angle)),
                       glm::vec3(kAxes[axis][0], kAxes[axis][1], kAxes[axis][2]));
}

ModelPoseResult ApplyModelPose(const CServoTable& table, const CPoseData* pose,
                               const CMeshNameData& meshNames, bool preview,
                               const FrameLookup& hasFrame) {
    ModelPoseResult result;
    PlacedAngles placed;

    // Pass 1: the frames of the table's servos.
    for (const CServoParamData& row : table.Rows()) {
        // Servo id 0 marks a record of no servo: a row with id 0 drives none of them.
        const tagMESHNAMEDATA* record = row.Id == 0 ? nullptr : meshNames.FindByServoId(row.Id);
        if (record == nullptr) {
            continue;
        }
        if (!hasFrame(record->FrameName)) {
            result.missingFrame = record->FrameName;
            return result;
        }
        if (row.UseServo == 0) {
            continue;
        }
        double degrees = 0.0;
        if (preview) {
            degrees = record->PreviewAngle;
            placed.Place(row.Id, record->PreviewAngle);
        } else {
            const int tenths = PoseTenths(pose, row);
            placed.Place(row.Id, tenths / 10);  // truncated toward zero
            degrees = tenths / 10.0 + row.InitAngle.Tenths() / 10.0;
            if (row.Rotate == 1) {
                degrees = -degrees;
            }
        }
        degrees += record->InitAngle;
        result.poses.push_back({record->FrameName, AxisRotation(record->Axis, degrees)});
    }

    // Pass 2: frames that follow another servo while their own is not in use.
    const auto& records = meshNames.Records();
    LinkFollower links(meshNames, placed);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const tagMESHNAMEDATA& r = records[i];
        if (r.LinkId == 0 || IsUsedServo(table, r.ServoId)) {
            continue;
        }
        const std::int64_t degrees = static_cast<std::int64_t>(links.Angle(i)) + r.LinkOffset;
        if (hasFrame(r.FrameName)) {
            result.poses.push_back(
                {r.FrameName, AxisRotation(r.Axis, static_cast<double>(degrees))});
        }
    }

    // Pass 3: frames of no servo in use take their initial angle.
    for (const tagMESHNAMEDATA& r : records) {
        if (r.LinkId == 0 && IsPlaceableId(r.ServoId) && !placed.Placed(r.ServoId) &&
            hasFrame(r.FrameName)) {
            result.poses.push_back({r.FrameName, AxisRotation(r.Axis, r.InitAngle)});
        }
    }
    return result;
}

ModelPoseResult InitialModelPose(const tagMODELSETTINGDATA& setting, const CMeshNameData& meshNames,
                                 const FrameLookup& hasFrame) {
    ModelPoseResult result;
    const int count = std::clamp<int>(setting.SCN, 0, kModelServoLines);
    for (int k = 0; k < count; ++k) {
        const int id = ServoLineId(setting.ServoLines[static_cast<std::size_t>(k)]);
        // A '!' line (id 0) names no servo, so it turns none of the frames of no servo.
        const tagMESHNAMEDATA* record = id == 0 ? nullptr : meshNames.FindByServoId(id);
        if (record == nullptr) {
            continue;
        }
        if (!hasFrame(record->FrameName)) {
            result.missingFrame = record->FrameName;
            return result;
        }
        result.poses.push_back({record->FrameName, AxisRotation(record->Axis, record->InitAngle)});
    }
    return result;
}

bool MissingFrameNotice::ShouldTell(const CServoTable& table) {
    std::vector<std::pair<int, int>> key;
    key.reserve(table.Size());
    for (const CServoParamData& row : table.Rows()) {
        key.emplace_back(row.Id, row.UseServo);
    }
    if (m_told && key == m_table) {
        return false;
    }
    m_told = true;
    m_table = std::move(key);
    return true;
}

void MissingFrameNotice::Reset() {
    m_told = false;
    m_table.clear();
}

}  // namespace zqx
