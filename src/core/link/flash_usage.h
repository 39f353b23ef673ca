#pragma once

// How full the flash image is: for each area of the 63,488-byte image (link/flash_image.h) the
// bytes the project's slot tables use and the bytes left, worked out from the project and the
// motion files its slots name, without building the image. The data transfer window shows the
// areas as bars while slots are registered and deleted; `zqx70 image --usage` prints them.
//
// Areas and what counts as used:
//   servo table   the image header: N, M, the project id and the two angle limits per servo
//   motion slots  one 292-byte header per used motion slot, of M
//   poses         R = 5 N + 4 bytes per pose reference of each used slot's motion, of 20 M
//   gyro          392 bytes per gyro pattern, of 11
//   analog        384 bytes per analog pattern, of 10
//   scenarios     130 bytes per used scenario slot, of 10
//   whole image   the sum of the above, of 63,488
// A motion that does not fit its slot (the build's own check, MotionSlotOverflow) or cannot be
// read is named in `problem`; its slot counts its header but no poses.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/model/transfer_slots.h"

namespace zqx {

class CProjectData;

enum class FlashArea : int {
    ServoTable = 0,
    MotionSlots = 1,
    Poses = 2,
    Gyro = 3,
    Analog = 4,
    Scenarios = 5,
    Whole = 6,
};
inline constexpr int kFlashAreaCount = 7;

struct FlashAreaUsage {
    FlashArea area = FlashArea::Whole;
    std::size_t used = 0;      // bytes
    std::size_t capacity = 0;  // bytes the image keeps for the area

    // Bytes left; 0 when the area is over full.
    std::size_t Free() const { return used < capacity ? capacity - used : 0; }
    bool Over() const { return used > capacity; }
    bool operator==(const FlashAreaUsage&) const = default;
};

// The first slot the build would refuse for its motion.
struct FlashSlotProblem {
    int slot = 0;      // 0-based motion slot
    std::string name;  // its motion file
    std::string text;  // why: the build's capacity text, or that the file cannot be read

    bool operator==(const FlashSlotProblem&) const = default;
};

struct FlashUsage {
    int servoCount = 0;                 // N
    int motionSlotCount = 0;            // M
    std::vector<FlashAreaUsage> areas;  // kFlashAreaCount entries, in FlashArea order
    std::optional<FlashSlotProblem> problem;

    const FlashAreaUsage& Area(FlashArea area) const {
        return areas[static_cast<std::size_t>(area)];
    }
};

// The figures for the slot tables of a project whose files are under dataPath (the project
// folder); motion files are read from dataPath/Motion.
FlashUsage ComputeFlashUsage(const CProjectData& project, const std::filesystem::path& dataPath,
                             const TransferSlots& slots);

}  // namespace zqx
