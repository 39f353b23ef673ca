#pragma once

// Poses, motions and servo tables for the playback tests, held in memory: the readers handed to
// the players look a file up by its name and count every read, so a test sees exactly which
// files a step reads.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/editors/motion_player.h"
#include "core/editors/scenario_player.h"
#include "core/model/motion_data.h"
#include "core/model/pose_data.h"
#include "core/model/servo_table.h"
#include "support/playback_data.h"
#include "support/servo_rows.h"

namespace zqx::test {

inline CServoTable MakeServos(const std::vector<int>& ids) {
    CServoTable table;
    for (int id : ids) {
        table.Rows().push_back(ServoRow(id));
    }
    return table;
}

// Files by name, each read recorded with its whole path.
template <typename Data>
class FakeFiles {
public:
    void Put(const std::string& name, Data data) { m_files[name] = std::move(data); }
    void Remove(const std::string& name) { m_files.erase(name); }
    const std::vector<std::filesystem::path>& Reads() const { return m_reads; }
    int ReadCount() const { return static_cast<int>(m_reads.size()); }

    std::function<std::optional<Data>(const std::filesystem::path&)> Reader() {
        return [this](const std::filesystem::path& path) -> std::optional<Data> {
            m_reads.push_back(path);
            const auto found = m_files.find(path.filename().string());
            if (found == m_files.end()) {
                return std::nullopt;
            }
            return found->second;
        };
    }

private:
    std::map<std::string, Data> m_files;
    std::vector<std::filesystem::path> m_reads;
};

using FakePoses = FakeFiles<CPoseData>;
using FakeMotions = FakeFiles<CMotionData>;

// The angle of a servo in a pose in tenths of a degree; nothing when it has no entry.
inline std::optional<int> AngleTenths(const CPoseData& pose, int id) {
    const tagPOSEDATA* e = pose.Find(ServoTag(id));
    if (e == nullptr) {
        return std::nullopt;
    }
    return e->Angle.Tenths();
}

}  // namespace zqx::test
