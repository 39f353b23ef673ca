#pragma once

// The mesh name table of a 3D model: which frame of the model each servo turns, about which
// axis, and how frames without a servo of their own follow another servo. One text file per
// model, written by the model's author:
//
//   line 1   a header whose characters 4..7, counted from 0, are "MNAM" ("ZQX7MNAM...")
//   line 2   the record count
//   "//..."  comments
//   other    number,axis,part name,frame name,servo id,link id,link offset,link ratio,
//            initial angle,preview angle
//
// Lines end with LF or CR LF. Numbers are the leading decimal number of their field; the axis
// text is one of the texts exactly; part and frame names longer than their fields are cut at a
// character boundary. Every other line, an empty one included, must hold a record.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zqx {

// Rotation axis codes of a record: + axes turn by the angle, - axes by its negation.
enum class MeshAxis : std::uint8_t {
    PlusX = 0,
    PlusY = 1,
    PlusZ = 2,
    MinusX = 3,
    MinusY = 4,
    MinusZ = 5
};

struct tagMESHNAMEDATA {
    static constexpr std::size_t kPartMax = 49;   // char[50]
    static constexpr std::size_t kFrameMax = 52;  // char[53]

    std::int32_t Number = 0;
    std::uint8_t Axis = 0;  // MeshAxis code 0..5
    std::string PartName;
    std::string FrameName;
    std::int32_t ServoId = 0;  // 0: no servo
    std::int32_t LinkId = 0;   // 0, or the servo id this frame follows
    std::int32_t LinkOffset = 0;
    std::int32_t LinkRatio = 0;  // percent
    std::int32_t InitAngle = 0;
    std::int32_t PreviewAngle = 0;

    bool operator==(const tagMESHNAMEDATA&) const = default;
};

// Result codes of reading a table.
enum class MeshNameStatus : int {
    Ok = 0,
    FileError = 1,      // the file cannot be opened
    NoHeader = 2,       // the header lacks "MNAM"
    TooFewFields = 3,   // a line has fewer than ten fields
    CountMismatch = 4,  // the records read differ from line 2
    BadLine = 5,        // more than ten fields, or an axis text not in the list
};

// The axis code of an axis text ("+X" or "X" = 0 ... "-Z" = 5); -1 for any other text
// (upper case only).
int MeshAxisCode(std::string_view text);

class CMeshNameData {
public:
    std::int32_t Count = 0;  // the declared count (line 2)

    const std::vector<tagMESHNAMEDATA>& Records() const { return m_records; }
    int Size() const { return static_cast<int>(m_records.size()); }

    // Reads a table from file text / a file; on any error the table is cleared.
    MeshNameStatus Parse(std::string_view text);
    MeshNameStatus Read(const std::filesystem::path& path);

    // The first record with this servo id; nullptr when none.
    const tagMESHNAMEDATA* FindByServoId(int servoId) const;
    // nullptr when index is negative or not below the record count.
    const tagMESHNAMEDATA* Get(int index) const;
    void Clear();

    void Append(tagMESHNAMEDATA record) { m_records.push_back(std::move(record)); }

    bool operator==(const CMeshNameData&) const = default;

private:
    std::vector<tagMESHNAMEDATA> m_records;
};

}  // namespace zqx
