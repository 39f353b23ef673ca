/*
 * Maps the controller's 25 inputs to the actions of the key window, and writes them both as texts
 * in the project and as a binary key table. Each input has a record position, an input index and a
 * selector kind. The dialog holds one list position per input index, SelectorChoices builds the
 * list for each kind, and stored texts are matched back to positions by their caption.
 * ValueOfPosition turns a position into the number the table holds. Loading starts from the
 * defaults and overrides only the inputs whose text is found.
 */
#include "core/windows/controller_keys.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/base/captions.h"
#include "core/base/message_numbers.h"
#include "core/base/text_encoding.h"
#include "core/base/ui_text.h"
#include "core/link/protocol.h"
#include "core/model/project_data.h"
#include "core/model/servo_table.h"
#include "core/model/transfer_slots.h"

namespace zqx {

namespace {

using K = SelectorKind;

// The inputs in record order: record, input index, name, selector, code words.
constexpr std::array<ControllerInput, kControllerInputCount> kInputs{{
    {0, 3, "SELECT", K::Function, {0x0008, 0, 0}},
    {1, 4, "START", K::Mode, {0x0010, 0, 0}},
    {2, 0, "F1", K::Function, {0x0001, 0, 0}},
    {3, 1, "MODE", K::Function, {0x0002, 0, 0}},
    {4, 2, "F2", K::Function, {0x0004, 0, 0}},
    {5, 6, "Right Stick", K::Mode, {0, 0, 0x0002}},
    {6, 5, "Left Stick", K::Mode, {0, 0, 0x0001}},
    {7, 11, "L3", K::Slot, {0x0400, 0, 0}},
    {8, 12, "R3", K::Slot, {0x4000, 0, 0}},
    {9, 7, "L1", K::Slot, {0x0100, 0, 0}},
    {10, 8, "R1", K::Slot, {0x1000, 0, 0}},
    {11, 9, "L2", K::Slot, {0x0200, 0, 0}},
    {12, 10, "R2", K::Slot, {0x2000, 0, 0}},
    {13, 13, "2", K::Slot, {0, 0x0040, 0}},
    {14, 14, "3", K::Slot, {0, 0x0080, 0}},
    {15, 15, "1", K::Slot, {0, 0x0010, 0}},
    {16, 16, "4", K::Slot, {0, 0x0020, 0}},
    {17, 17, "Up", K::Slot, {0, 0x0001, 0}},
    {18, 18, "Right", K::Slot, {0, 0x0002, 0}},
    {19, 19, "Left", K::Slot, {0, 0x0004, 0}},
    {20, 20, "Down", K::Slot, {0, 0x0008, 0}},
    {21, 21, "Left Stick Up", K::Slot, {0, 0, 0x0011}},
    {22, 22, "Left Stick Left", K::Slot, {0, 0, 0x0021}},
    {23, 23, "Left Stick Right", K::Slot, {0, 0, 0x0041}},
    {24, 24, "Left Stick Down", K::Slot, {0, 0, 0x0081}},
}};

// The input of each input index.
constexpr std::array<const ControllerInput*, kControllerInputCount> kByIndex = [] {
    // Inverts each input's index at compile time. kInputs holds every index 0..24 exactly once, so
    // no entry stays null.
    std::array<const ControllerInput*, kControllerInputCount> byIndex{};
    for (const ControllerInput& input : kInputs) {
        byIndex[static_cast<std::size_t>(input.index)] = &input;
    }
    return byIndex;
}();

// One fixed choice of the function and mode selectors: its caption and its value.
struct FixedChoice {
    int caption;
    int value;
};

// The position in each array is the dialog's list position; the number beside it is what the key
// table stores for that choice.
constexpr std::array<FixedChoice, 4> kFunctionChoices{{
    {caption::kKeyChoiceNon, 0},
    {caption::kKeyChoiceGSensorOnOff, 300},
    {caption::kKeyChoiceSoundOnOff, 301},
    {caption::kKeyChoiceTorqueOff, 500},
}};

constexpr std::array<FixedChoice, 4> kModeChoices{{
    {caption::kKeyChoiceNon, 0},
    {caption::kKeyChoiceStart, 600},
    {caption::kKeyChoiceMoving, 620},
    {caption::kKeyChoiceAnalog, 650},
}};

// Positions in the lists above.
constexpr int kNonChoice = 0;
constexpr int kGSensorOnOffChoice = 1;
constexpr int kSoundOnOffChoice = 2;
constexpr int kTorqueOffChoice = 3;
constexpr int kStartChoice = 1;
constexpr int kAnalogChoice = 3;

// The value of the slot selector's last choice, "G-Sensor".
constexpr int kGSensorSlotValue = 400;

// Table layout: an 8-byte header with the input count, the threshold and the expo, bytes 6..7 left
// at 0. Then one 12-byte record per input at its record number: code words at offsets 0, 2 and 4,
// the value at offset 8.
constexpr int kHeaderBytes = 8;
constexpr int kRecordBytes = 12;

void PutWord(std::vector<std::uint8_t>& image, std::size_t at, int value) {
    // Written as a little-endian 16-bit word cut to its low 16 bits, so -1 is written as FF FF.
    const auto word = static_cast<std::uint16_t>(value);
    image[at] = static_cast<std::uint8_t>(word & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>(word >> 8);
}

// The number at the start of the text as an integer field reads it: leading blanks, a sign,
// digits; nothing when there are no digits. Huge values are held to the int range.
std::optional<long long> LeadingNumber(std::string_view text) {
    // Only spaces and tabs are skipped. An empty or all-blank text gives no number.
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    bool negative = false;
    if (text[at] == '-' || text[at] == '+') {
        negative = text[at] == '-';
        ++at;
    }
    const std::size_t digits = at;
    long long value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // Capped at INT_MAX + 1 while reading, so a long run of digits cannot overflow and
        // -2147483648 stays exact. "99999999999" reads as 2147483648.
        value = std::min<long long>(value * 10 + (text[at] - '0'),
                                    std::numeric_limits<int>::max() + 1LL);
        ++at;
    }
    // A sign with no digits after it, such as "-", counts as no number.
    if (at == digits) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

int ValueOfPosition(SelectorKind kind, int position, ControllerSlotCounts counts) {
    // A negative position, meaning no choice, writes 0. So does a position past the function or
    // mode list.
    if (position < 0) {
        return 0;
    }
    switch (kind) {
        case SelectorKind::Function:
            return position < static_cast<int>(kFunctionChoices.size())
                       ? kFunctionChoices[static_cast<std::size_t>(position)].value
                       : 0;
        case SelectorKind::Mode:
            return position < static_cast<int>(kModeChoices.size())
                       ? kModeChoices[static_cast<std::size_t>(position)].value
                       : 0;
        case SelectorKind::Slot:
            break;
    }
    // Positions follow the slot list of SelectorChoices: NONE, then the motion slots, then the
    // scenario slots, then G-Sensor. With 4 motion and 2 scenario slots, position 3 is motion slot
    // 3, 5 is scenario slot 1, 7 is G-Sensor, and 8 or above writes 0.
    const int motions = std::max(counts.motions, 0);
    const int scenarios = std::max(counts.scenarios, 0);
    if (position == 0) {
        return 0;
    }
    if (position <= motions) {
        return MotionSlotValue(position);
    }
    if (position <= motions + scenarios) {
        return ScenarioSlotValue(position - motions);
    }
    return position == motions + scenarios + 1 ? kGSensorSlotValue : 0;
}

}  // namespace

std::span<const ControllerInput> ControllerInputs() {
    return kInputs;
}

const ControllerInput* ControllerInputOfIndex(int index) {
    if (index < 0 || index >= kControllerInputCount) {
        return nullptr;
    }
    return kByIndex[static_cast<std::size_t>(index)];
}

std::string_view ControllerInputName(int index) {
    const ControllerInput* input = ControllerInputOfIndex(index);
    // An index without an input gives an empty name, which ModelHasInput reads as no input.
    return input != nullptr ? input->name : std::string_view{};
}

std::vector<SelectorChoice> SelectorChoices(SelectorKind kind, int motionSlots, int scenarioSlots,
                                            Language language) {
    std::vector<SelectorChoice> choices;
    const auto fixed = [&](const auto& list) {
        for (const FixedChoice& c : list) {
            choices.push_back({LoadCaption(c.caption, language), c.value});
        }
    };
    switch (kind) {
        case SelectorKind::Function:
            fixed(kFunctionChoices);
            return choices;
        case SelectorKind::Mode:
            fixed(kModeChoices);
            return choices;
        case SelectorKind::Slot:
            break;
    }
    // This order must match ValueOfPosition's arithmetic, because the dialog keeps positions and
    // the table is built from them.
    choices.push_back({GetUIText(kMsgSlotNone, language), 0});
    for (int slot = 1; slot <= motionSlots; ++slot) {
        choices.push_back(
            {FormatUIText(kMsgMotionSlotName, language, {slot}), MotionSlotValue(slot)});
    }
    for (int slot = 1; slot <= scenarioSlots; ++slot) {
        choices.push_back(
            {FormatUIText(kMsgScenarioSlotName, language, {slot}), ScenarioSlotValue(slot)});
    }
    choices.push_back({LoadCaption(caption::kKeyChoiceGSensor, language), kGSensorSlotValue});
    return choices;
}

std::optional<int> StoredChoicePosition(SelectorKind kind, std::string_view stored, int motionSlots,
                                        int scenarioSlots, Language language) {
    // The stored text is compared with each caption of this language and these slot counts, and
    // the first match wins. A text that matches none gives no position.
    const std::vector<SelectorChoice> choices =
        SelectorChoices(kind, motionSlots, scenarioSlots, language);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (SameStoredText(stored, choices[i].text)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::vector<int> InputsAssignedTo(const CControlData& keys, int value, int motionSlots,
                                  int scenarioSlots, Language language) {
    std::vector<int> inputs;
    const std::vector<SelectorChoice> choices =
        SelectorChoices(SelectorKind::Slot, motionSlots, scenarioSlots, language);
    // The keys hold texts, not values, so the value is first turned into its slot caption. A value
    // that is not in the slot list finds no inputs.
    const auto chosen = std::find_if(choices.begin(), choices.end(),
                                     [value](const SelectorChoice& c) { return c.value == value; });
    if (chosen == choices.end()) {
        return inputs;
    }
    for (int index = 0; index < kControllerInputCount; ++index) {
        const std::string* text = keys.TextOfKey(index);
        // Only slot-selector inputs are compared, so a function or mode text equal to the caption
        // is not reported.
        if (ControllerInputOfIndex(index)->kind == SelectorKind::Slot && text != nullptr &&
            SameStoredText(*text, chosen->text)) {
            inputs.push_back(index);
        }
    }
    return inputs;
}

std::optional<int> FixedChoicePosition(int index) {
    // These three inputs are held at the positions returned here. LoadControllerKeys skips them,
    // so a stored text never changes them.
    switch (index) {
        case kModeInput:
            return kGSensorOnOffChoice;
        case kStartInput:
            return kStartChoice;
        case kRightStickInput:
            return kAnalogChoice;
        default:
            return std::nullopt;
    }
}

int DefaultChoicePosition(int index) {
    if (const std::optional<int> fixed = FixedChoicePosition(index)) {
        return *fixed;
    }
    const ControllerInput* input = ControllerInputOfIndex(index);
    if (input == nullptr) {
        return -1;
    }
    // The remaining defaults go by name: F2 gets Torque Off and SELECT gets Sound On/Off.
    if (input->name == "F2") {
        return kTorqueOffChoice;
    }
    if (input->name == "SELECT") {
        return kSoundOnOffChoice;
    }
    // "F1" and "Left Stick" "Non"; every slot selector "NONE".
    return kNonChoice;
}

std::string_view ControllerModelName(ControllerModel model) {
    return model == ControllerModel::J26 ? "HVD-J26" : "HVD-J22";
}

ControllerModel ControllerModelOf(int storedType) {
    // Any stored type other than J26's value, including an unknown one, reads as J22.
    return storedType == static_cast<int>(ControllerModel::J26) ? ControllerModel::J26
                                                                : ControllerModel::J22;
}

bool ModelHasInput(ControllerModel model, int index) {
    const std::string_view name = ControllerInputName(index);
    if (name.empty()) {
        return false;
    }
    // J26 lacks only F1 and F2; J22 has every input.
    return model != ControllerModel::J26 || (name != "F1" && name != "F2");
}

ControllerSlotCounts ControllerSlotCountsOf(const CProjectData& project) {
    const CServoTable* table = project.ServoTable();
    // Without a servo table the motion slots are counted for 0 servos. The scenario count is
    // always TransferSlots::kScenarioSlots.
    return {MotionSlotsForServoCount(table != nullptr ? static_cast<int>(table->Size()) : 0),
            TransferSlots::kScenarioSlots};
}

ControllerKeysValues DefaultControllerKeys(ControllerModel model) {
    ControllerKeysValues values;
    for (int index = 0; index < kControllerInputCount; ++index) {
        values.choices[static_cast<std::size_t>(index)] = DefaultChoicePosition(index);
    }
    // The threshold is held as an offset from kThresholdMin, so 0 stands for the minimum.
    values.threshold = 0;
    values.expo = "1";
    values.model = model;
    return values;
}

ControllerKeysValues LoadControllerKeys(const CControlData* keys, ControllerSlotCounts counts,
                                        Language language, ControllerModel model) {
    ControllerKeysValues values = DefaultControllerKeys(model);
    if (keys == nullptr) {
        return values;
    }
    // At most 25 keys are read, and a shorter list leaves the rest at their defaults. Threshold
    // and expo are only taken from a complete list.
    const int loaded = std::min(kControllerInputCount, keys->Count());
    for (int index = 0; index < loaded; ++index) {
        const std::string* text = keys->TextOfKey(index);
        if (FixedChoicePosition(index).has_value() || text == nullptr) {
            continue;
        }
        if (const std::optional<int> position =
                StoredChoicePosition(ControllerInputOfIndex(index)->kind, *text, counts.motions,
                                     counts.scenarios, language)) {
            values.choices[static_cast<std::size_t>(index)] = *position;
        }
    }
    if (keys->Count() >= kControllerInputCount) {
        // The stored Value is clamped to its limits and then made an offset, so kThresholdMin + 5
        // becomes 5.
        values.threshold =
            std::clamp<int>(keys->Value, kThresholdMin, kThresholdMax) - kThresholdMin;
        values.expo = std::to_string(std::clamp<int>(keys->Expo, kExpoMin, kExpoMax));
    }
    return values;
}

std::string ExpoTextOnLeave(std::string_view text) {
    // Only a leading number outside the limits changes the text, to the nearer limit. A text with
    // no number, or with characters after an in-range number, stays as typed.
    const std::optional<long long> number = LeadingNumber(text);
    if (number && *number > kExpoMax) {
        return std::to_string(kExpoMax);
    }
    if (number && *number < kExpoMin) {
        return std::to_string(kExpoMin);
    }
    return std::string(text);
}

int ExpoValue(std::string_view text) {
    // No number reads as 0, which is then clamped into kExpoMin..kExpoMax.
    return static_cast<int>(
        std::clamp<long long>(LeadingNumber(text).value_or(0), kExpoMin, kExpoMax));
}

void StoreControllerKeys(const ControllerKeysValues& values, ControllerSlotCounts counts,
                         Language language, CControlData& keys) {
    // One list per selector kind, picked below by the input's kind cast to an index.
    const std::array<std::vector<SelectorChoice>, 3> choices{
        SelectorChoices(SelectorKind::Function, counts.motions, counts.scenarios, language),
        SelectorChoices(SelectorKind::Mode, counts.motions, counts.scenarios, language),
        SelectorChoices(SelectorKind::Slot, counts.motions, counts.scenarios, language),
    };
    for (int index = 0; index < kControllerInputCount; ++index) {
        const auto& list = choices[static_cast<std::size_t>(ControllerInputOfIndex(index)->kind)];
        const int position = values.choices[static_cast<std::size_t>(index)];
        // A position outside its list stores an empty text.
        const std::string text = position >= 0 && position < static_cast<int>(list.size())
                                     ? list[static_cast<std::size_t>(position)].text
                                     : std::string();
        // A result of 0 from SetTextOfKey is taken as the key not being there yet, so it is added.
        if (keys.SetTextOfKey(index, text) == 0) {
            keys.Add(index, text);
        }
    }
    keys.Expo = ExpoValue(values.expo);
    // The offset is turned back into an absolute threshold and held within its limits.
    keys.Value = std::clamp(values.threshold + kThresholdMin, kThresholdMin, kThresholdMax);
}

std::vector<std::uint8_t> BuildKeyTableImage(const ControllerKeysValues& values,
                                             ControllerSlotCounts counts) {
    // The image starts zero-filled. Records are placed by record number, not by input index.
    std::vector<std::uint8_t> image(static_cast<std::size_t>(kKeyTableSize), 0);
    PutWord(image, 0, kControllerInputCount);
    PutWord(image, 2, std::clamp(values.threshold + kThresholdMin, kThresholdMin, kThresholdMax));
    PutWord(image, 4, ExpoValue(values.expo));
    for (const ControllerInput& input : kInputs) {
        // Example: L3 has record 7, so its record starts at 8 + 7·12 = 92. Its code words go to
        // 92, 94 and 96, and its value goes to 100, chosen through its input index 11.
        const std::size_t at = static_cast<std::size_t>(kHeaderBytes + input.record * kRecordBytes);
        for (std::size_t w = 0; w < input.code.size(); ++w) {
            PutWord(image, at + 2 * w, input.code[w]);
        }
        PutWord(image, at + 8,
                ValueOfPosition(input.kind, values.choices[static_cast<std::size_t>(input.index)],
                                counts));
    }
    return image;
}

}  // namespace zqx
