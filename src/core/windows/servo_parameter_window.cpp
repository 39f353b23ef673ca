/*
 * Holds the servo parameter window's rules: field clamps and display texts for read parameters,
 * plus ServoParameterWindow, a working copy of the servo table with one state per row. The dialog
 * calls Select when a row is chosen, CommitIdField as the ID field loses focus, ApplyCheck with a
 * check or search result, PlanUpdate before an update runs and ApplyNewId once the servo answers
 * at its new ID. Rows and states stay index-aligned: the constructor sizes the states to the
 * table, and ApplyCheck appends to both together. SaveServoParamTable writes the project's own
 * table, not this copy.
 */
#include "core/windows/servo_parameter_window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>
#include <utility>

#include "core/base/captions.h"
#include "core/base/program_folder.h"
#include "core/windows/servo_parameter_procedures.h"

namespace zqx {

namespace {

constexpr std::size_t kModelTextMax = 5;
constexpr int kBitsPerKilobit = 1000;

// Only spaces and tabs count as blanks; text made only of blanks becomes empty.
std::string_view SkipBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

int Clamp(long long value, int low, int high) {
    return static_cast<int>(std::clamp<long long>(value, low, high));
}

// Bits per second as kilobits: 115200 -> "115.2", 1000000 -> "1000".
std::string KilobitText(int bitsPerSecond) {
    // 9600 gives 9 and a fraction of "600", which loses its trailing zeros to become "9.6". 57
    // gives 0 and "57", which is padded to "057" so the text reads "0.057".
    std::string text = std::to_string(bitsPerSecond / kBitsPerKilobit);
    std::string fraction = std::to_string(std::abs(bitsPerSecond % kBitsPerKilobit));
    if (fraction != "0") {
        fraction.insert(0, 3 - fraction.size(), '0');
        fraction.erase(fraction.find_last_not_of('0') + 1);
        text += "." + fraction;
    }
    return text;
}

}  // namespace

// Unchecked, and any value outside the enum, falls through to "--".
std::string_view ServoRowStatusText(ServoRowStatus status) {
    switch (status) {
        case ServoRowStatus::Ok:
            return "OK";
        case ServoRowStatus::NotGood:
            return "NG";
        case ServoRowStatus::None:
            return "None";
        case ServoRowStatus::Differs:
            return "Diff.";
        case ServoRowStatus::Unchecked:
            break;
    }
    return "--";
}

// from_chars reads digits only up to the first non-digit, so "12abc" gives 12. The sign is handled
// here because from_chars takes no '+', and a second sign, as in "-+5", gives 0.
long long LeadingInteger(std::string_view text) {
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    if (error != std::errc()) {
        return 0;
    }
    static_cast<void>(end);
    // Clamping to 0..INT_MAX before negating keeps the result inside int, from -INT_MAX to
    // INT_MAX.
    value = std::clamp<long long>(value, 0, std::numeric_limits<int>::max());
    return negative ? -value : value;
}

// Unreadable or out-of-range text still yields a valid ID: "0" and "abc" give 1, and "300" gives
// 127.
int ClampServoParamId(std::string_view text) {
    return Clamp(LeadingInteger(text), kServoParamFirstId, kServoParamLastId);
}

int ClampServoParamAngle(std::string_view text) {
    text = SkipBlanks(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double degrees = 0.0;
    // The fixed format stops at an exponent, so "1e3" reads as 1 degree and gives 10. '+' is
    // stripped above because from_chars does not take it, while '-' is parsed here.
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), degrees, std::chars_format::fixed);
    static_cast<void>(end);
    if (error == std::errc::result_out_of_range) {
        // Overflowing text becomes the limit in degrees; multiplied by ten, it clamps to the same
        // limit in tenths.
        degrees =
            !text.empty() && text.front() == '-' ? -kServoParamAngleLimit : kServoParamAngleLimit;
    } else if (error != std::errc() || !std::isfinite(degrees)) {
        degrees = 0.0;
    }
    // std::round rounds halves away from zero: "12.34" gives 123, "-0.05" gives -1, and "200"
    // clamps to 1500.
    const double tenths =
        std::clamp(std::round(degrees * 10.0), static_cast<double>(-kServoParamAngleLimit),
                   static_cast<double>(kServoParamAngleLimit));
    return static_cast<int>(tenths);
}

int ClampServoParamByte(std::string_view text) {
    return Clamp(LeadingInteger(text), 0, kServoParamMaxByte);
}

int ClampServoParamPunch(std::string_view text) {
    return Clamp(LeadingInteger(text), 0, kServoParamMaxPunch);
}

std::string ServoParamAngleText(int tenths) {
    // The sign is written separately so that -5 keeps its minus although magnitude / 10 is 0; 1234
    // gives "123.4".
    const long long magnitude = std::llabs(static_cast<long long>(tenths));
    return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." +
           std::to_string(magnitude % 10);
}

std::string ServoModelText(int modelNumber) {
    char text[16];
    // The model is masked to 16 bits before formatting, so 0x12 gives "QM12", and a four-digit hex
    // model is cut to its first three digits.
    std::snprintf(text, sizeof text, "QM%x", static_cast<unsigned>(modelNumber) & 0xFFFFu);
    return std::string(text).substr(0, kModelTextMax);
}

const ServoTypeEntry* ServoTypeOfRow(const CServoParamData& row, const ServoCatalogue& catalogue) {
    return catalogue.FindByCode(row.Type);
}

std::array<ServoParamLineText, kServoParamLineCount> ServoParamTable(
    const std::optional<ServoParamRecord>& read) {
    using namespace caption;
    std::array<ServoParamLineText, kServoParamLineCount> lines{{
        {kServoParamLineType, kServoParamUnitNone, false, {}},
        {kServoParamLineVersion, kServoParamUnitNone, false, {}},
        {kServoParamLineId, kServoParamUnitNone, true, {}},
        {kServoParamLineBaud, kServoParamUnitKbps, false, {}},
        {kServoParamLineMaxAngle, kServoParamUnitDegree, true, {}},
        {kServoParamLineMinAngle, kServoParamUnitDegree, true, {}},
        {kServoParamLineMarginCw, kServoParamUnitDegree, true, {}},
        {kServoParamLineMarginCcw, kServoParamUnitDegree, true, {}},
        {kServoParamLineSlopeCw, kServoParamUnitDegree, true, {}},
        {kServoParamLineSlopeCcw, kServoParamUnitDegree, true, {}},
        {kServoParamLinePunch, kServoParamUnitNone, true, {}},
    }};
    // Without a read, the captions, units and editable flags stay but every value is empty.
    if (!read) {
        return lines;
    }
    // Lines are addressed by ServoParamLine's value, so the initializer order above must match the
    // enum.
    const auto set = [&lines](ServoParamLine line, std::string value) {
        lines[static_cast<std::size_t>(line)].value = std::move(value);
    };
    set(ServoParamLine::Type, ServoModelText(read->ModelNumber));
    set(ServoParamLine::Version, std::to_string(read->Version));
    set(ServoParamLine::Id, std::to_string(read->Id));
    set(ServoParamLine::BaudRate, KilobitText(read->BaudRate));
    set(ServoParamLine::MaxAngle, ServoParamAngleText(read->MaxAngle));
    set(ServoParamLine::MinAngle, ServoParamAngleText(read->MinAngle));
    set(ServoParamLine::MarginCw, std::to_string(read->MarginA));
    set(ServoParamLine::MarginCcw, std::to_string(read->MarginB));
    set(ServoParamLine::SlopeCw, std::to_string(read->SlopeA));
    set(ServoParamLine::SlopeCcw, std::to_string(read->SlopeB));
    set(ServoParamLine::Punch, std::to_string(read->Punch));
    return lines;
}

namespace {

// The limits and compliance values of a record into a row: angle limits, margins, slopes, punch.
void CopyLimitsIntoRow(const ServoParamRecord& record, CServoParamData& row) {
    row.RLimit.SetTenths(record.MaxAngle);
    row.LRimit.SetTenths(record.MinAngle);
    row.Margine = record.MarginA;
    row.RevMarg = record.MarginB;
    row.Slo = record.SlopeA;
    row.RevSlo = record.SlopeB;
    row.Punch = record.Punch;
}

}  // namespace

void CopyReadIntoRow(const ServoParamRecord& read, CServoParamData& row) {
    row.Version.Set(read.Version);
    row.Comspeed = read.BaudRate;
    CopyLimitsIntoRow(read, row);
}

CServoParamData FoundServoRow(int id, const std::optional<ServoParamRecord>& read,
                              const ServoCatalogue& catalogue) {
    CServoParamData row;
    row.Id = id;
    row.Name = "----";
    row.Part = "Unknown";
    row.InitAngle.SetTenths(0);
    row.Type = kUnknownServoType;
    // Without a read, version, baud rate, limits and Time keep a default row's values, and Type
    // stays unknown.
    if (read) {
        CopyReadIntoRow(*read, row);
        row.Time = read->AccTime;
        // The first catalogue entry whose model equals the low 16 bits of the read model sets
        // Type.
        for (const ServoTypeEntry& entry : catalogue.Entries()) {
            if (entry.record.ModelNumber() ==
                (static_cast<std::uint32_t>(read->ModelNumber) & 0xFFFFu)) {
                row.Type = entry.code;
                break;
            }
        }
    }
    return row;
}

// ---- the working copy ----------------------------------------------------------------------

ServoParameterWindow::ServoParameterWindow(const CServoTable& servos,
                                           const ServoCatalogue& catalogue)
    : m_servos(servos), m_catalogue(catalogue) {
    // Rows past kServoParamMaxRows are dropped from the copy, and m_states is sized after the cut
    // so that states and rows stay index-aligned.
    if (m_servos.Size() > static_cast<std::size_t>(kServoParamMaxRows)) {
        m_servos.Rows().resize(static_cast<std::size_t>(kServoParamMaxRows));
    }
    m_states.resize(m_servos.Size());
}

const ServoParameterRowState& ServoParameterWindow::State(int row) const {
    // An out-of-range row, -1 for no selection included, reads as a default state: unchecked, no
    // read, no new ID.
    static const ServoParameterRowState kNoRow;
    return row >= 0 && row < RowCount() ? m_states[static_cast<std::size_t>(row)] : kNoRow;
}

std::array<std::string, 5> ServoParameterWindow::ListTexts(int row) const {
    const CServoParamData* servo = m_servos.Get(row);
    if (servo == nullptr) {
        return {};
    }
    return {std::to_string(servo->Id), std::string(ServoRowStatusText(State(row).status)),
            servo->Name, servo->Part, ServoTypeColumnText(*servo, m_catalogue)};
}

ServoParameterValues ServoParameterWindow::Select(int row, bool onlySelected) {
    ServoParameterValues values;
    values.onlySelected = onlySelected;
    const CServoParamData* servo = m_servos.Get(row);
    // An invalid row clears the selection to -1 and returns values with only onlySelected set.
    m_selected = servo != nullptr ? row : -1;
    values.selectedRow = m_selected;
    if (servo == nullptr) {
        return values;
    }
    const ServoParameterRowState& state = State(row);
    // A remembered new ID wins over the row's ID, so the field shows the pending change. Without a
    // valid read, the parameter fields keep their zero defaults.
    values.id = state.newId != 0 ? state.newId : servo->Id;
    if (state.readValid) {
        values.maxAngle = state.read.MaxAngle;
        values.minAngle = state.read.MinAngle;
        values.marginCw = state.read.MarginA;
        values.marginCcw = state.read.MarginB;
        values.slopeCw = state.read.SlopeA;
        values.slopeCcw = state.read.SlopeB;
        values.punch = state.read.Punch;
    }
    return values;
}

bool ServoParameterWindow::UpdateEnabled(bool connected) const {
    return connected && State(m_selected).readValid;
}

std::optional<ServoParamRecord> ServoParameterWindow::ShownRead(bool connected) const {
    if (!UpdateEnabled(connected)) {
        return std::nullopt;
    }
    return State(m_selected).read;
}

bool ServoParameterWindow::IdTaken(int id, int exceptRow) const {
    for (int k = 0; k < RowCount(); ++k) {
        if (k == exceptRow) {
            continue;
        }
        const ServoParameterRowState& state = m_states[static_cast<std::size_t>(k)];
        // Another row counts by its pending new ID when it has one, so two rows cannot both be
        // promised the same ID; that row's stored ID is then not checked.
        const int rowId = state.newId != 0 ? state.newId : m_servos.Rows()[k].Id;
        if (rowId == id) {
            return true;
        }
    }
    return false;
}

ServoIdFieldResult ServoParameterWindow::CommitIdField(std::string_view text, int previous) {
    const int id = ClampServoParamId(text);
    // With no selection, exceptRow is -1 and every row is checked; a free ID is then shown but not
    // remembered.
    if (IdTaken(id, m_selected)) {
        return {previous, true};
    }
    if (m_selected >= 0) {
        ServoParameterRowState& state = m_states[static_cast<std::size_t>(m_selected)];
        // Typing the row's own ID back stores 0, which cancels a pending change.
        state.newId = id == m_servos.Rows()[m_selected].Id ? 0 : id;
    }
    return {id, false};
}

void ServoParameterWindow::ApplyCheck(const ServoCheckResult& result) {
    // Reads are cleared for every row, but the statuses and type marks of rows no probe names keep
    // their earlier values.
    for (ServoParameterRowState& state : m_states) {
        state.readValid = false;
        state.read = {};
    }
    for (const ServoProbe& probe : result.probes) {
        int row = probe.row;
        if (row < 0) {
            // A search probe with no row appends one, unless the copy is full or a row already
            // stores that ID; FindById looks at stored IDs, not pending ones.
            if (RowCount() >= kServoParamMaxRows || m_servos.FindById(probe.id) != nullptr) {
                continue;
            }
            m_servos.Append(FoundServoRow(probe.id, probe.read, m_catalogue));
            m_states.emplace_back();
            row = RowCount() - 1;
        }
        if (row >= RowCount()) {
            continue;
        }
        ServoParameterRowState& state = m_states[static_cast<std::size_t>(row)];
        state.status = probe.status;
        state.typeDiffers = probe.typeDiffers;
        // A probe without a read, such as an NG row, leaves the row's values untouched and Update
        // disabled for it.
        state.readValid = probe.read.has_value();
        if (probe.read) {
            state.read = *probe.read;
            CopyReadIntoRow(*probe.read, m_servos.Rows()[static_cast<std::size_t>(row)]);
        }
    }
}

std::optional<ServoUpdatePlan> ServoParameterWindow::PlanUpdate(
    const ServoParameterValues& values) {
    if (m_selected < 0 || m_selected >= RowCount()) {
        return std::nullopt;
    }
    CServoParamData& row = m_servos.Rows()[static_cast<std::size_t>(m_selected)];
    ServoParamRecord edited;
    edited.MaxAngle = values.maxAngle;
    edited.MinAngle = values.minAngle;
    edited.MarginA = values.marginCw;
    edited.MarginB = values.marginCcw;
    edited.SlopeA = values.slopeCw;
    edited.SlopeB = values.slopeCcw;
    edited.Punch = values.punch;
    // The edited limits go into the working row before the plan is built, so the row holds them
    // even if the update later fails.
    CopyLimitsIntoRow(edited, row);

    ServoUpdatePlan plan;
    plan.currentId = row.Id;
    plan.newId = values.id;
    plan.typeDiffers = State(m_selected).typeDiffers;
    plan.record = edited;
    // The record starts from the edited values. Id comes from the row, the angles are taken back
    // from the row's limits after SetTenths, and torque and acceleration time come from the row,
    // since the window has no fields for them.
    plan.record.Id = row.Id;
    plan.record.MaxAngle = row.RLimit.Tenths();
    plan.record.MinAngle = row.LRimit.Tenths();
    plan.record.MaxTorque = row.Torq;
    plan.record.AccTime = row.Time;
    return plan;
}

void ServoParameterWindow::ApplyNewId(int newId) {
    if (m_selected < 0 || m_selected >= RowCount()) {
        return;
    }
    m_servos.Rows()[static_cast<std::size_t>(m_selected)].Id = newId;
    // Clearing newId makes the stored ID the one the ID field shows and IdTaken checks.
    m_states[static_cast<std::size_t>(m_selected)].newId = 0;
}

std::filesystem::path ServoParamTablePath() {
    return WritableDataPath(kSystemSubFolder, kServoParamTableFileName);
}

ServoParamFileStatus SaveServoParamTable(CServoTable& projectServos, const std::string& date) {
    const std::filesystem::path path = ServoParamTablePath();
    std::error_code error;
    // A failure to create the folder is kept in error rather than thrown; SaveServoParamFile's
    // status tells whether the write worked.
    std::filesystem::create_directories(path.parent_path(), error);
    return SaveServoParamFile(path, projectServos, date);
}

}  // namespace zqx
