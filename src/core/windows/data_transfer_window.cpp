/*
 * Implements the window's rules over DataTransferWindowValues. OpenDataTransferWindow reads the
 * slot tables and selects the first rows. SelectMotionRow and SelectScenarioRow copy a slot into
 * the editing controls. The Register functions turn the controls back into a form, check it with
 * RegisterMotion or RegisterScenario, and write an accepted slot into the selected row. The
 * row-text and combo-item functions build what the lists and combos show from the tables and
 * DataTransferSources. motionRow and scenarioRow are the shared state: each command checks its row
 * against the table size and does nothing when it is out of range. Combo indexes sit one above the
 * stored values they stand for.
 */
#include "core/windows/data_transfer_window.h"

#include <algorithm>
#include <cstdio>

#include "core/base/captions.h"
#include "core/base/decimal_text.h"
#include "core/base/ui_text.h"
#include "core/model/project_data.h"
#include "core/model/servo_table.h"
#include "core/windows/controller_keys.h"

namespace zqx {

namespace {

// What an empty cell of a list shows.
constexpr std::string_view kNoEvents = "-----";
// Fills each column of an unused slot's row past the ones that are still shown.
constexpr std::string_view kEmptyCell = "-----";

// One "Inf" item at each end around the 100 counts 0..99: 1 + 100 + 1 = 102.
constexpr int kRepeatItems = 102;  // "Inf", 0..99, "Inf"

std::string Caption(int number, Language language) {
    return LoadCaption(number, language);
}

// On when any bit of `bit` is set in `flags`.
std::string OnOff(std::int32_t flags, std::int32_t bit, Language language) {
    return Caption((flags & bit) != 0 ? caption::kOn : caption::kOff, language);
}

// "%2d" / "%3d": the number right-aligned in `width` characters.
std::string Padded(int value, int width) {
    // For example, Padded(7, 3) gives "  7". A number already `width` characters or wider is left
    // as it is.
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

// A negative index, or one past the names, shows the empty slot name instead of failing.
std::string PatternName(const std::vector<std::string>& names, std::int32_t index) {
    if (index >= 0 && index < static_cast<std::int32_t>(names.size())) {
        return names[static_cast<std::size_t>(index)];
    }
    return std::string(kEmptySlotName);
}

// Sources built without a controllerText function, as a default DataTransferSources has, show that
// no input plays the slot.
std::string ControllerText(const DataTransferSources& sources, int value, int motionSlots) {
    return sources.controllerText ? sources.controllerText(value, motionSlots)
                                  : std::string(kNoControllerInputs);
}

// No parts give `none`. Otherwise the parts are joined with bare commas and no spaces.
std::string Joined(const std::vector<std::string>& parts, std::string_view none) {
    if (parts.empty()) {
        return std::string(none);
    }
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) {
            text += ',';
        }
        text += part;
    }
    return text;
}

// The empty choice takes position 0, so combo item k is the name at position k - 1, which
// PatternIndex and RegisterMotionSlot rely on.
std::vector<std::string> WithEmptyFirst(const std::vector<std::string>& names) {
    std::vector<std::string> items{std::string(kEmptySlotName)};
    items.insert(items.end(), names.begin(), names.end());
    return items;
}

bool ValidRow(int row, std::size_t size) {
    return row >= 0 && static_cast<std::size_t>(row) < size;
}

// A combo index for a stored pattern: 0 for none, else the pattern + 1 (when the combo has it).
int PatternIndex(std::int32_t pattern, std::size_t patterns) {
    // For example, pattern 2 among 5 names gives item 3. Pattern 5 among 5 names, or a negative
    // pattern, gives item 0, the empty choice.
    return pattern >= 0 && static_cast<std::size_t>(pattern) < patterns ? pattern + 1 : 0;
}

}  // namespace

DataTransferOpening OpenDataTransferWindow(const CProjectData& project, DataTransferMode mode,
                                           const DataTransferSources& sources) {
    // The tables are copied into values before the rows are selected, because both Select
    // functions read values.tables. The motion row is -1 for an empty motion table. The scenario
    // row is asked for as 0, which SelectScenarioRow itself turns into -1 when that table is
    // empty.
    DataTransferOpening opening;
    opening.read = ReadTransferSlots(project);
    DataTransferWindowValues& values = opening.values;
    values.mode = mode;
    values.tables = opening.read.slots;
    SelectMotionRow(values, values.tables.Motions.empty() ? -1 : 0, sources);
    SelectScenarioRow(values, 0);
    return opening;
}

std::vector<int> MotionListHeaders() {
    using namespace caption;
    // Thirteen headers, in the column order MotionRowTexts fills, matching kMotionListColumns.
    return {kTransferColSlot,      kTransferColMotionName,     kTransferColController,
            kTransferColGSensor,   kTransferColGSensorSetting, kTransferColReturnPose,
            kTransferColStartPose, kTransferColTime,           kTransferColAnalog,
            kTransferColTimeLink,  kTransferColAngleLink,      kTransferColInitAngleLink,
            kTransferColGyro};
}

std::vector<int> ScenarioListHeaders() {
    using namespace caption;
    // Six headers in ScenarioRowTexts' column order, matching kScenarioListColumns.
    return {kTransferColSlot,    kTransferColScenarioName, kTransferColController,
            kTransferColGSensor, kTransferColRepeat,       kTransferColNextScenario};
}

std::string GSensorSettingText(const DataTransferSources& sources, int slot) {
    std::vector<int> events;
    // Events are matched on their 1-based Assignment. Sorting and unique drop an event number that
    // several records share. For example, events 0 and 2 assigned to slot 3 give the direction
    // texts numbered 1 and 3.
    for (const tagEVENTDATA& event : sources.events.Records()) {
        if (event.Assignment == slot) {
            events.push_back(event.Event);
        }
    }
    std::sort(events.begin(), events.end());
    events.erase(std::unique(events.begin(), events.end()), events.end());
    std::vector<std::string> names;
    const std::string pattern = Caption(caption::kTransferDirection, sources.language);
    for (const int event : events) {
        names.push_back(FormatText(pattern, {event + 1}));
    }
    return Joined(names, kNoEvents);
}

std::vector<std::string> MotionRowTexts(const TransferSlots& slots, int slot,
                                        const DataTransferSources& sources) {
    // Taken before the row check and passed on, so the controller lookup counts motion slots by
    // the table's own size.
    const int motionSlots = static_cast<int>(slots.Motions.size());
    if (!ValidRow(slot, slots.Motions.size())) {
        return {};
    }
    const MotionSlot& m = slots.Motions[static_cast<std::size_t>(slot)];
    const Language language = sources.language;
    // These three columns are filled for every row, used or not. The slot number and the
    // controller value are 1-based, so row 0 looks up MotionSlotValue(1).
    std::vector<std::string> texts{
        Padded(slot + 1, 2),
        m.Used() ? m.Name : std::string(kEmptySlotName),
        ControllerText(sources, MotionSlotValue(slot + 1), motionSlots),
    };
    const std::string gSetting = GSensorSettingText(sources, slot + 1);
    // An unused slot still shows its controller and G-sensor setting texts. Its G-Sensor column is
    // empty, and the row is padded with empty cells to the full column count.
    if (!m.Used()) {
        texts.emplace_back(kEmptyCell);
        texts.push_back(gSetting);
        texts.resize(kMotionListColumns, std::string(kEmptyCell));
        return texts;
    }
    texts.push_back(OnOff(m.Flags, MotionSlot::kGSensor, language));
    texts.push_back(gSetting);
    texts.push_back(std::to_string(m.ReturnPose));
    // Start Pose is shown one higher than it is stored, as SelectMotionRow also shows it in its
    // control.
    texts.push_back(std::to_string(m.StartPose + 1));
    texts.push_back(ReturnTimeText(m.ReturnTime));
    texts.push_back(PatternName(sources.analogs, m.Analog));
    texts.push_back(OnOff(m.Flags, MotionSlot::kTimeLink, language));
    texts.push_back(OnOff(m.Flags, MotionSlot::kAngleLink, language));
    texts.push_back(OnOff(m.Flags, MotionSlot::kInitialAngleLink, language));
    texts.push_back(PatternName(sources.gyros, m.Gyro));
    return texts;
}

std::vector<std::string> ScenarioRowTexts(const TransferSlots& slots, int slot,
                                          const DataTransferSources& sources) {
    if (!ValidRow(slot, slots.Scenarios.size())) {
        return {};
    }
    const ScenarioSlot& s = slots.Scenarios[static_cast<std::size_t>(slot)];
    const Language language = sources.language;
    std::vector<std::string> texts{
        Padded(slot + 1, 2),
        s.Used() ? s.Name : std::string(kEmptySlotName),
        ControllerText(sources, ScenarioSlotValue(slot + 1),
                       static_cast<int>(slots.Motions.size())),
    };
    if (!s.Used()) {
        // Only the slot, name and controller columns carry text for an unused scenario.
        texts.resize(kScenarioListColumns, std::string(kEmptyCell));
        return texts;
    }
    texts.push_back(OnOff(s.Flags, ScenarioSlot::kGSensor, language));
    // Both ends of the repeat combo are "Inf": -1 and 100 repeat without end.
    const bool infinite = s.RepeatCount < 0 || s.RepeatCount >= ScenarioSlot::kInfiniteLast;
    texts.push_back(infinite ? Caption(caption::kTransferInfinite, language)
                             : std::to_string(s.RepeatCount));
    // A negative next scenario shows the "None" caption. Otherwise the 1-based slot number is
    // shown.
    texts.push_back(s.NextScenario < 0 ? Caption(caption::kTransferNoNext, language)
                                       : std::to_string(s.NextScenario + 1));
    return texts;
}

std::vector<std::string> MotionNameItems(const DataTransferSources& sources) {
    return WithEmptyFirst(sources.motions);
}
std::vector<std::string> ScenarioNameItems(const DataTransferSources& sources) {
    return WithEmptyFirst(sources.scenarios);
}
std::vector<std::string> AnalogItems(const DataTransferSources& sources) {
    return WithEmptyFirst(sources.analogs);
}
std::vector<std::string> GyroItems(const DataTransferSources& sources) {
    return WithEmptyFirst(sources.gyros);
}

std::vector<std::string> RepeatCountItems(Language language) {
    const std::string inf = Caption(caption::kTransferInfinite, language);
    std::vector<std::string> items{inf};
    // count runs 0..99 (count + 2 < 102), filling items 1..100. Item 0 and item 101 are both
    // "Inf", matching the repeatIndex that SelectScenarioRow computes.
    for (int count = 0; count + 2 < kRepeatItems; ++count) {
        items.push_back(Padded(count, 3));
    }
    items.push_back(inf);
    return items;
}

std::vector<std::string> NextScenarioItems(Language language) {
    std::vector<std::string> items{Caption(caption::kTransferNoNext, language)};
    // Item 0 is "None" and item k is scenario slot k, so nextIndex is the stored NextScenario + 1.
    for (int slot = 1; slot <= TransferSlots::kScenarioSlots; ++slot) {
        items.push_back(Padded(slot, 3));
    }
    return items;
}

bool AnalogComboEnabled(const DataTransferSources& sources) {
    return !sources.analogs.empty();
}
bool GyroComboEnabled(const DataTransferSources& sources) {
    return !sources.gyros.empty();
}

void SelectMotionRow(DataTransferWindowValues& values, int row,
                     const DataTransferSources& sources) {
    // An invalid row only clears the selection. The controls keep what they held.
    if (!ValidRow(row, values.tables.Motions.size())) {
        values.motionRow = -1;
        return;
    }
    values.motionRow = row;
    const MotionSlot& slot = values.tables.Motions[static_cast<std::size_t>(row)];
    MotionSlotControls& c = values.motion;
    c.gSensor = (slot.Flags & MotionSlot::kGSensor) != 0;
    c.timeLink = (slot.Flags & MotionSlot::kTimeLink) != 0;
    c.initialAngleLink = (slot.Flags & MotionSlot::kInitialAngleLink) != 0;
    // A slot with both link bits set shows only Initial Angle Link, keeping the two boxes
    // exclusive as SetAngleLink and SetInitialAngleLink do.
    c.angleLink = !c.initialAngleLink && (slot.Flags & MotionSlot::kAngleLink) != 0;
    c.returnPose = std::to_string(slot.ReturnPose);
    c.startPose = std::to_string(slot.StartPose + 1);
    c.returnTime = ReturnTimeText(slot.ReturnTime);
    c.analogIndex = PatternIndex(slot.Analog, sources.analogs.size());
    c.gyroIndex = PatternIndex(slot.Gyro, sources.gyros.size());
    // Called last, so P is counted again for the slot's motion. An unused slot gets the empty
    // name.
    ChooseMotion(values, slot.Used() ? slot.Name : std::string(kEmptySlotName), sources);
}

void SelectScenarioRow(DataTransferWindowValues& values, int row) {
    if (!ValidRow(row, values.tables.Scenarios.size())) {
        values.scenarioRow = -1;
        return;
    }
    values.scenarioRow = row;
    const ScenarioSlot& slot = values.tables.Scenarios[static_cast<std::size_t>(row)];
    ScenarioSlotControls& c = values.scenario;
    c.name = slot.Used() ? slot.Name : std::string(kEmptySlotName);
    c.gSensor = (slot.Flags & ScenarioSlot::kGSensor) != 0;
    // Clamped into the combo's range and moved up by one. For example, a count of 5 selects item
    // 6, "  5". Counts past either end land on an "Inf" item.
    c.repeatIndex =
        std::clamp(slot.RepeatCount, ScenarioSlot::kInfinite, ScenarioSlot::kInfiniteLast) + 1;
    c.nextIndex =
        std::clamp(slot.NextScenario, ScenarioSlot::kNoNext, TransferSlots::kScenarioSlots - 1) + 1;
}

void ChooseMotion(DataTransferWindowValues& values, const std::string& name,
                  const DataTransferSources& sources) {
    values.motion.name = name;
    // P is read again from the project folder each time the combo's text changes, not only when a
    // row is selected.
    values.motion.poseCount = MotionPoseCount(sources.projectFolder, name);
}

void SetAngleLink(DataTransferWindowValues& values, bool checked) {
    values.motion.angleLink = checked;
    if (checked) {
        values.motion.initialAngleLink = false;
    }
}

void SetInitialAngleLink(DataTransferWindowValues& values, bool checked) {
    values.motion.initialAngleLink = checked;
    if (checked) {
        values.motion.angleLink = false;
    }
}

ReturnTimeEdit ReformatReturnTime(std::string_view text) {
    const ReturnTimeInput input = ParseReturnTime(text);
    // A negative time is handed back untouched with refocus set. Any other text is rewritten from
    // its parsed tenths.
    if (input.negative) {
        return {std::string(text), true};
    }
    return {ReturnTimeText(input.tenths), false};
}

MotionRegisterResult RegisterMotionSlot(DataTransferWindowValues& values) {
    if (!ValidRow(values.motionRow, values.tables.Motions.size())) {
        return {};
    }
    MotionSlotControls& c = values.motion;
    // Each control is turned back into a stored value. Combo items k > 0 become pattern k - 1 and
    // item 0 becomes kNoPattern. The pose texts are read by their leading digits.
    MotionSlotForm form;
    form.MotionName = c.name;
    form.PoseCount = c.poseCount;
    form.ReturnPose = ParseLeadingDecimal(c.returnPose);
    form.StartPose = ParseLeadingDecimal(c.startPose);
    form.ReturnTime = ParseReturnTime(c.returnTime).tenths;
    form.GSensor = c.gSensor;
    form.TimeLink = c.timeLink;
    form.AngleLink = c.angleLink;
    form.InitialAngleLink = c.initialAngleLink;
    form.Analog = c.analogIndex > 0 ? c.analogIndex - 1 : MotionSlot::kNoPattern;
    form.Gyro = c.gyroIndex > 0 ? c.gyroIndex - 1 : MotionSlot::kNoPattern;

    MotionRegisterResult result = RegisterMotion(form);
    // A refused form leaves both the controls and the table row untouched.
    if (!result.Accepted()) {
        return result;
    }
    // When the register asks for it, the Start Pose and Return Time controls go back to zero. The
    // stored slot is result.slot either way.
    if (result.resetLoopFields) {
        c.startPose = std::to_string(0);
        c.returnTime = ReturnTimeText(0);
    }
    values.tables.Motions[static_cast<std::size_t>(values.motionRow)] = result.slot;
    return result;
}

void DeleteMotionSlot(DataTransferWindowValues& values) {
    if (ValidRow(values.motionRow, values.tables.Motions.size())) {
        // Only the table row is reset to a default slot; the editing controls keep their values.
        values.tables.Motions[static_cast<std::size_t>(values.motionRow)] = MotionSlot{};
    }
}

ScenarioRegisterResult RegisterScenarioSlot(DataTransferWindowValues& values) {
    if (!ValidRow(values.scenarioRow, values.tables.Scenarios.size())) {
        return {};
    }
    const ScenarioSlotControls& c = values.scenario;
    ScenarioSlotForm form;
    form.ScenarioName = c.name;
    form.GSensor = c.gSensor;
    // The inverse of SelectScenarioRow's +1: items 0 and 101 give -1 and 100, both repeating
    // without end.
    form.RepeatCount = c.repeatIndex - 1;
    form.NextScenario = c.nextIndex - 1;
    ScenarioRegisterResult result = RegisterScenario(form);
    if (result.Accepted()) {
        values.tables.Scenarios[static_cast<std::size_t>(values.scenarioRow)] = result.slot;
    }
    return result;
}

void DeleteScenarioSlot(DataTransferWindowValues& values) {
    if (ValidRow(values.scenarioRow, values.tables.Scenarios.size())) {
        values.tables.Scenarios[static_cast<std::size_t>(values.scenarioRow)] = ScenarioSlot{};
    }
}

int MainButtonCaption(DataTransferMode mode) {
    return mode == DataTransferMode::Transfer ? caption::kTransfer : caption::kUpdate;
}

ConfirmAction DecideConfirm(DataTransferMode mode, bool projectMismatch) {
    // Update mode never transfers, whatever the mismatch. Only transfer mode looks at the
    // mismatch.
    if (mode == DataTransferMode::Update) {
        return ConfirmAction::StoreOnly;
    }
    return projectMismatch ? ConfirmAction::RefuseMismatch : ConfirmAction::Transfer;
}

bool ConfirmCloses(DataTransferMode mode, bool transferSucceeded) {
    // In transfer mode a failed or refused transfer keeps the window open.
    return mode == DataTransferMode::Update || transferSucceeded;
}

}  // namespace zqx
