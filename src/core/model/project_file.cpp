/*
 * Reads and writes the project text file: a header line that fixes the file version, then
 * bracketed sections whose KEY=value lines fill a CProjectData. ParseLines finds the version,
 * tracks the current section and passes each key line, split into values, to ProjectReader, which
 * stores the values or records the first broken rule. Any failure stops the parse, and
 * ParseProject then clears the project. Writing goes the other way: FormatProject drives the
 * Write* helpers through one ProjectWriter, which keeps the first value that cannot be stored, and
 * WriteProject writes the text only when formatting succeeded.
 */
#include "core/model/project_file.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "core/model/data_file_text.h"
#include "core/model/file_io.h"
#include "core/model/record_set.h"

namespace zqx {

namespace {

// Maps a header line prefix to the version number that later decides how many transfer values a
// line must hold.
struct HeaderVersion {
    std::string_view header;
    int version;
};

// Searched in this order and the first prefix match wins, so a header line may carry more text
// after the listed prefix.
constexpr std::array<HeaderVersion, 5> kHeaders{{
    {"MOTION_EDITOR_PROJECT_FILE,ZQX70,2.2.0.1", 2201},
    {"MOTION_EDITOR_PROJECT_FILE,ZQX70,2.2.0.0", 2200},
    {"MOTION_EDITOR_PROJECT_FILE,ZQX70,2.1.1.0", 2110},
    {"MOTION_EDITOR_PROJECT_FILE,ZQX70,2.1.0.0", 2100},
    {"MOTION_EDITOR_PROJECT_FILE,ZQX70,2.0.0.0", 2000},
}};

// None: before the first section line, where key lines are ignored.
enum class Section {
    None,
    Init,
    Ctrl,
    Evnt,
    Auto,
    Trim,
    Parm,
    Revi,
    Pose,
    Motn,
    Scen,
    Mtnt,
    Scnt,
    Svst,
    Para,
    Grop,
    Anal,
    Jyro
};

struct SectionName {
    std::string_view line;
    Section section;
};

// Only this many characters of a line that starts with '[' are compared against kSections, so
// "[INIT] extra" still opens the INIT section.
constexpr std::size_t kSectionCompareLength = 6;

constexpr std::array<SectionName, 17> kSections{{
    {"[INIT]", Section::Init},
    {"[CTRL]", Section::Ctrl},
    {"[EVNT]", Section::Evnt},
    {"[AUTO]", Section::Auto},
    {"[TRIM]", Section::Trim},
    {"[PARM]", Section::Parm},
    {"[REVI]", Section::Revi},
    {"[POSE]", Section::Pose},
    {"[MOTN]", Section::Motn},
    {"[SCEN]", Section::Scen},
    {"[MTNT]", Section::Mtnt},
    {"[SCNT]", Section::Scnt},
    {"[SVST]", Section::Svst},
    {"[PARA]", Section::Para},
    {"[GROP]", Section::Grop},
    {"[ANAL]", Section::Anal},
    {"[JYRO]", Section::Jyro},
}};

// Values of the transfer lists before a line sets them: transfer values 1..7.
constexpr std::array<std::int32_t, tagFILELISTDATA::kTransferValueCount> kTransferDefaults{
    0, 0, 0, 255, 0, 255, -1};

// Values of one record line.
constexpr std::size_t kKeyValues = 2;
constexpr std::size_t kEventValues = tagEVENTDATA::kFieldCount;
constexpr std::size_t kSvstValues = 8;
constexpr std::size_t kParaValues = 19;
constexpr std::size_t kParaValuesWithoutUseServo = 18;
// A group line: its position, the group value, the name, then one value per member.
constexpr std::size_t kGroupValues = 3 + tagGROUPDATA::kMemberCount;
// An analog line: its position, the name, then four blocks (down, up, right, left) of one value
// per servo position.
constexpr std::size_t kAnalogValues = 2 + 4 * tagANALOGDATA::kServoPositions;
// A gyro line needs its position, the name, four settings and the first two blocks; the last two
// blocks may be short.
constexpr std::size_t kJyroMinValues = 6 + 2 * tagJYROGDATA::kServoPositions;

// Reverse lookup used in error texts; a section with no entry in kSections, such as None, gives
// "[]".
std::string_view SectionText(Section section) {
    for (const SectionName& s : kSections) {
        if (s.section == section) {
            return s.line;
        }
    }
    return "[]";
}

// Transfer list values a line must hold for a file version: id, flag, name and the transfer
// values the version knows (1-5 for 2000, 1-6 up to 2200, 1-7 from 2201).
std::size_t TransferValueCount(int version) {
    // Worked counts: 2000 needs 3 + 5 = 8 values, 2100 to 2200 need 3 + 6 = 9, and any later
    // version needs 3 + 7 = 10.
    if (version <= 2000) {
        return 8;
    }
    if (version <= 2200) {
        return 9;
    }
    return 10;
}

// Splits at ',' with consecutive separators counting as one: no value is ever empty.
std::vector<std::string_view> SplitValues(std::string_view text) {
    std::vector<std::string_view> values;
    std::size_t pos = 0;
    // Example: ",a,,b," gives {"a","b"}, and empty text gives no values. Because empty pieces are
    // dropped, a missing value shifts every later value one place left instead of leaving a gap.
    while (pos < text.size()) {
        const std::size_t comma = text.find(',', pos);
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        if (end > pos) {
            values.push_back(text.substr(pos, end - pos));
        }
        pos = end + 1;
    }
    return values;
}

// Decimal text as atoi reads it: leading blanks, an optional sign, the leading digits; no digits
// read as 0. False when the number does not fit 32 bits.
bool ParseDecimal(std::string_view text, std::int32_t& out) {
    const LeadingDecimal scanned = ScanLeadingDecimal(text);
    if (scanned.overflow) {
        return false;
    }
    out = scanned.value;
    return true;
}

bool HasLineBreakOrNul(std::string_view s) {
    // The explicit length 3 keeps the NUL in the character set; a plain literal would end at the
    // NUL and search only for CR and LF.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Handles the key lines of one file; the first broken rule is kept in Reason().
class ProjectReader {
public:
    // The servo table is created here if needed and held by reference, so PARA lines append to the
    // project's own table.
    ProjectReader(CProjectData& project, int version)
        : m_project(project), m_table(project.EnsureServoTable()), m_version(version) {}

    // Section and key are stored first so that every Fail called below can name them in the
    // reason. Key lines before any section header are accepted unread.
    bool KeyLine(Section section, std::string_view key, const std::vector<std::string_view>& v) {
        m_section = section;
        m_key = key;
        switch (section) {
            case Section::None:
                return true;
            case Section::Init:
                return Init(v);
            case Section::Ctrl:
                return Ctrl(v);
            case Section::Evnt:
                return Evnt(v);
            case Section::Auto:
                return Auto(v);
            case Section::Trim:
                return NameOnly(m_project.TrimList, v);
            case Section::Parm:
                return NameOnly(m_project.ParameterList, v);
            case Section::Revi:
                return IdAndName(m_project.RevisionList, v);
            case Section::Pose:
                return IdAndName(m_project.PoseList, v);
            case Section::Motn:
                return IdAndName(m_project.MotionList, v);
            case Section::Scen:
                return IdAndName(m_project.ScenarioList, v);
            case Section::Mtnt:
                return Transfer(m_project.MotionTransferList, v);
            case Section::Scnt:
                return Transfer(m_project.ScenarioTransferList, v);
            case Section::Svst:
                return Svst(v);
            case Section::Para:
                return Para(v);
            case Section::Grop:
                return Grop(v);
            case Section::Anal:
                return Anal(v);
            case Section::Jyro:
                return Jyro(v);
        }
        // Only reached for a Section value outside the listed enumerators, since every enumerator
        // has its own case.
        return UnknownKey();
    }

    const std::optional<std::int32_t>& ControllerType() const { return m_controllerType; }
    const std::string& Reason() const { return m_reason; }

private:
    // Example reason: "[PARA] PARA needs 18 values". Returns false so callers can chain checks
    // with && and stop at the first failure.
    bool Fail(std::string_view rule) {
        m_reason = std::string(SectionText(m_section)) + " " + std::string(m_key) + " " +
                   std::string(rule);
        return false;
    }

    bool UnknownKey() { return Fail("is not a key of this section"); }

    // Surplus values are accepted and never read; only too few values fail.
    bool Need(const std::vector<std::string_view>& v, std::size_t count) {
        if (v.size() >= count) {
            return true;
        }
        return Fail(count == 1 ? "needs a value" : "needs " + std::to_string(count) + " values");
    }

    // Text without leading digits reads as 0 and passes; only a value that overflows 32 bits
    // fails.
    bool Int(std::string_view text, std::int32_t& out) {
        if (ParseDecimal(text, out)) {
            return true;
        }
        return Fail("holds a number that does not fit 32 bits: " + std::string(text));
    }

    // Reads count numbers starting at values[first] into out[0..count-1].
    bool Ints(const std::vector<std::string_view>& v, std::size_t first, std::size_t count,
              std::int32_t* out) {
        for (std::size_t i = 0; i < count; ++i) {
            if (!Int(v[first + i], out[i])) {
                return false;
            }
        }
        return true;
    }

    // The limit counts bytes, and a text of exactly max bytes is accepted.
    bool Text(std::string_view text, std::size_t max, std::string& out) {
        if (text.size() > max) {
            return Fail("holds a text longer than " + std::to_string(max) + " bytes");
        }
        out = std::string(text);
        return true;
    }

    // Checks only the width; the text itself is parsed by the caller once the whole line has
    // passed.
    bool FixedText(std::string_view text, std::size_t width, std::string_view what) {
        if (text.size() == width) {
            return true;
        }
        return Fail("holds a " + std::string(what) + " text that is not " + std::to_string(width) +
                    " characters: " + std::string(text));
    }

    bool Init(const std::vector<std::string_view>& v) {
        struct IntKey {
            std::string_view key;
            std::int32_t CProjectData::*field;
        };
        // Each key names the CProjectData field it fills through a pointer to member, so all six
        // share the same read code.
        static constexpr std::array<IntKey, 6> kIntKeys{{
            {"COMSPEED", &CProjectData::ComSpeed},
            {"SVSPEED", &CProjectData::ServoSpeed},
            {"PRJID", &CProjectData::ProjectId},
            {"FIXEDID", &CProjectData::FixedId},
            {"CAP", &CProjectData::CaptureSetting},
            {"SERVOTIME", &CProjectData::ServoTime},
        }};
        if (m_key == "PATH") {
            // The folder is the one the file was opened from, never the one it names.
            m_project.SetProjectFolder({});
            return true;
        }
        for (const IntKey& k : kIntKeys) {
            if (m_key == k.key) {
                // Only the first value is read; a value that does not fit 32 bits fails the whole
                // file.
                return Need(v, 1) && Int(v[0], m_project.*k.field);
            }
        }
        if (m_key == "COMPORT") {
            return Need(v, 1) && Text(v[0], CProjectData::kComPortMax, m_project.ComPort);
        }
        if (m_key == "CTRLTYPE") {
            std::int32_t type = 0;
            if (!Need(v, 1) || !Int(v[0], type)) {
                return false;
            }
            // Kept in the reader instead of being written to ProgramState, so the controller type
            // changes only after the whole file has parsed.
            m_controllerType = type;
            return true;
        }
        return UnknownKey();
    }

    bool Ctrl(const std::vector<std::string_view>& v) {
        CControlData& control = m_project.Control;
        if (m_key == "COUNT") {
            return Need(v, 1);  // the count follows the KEY lines
        }
        if (m_key == "VALUE") {
            return Need(v, 1) && Int(v[0], control.Value);
        }
        if (m_key == "EXPO") {
            return Need(v, 1) && Int(v[0], control.Expo);
        }
        if (m_key == "REVISION") {
            return Need(v, 1) && Int(v[0], control.Revision);
        }
        if (m_key == "KEY") {
            std::int32_t key = 0;
            std::string text;
            if (!Need(v, kKeyValues) || !Int(v[0], key) ||
                !Text(v[1], tagKEYASSIGNDATA::kTextMax, text)) {
                return false;
            }
            // An assignment is added only after both its number and its text have been checked.
            control.Add(key, text);
            return true;
        }
        return UnknownKey();
    }

    bool Evnt(const std::vector<std::string_view>& v) {
        if (m_key != "EVENT") {
            return UnknownKey();
        }
        // Zero-filled, then every field is overwritten; an event line with fewer than kEventValues
        // values fails before anything is added.
        std::array<std::int32_t, kEventValues> fields{};
        if (!Need(v, kEventValues) || !Ints(v, 0, kEventValues, fields.data())) {
            return false;
        }
        m_project.Events.Add(tagEVENTDATA::FromFields(fields));
        return true;
    }

    bool Auto(const std::vector<std::string_view>& v) {
        if (m_key == "LOOPCOUNT" || m_key == "GSENSERMODE") {
            // The value count is still checked, so "LOOPCOUNT=" with no value fails the file.
            return Need(v, 1);  // accepted and ignored
        }
        return UnknownKey();
    }

    bool NameOnly(CFileListData& list, const std::vector<std::string_view>& v) {
        if (m_key != "NAME") {
            return UnknownKey();
        }
        std::string name;
        if (!Need(v, 1) || !Text(v[0], tagFILELISTDATA::kNameMax, name)) {
            return false;
        }
        if (list.Add(name) == CFileListData::kNone) {
            return Fail("cannot be added: no free id");
        }
        return true;
    }

    bool ListId(std::string_view text, std::int32_t& id) {
        if (!Int(text, id)) {
            return false;
        }
        // Zero is a valid id; only negative ids are refused.
        if (id < 0) {
            return Fail("holds a negative id");
        }
        return true;
    }

    bool IdAndName(CFileListData& list, const std::vector<std::string_view>& v) {
        if (m_key != "NAME") {
            return UnknownKey();
        }
        std::int32_t id = 0;
        std::string name;
        if (!Need(v, 2) || !ListId(v[0], id) || !Text(v[1], tagFILELISTDATA::kNameMax, name)) {
            return false;
        }
        list.AddWithId(id, name);  // an id already in the list is skipped
        return true;
    }

    bool Transfer(CFileListData& list, const std::vector<std::string_view>& v) {
        if (m_key != "NAME") {
            return UnknownKey();
        }
        const std::size_t count = TransferValueCount(m_version);
        tagFILELISTDATA record;
        // Defaults go in first so that versions that write fewer transfer values leave the later
        // ones at their defaults.
        record.Values = kTransferDefaults;
        // Layout: v[0] id, v[1] flag, v[2] name, then count - 3 transfer values. Example for
        // version 2100: count is 9, so Values[0..5] come from v[3..8] and Values[6] keeps -1.
        if (!Need(v, count) || !ListId(v[0], record.Id) || !Int(v[1], record.Flag) ||
            !Text(v[2], tagFILELISTDATA::kNameMax, record.Name) ||
            !Ints(v, 3, count - 3, record.Values.data())) {
            return false;
        }
        list.Add(record);  // an id already in the list is skipped
        return true;
    }

    bool Svst(const std::vector<std::string_view>& v) {
        // Servo settings of older files: accepted and ignored.
        if (m_key == "COUNT" || m_key == "REVISION") {
            return Need(v, 1);
        }
        if (m_key == "SVST") {
            // Only the number of values is checked; none of them is parsed.
            return Need(v, kSvstValues);
        }
        return UnknownKey();
    }

    bool Para(const std::vector<std::string_view>& v) {
        if (m_key == "REVISION") {
            return Need(v, 1) && Int(v[0], m_table.Revision);
        }
        if (m_key == "COUNT") {
            return Need(v, 1) && Int(v[0], m_table.Count);
        }
        if (m_key != "PARA") {
            return UnknownKey();
        }
        // 18 columns are needed; the 19th, UseServo, is optional and read below.
        if (!Need(v, kParaValuesWithoutUseServo)) {
            return false;
        }
        // v[0] is the row's position in the table, ignored.
        CServoParamData row;
        // Every column is checked before any field-object parsing below, so a line that fails
        // leaves nothing behind: the row is local and not appended.
        if (!Int(v[1], row.Id) || !Text(v[2], CServoParamData::kNameMax, row.Name) ||
            !Text(v[3], CServoParamData::kPartMax, row.Part) || !Int(v[4], row.Rotate) ||
            !FixedText(v[5], CVersionField::kTextLength, "version") || !Int(v[6], row.Comspeed) ||
            !FixedText(v[7], CAngleField::kTextLength, "angle") ||
            !FixedText(v[8], CAngleField::kTextLength, "angle") ||
            !FixedText(v[9], CAngleField::kTextLength, "angle") || !Int(v[10], row.Torq) ||
            !Int(v[11], row.Time) || !Int(v[12], row.Margine) || !Int(v[13], row.RevMarg) ||
            !Int(v[14], row.Slo) || !Int(v[15], row.RevSlo) || !Int(v[16], row.Punch) ||
            !Int(v[17], row.Type)) {
            return false;
        }
        row.Version.Parse(v[5]);
        row.RLimit.Parse(v[7]);
        row.LRimit.Parse(v[8]);
        row.InitAngle.Parse(v[9]);
        row.UseServo = 1;  // lines written before the column existed
        // A 19th value, when present, must still parse; values past it are ignored.
        if (v.size() >= kParaValues && !Int(v[18], row.UseServo)) {
            return false;
        }
        // Marks the row as coming from the file before it is appended.
        row.Loaded = 1;
        m_table.Append(std::move(row));
        return true;
    }

    // A line of a record set's section (groups, analog motions, gyro settings): REVISION sets
    // the set's revision, COUNT is checked and ignored (the record lines decide), a `key` line
    // is read by readRecord into a new record that is then appended.
    template <typename Record, typename ReadRecord>
    bool RecordSetLine(RecordSet<Record>& set, std::string_view key,
                       const std::vector<std::string_view>& v, ReadRecord readRecord) {
        // The key stored by KeyLine is compared here, not the key argument, which is the record
        // key of this section.
        if (m_key == "REVISION") {
            return Need(v, 1) && Int(v[0], set.Revision);
        }
        if (m_key == "COUNT") {
            return Need(v, 1);  // the count follows the record lines
        }
        if (m_key != key) {
            return UnknownKey();
        }
        // The record is default-constructed and appended only when readRecord accepts the whole
        // line, so a failing line adds nothing to the set.
        Record record;
        if (!readRecord(record)) {
            return false;
        }
        set.Add(std::move(record));
        return true;
    }

    bool Grop(const std::vector<std::string_view>& v) {
        return RecordSetLine(m_project.Groups, "GROUP", v, [&](tagGROUPDATA& group) {
            // v[0] is the record's position as written and is ignored; the checks start at v[1].
            if (!Need(v, kGroupValues) || !Int(v[1], group.GroupValue) ||
                !Text(v[2], tagGROUPDATA::kNameMax, group.Name) ||
                !Ints(v, 3, tagGROUPDATA::kMemberCount, group.Members.data())) {
                return false;
            }
            group.Present = 1;
            return true;
        });
    }

    bool Anal(const std::vector<std::string_view>& v) {
        return RecordSetLine(m_project.Analogs, "ANALOG", v, [&](tagANALOGDATA& analog) {
            constexpr std::size_t n = tagANALOGDATA::kServoPositions;
            // With n servo positions, Down is read from v[2..n+1], Up from v[n+2..2n+1], Right
            // from v[2n+2..3n+1] and Left from v[3n+2..4n+1].
            return Need(v, kAnalogValues) && Text(v[1], tagANALOGDATA::kNameMax, analog.Name) &&
                   Ints(v, 2, n, analog.Down.data()) && Ints(v, 2 + n, n, analog.Up.data()) &&
                   Ints(v, 2 + 2 * n, n, analog.Right.data()) &&
                   Ints(v, 2 + 3 * n, n, analog.Left.data());
        });
    }

    bool Jyro(const std::vector<std::string_view>& v) {
        return RecordSetLine(m_project.Jyros, "JYRO", v, [&](tagJYROGDATA& jyro) {
            if (!Need(v, kJyroMinValues)) {
                return false;
            }
            std::array<std::int32_t, 4> settings{};
            if (!Text(v[1], tagJYROGDATA::kNameMax, jyro.Name) || !Ints(v, 2, 4, settings.data())) {
                return false;
            }
            jyro.LowFilter = settings[0];
            jyro.NoiseFilter = settings[1];
            jyro.CorrectionType = settings[2];
            jyro.Value = settings[3];
            // The blocks in file order. A line may end after Z-axis (+): what it lacks stays 0.
            // Values past the last block are ignored.
            constexpr std::size_t n = tagJYROGDATA::kServoPositions;
            const std::array<tagJYROGDATA::Block*, 4> blocks{&jyro.XPlus, &jyro.ZPlus, &jyro.XMinus,
                                                             &jyro.ZMinus};
            for (std::size_t b = 0; b < blocks.size(); ++b) {
                const std::size_t first = 6 + b * n;
                // Clamps each block to the values that exist. Example: a line with 6 + 2n + 3
                // values fills XPlus and ZPlus, the first 3 values of XMinus, and no value of
                // ZMinus.
                const std::size_t count = v.size() > first ? std::min(n, v.size() - first) : 0;
                if (!Ints(v, first, count, blocks[b]->data())) {
                    return false;
                }
            }
            return true;
        });
    }

    CProjectData& m_project;
    CServoTable& m_table;
    int m_version;
    Section m_section = Section::None;
    std::string_view m_key;
    std::optional<std::int32_t> m_controllerType;
    std::string m_reason;
};

// Counts physical lines (CR LF, LF and a lone CR each end one) up to an offset of the text.
class LineCounter {
public:
    explicit LineCounter(std::string_view text) : m_text(text) {}

    int LineAt(std::size_t offset) {
        for (; m_pos < offset && m_pos < m_text.size(); ++m_pos) {
            const char c = m_text[m_pos];
            // A CR that is followed by LF is not counted, so the pair counts once, at its LF; a CR
            // at the very end of the text counts on its own.
            if (c == '\n' ||
                (c == '\r' && (m_pos + 1 >= m_text.size() || m_text[m_pos + 1] != '\n'))) {
                ++m_line;
            }
        }
        return m_line;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
};

ProjectFileResult Failure(ProjectFileStatus status, int line, std::string reason, int version) {
    ProjectFileResult result;
    result.status = status;
    result.version = version;
    result.line = line;
    result.reason = std::move(reason);
    return result;
}

ProjectFileResult ParseLines(std::string_view text, CProjectData& project, ProgramState& program) {
    LineSplitter lines(text, LineSplitter::Endings::CrOrLf);
    LineCounter counter(text);
    // The offset comes from the view's data pointer, so every line handed in must be a view into
    // text itself.
    const auto lineOf = [&](std::string_view line) {
        return counter.LineAt(static_cast<std::size_t>(line.data() - text.data()));
    };

    std::optional<std::string_view> header;
    // Leading empty lines are skipped; the first non-empty line is taken as the header.
    while ((header = lines.Next()) && header->empty()) {
    }
    if (!header) {
        return Failure(ProjectFileStatus::BadHeader, 0, "the file has no header line", 0);
    }
    int version = 0;
    for (const HeaderVersion& h : kHeaders) {
        // A prefix test; substr clamps when the line is shorter than the prefix, so a short line
        // simply does not match.
        if (header->substr(0, h.header.size()) == h.header) {
            version = h.version;
            break;
        }
    }
    if (version == 0) {
        return Failure(ProjectFileStatus::BadHeader, lineOf(*header),
                       "the first line is not a project file header", 0);
    }
    // Checked after the header is recognized, so this error can still report the file version.
    if (header->size() > kMaxLineLength) {
        return Failure(ProjectFileStatus::FormatError, lineOf(*header),
                       "the line is longer than 4095 characters", version);
    }

    ProjectReader reader(project, version);
    Section section = Section::None;
    while (const std::optional<std::string_view> next = lines.Next()) {
        const std::string_view line = *next;
        if (line.empty()) {
            continue;
        }
        if (line.size() > kMaxLineLength) {
            return Failure(ProjectFileStatus::FormatError, lineOf(line),
                           "the line is longer than 4095 characters", version);
        }
        // Checked before the comment test, so an overlong line or a NUL byte fails even in a
        // comment line.
        if (line.find('\0') != std::string_view::npos) {
            return Failure(ProjectFileStatus::FormatError, lineOf(line),
                           "the line holds a NUL byte", version);
        }
        // Comment lines are skipped in any section, not only at the top of the file.
        if (line.starts_with("//")) {
            continue;
        }
        // A line starting with '[' always changes the section or fails the file; no line opens a
        // section without being listed in kSections.
        if (line.front() == '[') {
            const std::string_view name = line.substr(0, kSectionCompareLength);
            const auto it = std::find_if(kSections.begin(), kSections.end(),
                                         [name](const SectionName& s) { return s.line == name; });
            if (it == kSections.end()) {
                return Failure(ProjectFileStatus::FormatError, lineOf(line),
                               "unknown section " + std::string(name), version);
            }
            section = it->section;
            continue;
        }
        // Split at the first '='; the key is not trimmed. Example: "VALUE=3" gives key "VALUE" and
        // values {"3"}. With no '=', the whole line is the key and there are no values.
        const std::size_t equals = line.find('=');
        const std::string_view key = line.substr(0, equals);
        const std::string_view values =
            equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
        if (!reader.KeyLine(section, key, SplitValues(values))) {
            return Failure(ProjectFileStatus::FormatError, lineOf(line), reader.Reason(), version);
        }
    }
    // Reached only when every line parsed, and only when a CTRLTYPE line was seen; otherwise the
    // program's controller type stays as it was.
    if (reader.ControllerType()) {
        program.ControllerType = *reader.ControllerType();
    }
    // A default result with the version set is the success result that ParseProject tests with
    // Ok().
    ProjectFileResult result;
    result.version = version;
    return result;
}

// Builds the file text and keeps the first value that cannot be stored; the text is then of
// no use and FormatProject drops it.
class ProjectWriter {
public:
    // Failure is signaled by a non-empty reason, so every reason Fail stores must be non-empty,
    // which the section and key prefix in Fail assures.
    bool Failed() const { return !m_reason.empty(); }
    const std::string& Reason() const { return m_reason; }
    std::string Take() { return std::move(m_out); }

    // Lines always end with a lone LF, whatever line endings the file was read with.
    void Line(std::string_view text) {
        m_out += text;
        m_out += '\n';
    }

    void BeginSection(std::string_view comment, std::string_view name) {
        Line(comment);
        Line(name);
        m_section = name;
    }

    // One key line; values are added with Int and Text and the line ends with End.
    ProjectWriter& Key(std::string_view key) {
        m_key = key;
        m_out += key;
        m_out += '=';
        m_first = true;
        return *this;
    }
    ProjectWriter& Int(std::int32_t value) {
        Separator();
        m_out += std::to_string(value);
        return *this;
    }
    // A text value: not empty, at most max bytes, no ',' CR LF or NUL.
    ProjectWriter& Text(std::string_view text, std::size_t max, std::string_view what) {
        // An empty text would be dropped by SplitValues on reading and shift every following
        // value, and ',' or a line break would split the value, so these are refused. The text is
        // still appended, which is harmless because a failed text is never returned.
        if (text.empty()) {
            Fail(std::string(what) + " is empty");
        } else if (text.size() > max) {
            Fail(std::string(what) + " is longer than " + std::to_string(max) + " bytes");
        } else if (text.find(',') != std::string_view::npos || HasLineBreakOrNul(text)) {
            Fail(std::string(what) + " holds ',' a line break or a NUL byte");
        }
        return Raw(text);
    }
    // A fixed-width text value (version, angle).
    ProjectWriter& Fixed(std::string_view text, std::size_t width, std::string_view what) {
        // Also checks the width, matching FixedText on reading, which refuses any other length.
        if (text.size() != width || text.find(',') != std::string_view::npos ||
            HasLineBreakOrNul(text)) {
            Fail(std::string(what) + " text is not " + std::to_string(width) + " plain characters");
        }
        return Raw(text);
    }
    void End() { m_out += '\n'; }

private:
    void Separator() {
        if (!m_first) {
            m_out += ',';
        }
        m_first = false;
    }
    ProjectWriter& Raw(std::string_view text) {
        Separator();
        m_out += text;
        return *this;
    }
    // Only the first failure is kept; later ones leave the reason unchanged. Example: "[INIT]
    // COMPORT: COM port is empty".
    void Fail(const std::string& rule) {
        if (m_reason.empty()) {
            m_reason = m_section + " " + std::string(m_key) + ": " + rule;
        }
    }

    std::string m_out;
    std::string m_reason;
    std::string m_section;
    std::string_view m_key;
    bool m_first = true;
};

// Writes the keys ProjectReader::Init reads. PATH is written without a value, and on reading PATH
// ignores its values anyway.
void WriteInit(ProjectWriter& w, const CProjectData& p, const ProgramState& program) {
    w.BeginSection("// INIT", "[INIT]");
    w.Key("COMSPEED").Int(p.ComSpeed).End();
    w.Key("COMPORT").Text(p.ComPort, CProjectData::kComPortMax, "COM port").End();
    w.Key("PATH").End();  // the folder is set at run time
    w.Key("SVSPEED").Int(p.ServoSpeed).End();
    w.Key("PRJID").Int(p.ProjectId).End();
    // Left out when zero; reading a file without FIXEDID leaves the field unchanged.
    if (p.FixedId != 0) {
        w.Key("FIXEDID").Int(p.FixedId).End();
    }
    w.Key("CAP").Int(p.CaptureSetting).End();
    w.Key("SERVOTIME").Int(p.ServoTime).End();
    // The controller type comes from the program state, not the project, matching where a parse
    // stores it.
    w.Key("CTRLTYPE").Int(program.ControllerType).End();
    w.Line("");
}

void WriteControl(ProjectWriter& w, const CControlData& control) {
    w.BeginSection("// CONTROL", "[CTRL]");
    // Written before the KEY lines, but on reading COUNT is only checked for a value and the KEY
    // lines alone fill the assignments.
    w.Key("COUNT").Int(control.Count()).End();
    w.Key("VALUE").Int(control.Value).End();
    w.Key("EXPO").Int(control.Expo).End();
    // The assignments as held: normally key numbers 0..COUNT-1 in order.
    for (const tagKEYASSIGNDATA& k : control.Records()) {
        w.Key("KEY").Int(k.Key).Text(k.Text, tagKEYASSIGNDATA::kTextMax, "assignment").End();
    }
    w.Key("REVISION").Int(control.Revision).End();
    w.Line("");
}

void WriteEvents(ProjectWriter& w, const CEventData& events) {
    w.BeginSection("// EVENT", "[EVNT]");
    for (const tagEVENTDATA& e : events.Records()) {
        w.Key("EVENT");
        // The number of values written is whatever Fields() yields; reading requires at least
        // kEventValues of them.
        for (std::int32_t f : e.Fields()) {
            w.Int(f);
        }
        w.End();
    }
    w.Line("");
}

void WriteNameList(ProjectWriter& w, std::string_view comment, std::string_view name,
                   const CFileListData& list) {
    w.BeginSection(comment, name);
    for (const tagFILELISTDATA& r : list.Records()) {
        // No id is written; on reading, each name is given a new id by the list's Add.
        w.Key("NAME").Text(r.Name, tagFILELISTDATA::kNameMax, "name").End();
    }
    w.Line("");
}

// The position in the list is written as the id that reading gives the entry.
void WriteIdList(ProjectWriter& w, std::string_view comment, std::string_view name,
                 const CFileListData& list) {
    w.BeginSection(comment, name);
    std::int32_t i = 0;
    for (const tagFILELISTDATA& r : list.Records()) {
        w.Key("NAME").Int(i++).Text(r.Name, tagFILELISTDATA::kNameMax, "name").End();
    }
    w.Line("");
}

void WriteTransferList(ProjectWriter& w, std::string_view comment, std::string_view name,
                       const CFileListData& list) {
    w.BeginSection(comment, name);
    std::int32_t i = 0;
    for (const tagFILELISTDATA& r : list.Records()) {
        // The position i is written instead of r.Id, as in WriteIdList, and all transfer values
        // are written, the full count that version 2201 and later files hold.
        w.Key("NAME").Int(i++).Int(r.Flag).Text(r.Name, tagFILELISTDATA::kNameMax, "name");
        for (std::int32_t value : r.Values) {
            w.Int(value);
        }
        w.End();
    }
    w.Line("");
}

void WriteServoTable(ProjectWriter& w, const CServoTable* table) {
    w.BeginSection("// PARAMDATA", "[PARA]");
    // A project without a servo table writes the revision, count and no rows of a default table,
    // so the section is still present.
    const CServoTable empty;
    const CServoTable& t = table != nullptr ? *table : empty;
    w.Key("REVISION").Int(t.Revision).End();
    w.Key("COUNT").Int(t.Count).End();
    std::int32_t i = 0;
    for (const CServoParamData& r : t.Rows()) {
        // Column order must match the indices ProjectReader::Para reads, v[0] through v[18].
        w.Key("PARA").Int(i++).Int(r.Id);
        w.Text(r.Name, CServoParamData::kNameMax, "servo name");
        w.Text(r.Part, CServoParamData::kPartMax, "servo part").Int(r.Rotate);
        w.Fixed(r.Version.Text(), CVersionField::kTextLength, "version").Int(r.Comspeed);
        w.Fixed(r.RLimit.Text(), CAngleField::kTextLength, "angle");
        w.Fixed(r.LRimit.Text(), CAngleField::kTextLength, "angle");
        w.Fixed(r.InitAngle.Text(), CAngleField::kTextLength, "angle");
        w.Int(r.Torq).Int(r.Time).Int(r.Margine).Int(r.RevMarg).Int(r.Slo).Int(r.RevSlo);
        // UseServo is written last, as the optional 19th column, so every written row has all 19
        // values.
        w.Int(r.Punch).Int(r.Type).Int(r.UseServo).End();
    }
    w.Line("");
}

template <std::size_t N>
void WriteBlock(ProjectWriter& w, const std::array<std::int32_t, N>& block) {
    for (std::int32_t value : block) {
        w.Int(value);
    }
}

// A record set's section: its revision, its count, then one `key` line per record holding the
// record's position in the set and what writeRecord adds.
template <typename Record, typename WriteRecord>
void WriteRecordSet(ProjectWriter& w, std::string_view comment, std::string_view name,
                    std::string_view key, const RecordSet<Record>& set, WriteRecord writeRecord) {
    // No empty line ends the section; each caller adds its own.
    w.BeginSection(comment, name);
    w.Key("REVISION").Int(set.Revision).End();
    w.Key("COUNT").Int(set.Count()).End();
    std::int32_t i = 0;
    for (const Record& record : set.Records()) {
        // The position is written into v[0], which reading ignores.
        w.Key(key).Int(i++);
        writeRecord(record);
        w.End();
    }
}

void WriteGroups(ProjectWriter& w, const CGroupData& groups) {
    // The group value, name and members follow the position, matching the indices
    // ProjectReader::Grop reads.
    WriteRecordSet(w, "// GROUPDATA", "[GROP]", "GROUP", groups, [&w](const tagGROUPDATA& g) {
        w.Int(g.GroupValue).Text(g.Name, tagGROUPDATA::kNameMax, "group name");
        WriteBlock(w, g.Members);
    });
    w.Line("");
}

void WriteAnalogs(ProjectWriter& w, const CAnalogData& analogs) {
    // Blocks go in the order Down, Up, Right, Left, the order ProjectReader::Anal reads them back.
    WriteRecordSet(w, "// ANALOGDATA", "[ANAL]", "ANALOG", analogs, [&w](const tagANALOGDATA& a) {
        w.Text(a.Name, tagANALOGDATA::kNameMax, "analog name");
        WriteBlock(w, a.Down);
        WriteBlock(w, a.Up);
        WriteBlock(w, a.Right);
        WriteBlock(w, a.Left);
    });
    w.Line("");
}

// The last section: no empty line after it.
void WriteJyros(ProjectWriter& w, const CJyroData& jyros) {
    WriteRecordSet(w, "// JYRODATA", "[JYRO]", "JYRO", jyros, [&w](const tagJYROGDATA& j) {
        w.Text(j.Name, tagJYROGDATA::kNameMax, "gyro name");
        // Settings in the order ProjectReader::Jyro maps settings[0..3], then all four blocks,
        // complete.
        w.Int(j.LowFilter).Int(j.NoiseFilter).Int(j.CorrectionType).Int(j.Value);
        WriteBlock(w, j.XPlus);
        WriteBlock(w, j.ZPlus);
        WriteBlock(w, j.XMinus);
        WriteBlock(w, j.ZMinus);
    });
}

}  // namespace

std::string_view ProjectFileStatusText(ProjectFileStatus status) {
    // Human-readable text for each status; the final return covers values outside the enumerators.
    switch (status) {
        case ProjectFileStatus::Ok:
            return "ok";
        case ProjectFileStatus::CannotOpen:
            return "the project file cannot be opened or created";
        case ProjectFileStatus::BadHeader:
            return "the file is not a project file (unknown header)";
        case ProjectFileStatus::FormatError:
            return "the project file holds a malformed line";
        case ProjectFileStatus::CannotStore:
            return "a value of the project cannot be stored in a project file";
    }
    return "unknown status";
}

ProjectFileResult ParseProject(std::string_view text, CProjectData& project,
                               ProgramState& program) {
    // Makes sure the servo table exists before the reader binds a reference to it.
    project.EnsureServoTable();
    ProjectFileResult result = ParseLines(text, project, program);
    // On any failure, the values already read from earlier lines are cleared through
    // ClearProjectData; the program state is not touched because the controller type is applied
    // only on success.
    if (!result.Ok()) {
        project.ClearProjectData();
    }
    return result;
}

ProjectFileResult ReadProject(const std::filesystem::path& path, CProjectData& project,
                              ProgramState& program) {
    const std::string fileName = FileNameOfPath(path.string());
    // Checked before anything is read, and the project is cleared on this failure too.
    if (fileName.size() > CProjectData::kFileNameMax) {
        project.ClearProjectData();
        return Failure(ProjectFileStatus::CannotOpen, 0, "the file name is too long", 0);
    }
    // Set before reading; the failure paths below clear the project through ClearProjectData.
    project.FileName = fileName;
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        project.ClearProjectData();
        return Failure(ProjectFileStatus::CannotOpen, 0, "the file cannot be read", 0);
    }
    // The bytes are parsed as text with no conversion; the line checks in ParseLines refuse NUL
    // bytes.
    return ParseProject(*bytes, project, program);
}

ProjectFileText FormatProject(const CProjectData& project, const ProgramState& program) {
    ProjectWriter w;
    // The header is followed by an empty line; reading skips empty lines, so this adds nothing to
    // the data.
    w.Line(kProjectFileHeader);
    w.Line("");
    WriteInit(w, project, program);
    WriteControl(w, project.Control);
    WriteEvents(w, project.Events);
    // AUTO is written with no keys; on reading, its LOOPCOUNT and GSENSERMODE keys are accepted
    // but not stored.
    w.BeginSection("// AUTOPLAY", "[AUTO]");
    w.Line("");
    WriteNameList(w, "// TRIMMING", "[TRIM]", project.TrimList);
    WriteNameList(w, "// PARAM", "[PARM]", project.ParameterList);
    WriteIdList(w, "// REVISION", "[REVI]", project.RevisionList);
    WriteIdList(w, "// POSE", "[POSE]", project.PoseList);
    WriteIdList(w, "// MOTION", "[MOTN]", project.MotionList);
    WriteIdList(w, "// SCENARIO", "[SCEN]", project.ScenarioList);
    WriteTransferList(w, "// MOTIONTRANS", "[MTNT]", project.MotionTransferList);
    WriteTransferList(w, "// SCENARIOTRANS", "[SCNT]", project.ScenarioTransferList);
    // No SVST section is written; reading accepts that section only for files that hold it.
    WriteServoTable(w, project.ServoTable());
    WriteGroups(w, project.Groups);
    WriteAnalogs(w, project.Analogs);
    WriteJyros(w, project.Jyros);

    ProjectFileText out;
    // On failure the text is dropped and only the result, with the first reason, is returned; line
    // and version stay 0.
    if (w.Failed()) {
        out.result = Failure(ProjectFileStatus::CannotStore, 0, w.Reason(), 0);
        return out;
    }
    out.text = w.Take();
    return out;
}

ProjectFileResult WriteProject(const std::filesystem::path& path, CProjectData& project,
                               const ProgramState& program) {
    const std::string fileName = FileNameOfPath(path.string());
    // The name is checked before formatting, so nothing is formatted or written for a name that is
    // too long.
    if (fileName.size() > CProjectData::kFileNameMax) {
        return Failure(ProjectFileStatus::CannotOpen, 0, "the file name is too long", 0);
    }
    ProjectFileText file = FormatProject(project, program);
    if (!file.result.Ok()) {
        return file.result;
    }
    // If formatting or writing fails, the file on disk and the project's FileName both stay
    // unchanged.
    if (WriteFileAtomically(path, file.text) != WriteStatus::Ok) {
        return Failure(ProjectFileStatus::CannotOpen, 0, "the file cannot be written", 0);
    }
    // The file name is recorded only after the write succeeded; the default result that follows is
    // the success result.
    project.FileName = fileName;
    return {};
}

}  // namespace zqx
