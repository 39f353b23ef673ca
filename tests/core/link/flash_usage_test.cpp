#include "core/link/flash_usage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/link/flash_image.h"
#include "core/model/motion_data.h"
#include "core/model/motion_file.h"
#include "core/model/project_data.h"
#include "core/model/project_file.h"
#include "core/model/transfer_slots.h"
#include "support/scratch_dir.h"

namespace zqx {
namespace {

namespace fs = std::filesystem;

const fs::path kDemo = fs::path(ZQX_SOURCE_DIR) / "samples" / "demo";

struct Loaded {
    CProjectData project;
    TransferSlots slots;
};

Loaded LoadDemo(const fs::path& folder) {
    Loaded loaded;
    ProgramState program;
    const ProjectFileResult read = ReadProject(folder / "demo.prj", loaded.project, program);
    EXPECT_TRUE(read.Ok()) << read.reason;
    loaded.project.SetProjectFolder(folder);
    const TransferSlotsRead slots = ReadTransferSlots(loaded.project);
    EXPECT_TRUE(slots.Ok()) << slots.reason;
    loaded.slots = slots.slots;
    return loaded;
}

// The demo: 20 servos (pose records of 104 bytes), 22 motion slots; greet, bow and squat with 7,
// 4 and 3 pose references in slots 1..3, one scenario, one gyro and one analog pattern. The
// figures are worked out by hand from the layout, not from the code.
TEST(FlashUsageTest, DemoProjectFigures) {
    const Loaded demo = LoadDemo(kDemo);
    const FlashUsage usage = ComputeFlashUsage(demo.project, kDemo, demo.slots);
    EXPECT_EQ(usage.servoCount, 20);
    EXPECT_EQ(usage.motionSlotCount, 22);
    ASSERT_EQ(usage.areas.size(), static_cast<std::size_t>(kFlashAreaCount));
    struct Row {
        FlashArea area;
        std::size_t used;
        std::size_t capacity;
    };
    const Row rows[] = {
        {FlashArea::ServoTable, 8 + 4 * 20, 8 + 4 * 48},
        {FlashArea::MotionSlots, 3 * 292, 22 * 292},
        {FlashArea::Poses, 14 * 104, 22 * 20 * 104},
        {FlashArea::Gyro, 392, 11 * 392},
        {FlashArea::Analog, 384, 10 * 384},
        {FlashArea::Scenarios, 130, 10 * 130},
        {FlashArea::Whole, 88 + 876 + 1456 + 392 + 384 + 130, 63488},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.area));
        const FlashAreaUsage& a = usage.Area(row.area);
        EXPECT_EQ(a.area, row.area);
        EXPECT_EQ(a.used, row.used);
        EXPECT_EQ(a.capacity, row.capacity);
        EXPECT_EQ(a.Free(), row.capacity - row.used);
        EXPECT_FALSE(a.Over());
    }
    EXPECT_FALSE(usage.problem.has_value());
    EXPECT_TRUE(BuildFlashImage(demo.project, kDemo, demo.slots).Ok());
}

// Registering and deleting slots moves the figures: a deleted slot frees its header and poses.
TEST(FlashUsageTest, FiguresFollowTheSlots) {
    Loaded demo = LoadDemo(kDemo);
    demo.slots.Motions[0] = MotionSlot{};  // greet, 7 poses
    demo.slots.Motions[10].Name = "squat.mtn";
    demo.slots.Scenarios[0] = ScenarioSlot{};
    const FlashUsage usage = ComputeFlashUsage(demo.project, kDemo, demo.slots);
    EXPECT_EQ(usage.Area(FlashArea::MotionSlots).used, 3u * 292);
    EXPECT_EQ(usage.Area(FlashArea::Poses).used, (4u + 3u + 3u) * 104);
    EXPECT_EQ(usage.Area(FlashArea::Scenarios).used, 0u);
}

// A motion of 21 pose references in slot 5, and a later one that cannot be read: the first is
// named, with the very text the build refuses it with; its header still counts.
TEST(FlashUsageTest, NamesTheFirstSlotThatDoesNotFit) {
    test::ScratchDir dir;
    fs::copy(kDemo, dir.Path(), fs::copy_options::recursive);
    CMotionData motion;
    for (int t = 0; t < 21; ++t) {
        motion.AddPoseName(CPoseNameData(t, 10 * t, "stand.pos"));
    }
    ASSERT_EQ(SaveMotion(dir.Path() / "Motion" / "long.mtn", motion, "20261213"),
              MotionFileStatus::Ok);
    Loaded demo = LoadDemo(dir.Path());
    demo.slots.Motions[4].Name = "long.mtn";
    demo.slots.Motions[6].Name = "missing.mtn";

    const FlashUsage usage = ComputeFlashUsage(demo.project, dir.Path(), demo.slots);
    ASSERT_TRUE(usage.problem.has_value());
    EXPECT_EQ(usage.problem->slot, 4);
    EXPECT_EQ(usage.problem->name, "long.mtn");
    EXPECT_EQ(usage.Area(FlashArea::MotionSlots).used, 5u * 292);
    EXPECT_EQ(usage.Area(FlashArea::Poses).used, (14u + 21u) * 104);

    const FlashImageResult built = BuildFlashImage(demo.project, dir.Path(), demo.slots);
    EXPECT_EQ(built.status, FlashImageStatus::OverCapacity);
    EXPECT_EQ(built.message, usage.problem->text);

    demo.slots.Motions[4] = MotionSlot{};
    const FlashUsage second = ComputeFlashUsage(demo.project, dir.Path(), demo.slots);
    ASSERT_TRUE(second.problem.has_value());
    EXPECT_EQ(second.problem->slot, 6);
    EXPECT_NE(second.problem->text.find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace zqx
