#pragma once

// The servo type catalogue: the servo types the program knows, read at start-up from the
// program's "Data/Servo" folder.
// - "Servo.def" lists the types, one line each, at most 32 lines: name, TAB, decimal code, TAB,
//   type file name. Reading stops at the end of the file or at the first empty line.
// - Each type file (14 lines) gives the type's display name, nine type values, a description,
//   the capture range check switch, the model number (hexadecimal) and the no-read-back mark.
// ServoCatalogue owns the entries in file order. Load never fails hard: a missing Servo.def gives
// an empty catalogue, a malformed Servo.def line is skipped, and a missing or malformed type file
// leaves its entry with a zeroed record. Every problem is also reported, with the file and line,
// in the load result, so that a checking tool can show it.
// The settings load and the new-project window join servo rows to their type by code
// (ApplyServoType).

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/servo_table.h"

namespace zqx {

enum class ServoCatalogueStatus : int {
    Ok = 0,
    DefMissing = 1,         // Servo.def missing or unreadable: the catalogue is empty
    DefMalformed = 2,       // a Servo.def line is malformed (the line is skipped) or past line 32
    TypeFileMissing = 3,    // a type file is missing or unreadable (its record is zeroed)
    TypeFileMalformed = 4,  // a type file is malformed (its record is zeroed)
};

std::string_view ServoCatalogueStatusText(ServoCatalogueStatus status);

// What one type file says about a servo type. All zero when the file is missing or malformed.
struct ServoTypeRecord {
    static constexpr std::size_t kNameMax = 63;
    static constexpr std::size_t kDescriptionMax = 127;
    static constexpr int kValueCount = 9;

    std::string name;                                // display name (line 1)
    std::array<std::int32_t, kValueCount> values{};  // type values 1..9 (lines 2..10)
    std::string description;                         // line 11
    std::int32_t captureCheck = 0;                   // line 12: nonzero = capture range check
    std::uint32_t modelNumber = 0;                   // line 13, hexadecimal
    std::int32_t noReadBack = 0;                     // line 14: nonzero = no angle read-back

    // Type value n (1..9); 0 for any other n.
    std::int32_t Value(int n) const;
    std::int32_t AccelerationTime() const { return values[0]; }  // value 1
    std::int32_t Punch() const { return values[3]; }             // value 4
    std::int32_t CcwSlope() const { return values[4]; }          // value 5
    std::int32_t CwSlope() const { return values[5]; }           // value 6
    std::int32_t MaxTorque() const { return values[6]; }         // value 7
    std::int32_t MaxAngle() const { return values[7]; }          // value 8, degrees
    std::int32_t MinAngle() const { return values[8]; }          // value 9, degrees
    bool CaptureCheck() const { return captureCheck != 0; }
    std::uint32_t ModelNumber() const { return modelNumber; }
    bool NoReadBack() const { return noReadBack != 0; }

    bool operator==(const ServoTypeRecord&) const = default;
};

// One line of Servo.def with the record read from its type file.
struct ServoTypeEntry {
    static constexpr std::size_t kNameMax = 63;
    static constexpr std::size_t kFileNameMax = 63;

    std::string name;  // type name as listed in Servo.def
    std::int32_t code = 0;
    std::string fileName;  // type file, relative to the catalogue folder
    ServoTypeRecord record;
};

struct ServoCatalogueProblem {
    ServoCatalogueStatus status = ServoCatalogueStatus::Ok;
    std::filesystem::path file;
    int line = 0;  // 1-based; 0 when the problem is the file as a whole
    std::string message;
};

struct ServoCatalogueLoadResult {
    // The first problem met, in reading order (Servo.def, then the type files in order).
    ServoCatalogueStatus status = ServoCatalogueStatus::Ok;
    std::vector<ServoCatalogueProblem> problems;

    bool Ok() const { return status == ServoCatalogueStatus::Ok; }
};

class ServoCatalogue {
public:
    static constexpr std::size_t kMaxEntries = 32;
    static constexpr int kTypeFileLines = 14;
    static constexpr std::string_view kDefFileName = "Servo.def";

    // Replaces the catalogue with the one in `folder` (Servo.def and the type files it names).
    ServoCatalogueLoadResult Load(const std::filesystem::path& folder);
    // The same from a catalogue file of any name; type files are found beside it.
    ServoCatalogueLoadResult LoadDefFile(const std::filesystem::path& defPath);
    void Clear() { m_entries.clear(); }

    std::size_t Size() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    const std::vector<ServoTypeEntry>& Entries() const { return m_entries; }
    // Entry at a position, or nullptr when out of range.
    const ServoTypeEntry* Get(int index) const;
    // First entry with this code, or nullptr.
    const ServoTypeEntry* FindByCode(std::int32_t code) const;
    // Position of the first entry with this code, or -1.
    int IndexOfCode(std::int32_t code) const;

    // Adds an entry as a loaded catalogue would hold it (up to kMaxEntries; false when full).
    bool Append(ServoTypeEntry entry);

private:
    std::vector<ServoTypeEntry> m_entries;
};

// The catalogue folder of the program's read-only data ("Data/Servo", see ReadOnlyDataPath).
std::filesystem::path ServoCatalogueFolder();

// Copies the type values of the first catalogue entry whose code equals row.Type into the row:
// value 1 -> Time, 4 -> Punch, 5 -> RevSlo, 6 -> Slo, 7 -> Torq. Returns false, leaving the row
// as it is, when no entry has that code.
bool ApplyServoType(CServoParamData& row, const ServoCatalogue& catalogue);

}  // namespace zqx
