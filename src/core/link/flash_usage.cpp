/*
 * Works out how full each area of the flash image would be, using the same layout constants as the
 * build but without building it. ComputeFlashUsage takes N from the servo table and M from
 * MotionSlotsForServoCount. CountMotionSlots then loads the motion of each used slot to count
 * headers and pose references, and keeps the first slot that fails. Every area pairs used bytes
 * with the bytes the layout keeps for it. A final Whole entry adds up the used bytes of the six
 * areas and measures them against kFlashImageSize.
 */
#include "core/link/flash_usage.h"

#include <algorithm>

#include "core/link/flash_image.h"
#include "core/model/listed_file.h"
#include "core/model/motion_data.h"
#include "core/model/motion_file.h"
#include "core/model/project_data.h"
#include "core/model/servo_table.h"

namespace zqx {

namespace {

// The image header: N and M (16 bits each), the project id, then the angle limits, 16 bits per
// servo in each of the two arrays.
std::size_t ServoTableBytes(int servos) {
    // The first term is the 8 bytes before the angle arrays (N and M at 16 bits each, the 32-bit
    // project id). Each servo then adds 2 bytes in each of the two arrays. With 10 servos that is
    // 8 + 40 = 48 bytes.
    return (kMaxAngleArea - kImageHeaderArea) + 2 * 2 * static_cast<std::size_t>(servos);
}

struct SlotFigures {
    std::size_t headers = 0;
    std::size_t poseReferences = 0;
};

// Only the first min(M, table size) slots are looked at, as in the build, and unused slots are
// skipped. problem is filled only while it is empty, so it names the earliest failing slot; the
// caller passes a FlashUsage whose problem starts empty.
SlotFigures CountMotionSlots(const std::filesystem::path& dataPath, const TransferSlots& slots,
                             int motionSlots, std::optional<FlashSlotProblem>& problem) {
    SlotFigures figures;
    const int count = std::min(motionSlots, static_cast<int>(slots.Motions.size()));
    for (int i = 0; i < count; ++i) {
        const MotionSlot& slot = slots.Motions[static_cast<std::size_t>(i)];
        if (!slot.Used()) {
            continue;
        }
        ++figures.headers;
        CMotionData motion;
        const std::optional<std::filesystem::path> path =
            ListedFilePath(dataPath / CProjectData::kMotionFolderName, slot.Name);
        // A file that is not listed or does not load still counts its 292-byte header, but it adds
        // no pose references.
        if (!path || LoadMotion(*path, motion) != MotionFileStatus::Ok) {
            if (!problem) {
                problem = FlashSlotProblem{i, slot.Name,
                                           "Motion slot " + std::to_string(i + 1) + " (" +
                                               slot.Name + "): the motion file cannot be read."};
            }
            continue;
        }
        const MotionSlotEntries entries = CountMotionSlotEntries(motion);
        // Pose references are added before the overflow check, so a motion over the limit still
        // counts all of its poses in the Poses area.
        figures.poseReferences += static_cast<std::size_t>(entries.poses);
        const std::string overflow = MotionSlotOverflow(i, slot.Name, entries);
        if (!overflow.empty() && !problem) {
            problem = FlashSlotProblem{i, slot.Name, overflow};
        }
    }
    return figures;
}

}  // namespace

FlashUsage ComputeFlashUsage(const CProjectData& project, const std::filesystem::path& dataPath,
                             const TransferSlots& slots) {
    FlashUsage usage;
    const CServoTable* table = project.ServoTable();
    // With no servo table N is 0, so R is 4 and the servo table area holds only its 8 fixed bytes.
    usage.servoCount = table != nullptr ? static_cast<int>(table->Size()) : 0;
    usage.motionSlotCount = MotionSlotsForServoCount(usage.servoCount);
    const int m = usage.motionSlotCount;

    const SlotFigures figures = CountMotionSlots(dataPath, slots, m, usage.problem);
    const std::size_t record = PoseRecordSize(usage.servoCount);
    const auto usedScenarios =
        static_cast<std::size_t>(std::count_if(slots.Scenarios.begin(), slots.Scenarios.end(),
                                               [](const ScenarioSlot& s) { return s.Used(); }));

    // Area() indexes this vector by the FlashArea value, so the entries must stay in enum order
    // with Whole appended last.
    usage.areas = {
        {FlashArea::ServoTable, ServoTableBytes(usage.servoCount), ServoTableBytes(kMaxServoCount)},
        {FlashArea::MotionSlots, kMotionHeaderSize * figures.headers, MotionHeaderOffset(m)},
        {FlashArea::Poses, record * figures.poseReferences,
         PoseRecordOffset(usage.servoCount, m, m, 0) - MotionHeaderOffset(m)},
        {FlashArea::Gyro, kGyroRecordSize * static_cast<std::size_t>(project.Jyros.Count()),
         kGyroRecordSize * kFlashGyroPatterns},
        {FlashArea::Analog, kAnalogRecordSize * static_cast<std::size_t>(project.Analogs.Count()),
         kAnalogRecordSize * kFlashAnalogPatterns},
        {FlashArea::Scenarios, kScenarioRecordSize * usedScenarios,
         kScenarioRecordSize * kFlashScenarioSlots},
    };
    std::size_t used = 0;
    for (const FlashAreaUsage& area : usage.areas) {
        used += area.used;
    }
    usage.areas.push_back({FlashArea::Whole, used, kFlashImageSize});
    return usage;
}

}  // namespace zqx
