/*
 * Moves motion and scenario transfer slots between a project's two transfer lists and the slot
 * forms. ReadTransferSlots sizes the motion slots from the servo count and fills the slots from
 * the MTNT and SCNT lists. StoreTransferSlots rebuilds both lists from the slots, with fixed
 * values in the unused transfer numbers. RegisterMotion and RegisterScenario check one form's
 * fields and return either the slot to store, a cleared slot, or the messages that refuse it.
 * MotionPoseCount, ParseReturnTime and ReturnTimeText help the form with pose counts and with the
 * return time text in tenths of a second.
 */
#include "core/model/transfer_slots.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/base/ui_text.h"
#include "core/model/listed_file.h"
#include "core/model/motion_data.h"
#include "core/model/motion_file.h"
#include "core/model/project_data.h"
#include "core/model/servo_table.h"

namespace zqx {

namespace {

constexpr int kMinReturnTime = 1;    // tenths of a second
constexpr int kMaxReturnTime = 100;  // tenths of a second

// Transfer values of the stored records (numbers 1..7).
constexpr int kMotionStartPose = 1;
constexpr int kMotionReturnPose = 2;
constexpr int kMotionReturnTime = 3;
constexpr int kMotionAnalog = 4;
constexpr int kMotionUnused5 = 5;
constexpr int kMotionGyro = 6;
constexpr int kMotionUnused7 = 7;
constexpr int kScenarioRepeat = 5;
constexpr int kScenarioUnused6 = 6;
constexpr int kScenarioNext = 7;

// A slot counts as empty with no name or with kEmptySlotName, the name StoredName writes for an
// empty slot, so the two round-trip.
bool IsEmptyName(std::string_view name) {
    return name.empty() || name == kEmptySlotName;
}

std::string StoredName(const std::string& name) {
    return name.empty() ? std::string(kEmptySlotName) : name;
}

std::string TooLongReason(std::string_view section, int record) {
    return "[" + std::string(section) + "] record " + std::to_string(record) +
           ": name longer than 127 bytes";
}

SlotMessage NameTooLongMessage() {
    return {SlotField::Name, 0, "The file name is longer than 127 bytes."};
}

// A negative or too large pattern number falls back to kNoPattern.
std::int32_t PatternOrNone(int pattern) {
    return (pattern < 0 || pattern >= MotionSlot::kNoPattern) ? MotionSlot::kNoPattern : pattern;
}

// Reads the records of a transfer list into the slots, as many as there are slots: a cleared
// record leaves its slot as it was made (a motion slot without analog and gyro pattern, a
// scenario slot without next scenario); a name too long for a slot refuses the whole read, with
// the section and the record named in the reason. readValues copies the record's transfer values
// into the slot.
template <typename Slots, typename ReadValues>
bool ReadSlotList(const CFileListData& list, std::string_view section, Slots& slots,
                  TransferSlotsRead& read, ReadValues readValues) {
    const std::vector<tagFILELISTDATA>& records = list.Records();
    // Records beyond the slot count are ignored, and slots beyond the record count keep the values
    // they were made with.
    const std::size_t count = std::min(records.size(), slots.size());
    for (std::size_t i = 0; i < count; ++i) {
        const tagFILELISTDATA& record = records[i];
        if (IsEmptyName(record.Name)) {
            continue;
        }
        // Each record is checked against its own slot type's kNameMax, so the motion and scenario
        // lists each use their own limit.
        if (record.Name.size() > Slots::value_type::kNameMax) {
            read.status = TransferSlotsStatus::NameTooLong;
            // The record index in the reason is 0-based.
            read.reason = TooLongReason(section, static_cast<int>(i));
            return false;
        }
        auto& slot = slots[i];
        slot.Name = record.Name;
        slot.Flags = record.Flag;
        readValues(record, slot);
    }
    return true;
}

}  // namespace

TransferSlots TransferSlots::WithMotionSlots(int motionSlots) {
    TransferSlots slots;
    slots.Motions.resize(static_cast<std::size_t>(std::max(motionSlots, 0)));
    return slots;
}

TransferSlotsRead ReadTransferSlots(const CProjectData& project) {
    const CServoTable* table = project.ServoTable();
    const int motionSlots =
        MotionSlotsForServoCount(table != nullptr ? static_cast<int>(table->Size()) : 0);

    TransferSlotsRead read;
    read.slots = TransferSlots::WithMotionSlots(motionSlots);
    // Slots are filled in a copy, so a refused read leaves read.slots as the freshly made set
    // rather than a partly read one.
    TransferSlots slots = read.slots;

    const auto motionValues = [](const tagFILELISTDATA& record, MotionSlot& slot) {
        slot.StartPose = record.TransferValue(kMotionStartPose);
        slot.ReturnPose = record.TransferValue(kMotionReturnPose);
        slot.ReturnTime = record.TransferValue(kMotionReturnTime);
        slot.Analog = record.TransferValue(kMotionAnalog);
        slot.Gyro = record.TransferValue(kMotionGyro);
    };
    const auto scenarioValues = [](const tagFILELISTDATA& record, ScenarioSlot& slot) {
        slot.RepeatCount = record.TransferValue(kScenarioRepeat);
        slot.NextScenario = record.TransferValue(kScenarioNext);
    };
    // The scenario list is read only when the motion list passes, so the reason names the first
    // section at fault.
    if (!ReadSlotList(project.MotionTransferList, "MTNT", slots.Motions, read, motionValues) ||
        !ReadSlotList(project.ScenarioTransferList, "SCNT", slots.Scenarios, read,
                      scenarioValues)) {
        return read;
    }

    read.slots = std::move(slots);
    return read;
}

void StoreTransferSlots(const TransferSlots& slots, CProjectData& project) {
    project.MotionTransferList.Clear();
    // Each list is cleared first, so no old record stays, and its records are renumbered from 0 in
    // slot order.
    std::int32_t id = 0;
    for (const MotionSlot& slot : slots.Motions) {
        tagFILELISTDATA record;
        record.Id = id++;
        record.Flag = slot.Flags;
        record.Name = StoredName(slot.Name);
        record.SetTransferValue(kMotionStartPose, slot.StartPose);
        record.SetTransferValue(kMotionReturnPose, slot.ReturnPose);
        record.SetTransferValue(kMotionReturnTime, slot.ReturnTime);
        record.SetTransferValue(kMotionAnalog, slot.Analog);
        // Numbers 5 and 7 of a motion record always hold 0 and -1.
        record.SetTransferValue(kMotionUnused5, 0);
        record.SetTransferValue(kMotionGyro, slot.Gyro);
        record.SetTransferValue(kMotionUnused7, -1);
        project.MotionTransferList.Add(record);
    }

    project.ScenarioTransferList.Clear();
    id = 0;
    for (const ScenarioSlot& slot : slots.Scenarios) {
        tagFILELISTDATA record;
        record.Id = id++;
        record.Flag = slot.Flags;
        record.Name = StoredName(slot.Name);
        // Numbers 1 to 4 of a scenario record are written as 0, and number 6 as 255.
        for (int number = 1; number <= 4; ++number) {
            record.SetTransferValue(number, 0);
        }
        record.SetTransferValue(kScenarioRepeat, slot.RepeatCount);
        record.SetTransferValue(kScenarioUnused6, 255);
        record.SetTransferValue(kScenarioNext, slot.NextScenario);
        project.ScenarioTransferList.Add(record);
    }
}

std::string MotionRegisterResult::Text() const {
    std::string text;
    for (const SlotMessage& m : messages) {
        if (!text.empty()) {
            text += '\n';
        }
        text += m.text;
    }
    return text;
}

MotionRegisterResult RegisterMotion(const MotionSlotForm& form) {
    MotionRegisterResult result;
    // A return pose above 0 makes a loop, and only a loop checks and stores the start pose, return
    // pose and return time. The start pose is entered 1-based and kept 0-based in s0; without a
    // loop s0 is -1.
    const int r = form.ReturnPose;
    const int p = form.PoseCount;
    const bool loop = r > 0;
    const int s0 = loop ? form.StartPose - 1 : -1;

    if (loop) {
        if (r < 1 || r > p) {
            result.messages.push_back({SlotField::ReturnPose, kMsgReturnPoseRange,
                                       FormatUIText(kMsgReturnPoseRange, {p})});
        }
        // E.g. with 10 poses, start pose 1..9 gives s0 0..8, the return pose may be up to 10, and
        // s0 must also lie below r.
        if (s0 < 0 || s0 > p - 2) {
            result.messages.push_back({SlotField::StartPose, kMsgStartPoseRange,
                                       FormatUIText(kMsgStartPoseRange, {p - 1})});
        }
        if (!(s0 < r)) {
            result.messages.push_back(
                {SlotField::StartPose, kMsgStartBeforeReturn, GetUIText(kMsgStartBeforeReturn)});
        }
        if (form.ReturnTime < kMinReturnTime || form.ReturnTime > kMaxReturnTime) {
            result.messages.push_back(
                {SlotField::ReturnTime, kMsgReturnTimeRange, GetUIText(kMsgReturnTimeRange)});
        }
    }
    // The name length is checked even without a loop, and all messages are gathered before
    // refusing, so the form can mark every bad field at once.
    if (!IsEmptyName(form.MotionName) && form.MotionName.size() > MotionSlot::kNameMax) {
        result.messages.push_back(NameTooLongMessage());
    }
    if (!result.messages.empty()) {
        result.status = SlotRegisterStatus::Refused;
        return result;
    }

    // resetLoopFields tells the caller that the loop fields were not used.
    result.resetLoopFields = !loop;
    // A cleared name gives an empty slot, but only after the checks above, so bad loop values
    // still refuse.
    if (IsEmptyName(form.MotionName)) {
        result.status = SlotRegisterStatus::Cleared;
        result.slot = MotionSlot{};
        return result;
    }

    MotionSlot& slot = result.slot;
    slot.Name = form.MotionName;
    slot.Flags = 0;
    if (form.GSensor) {
        slot.Flags |= MotionSlot::kGSensor;
    }
    if (form.TimeLink) {
        slot.Flags |= MotionSlot::kTimeLink;
    }
    // The initial-angle link takes precedence over the angle link, so this code never sets both
    // flags.
    if (form.InitialAngleLink) {
        slot.Flags |= MotionSlot::kInitialAngleLink;
    } else if (form.AngleLink) {
        slot.Flags |= MotionSlot::kAngleLink;
    }
    slot.ReturnPose = loop ? r : 0;
    slot.StartPose = s0;
    slot.ReturnTime = loop ? form.ReturnTime : 0;
    slot.Analog = PatternOrNone(form.Analog);
    slot.Gyro = PatternOrNone(form.Gyro);
    result.status = SlotRegisterStatus::Stored;
    return result;
}

ScenarioRegisterResult RegisterScenario(const ScenarioSlotForm& form) {
    ScenarioRegisterResult result;
    // A cleared scenario skips every check, unlike a motion.
    if (IsEmptyName(form.ScenarioName)) {
        result.status = SlotRegisterStatus::Cleared;
        return result;
    }
    if (form.ScenarioName.size() > ScenarioSlot::kNameMax) {
        result.messages.push_back(NameTooLongMessage());
    }
    // Repeat count and next scenario are checked together and share one message.
    const bool repeatOk = form.RepeatCount >= ScenarioSlot::kInfinite &&
                          form.RepeatCount <= ScenarioSlot::kInfiniteLast;
    const bool nextOk = form.NextScenario >= ScenarioSlot::kNoNext &&
                        form.NextScenario < TransferSlots::kScenarioSlots;
    if (!repeatOk || !nextOk) {
        result.messages.push_back({SlotField::Name, 0,
                                   "The repeat count must be -1 to 100 and the next scenario -1 "
                                   "to 9."});
    }
    if (!result.messages.empty()) {
        return result;
    }
    result.slot.Name = form.ScenarioName;
    result.slot.Flags = form.GSensor ? ScenarioSlot::kGSensor : 0;
    result.slot.RepeatCount = form.RepeatCount;
    result.slot.NextScenario = form.NextScenario;
    result.status = SlotRegisterStatus::Stored;
    return result;
}

int MotionPoseCount(const std::filesystem::path& projectFolder, std::string_view motionName) {
    if (IsEmptyName(motionName)) {
        return 0;
    }
    // A name that is not a plain file name reads nothing outside the project's motion folder.
    const std::optional<std::filesystem::path> path =
        ListedFilePath(projectFolder / CProjectData::kMotionFolderName, motionName);
    // A missing or unloadable motion counts as 0 poses.
    CMotionData motion;
    if (!path || LoadMotion(*path, motion) != MotionFileStatus::Ok) {
        return 0;
    }
    return motion.PoseNameCount();
}

ReturnTimeInput ParseReturnTime(std::string_view text) {
    constexpr int kCap = 1000000;  // far beyond the accepted range; keeps the sum in range
    std::size_t i = 0;
    // Leading blanks and tabs are skipped, and text after the number is ignored, e.g. "2.5s" gives
    // 25.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool minus = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        minus = text[i] == '-';
        ++i;
    }
    bool nonZero = false;
    int whole = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Each step is capped, so a long run of digits cannot overflow.
        whole = std::min(whole * 10 + (text[i] - '0'), kCap);
        nonZero = nonZero || text[i] != '0';
    }
    int tenth = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (std::size_t first = i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            // Only the first decimal digit is kept, truncating, so "1.99" gives 19 tenths; later
            // digits count only toward nonZero.
            if (i == first) {
                tenth = text[i] - '0';
            }
            nonZero = nonZero || text[i] != '0';
        }
    }
    ReturnTimeInput input;
    // negative needs a minus and a nonzero digit, so "-0.0" is not negative and gives 0 tenths.
    input.negative = minus && nonZero;
    const int tenths = std::min(whole * 10 + tenth, kCap);
    input.tenths = minus ? -tenths : tenths;
    return input;
}

std::string ReturnTimeText(int tenths) {
    // The value is widened to 64 bits so negating the int minimum cannot overflow, e.g. -15 gives
    // "-1.5" and 7 gives "0.7".
    const std::int64_t t = tenths;
    const std::int64_t magnitude = t < 0 ? -t : t;
    std::string text = t < 0 ? "-" : "";
    text += std::to_string(magnitude / 10);
    text += '.';
    text += static_cast<char>('0' + magnitude % 10);
    return text;
}

}  // namespace zqx
