/*
 * Parses a mesh name table from text into records. Parse clears the table, checks the header mark
 * and reads the declared count. It then runs ParseRecord on each non-comment line. Records and
 * Count are stored only when every line parses and the number of records equals the count, so any
 * failure leaves the table empty. Read fetches the file bytes and hands them to Parse.
 * FindByServoId and Get look up the stored records.
 */
#include "core/view3d/mesh_name_data.h"

#include <array>
#include <optional>

#include "core/base/decimal_text.h"
#include "core/model/file_io.h"
#include "core/model/record_set.h"
#include "core/view3d/fixed_text.h"

namespace zqx {

namespace {

constexpr std::string_view kHeaderMark = "MNAM";
// The mark stands at characters 4..7 of the header, counted from 0: "ZQX7MNAM...", the way
// the data files put their kind after the four-character magic.
constexpr std::size_t kHeaderMarkAt = 4;
constexpr std::size_t kFieldCount = 10;

// One record line: ten comma-separated fields.
MeshNameStatus ParseRecord(std::string_view line, tagMESHNAMEDATA& record) {
    std::array<std::string_view, kFieldCount> fields;
    std::size_t n = 0;
    // The field limit is checked before a field is stored, so an eleventh field returns BadLine.
    // The last field is the rest after the final comma. For "1,+X,a,b,2,0,0,100,0,0" there are ten
    // fields. An empty line gives one empty field and so TooFewFields.
    while (true) {
        const std::size_t comma = line.find(',');
        if (n == kFieldCount) {
            return MeshNameStatus::BadLine;
        }
        fields[n++] = line.substr(0, comma);
        if (comma == std::string_view::npos) {
            break;
        }
        line.remove_prefix(comma + 1);
    }
    if (n < kFieldCount) {
        return MeshNameStatus::TooFewFields;
    }
    // The axis is validated before any field of the record is written, so a bad line leaves record
    // untouched.
    const int axis = MeshAxisCode(fields[1]);
    if (axis < 0) {
        return MeshNameStatus::BadLine;
    }
    record.Number = ParseLeadingDecimal(fields[0]);
    record.Axis = static_cast<std::uint8_t>(axis);
    // Names longer than their fixed fields are cut to kPartMax or kFrameMax bytes, matching the
    // char[50] and char[53] fields.
    record.PartName = FitFixedText(fields[2], tagMESHNAMEDATA::kPartMax);
    record.FrameName = FitFixedText(fields[3], tagMESHNAMEDATA::kFrameMax);
    record.ServoId = ParseLeadingDecimal(fields[4]);
    record.LinkId = ParseLeadingDecimal(fields[5]);
    record.LinkOffset = ParseLeadingDecimal(fields[6]);
    record.LinkRatio = ParseLeadingDecimal(fields[7]);
    record.InitAngle = ParseLeadingDecimal(fields[8]);
    record.PreviewAngle = ParseLeadingDecimal(fields[9]);
    return MeshNameStatus::Ok;
}

}  // namespace

int MeshAxisCode(std::string_view text) {
    static constexpr std::array<std::string_view, 6> kSigned = {"+X", "+Y", "+Z", "-X", "-Y", "-Z"};
    static constexpr std::array<std::string_view, 3> kPlain = {"X", "Y", "Z"};
    // The signed texts are tried first. The plain texts map to the same codes 0..2 as the + axes,
    // so "Y" and "+Y" both give 1. Matching is exact, so "y" gives -1.
    for (std::size_t i = 0; i < kSigned.size(); ++i) {
        if (text == kSigned[i]) {
            return static_cast<int>(i);
        }
    }
    for (std::size_t i = 0; i < kPlain.size(); ++i) {
        if (text == kPlain[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

MeshNameStatus CMeshNameData::Parse(std::string_view text) {
    Clear();
    LineSplitter lines(text);
    const std::optional<std::string_view> header = lines.Next();
    // std::min keeps substr in range for a header shorter than 4 characters. "ZQX" gives position
    // 3 and an empty mark, which fails the test as NoHeader instead of throwing.
    if (!header || header->substr(std::min(kHeaderMarkAt, header->size()), kHeaderMark.size()) !=
                       kHeaderMark) {
        return MeshNameStatus::NoHeader;
    }
    // With no count line, declared stays 0. An otherwise empty file then parses as an empty table.
    std::int32_t declared = 0;
    if (const std::optional<std::string_view> countLine = lines.Next()) {
        declared = ParseLeadingDecimal(*countLine);
    }
    std::vector<tagMESHNAMEDATA> records;
    while (const std::optional<std::string_view> line = lines.Next()) {
        // Comment lines are skipped and are not counted against the declared count.
        if (line->starts_with("//")) {
            continue;
        }
        tagMESHNAMEDATA record;
        if (const MeshNameStatus status = ParseRecord(*line, record);
            status != MeshNameStatus::Ok) {
            // Returning here keeps the records read so far out of the table, which Clear emptied
            // at the start.
            return status;
        }
        records.push_back(std::move(record));
    }
    // The comparison is done in 64 bits, so size_t and int32 compare without wrap. A negative
    // declared count never matches.
    if (static_cast<std::int64_t>(records.size()) != declared) {
        return MeshNameStatus::CountMismatch;
    }
    Count = declared;
    m_records = std::move(records);
    return MeshNameStatus::Ok;
}

MeshNameStatus CMeshNameData::Read(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        // The table is cleared here as Parse would clear it, so a file error also leaves it empty.
        Clear();
        return MeshNameStatus::FileError;
    }
    return Parse(*bytes);
}

const tagMESHNAMEDATA* CMeshNameData::FindByServoId(int servoId) const {
    return FindFirst(m_records,
                     [servoId](const tagMESHNAMEDATA& r) { return r.ServoId == servoId; });
}

const tagMESHNAMEDATA* CMeshNameData::Get(int index) const {
    return RecordAt(m_records, index);
}

void CMeshNameData::Clear() {
    Count = 0;
    m_records.clear();
}

}  // namespace zqx
