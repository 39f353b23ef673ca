#pragma once

// The flash image: the project compiled into the 63,488 bytes (0xF800) that the board keeps in
// its program flash from address 0x10000 and replays without the PC. The data transfer window
// builds it with BuildFlashImage from the project, the project folder and its two slot tables,
// then writes it as an Intel HEX file for the programmer (link/programmer_run.h).
//
// Layout (little-endian; every byte not written is 0), with N servos, M motion slots and pose
// records of R = 5N + 4 bytes:
//   0                 motion headers, 292 bytes per slot
//   292 M             pose records, slot i pose t at 292 M + R (20 i + t)
//   0xCC00            gyro patterns 0..10, 392 bytes each
//   0xE200            N, M (16-bit), project id (32-bit), max and min angle x10 of servo 0..47
//   0xE300            analog patterns 0..9, 384 bytes each
//   0xF200            scenario slots 0..9, 130 bytes each
// M = min(60, 13046 / (25 N + 93)) is the number of slots whose headers and 20 pose records fit
// in the first 52,184 bytes.
//
// The build loads one file at a time (motion, then each pose it references, then scenarios) and
// stops at the first failure; on failure no image is returned. Before anything is written into
// a record the build checks that it fits: at most 48 servos, 11 gyro and 10 analog patterns,
// 20 pose references, 8 LED 1, 8 LED 2 and 8 buzzer options per motion, 15 motions per
// scenario, and pattern indices that name a record of the image. A project beyond any of these
// is refused with OverCapacity and a message that names the slot, the file and the limit.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/model/transfer_slots.h"

namespace zqx {

class CProjectData;

inline constexpr std::size_t kFlashImageSize = 0xF800;
// Flash byte address of the image's first byte.
inline constexpr std::uint32_t kFlashImageBase = 0x10000;

inline constexpr int kFlashPosesPerSlot = 20;
inline constexpr int kFlashLedEntries = 8;  // per LED list
inline constexpr int kFlashBuzzerEntries = 8;
inline constexpr int kFlashScenarioEntries = 15;
inline constexpr int kFlashGyroPatterns = 11;
inline constexpr int kFlashAnalogPatterns = 10;
inline constexpr int kFlashScenarioSlots = 10;

inline constexpr std::size_t kMotionHeaderSize = 292;
inline constexpr std::size_t kGyroArea = 0xCC00;
inline constexpr std::size_t kGyroRecordSize = 392;
inline constexpr std::size_t kImageHeaderArea = 0xE200;
inline constexpr std::size_t kMaxAngleArea = 0xE208;
inline constexpr std::size_t kMinAngleArea = 0xE268;
inline constexpr std::size_t kAnalogArea = 0xE300;
inline constexpr std::size_t kAnalogRecordSize = 384;
inline constexpr std::size_t kScenarioArea = 0xF200;
inline constexpr std::size_t kScenarioRecordSize = 130;

// Offsets inside a motion header.
inline constexpr std::size_t kHeaderLed1 = 10;
inline constexpr std::size_t kHeaderLed2 = 106;
inline constexpr std::size_t kHeaderBuzzer = 202;
inline constexpr std::size_t kLedEntrySize = 12;
inline constexpr std::size_t kBuzzerEntrySize = 10;
inline constexpr std::int16_t kLedLevel = 400;

// Pose record size R = 5 N + 4.
constexpr std::size_t PoseRecordSize(int servos) {
    return 5 * static_cast<std::size_t>(servos) + 4;
}
// Offset of the motion header of a slot.
constexpr std::size_t MotionHeaderOffset(int slot) {
    return kMotionHeaderSize * static_cast<std::size_t>(slot);
}
// Offset of pose record t of a slot, for N servos and M slots.
constexpr std::size_t PoseRecordOffset(int servos, int motionSlots, int slot, int t) {
    return kMotionHeaderSize * static_cast<std::size_t>(motionSlots) +
           PoseRecordSize(servos) *
               (static_cast<std::size_t>(kFlashPosesPerSlot) * static_cast<std::size_t>(slot) +
                static_cast<std::size_t>(t));
}

enum class FlashImageStatus : int {
    Ok = 0,
    NoDataPath = -1,          // message 79
    MotionLoadFailed = -2,    // message 12
    PoseLoadFailed = -3,      // message 9; also a pose without an entry for a servo of the table
    ScenarioLoadFailed = -4,  // message 19
    MotionNotInSlot = -5,     // message 58 with the motion's name
    OverCapacity = -6,        // the project does not fit the image (no numbered text)
};

class CMotionData;

// What a motion puts into its slot: its pose references and its LED and buzzer options.
struct MotionSlotEntries {
    int poses = 0;
    int led1 = 0;
    int led2 = 0;
    int buzzers = 0;
};
MotionSlotEntries CountMotionSlotEntries(const CMotionData& motion);

// Why the motion of a motion slot (0-based) does not fit its slot (more than 20 pose
// references, 8 LED 1, 8 LED 2 or 8 buzzer options), naming the slot, the file and the limit;
// empty when it fits. The build refuses such a slot with exactly this text.
std::string MotionSlotOverflow(int slotIndex, const std::string& name,
                               const MotionSlotEntries& entries);

// Message number of a result with no numbered text.
inline constexpr int kNoMessageNumber = -1;

struct FlashImageResult {
    FlashImageStatus status = FlashImageStatus::Ok;
    int messageNumber = kNoMessageNumber;
    std::string message;  // the text the window shows (current language); empty on success
    std::string detail;   // the file and reader status, or the rule that was broken
    std::vector<std::uint8_t> image;  // kFlashImageSize bytes on success, empty on failure
    int servoCount = 0;               // N
    int motionSlotCount = 0;          // M

    bool Ok() const { return status == FlashImageStatus::Ok; }
};

// Builds the image. dataPath is the project folder: motion files are read from
// dataPath/Motion, pose files from dataPath/Pose, scenario files from dataPath/Scenario. Only
// the first M motion slots of the table count; a scenario entry names the first of them (in slot
// order) whose name equals its motion name byte for byte, and the record stores that slot's
// 0-based number.
FlashImageResult BuildFlashImage(const CProjectData& project, const std::filesystem::path& dataPath,
                                 const TransferSlots& slots);

}  // namespace zqx
