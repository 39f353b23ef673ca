/*
 * Builds the board's flash image as one zero-filled byte vector of kFlashImageSize, written
 * little-endian in place. BuildFlashImage hands the project, data folder and transfer slots to a
 * Builder. The Builder first checks the servo, gyro and analog counts against the image's
 * capacity. It then writes each used motion slot, loading its motion file and every pose the
 * motion refers to. Next come the gyro patterns, the image header with servo limits, the analog
 * patterns, and each used scenario slot. The first failure records status, message number and text
 * and empties the image; only a complete run moves the bytes into the result.
 */
#include "core/link/flash_image.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/base/message_numbers.h"
#include "core/base/ui_text.h"
#include "core/model/listed_file.h"
#include "core/model/motion_data.h"
#include "core/model/motion_file.h"
#include "core/model/pose_data.h"
#include "core/model/pose_file.h"
#include "core/model/project_data.h"
#include "core/model/scenario_data.h"
#include "core/model/scenario_file.h"
#include "core/model/servo_table.h"

namespace zqx {

namespace fs = std::filesystem;

namespace {

// Only these four flag bits reach a motion header; any other bit in a slot's Flags is dropped.
constexpr std::int32_t kHeaderFlagMask = MotionSlot::kGSensor | MotionSlot::kTimeLink |
                                         MotionSlot::kAngleLink | MotionSlot::kInitialAngleLink;

// Offsets inside a motion header after the three lists.
constexpr std::size_t kHeaderFlags = 0;
// The four list counts follow the flags word as 16-bit values. The return pose and later fields
// start at byte 282, past the entry lists.
constexpr std::size_t kHeaderPoseCount = 2;
constexpr std::size_t kHeaderLed1Count = 4;
constexpr std::size_t kHeaderLed2Count = 6;
constexpr std::size_t kHeaderBuzzerCount = 8;
constexpr std::size_t kHeaderReturnPose = 282;
constexpr std::size_t kHeaderStartPose = 284;
constexpr std::size_t kHeaderReturnTime = 286;
constexpr std::size_t kHeaderAnalog = 288;
constexpr std::size_t kHeaderGyro = 290;

// Offsets inside a scenario record.
constexpr std::size_t kScenarioInUse = 0;
constexpr std::size_t kScenarioFlags = 4;
constexpr std::size_t kScenarioRepeat = 6;
// Start times are 4-byte values from byte 8, which leaves 60 bytes, room for 15 times, before the
// 2-byte motion slot numbers begin at byte 68.
constexpr std::size_t kScenarioStartTimes = 8;
constexpr std::size_t kScenarioMotionSlots = 68;
constexpr std::size_t kScenarioNext = 128;

// Offsets inside the image header.
constexpr std::size_t kImageServoCount = kImageHeaderArea;
// After kImageHeaderArea come the servo count (16 bits), the motion slot count (16 bits) and the
// project id (32 bits).
constexpr std::size_t kImageSlotCount = kImageHeaderArea + 2;
constexpr std::size_t kImageProjectId = kImageHeaderArea + 4;

// One per-servo array of 16-bit values.
constexpr std::size_t kBlockBytes = 2 * kMaxServoCount;

// Holds the whole image from construction. Bytes that no writer touches stay zero, so unused slots
// and patterns are zero in the image.
class ImageBytes {
public:
    ImageBytes() : m_bytes(kFlashImageSize, 0) {}

    // The low 16 bits of value.
    void Put16(std::size_t offset, std::int64_t value) {
        // Negative values keep their two's-complement low bits. For example, -1 is written as FF
        // FF, and 300 (0x012C) as 2C 01.
        const auto v = static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xFFFF);
        m_bytes[offset] = static_cast<std::uint8_t>(v & 0xFF);
        m_bytes[offset + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    // The low 32 bits of value.
    void Put32(std::size_t offset, std::int64_t value) {
        const auto v = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) & 0xFFFFFFFF);
        // Least significant byte first; for example, 0x01020304 becomes 04 03 02 01.
        for (std::size_t i = 0; i < 4; ++i) {
            m_bytes[offset + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
        }
    }
    void Put8(std::size_t offset, std::uint8_t value) { m_bytes[offset] = value; }

    template <typename Block>
    void PutBlock(std::size_t offset, const Block& block) {
        // Element s becomes a 16-bit word at offset + 2s. Each element is truncated to its low 16
        // bits by Put16.
        for (std::size_t s = 0; s < block.size(); ++s) {
            Put16(offset + 2 * s, block[s]);
        }
    }

    // Moves the buffer out and leaves it empty. Build calls this once, after every part has been
    // written.
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// A one-byte servo value: values outside 0..255 are held at the nearer end, never wrapped.
std::uint8_t ByteValue(std::int64_t value) {
    // For example, 300 becomes 255 and -5 becomes 0.
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255));
}

// The keyframe time of an LED entry: its low 16 bits, sign-extended.
std::int32_t LedTime(std::int32_t time) {
    // For example, 70000 (0x11170) keeps 0x1170 and gives 4464, while 40000 (0x9C40) turns
    // negative and gives -25536.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(time & 0xFFFF));
}

std::string SlotText(const char* kind, int slot, const std::string& name) {
    // Slots are shown 1-based; for example, ("Motion", 2, "walk") gives "Motion slot 3 (walk)".
    return std::string(kind) + " slot " + std::to_string(slot + 1) + " (" + name + ")";
}

class Builder {
public:
    Builder(const CProjectData& project, const fs::path& dataPath, const TransferSlots& slots)
        : m_project(project), m_dataPath(dataPath), m_slots(slots) {
        // With no servo table, m_servos stays null and ServoCount is 0, so no pose record or limit
        // entry is written per servo.
        const CServoTable* table = project.ServoTable();
        if (table != nullptr) {
            m_servos = &table->Rows();
        }
    }

    FlashImageResult Run() {
        // Build's return value is not needed here, because every failure path has already filled
        // in m_result.
        Build();
        return std::move(m_result);
    }

private:
    bool Build() {
        // Checked first, because every file load below builds its path from the data folder.
        if (m_dataPath.empty()) {
            return Failed(FlashImageStatus::NoDataPath, kMsgNoDataPath, {});
        }
        const int n = ServoCount();
        // The servo count is checked before the slot count is derived from it, since
        // MotionSlotsForServoCount depends on it.
        if (n > kMaxServoCount) {
            return FailedCapacity("The project has " + std::to_string(n) +
                                  " servos; the flash image holds at most " +
                                  std::to_string(kMaxServoCount) + ".");
        }
        m_result.servoCount = n;
        m_result.motionSlotCount = MotionSlotsForServoCount(n);
        if (m_project.Jyros.Count() > kFlashGyroPatterns) {
            return FailedCapacity("The project has " + std::to_string(m_project.Jyros.Count()) +
                                  " gyro patterns; the flash image holds at most " +
                                  std::to_string(kFlashGyroPatterns) + ".");
        }
        if (m_project.Analogs.Count() > kFlashAnalogPatterns) {
            return FailedCapacity("The project has " + std::to_string(m_project.Analogs.Count()) +
                                  " analog patterns; the flash image holds at most " +
                                  std::to_string(kFlashAnalogPatterns) + ".");
        }

        // Slots past the end of m_slots.Motions count as unused, so a short slot list is padded
        // with empty slots.
        for (int i = 0; i < m_result.motionSlotCount; ++i) {
            const MotionSlot* slot = MotionSlotAt(i);
            if (slot != nullptr && slot->Used() && !BuildMotionSlot(i, *slot)) {
                return false;
            }
        }
        // The pattern areas and the header are written only after every used motion slot has been
        // built without error.
        WriteGyroPatterns();
        WriteHeader();
        WriteAnalogPatterns();
        for (int t = 0; t < kFlashScenarioSlots; ++t) {
            // Scenario slots are indexed directly up to kFlashScenarioSlots, so m_slots.Scenarios
            // must hold at least that many entries.
            const ScenarioSlot& slot = m_slots.Scenarios[static_cast<std::size_t>(t)];
            if (slot.Used() && !BuildScenarioSlot(t, slot)) {
                return false;
            }
        }
        // Only a run that reaches this point leaves an image in the result.
        m_result.image = m_image.Take();
        return true;
    }

    int ServoCount() const { return m_servos != nullptr ? static_cast<int>(m_servos->size()) : 0; }

    const MotionSlot* MotionSlotAt(int i) const {
        return i < static_cast<int>(m_slots.Motions.size())
                   ? &m_slots.Motions[static_cast<std::size_t>(i)]
                   : nullptr;
    }

    // Records a failure in the result (no image) and returns false, for the slot builders.
    bool Failed(FlashImageStatus status, int messageNumber, std::string message,
                std::string detail) {
        m_result.status = status;
        m_result.messageNumber = messageNumber;
        m_result.message = std::move(message);
        m_result.detail = std::move(detail);
        // The image is cleared so a failed result never carries partly written bytes.
        m_result.image.clear();
        return false;
    }
    bool Failed(FlashImageStatus status, int messageNumber, std::string detail) {
        // The message text is looked up from the UI text table for the message number.
        return Failed(status, messageNumber, GetUIText(messageNumber), std::move(detail));
    }
    // A listed name that is not a plain file name: the file cannot be found, and nothing
    // outside the project folder is read.
    bool NotAFileName(FlashImageStatus status, int messageNumber, const char* kind,
                      const std::string& name) {
        return Failed(status, messageNumber,
                      std::string(kind) + " file \"" + name +
                          "\" cannot be found: a listed name must be a file name in its folder");
    }
    bool FailedCapacity(const std::string& text) {
        // Capacity failures have no message number, so the same text serves as both message and
        // detail.
        return Failed(FlashImageStatus::OverCapacity, kNoMessageNumber, text, text);
    }

    bool CheckPattern(int slotIndex, const MotionSlot& slot, const char* kind, std::int32_t index,
                      int records) {
        // An index passes if it equals kNoPattern or lies in 0 to records - 1. With records = N,
        // the index N fails, and so does any negative index other than kNoPattern.
        if (index == MotionSlot::kNoPattern || (index >= 0 && index < records)) {
            return true;
        }
        return FailedCapacity(SlotText("Motion", slotIndex, slot.Name) + " uses " + kind +
                              " pattern index " + std::to_string(index) +
                              "; the flash image holds " + kind + " patterns 0 to " +
                              std::to_string(records - 1) + " (255 = none).");
    }

    bool CheckMotionCapacity(int slotIndex, const MotionSlot& slot, const CMotionData& motion) {
        const std::string overflow =
            MotionSlotOverflow(slotIndex, slot.Name, CountMotionSlotEntries(motion));
        // An empty overflow text means every entry list fits.
        return overflow.empty() || FailedCapacity(overflow);
    }

    bool BuildMotionSlot(int i, const MotionSlot& slot) {
        // Pattern indices are checked before any file is read, so a bad index fails without
        // touching the disk.
        if (!CheckPattern(i, slot, "analog", slot.Analog, kFlashAnalogPatterns) ||
            !CheckPattern(i, slot, "gyro", slot.Gyro, kFlashGyroPatterns)) {
            return false;
        }
        CMotionData motion;
        const std::optional<fs::path> listed =
            ListedFilePath(m_dataPath / CProjectData::kMotionFolderName, slot.Name);
        // ListedFilePath gives no path for a name that is not a plain file name in the motion
        // folder.
        if (!listed) {
            return NotAFileName(FlashImageStatus::MotionLoadFailed, kMsgLoadMotionFailed, "motion",
                                slot.Name);
        }
        const fs::path& motionPath = *listed;
        const MotionFileStatus loaded = LoadMotion(motionPath, motion);
        if (loaded != MotionFileStatus::Ok) {
            return Failed(FlashImageStatus::MotionLoadFailed, kMsgLoadMotionFailed,
                          motionPath.string() + ": motion file status " +
                              std::to_string(static_cast<int>(loaded)));
        }
        // Capacity is checked after loading but before any write, so the entry lists below always
        // stay inside their areas.
        if (!CheckMotionCapacity(i, slot, motion)) {
            return false;
        }

        const std::size_t header = MotionHeaderOffset(i);
        int poseCount = 0;
        int led1Count = 0;
        int led2Count = 0;
        int buzzerCount = 0;
        // Poses, LEDs and buzzers are appended in keyframe order, each kind with its own running
        // counter. A keyframe can add several entries of each kind.
        for (const tagMOTIONDATA& key : motion.Keyframes()) {
            for (const CPoseNameData& ref : key.Poses) {
                if (!WritePoseRecord(i, poseCount, key.Time(), ref.Name())) {
                    return false;
                }
                ++poseCount;
            }
            for (const CLedData& led : key.Leds) {
                // Channel 0 goes to the LED 1 list, and any other channel goes to LED 2.
                const bool first = led.Channel() == 0;
                int& count = first ? led1Count : led2Count;
                // For example, the third LED 1 entry (count 2) starts at header + kHeaderLed1 + 2
                // × kLedEntrySize.
                const std::size_t at = header + (first ? kHeaderLed1 : kHeaderLed2) +
                                       kLedEntrySize * static_cast<std::size_t>(count);
                // Each LED entry holds its time as a sign-extended 16-bit value in 32 bits, then
                // the duration, a fixed level and a zero word.
                m_image.Put32(at, LedTime(key.Time()));
                m_image.Put32(at + 4, led.Duration());
                m_image.Put16(at + 8, kLedLevel);
                m_image.Put16(at + 10, 0);
                ++count;
            }
            for (const CBuzzerData& buzzer : key.Buzzers) {
                const std::size_t at = header + kHeaderBuzzer +
                                       kBuzzerEntrySize * static_cast<std::size_t>(buzzerCount);
                // Unlike an LED time, a buzzer time is written with its full 32 bits.
                m_image.Put32(at, key.Time());
                m_image.Put32(at + 4, buzzer.Duration());
                m_image.Put16(at + 8, 0);
                ++buzzerCount;
            }
        }
        m_image.Put16(header + kHeaderFlags, slot.Flags & kHeaderFlagMask);
        // The counts are written after the loop, once every entry has been placed.
        m_image.Put16(header + kHeaderPoseCount, poseCount);
        m_image.Put16(header + kHeaderLed1Count, led1Count);
        m_image.Put16(header + kHeaderLed2Count, led2Count);
        m_image.Put16(header + kHeaderBuzzerCount, buzzerCount);
        // A negative return or start pose is written as 0.
        m_image.Put16(header + kHeaderReturnPose, std::max(slot.ReturnPose, 0));
        m_image.Put16(header + kHeaderStartPose, std::max(slot.StartPose, 0));
        m_image.Put16(header + kHeaderReturnTime, slot.ReturnTime);
        // Analog and gyro indices are written as given; CheckPattern has already limited them to a
        // valid index or kNoPattern.
        m_image.Put16(header + kHeaderAnalog, slot.Analog);
        m_image.Put16(header + kHeaderGyro, slot.Gyro);
        return true;
    }

    // Each pose reference loads its file again, so a pose used twice is read twice.
    bool WritePoseRecord(int slot, int t, std::int32_t time, const std::string& poseName) {
        CPoseData pose;
        const std::optional<fs::path> listed =
            ListedFilePath(m_dataPath / CProjectData::kPoseFolderName, poseName);
        if (!listed) {
            return NotAFileName(FlashImageStatus::PoseLoadFailed, kMsgLoadPoseFailed, "pose",
                                poseName);
        }
        const fs::path& posePath = *listed;
        const PoseStatus loaded = LoadPose(posePath, pose);
        if (loaded != PoseStatus::Ok) {
            return Failed(FlashImageStatus::PoseLoadFailed, kMsgLoadPoseFailed,
                          posePath.string() + ": pose file status " +
                              std::to_string(static_cast<int>(loaded)));
        }
        const int n = m_result.servoCount;
        // The record's place depends on the servo count, the motion slot count, the slot and the
        // running pose number t.
        const std::size_t at = PoseRecordOffset(n, m_result.motionSlotCount, slot, t);
        // A pose record is a 4-byte keyframe time followed by 5 bytes per servo, in servo table
        // order.
        m_image.Put32(at, time);
        for (int s = 0; s < n; ++s) {
            const CServoParamData& servo = (*m_servos)[static_cast<std::size_t>(s)];
            // Pose entries are matched by servo name. A pose that lacks any servo of the table
            // fails the whole image.
            const tagPOSEDATA* entry = pose.Find(servo.Name);
            if (entry == nullptr) {
                return Failed(FlashImageStatus::PoseLoadFailed, kMsgLoadPoseFailed,
                              posePath.string() + ": no entry for servo " + servo.Name);
            }
            // For example, servo 2 starts at at + 4 + 10 = at + 14.
            const std::size_t servoAt = at + 4 + 5 * static_cast<std::size_t>(s);
            // The smaller of the table's torque and the pose's maximum torque is used; for
            // example, 80 and 120 give 80, then ByteValue clamps it to 0..255.
            m_image.Put8(servoAt,
                         ByteValue(std::min<std::int64_t>(servo.Torq, entry->MaxTorque.Value())));
            m_image.Put8(servoAt + 1, ByteValue(entry->ComplianceR.Value()));
            m_image.Put8(servoAt + 2, ByteValue(entry->ComplianceL.Value()));
            // The angle is stored in tenths as a 16-bit word after the three byte values.
            m_image.Put16(servoAt + 3, entry->Angle.Tenths());
        }
        return true;
    }

    void WriteGyroPatterns() {
        // The cap repeats Build's earlier check, so at most kFlashGyroPatterns records are ever
        // written.
        const int count = std::min(m_project.Jyros.Count(), kFlashGyroPatterns);
        for (int k = 0; k < count; ++k) {
            const tagJYROGDATA& g = *m_project.Jyros.Get(k);
            const std::size_t at = kGyroArea + kGyroRecordSize * static_cast<std::size_t>(k);
            m_image.PutBlock(at, g.XPlus);
            m_image.PutBlock(at + kBlockBytes, g.XMinus);
            m_image.PutBlock(at + 2 * kBlockBytes, g.ZPlus);
            m_image.PutBlock(at + 3 * kBlockBytes, g.ZMinus);
            // The four per-servo blocks come first, then four 16-bit scalars start at four block
            // lengths into the record.
            const std::size_t scalars = at + 4 * kBlockBytes;
            m_image.Put16(scalars, g.LowFilter);
            m_image.Put16(scalars + 2, g.NoiseFilter);
            m_image.Put16(scalars + 4, g.CorrectionType);
            m_image.Put16(scalars + 6, g.Value);
        }
    }

    void WriteHeader() {
        m_image.Put16(kImageServoCount, m_result.servoCount);
        m_image.Put16(kImageSlotCount, m_result.motionSlotCount);
        m_image.Put32(kImageProjectId, m_project.ProjectId);
        for (int s = 0; s < m_result.servoCount; ++s) {
            const CServoParamData& servo = (*m_servos)[static_cast<std::size_t>(s)];
            // RLimit fills the maximum angle array and LRimit the minimum one, one 16-bit word per
            // servo, in tenths.
            m_image.Put16(kMaxAngleArea + 2 * static_cast<std::size_t>(s), servo.RLimit.Tenths());
            m_image.Put16(kMinAngleArea + 2 * static_cast<std::size_t>(s), servo.LRimit.Tenths());
        }
    }

    void WriteAnalogPatterns() {
        const int count = std::min(m_project.Analogs.Count(), kFlashAnalogPatterns);
        for (int k = 0; k < count; ++k) {
            const tagANALOGDATA& a = *m_project.Analogs.Get(k);
            const std::size_t at = kAnalogArea + kAnalogRecordSize * static_cast<std::size_t>(k);
            m_image.PutBlock(at, a.Down);
            m_image.PutBlock(at + kBlockBytes, a.Up);
            m_image.PutBlock(at + 2 * kBlockBytes, a.Right);
            m_image.PutBlock(at + 3 * kBlockBytes, a.Left);
        }
    }

    // The 0-based motion slot whose name is exactly name, or -1.
    int MotionSlotOf(const std::string& name) const {
        // Only used slots within the motion slot count are searched, names must match exactly, and
        // the first match wins.
        for (int i = 0; i < m_result.motionSlotCount; ++i) {
            const MotionSlot* slot = MotionSlotAt(i);
            if (slot != nullptr && slot->Used() && slot->Name == name) {
                return i;
            }
        }
        return -1;
    }

    bool BuildScenarioSlot(int t, const ScenarioSlot& slot) {
        CScenarioData scenario;
        const std::optional<fs::path> listed =
            ListedFilePath(m_dataPath / CProjectData::kScenarioFolderName, slot.Name);
        if (!listed) {
            return NotAFileName(FlashImageStatus::ScenarioLoadFailed, kMsgLoadScenarioFailed,
                                "scenario", slot.Name);
        }
        const fs::path& path = *listed;
        const ScenarioFileStatus loaded = LoadScenario(path, scenario);
        if (loaded != ScenarioFileStatus::Ok) {
            return Failed(FlashImageStatus::ScenarioLoadFailed, kMsgLoadScenarioFailed,
                          path.string() + ": scenario file status " +
                              std::to_string(static_cast<int>(loaded)));
        }
        // The entry count is checked before anything of the slot is written.
        if (scenario.Size() > kFlashScenarioEntries) {
            return FailedCapacity(SlotText("Scenario", t, slot.Name) + " has " +
                                  std::to_string(scenario.Size()) +
                                  " motion entries; a scenario slot holds at most " +
                                  std::to_string(kFlashScenarioEntries) + ".");
        }
        const std::size_t at = kScenarioArea + kScenarioRecordSize * static_cast<std::size_t>(t);
        std::int32_t flags = 0;
        // The flags are 1 only when the scenario has entries, plus the slot's G-sensor bit. An
        // empty scenario is still marked in use, but with flags 0.
        if (!scenario.Empty()) {
            flags = 1;
            if ((slot.Flags & ScenarioSlot::kGSensor) != 0) {
                flags |= ScenarioSlot::kGSensor;
            }
        }
        m_image.Put32(at + kScenarioInUse, 1);
        m_image.Put16(at + kScenarioFlags, flags);
        m_image.Put16(at + kScenarioRepeat, slot.RepeatCount);
        m_image.Put16(at + kScenarioNext, slot.NextScenario);
        for (int b = 0; b < scenario.Size(); ++b) {
            const tagSCENARIODATA& entry = *scenario.Get(b);
            // Each entry's motion must be a used motion slot; the 0-based slot index is what the
            // image stores.
            const int motionSlot = MotionSlotOf(entry.MotionName);
            if (motionSlot < 0) {
                return Failed(
                    FlashImageStatus::MotionNotInSlot, kMsgMotionNotInSlot,
                    FormatUIText(kMsgMotionNotInSlot, {entry.MotionName}),
                    path.string() + ": motion " + entry.MotionName + " is in no motion slot");
            }
            const auto bb = static_cast<std::size_t>(b);
            // Entry b puts its start time at kScenarioStartTimes + 4b and its motion slot at
            // kScenarioMotionSlots + 2b.
            m_image.Put32(at + kScenarioStartTimes + 4 * bb, entry.StartTime);
            m_image.Put16(at + kScenarioMotionSlots + 2 * bb, motionSlot);
        }
        return true;
    }

    const CProjectData& m_project;
    const fs::path& m_dataPath;
    const TransferSlots& m_slots;
    const std::vector<CServoParamData>* m_servos = nullptr;
    ImageBytes m_image;
    FlashImageResult m_result;
};

}  // namespace

// Counts entries exactly as BuildMotionSlot writes them, with channel 0 as LED 1 and other
// channels as LED 2, so the capacity check matches the lists written.
MotionSlotEntries CountMotionSlotEntries(const CMotionData& motion) {
    MotionSlotEntries entries;
    for (const tagMOTIONDATA& key : motion.Keyframes()) {
        entries.poses += static_cast<int>(key.Poses.size());
        for (const CLedData& led : key.Leds) {
            (led.Channel() == 0 ? entries.led1 : entries.led2) += 1;
        }
        entries.buzzers += static_cast<int>(key.Buzzers.size());
    }
    return entries;
}

std::string MotionSlotOverflow(int slotIndex, const std::string& name,
                               const MotionSlotEntries& entries) {
    struct Limit {
        int count;
        int max;
        const char* what;
    };
    // Limits are tested in this order and only the first one exceeded is reported. For example,
    // 300 poses and 999 buzzers over their limits would report only the poses.
    const Limit limits[] = {
        {entries.poses, kFlashPosesPerSlot, "pose references"},
        {entries.led1, kFlashLedEntries, "LED 1 options"},
        {entries.led2, kFlashLedEntries, "LED 2 options"},
        {entries.buzzers, kFlashBuzzerEntries, "buzzer options"},
    };
    for (const Limit& limit : limits) {
        if (limit.count > limit.max) {
            return SlotText("Motion", slotIndex, name) + " has " + std::to_string(limit.count) +
                   " " + limit.what + "; a motion slot holds at most " + std::to_string(limit.max) +
                   ".";
        }
    }
    // An empty string means the slot fits.
    return {};
}

FlashImageResult BuildFlashImage(const CProjectData& project, const fs::path& dataPath,
                                 const TransferSlots& slots) {
    // The Builder lives only for this call; its result, including the image bytes, is moved out to
    // the caller.
    return Builder(project, dataPath, slots).Run();
}

}  // namespace zqx
