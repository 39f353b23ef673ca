/*
 * Each function takes the NewProjectWindowValues the dialog owns and reads or changes it; none
 * keeps state of its own. OpenNewProjectWindow or OpenProjectSettingWindow fills the values first.
 * The list functions and ID checks see only the first servoCount of the 60 rows, through Listed.
 * Count, baud rate and Register edits change rows and set the settingsChanged and idChanged marks,
 * which Make and Close later read. For a board format, FormatImageOf builds what is written, and
 * HandOverFormat brings the values read back into the rows and, once the format completed, into
 * the project.
 */
#include "core/windows/new_project_window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "core/model/data_file_text.h"
#include "core/model/fields.h"

namespace zqx {

namespace {

// snprintf truncates anything past 31 characters and always ends the buffer with NUL, so the
// returned string is always terminated; "%2d" or "%3d" of an int fits easily.
std::string Printf(const char* format, int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// Going through CAngleField makes the text exactly the field's own display form, the same one the
// list shows for stored angles.
std::string AngleText(double degrees) {
    CAngleField field;
    field.Set(degrees);
    return field.Text();
}

// RegisterRow compares these fields' Tenths(), so limits are checked on the value as the field
// stores it, not on the raw parsed double.
CAngleField AngleOfText(std::string_view text) {
    CAngleField field;
    field.Set(ParseLeadingDouble(text));
    return field;
}

// Holds v within the limits (limits given in either order).
double HoldWithin(double v, const AngleLimits& limits) {
    // std::clamp needs lo <= hi, so the limits are ordered first: {min 135, max -135} gives lo
    // -135 and hi 135.
    const double lo = std::min(limits.min, limits.max);
    const double hi = std::max(limits.min, limits.max);
    return std::clamp(v, lo, hi);
}

// A display name the project file can store: not empty, at most 255 bytes, without ',' and
// without line breaks or NUL bytes.
bool StorablePart(std::string_view name) {
    // The view is built with length 4 so that it includes the NUL byte; a plain literal would end
    // at the NUL and miss it.
    return !name.empty() && name.size() <= CServoParamData::kPartMax &&
           name.find_first_of(std::string_view(",\r\n\0", 4)) == std::string_view::npos;
}

std::span<const CServoParamData> Listed(const NewProjectWindowValues& values) {
    // The clamp keeps the span inside the 60-element array: a servoCount of 70 lists 60 rows, and
    // a negative one lists none.
    const int count = std::clamp(values.servoCount, 0, kNewProjectWorkingRows);
    return std::span<const CServoParamData>(values.rows.data(), static_cast<std::size_t>(count));
}

}  // namespace

NewProjectWindowValues OpenNewProjectWindow(const CInitData& settings) {
    NewProjectWindowValues values;
    values.mode = NewProjectMode::NewProject;
    values.rows = settings.TemplateRows();
    // In new project mode every template row starts as used, whatever UseServo the settings
    // stored.
    for (CServoParamData& row : values.rows) {
        row.UseServo = 1;
    }
    // A stored count of 0 becomes 1 and 100 becomes the maximum.
    values.servoCount = std::clamp(settings.ServoCount(), kMinServoCount, kMaxServoCount);
    values.baudRate = settings.ServoSpeed();
    values.dataPath = settings.DataPath();
    return values;
}

NewProjectWindowValues OpenProjectSettingWindow(const CProjectData& project,
                                                const CInitData& settings) {
    NewProjectWindowValues values;
    values.mode = NewProjectMode::ProjectSetting;
    values.rows = settings.TemplateRows();
    int count = 0;
    // The project's rows overwrite the front of the template rows. Rows past the project's count
    // keep template values, so growing the count later lists those rows.
    if (const CServoTable* table = project.ServoTable()) {
        count = static_cast<int>(std::min<std::size_t>(table->Size(), kNewProjectWorkingRows));
        for (int i = 0; i < count; ++i) {
            values.rows[static_cast<std::size_t>(i)] = table->Rows()[static_cast<std::size_t>(i)];
        }
    }
    // With no servo table or an empty one, count is 0 and the clamp raises it to 1, so one
    // template row is listed.
    values.servoCount = std::clamp(count, kMinServoCount, kMaxServoCount);
    // A speed of 0 or below counts as none, and the settings' speed is used.
    values.baudRate = project.ServoSpeed > 0 ? project.ServoSpeed : settings.ServoSpeed();
    // A folder "/data/robot" gives dataPath "/data" and projectName "robot".
    const std::filesystem::path folder = project.ProjectFolder();
    values.dataPath = folder.parent_path().string();
    values.projectName = folder.filename().string();
    return values;
}

NewProjectRowTexts NewProjectRowText(const CServoParamData& row, int index,
                                     const ServoCatalogue& catalogue,
                                     const CServoTable* projectTable) {
    namespace col = new_project_column;
    NewProjectRowTexts t;
    t[col::kIndex] = Printf("%2d", index + 1);
    t[col::kName] = row.Part;
    t[col::kId] = Printf("%3d", row.Id);
    // A Rotate value other than 0 or 1 shows as "-".
    t[col::kDirection] = row.Rotate == 0 ? "P" : (row.Rotate == 1 ? "N" : "-");
    t[col::kMaxAngle] = row.RLimit.Text();
    t[col::kMinAngle] = row.LRimit.Text();
    t[col::kInitAngle] = row.InitAngle.Text();
    const ServoTypeEntry* type = catalogue.FindByCode(row.Type);
    t[col::kServoType] = type != nullptr ? type->name : "UNKNOWN";
    // Punch is looked up by servo ID, not by position, so a row whose ID the project lacks shows
    // "---".
    const CServoParamData* same =
        projectTable != nullptr ? projectTable->FindById(row.Id) : nullptr;
    t[col::kPunch] = same != nullptr ? std::to_string(same->Punch) : "---";
    t[col::kUseServo] = row.UseServo != 0 ? "o" : "x";
    return t;
}

std::vector<NewProjectRowTexts> NewProjectListRows(const NewProjectWindowValues& values,
                                                   const ServoCatalogue& catalogue,
                                                   const CServoTable* projectTable) {
    std::vector<NewProjectRowTexts> rows;
    const std::span<const CServoParamData> listed = Listed(values);
    rows.reserve(listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        rows.push_back(NewProjectRowText(listed[i], static_cast<int>(i), catalogue, projectTable));
    }
    return rows;
}

bool ServoCountNeedsIdChoice(const NewProjectWindowValues& values, int newCount) {
    // A count above the maximum asks nothing, and ChangeServoCount then reports OutOfRange.
    return newCount > values.servoCount && newCount <= kMaxServoCount;
}

ServoCountResult ChangeServoCount(NewProjectWindowValues& values, int newCount,
                                  ServoIdChoice choice) {
    // The range check comes first, so a refused count never sets a mark or clears the selection.
    if (newCount < kMinServoCount || newCount > kMaxServoCount) {
        return ServoCountResult::OutOfRange;
    }
    if (newCount == values.servoCount) {
        return ServoCountResult::Unchanged;
    }
    if (newCount > values.servoCount) {
        // Any other choice, such as the ID window being dismissed, leaves the count as it was.
        // Shrinking ignores the choice.
        if (choice != ServoIdChoice::Initialize && choice != ServoIdChoice::FindUnused) {
            return ServoCountResult::Cancelled;
        }
        // IDs are assigned before servoCount changes, so the newly listed rows already carry them
        // when the list is rebuilt.
        AssignServoIds(values.rows, values.servoCount, newCount, choice);
    }
    values.servoCount = newCount;
    values.settingsChanged = true;
    values.idChanged = true;
    // A selection of 10 with the count shrinking to 8 becomes -1, no selection.
    if (values.selectedRow >= newCount) {
        values.selectedRow = -1;
    }
    return ServoCountResult::Changed;
}

void ChangeBaudRate(NewProjectWindowValues& values, std::int32_t rate) {
    values.baudRate = rate;
    // All 60 rows are set, the hidden ones too, so a hidden row with another speed also marks
    // settings changed. baudRate is stored even when no row changed.
    for (CServoParamData& row : values.rows) {
        if (row.Comspeed != rate) {
            row.Comspeed = rate;
            values.settingsChanged = true;
        }
    }
}

std::optional<AngleLimits> TypeAngleLimits(std::int32_t typeCode, const ServoCatalogue& catalogue) {
    const ServoTypeEntry* type = catalogue.FindByCode(typeCode);
    if (type == nullptr) {
        return std::nullopt;
    }
    // The catalogue holds whole degrees; the callers compare them either as doubles or, in
    // RegisterRow, times ten as tenths.
    return AngleLimits{static_cast<double>(type->record.MinAngle()),
                       static_cast<double>(type->record.MaxAngle())};
}

std::string LeaveAngleField(std::string_view text, std::int32_t typeCode,
                            const ServoCatalogue& catalogue) {
    double v = ParseLeadingDouble(text);
    if (const std::optional<AngleLimits> limits = TypeAngleLimits(typeCode, catalogue)) {
        v = HoldWithin(v, *limits);
    }
    // Values in (-0.1, 0] become exactly 0.0: -0.05 turns into 0.0, while -0.1 stays as it is.
    if (v > -0.1 && v <= 0.0) {
        v = 0.0;
    }
    return AngleText(v);
}

std::string StepAngleField(std::string_view text, int step, std::int32_t typeCode,
                           const ServoCatalogue& catalogue) {
    // The step starts from the value the field would store, not the raw text. A step of 0 counts
    // as down, -1.0.
    double v = AngleOfText(text).Value();
    v += step > 0 ? 1.0 : -1.0;
    if (const std::optional<AngleLimits> limits = TypeAngleLimits(typeCode, catalogue)) {
        v = HoldWithin(v, *limits);
    }
    return AngleText(v);
}

std::optional<int> CheckServoIdField(const NewProjectWindowValues& values, int row,
                                     std::string_view text) {
    const int id = ParseLeadingDecimal(text);
    if (id < kMinServoId || id > kMaxServoId) {
        return std::nullopt;
    }
    const std::span<const CServoParamData> listed = Listed(values);
    // Only listed rows are compared, and the row itself is skipped, so an ID used by a hidden row
    // is accepted.
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (static_cast<int>(i) != row && listed[i].Id == id) {
            return std::nullopt;
        }
    }
    return id;
}

ServoRowFields FieldsOfRow(const CServoParamData& row) {
    ServoRowFields f;
    f.type = row.Type;
    f.name = row.Part;
    f.id = std::to_string(row.Id);
    f.maxAngle = row.RLimit.Text();
    f.minAngle = row.LRimit.Text();
    f.initAngle = row.InitAngle.Text();
    // Only Rotate 1 shows as reverse; any other value shows unchecked, and a later Register writes
    // 0.
    f.reverse = row.Rotate == 1;
    f.useServo = row.UseServo != 0;
    return f;
}

std::string_view RegisterStatusText(RegisterStatus status) {
    switch (status) {
        case RegisterStatus::MaxAngle:
            return "ERROR:MAX";
        case RegisterStatus::MinAngle:
            return "ERROR:MIN";
        case RegisterStatus::MinAboveMax:
            return "ERROR:MIN or MAX";
        case RegisterStatus::InitAngle:
            return "ERROR:Init Angle";
        case RegisterStatus::Id:
            return kErrorIdText;
        case RegisterStatus::Name:
            return "ERROR:Name";
        case RegisterStatus::Ok:
        // Ok and NoRow fall through to an empty view, so no status text is shown.
        case RegisterStatus::NoRow:
            break;
    }
    return {};
}

RegisterStatus RegisterRow(NewProjectWindowValues& values, const ServoRowFields& fields,
                           const ServoCatalogue& catalogue) {
    const int row = values.selectedRow;
    // The row must be selected, listed and inside the array; otherwise nothing is checked.
    if (row < 0 || row >= values.servoCount || row >= kNewProjectWorkingRows) {
        return RegisterStatus::NoRow;
    }
    const CAngleField maxAngle = AngleOfText(fields.maxAngle);
    const CAngleField minAngle = AngleOfText(fields.minAngle);
    const CAngleField initAngle = AngleOfText(fields.initAngle);

    const ServoTypeEntry* type = catalogue.FindByCode(fields.type);
    // A type the catalogue does not know is reported as a MAX error, since there are no limits to
    // check against.
    if (type == nullptr) {
        return RegisterStatus::MaxAngle;
    }
    // Degrees times ten match Tenths(): with a type maximum of 135, the limit is 1350, and
    // "+135.5" gives 1355, which is refused as MaxAngle.
    const int maxLimit = type->record.MaxAngle() * 10;
    const int minLimit = type->record.MinAngle() * 10;
    if (maxAngle.Tenths() > maxLimit) {
        return RegisterStatus::MaxAngle;
    }
    if (minAngle.Tenths() < minLimit) {
        return RegisterStatus::MinAngle;
    }
    if (minAngle.Tenths() > maxAngle.Tenths()) {
        return RegisterStatus::MinAboveMax;
    }
    // The initial angle is checked against the type's limits, not against the max and min just
    // entered.
    if (initAngle.Tenths() < minLimit || initAngle.Tenths() > maxLimit) {
        return RegisterStatus::InitAngle;
    }
    const std::optional<int> id = CheckServoIdField(values, row, fields.id);
    if (!id) {
        return RegisterStatus::Id;
    }
    if (!StorablePart(fields.name)) {
        return RegisterStatus::Name;
    }

    // Nothing is written until every check passes, so a refused Register leaves the row untouched.
    CServoParamData& r = values.rows[static_cast<std::size_t>(row)];
    r.Part = fields.name;
    r.Id = *id;
    r.RLimit = maxAngle;
    r.LRimit = minAngle;
    r.InitAngle = initAngle;
    r.Rotate = fields.reverse ? 1 : 0;
    r.Type = fields.type;
    const ServoTypeRecord& rec = type->record;
    r.Time = rec.Value(1);
    r.RevMarg = rec.Value(2);
    r.Margine = rec.Value(3);
    r.Punch = rec.Value(4);
    r.RevSlo = rec.Value(5);
    r.Slo = rec.Value(6);
    r.Torq = rec.Value(7);
    r.UseServo = fields.useServo ? 1 : 0;
    values.settingsChanged = true;
    values.idChanged = true;
    return RegisterStatus::Ok;
}

MakeResult Make(NewProjectWindowValues& values, CInitData& settings, CProjectData* project) {
    MakeResult result;
    if (values.dataPath.empty()) {
        result.status = MakeStatus::DataPathNotSet;
        return result;
    }
    if (values.projectName.empty()) {
        result.status = MakeStatus::ProjectNameNotSet;
        return result;
    }
    if (values.projectName.find_first_of(kForbiddenProjectNameCharacters) != std::string::npos) {
        result.status = MakeStatus::ForbiddenCharacter;
        return result;
    }
    // Both modes copy all 60 rows, hidden ones included, after the validation has passed.
    settings.TemplateRows() = values.rows;

    if (values.mode == NewProjectMode::ProjectSetting) {
        // settingsChanged is cleared even when RenewProjectId returns false, so an unchanged
        // window does not ask again.
        if (values.settingsChanged && project != nullptr) {
            if (project->RenewProjectId()) {
                values.idChanged = true;
                result.projectIdRenewed = true;
            }
            values.settingsChanged = false;
        }
        // The notice is set even when nothing changed, and Close checks it before idChanged.
        values.closeWithNotice = true;
    } else {
        result.closeNow = true;
    }
    return result;
}

CloseDecision Close(const NewProjectWindowValues& values) {
    if (values.closeWithNotice) {
        return {CloseAction::CloseWithSuccess, {kProjectSettingChangedMessage}};
    }
    if (values.idChanged) {
        return {CloseAction::AskToDiscard, {kProjectSettingChangedMessage, kMsgCancelData}};
    }
    return {CloseAction::CloseCancelled, {}};
}

CProjectData FormatImageOf(const NewProjectWindowValues& values, const CProjectData& project,
                           ProjectIdSource idSource) {
    CProjectData image(std::move(idSource));
    image.ProjectId = project.ProjectId;
    image.FixedId = project.FixedId;
    CServoTable& table = image.EnsureServoTable();
    // Count is set to the number of rows appended, the same clamp as Listed.
    const int count = std::clamp(values.servoCount, 0, kNewProjectWorkingRows);
    for (int i = 0; i < count; ++i) {
        table.Append(values.rows[static_cast<std::size_t>(i)]);
    }
    table.Count = count;
    return image;
}

FormatHandOver HandOverFormat(NewProjectWindowValues& values, const FormatPreparation& preparation,
                              const FormatResult& result, CProjectData& project) {
    FormatHandOver handOver;
    const std::size_t listed =
        static_cast<std::size_t>(std::clamp(values.servoCount, 0, kNewProjectWorkingRows));
    // With 12 rows listed and 8 servos read, only the first 8 rows take read values; the other 4
    // stay as they were.
    const std::size_t read = std::min(listed, result.servoValues.size());
    std::span<CServoParamData> rows(values.rows.data(), listed);
    // Every listed row goes into a table, so ApplyServoValues can work by position.
    CServoTable formatted;
    for (const CServoParamData& row : rows) {
        formatted.Append(row);
    }
    ApplyServoValues(formatted, std::span(result.servoValues).first(read));
    for (std::size_t i = 0; i < read; ++i) {
        rows[i] = formatted.Rows()[i];
    }
    // These marks are set before the status check, so a failed format still records what it did to
    // the board.
    if (result.headerWritten) {
        values.boardFormatted = true;
        handOver.formatted = true;
    }
    if (result.trimsCleared) {
        values.trimsCleared = true;
    }
    // A failed format returns here, before the project, its id or settingsChanged is touched.
    if (result.status != FormatStatus::Ok) {
        return handOver;
    }
    handOver.completed = true;
    values.settingsChanged = false;
    if (preparation.projectIdRenewed) {
        values.idChanged = true;
    }
    if (project.ProjectId != preparation.plan.projectId) {
        project.ProjectId = preparation.plan.projectId;
        handOver.projectChanged = true;
    }
    // Rows whose ID matches no read row keep their own values, which ApplyServoValues writes back
    // unchanged. When IDs repeat, the first match wins.
    if (CServoTable* table = project.ServoTable()) {
        // Each project row takes the values of the formatted row with its servo id.
        std::vector<ServoRowValues> byRow;
        for (const CServoParamData& row : table->Rows()) {
            ServoRowValues values = ServoValuesKept(row);
            for (std::size_t i = 0; i < read; ++i) {
                if (formatted.Rows()[i].Id == row.Id) {
                    values = ServoValuesKept(formatted.Rows()[i]);
                    break;
                }
            }
            byRow.push_back(values);
        }
        // The copy taken before ApplyServoValues lets projectChanged be set only when some value
        // actually differs.
        const std::vector<CServoParamData> before = table->Rows();
        ApplyServoValues(*table, byRow);
        handOver.projectChanged = handOver.projectChanged || table->Rows() != before;
    }
    return handOver;
}

}  // namespace zqx
