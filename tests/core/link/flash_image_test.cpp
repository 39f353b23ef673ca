#include "core/link/flash_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/base/language.h"
#include "core/base/message_numbers.h"
#include "core/model/motion_file.h"
#include "core/model/pose_file.h"
#include "core/model/project_data.h"
#include "core/model/project_file.h"
#include "core/model/scenario_file.h"
#include "core/model/transfer_slots.h"
#include "support/scratch_dir.h"
#include "support/ui_language.h"

namespace zqx {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScratchDir;

const fs::path kSmall = fs::path(ZQX_FIXTURES_DIR) / "link" / "small";
const fs::path kDemo = fs::path(ZQX_SOURCE_DIR) / "samples" / "demo";
constexpr const char* kDate = "20261212";

// Messages are checked in English.
class FlashImageTest : public testing::Test {
private:
    test::UILanguageScope m_english{Language::English};
};

struct Loaded {
    CProjectData project;
    TransferSlots slots;
};

// A project read from its file, with its folder set and its slots taken from its transfer lists.
Loaded LoadProject(const fs::path& prj) {
    Loaded loaded;
    ProgramState program;
    const ProjectFileResult read = ReadProject(prj, loaded.project, program);
    EXPECT_TRUE(read.Ok()) << prj << ": " << read.reason;
    loaded.project.SetProjectFolder(prj.parent_path());
    const TransferSlotsRead slots = ReadTransferSlots(loaded.project);
    EXPECT_TRUE(slots.Ok()) << slots.reason;
    loaded.slots = slots.slots;
    return loaded;
}

FlashImageResult Build(const Loaded& loaded) {
    return BuildFlashImage(loaded.project, loaded.project.ProjectFolder(), loaded.slots);
}

// Little-endian values written into an expected image.
class Expected {
public:
    Expected() : m_bytes(kFlashImageSize, 0) {}
    void U8(std::size_t at, std::uint8_t v) { m_bytes.at(at) = v; }
    void U16(std::size_t at, std::int64_t v) {
        m_bytes.at(at) = static_cast<std::uint8_t>(v & 0xFF);
        m_bytes.at(at + 1) = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    }
    void U32(std::size_t at, std::int64_t v) {
        for (std::size_t i = 0; i < 4; ++i) {
            m_bytes.at(at + i) = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
        }
    }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

std::int64_t U16At(const std::vector<std::uint8_t>& image, std::size_t at) {
    return image.at(at) | (image.at(at + 1) << 8);
}
std::int64_t S16At(const std::vector<std::uint8_t>& image, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(U16At(image, at)));
}
std::int64_t U32At(const std::vector<std::uint8_t>& image, std::size_t at) {
    return U16At(image, at) | (U16At(image, at + 2) << 16);
}

bool AllZero(const std::vector<std::uint8_t>& image, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (image.at(i) != 0) {
            return false;
        }
    }
    return true;
}

// The first differing offset, for a readable failure.
std::string FirstDifference(const std::vector<std::uint8_t>& a,
                            const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) {
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return "offset " + std::to_string(i) + ": " + std::to_string(a[i]) + " vs " +
                   std::to_string(b[i]);
        }
    }
    return "none";
}

// The small fixture project (2 servos, so 60 motion slots with 14-byte pose records) compiles to
// exactly these bytes: every field of the layout, every other byte 0.
TEST_F(FlashImageTest, SmallProjectCompilesToTheDocumentedBytes) {
    const Loaded loaded = LoadProject(kSmall / "small.prj");
    const FlashImageResult result = Build(loaded);
    ASSERT_TRUE(result.Ok()) << result.message << " " << result.detail;
    EXPECT_EQ(result.servoCount, 2);
    EXPECT_EQ(result.motionSlotCount, 60);

    constexpr int n = 2;
    constexpr int m = 60;
    Expected e;
    // Pose record bytes of a.pos and b.pos: torque = min(Torq, max torque) held to 0..255,
    // compliance R and L, angle in tenths (+012.2 -> 122, -000.7 -> -7).
    auto poseA = [&](std::size_t at, std::int32_t time) {
        e.U32(at, time);
        e.U8(at + 4, 80);  // min(100, 80)
        e.U8(at + 5, 32);
        e.U8(at + 6, 16);
        e.U16(at + 7, 122);
        e.U8(at + 9, 255);  // min(300, 280), held at 255 rather than wrapped to 24
        e.U8(at + 10, 8);
        e.U8(at + 11, 4);
        e.U16(at + 12, -7);
    };
    auto poseB = [&](std::size_t at, std::int32_t time) {
        e.U32(at, time);
        e.U8(at + 4, 100);  // min(100, 120)
        e.U8(at + 5, 1);
        e.U8(at + 6, 2);
        e.U16(at + 7, -900);
        e.U8(at + 9, 100);  // min(300, 100)
        e.U8(at + 10, 255);
        e.U8(at + 11, 255);  // 256 held at 255
        e.U16(at + 12, 1355);
    };
    // wave.mtn: keyframe 0 a.pos + buzzer; 10 b.pos + two LEDs on channel 1 and one on channel
    // 0; 40000 a.pos + LED on channel 0 + buzzer.
    auto wave = [&](int slot, std::int32_t flags, std::int32_t ret, std::int32_t start,
                    std::int32_t time, std::int32_t analog, std::int32_t gyro) {
        const std::size_t h = MotionHeaderOffset(slot);
        e.U16(h + 0, flags);
        e.U16(h + 2, 3);
        e.U16(h + 4, 2);  // LED 1: channel 0 only
        e.U16(h + 6, 2);  // LED 2: both channel-1 options
        e.U16(h + 8, 2);
        e.U32(h + 10, 10);  // LED 1 entry 0
        e.U32(h + 14, 12);
        e.U16(h + 18, 400);
        e.U32(h + 22, -25536);  // 40000 cut to 16 bits and sign-extended
        e.U32(h + 26, 2);
        e.U16(h + 30, 400);
        e.U32(h + 106, 10);  // LED 2 entries
        e.U32(h + 110, 30);
        e.U16(h + 114, 400);
        e.U32(h + 118, 10);
        e.U32(h + 122, 7);
        e.U16(h + 126, 400);
        e.U32(h + 202, 0);  // buzzer entries: full 32-bit time
        e.U32(h + 206, 5);
        e.U32(h + 212, 40000);
        e.U32(h + 216, 9);
        e.U16(h + 282, ret);
        e.U16(h + 284, start);
        e.U16(h + 286, time);
        e.U16(h + 288, analog);
        e.U16(h + 290, gyro);
        poseA(PoseRecordOffset(n, m, slot, 0), 0);
        poseB(PoseRecordOffset(n, m, slot, 1), 10);
        poseA(PoseRecordOffset(n, m, slot, 2), 40000);
    };
    wave(0, 0x8200, 2, 1, 15, 0, 0);
    // Slot 1 is empty. Slot 2: no loop, so the stored start pose -1 becomes 0.
    wave(2, 0x0400, 0, 0, 0, 255, 255);
    // Slot 3: flag word 0xFFFF keeps only the four defined bits.
    const std::size_t h3 = MotionHeaderOffset(3);
    e.U16(h3 + 0, 0x8700);
    e.U16(h3 + 2, 1);
    e.U16(h3 + 288, 255);
    e.U16(h3 + 290, 255);
    poseB(PoseRecordOffset(n, m, 3, 0), 5);

    // Gyro pattern 0: XPlus, XMinus, ZPlus, ZMinus, then the four settings, cut to 16 bits.
    for (std::size_t s = 0; s < 48; ++s) {
        const auto v = static_cast<std::int64_t>(s);
        e.U16(kGyroArea + 2 * s, v);
        e.U16(kGyroArea + 96 + 2 * s, -v);
        e.U16(kGyroArea + 192 + 2 * s, 1000 + v);
        e.U16(kGyroArea + 288 + 2 * s, 7);  // 65543 cut to 16 bits
    }
    e.U16(kGyroArea + 384, 50);
    e.U16(kGyroArea + 386, 10);
    e.U16(kGyroArea + 388, 1);
    e.U16(kGyroArea + 390, -3);

    e.U16(0xE200, n);
    e.U16(0xE202, m);
    e.U32(0xE204, -123456789);
    e.U16(0xE208, 900);
    e.U16(0xE20A, 1355);
    e.U16(0xE268, -900);
    e.U16(0xE26A, -302);

    // Analog pattern 0: Down, Up, Right, Left.
    for (std::size_t s = 0; s < 48; ++s) {
        const auto v = static_cast<std::int64_t>(s);
        e.U16(kAnalogArea + 2 * s, 100 + v);
        e.U16(kAnalogArea + 96 + 2 * s, -(200 + v));
        e.U16(kAnalogArea + 192 + 2 * s, 70000 + v);
        e.U16(kAnalogArea + 288 + 2 * s, -1);
    }

    // Scenario slot 0: step.mtn is in slot 3; wave.mtn in slots 0 and 2 stores the first, 0.
    e.U32(0xF200, 1);
    e.U16(0xF204, 0x8001);
    e.U16(0xF206, -1);
    e.U32(0xF208, 0);
    e.U32(0xF20C, 60);
    e.U16(0xF200 + 68, 3);
    e.U16(0xF200 + 70, 0);
    e.U16(0xF200 + 128, 2);
    // Scenario slot 1: in use, but without entries its flag word stays 0 despite G-Sensor.
    e.U32(0xF282, 1);
    e.U16(0xF282 + 6, 5);
    e.U16(0xF282 + 128, -1);

    EXPECT_EQ(result.image, e.Bytes()) << FirstDifference(result.image, e.Bytes());
}

// --- Projects made on the fly ---

// "S001" for servo 0 (at most 99 servos here).
std::string ServoTag(int s) {
    const std::string digits = std::to_string(s + 1);
    return "S" + std::string(3 - digits.size(), '0') + digits;
}

// A project folder with `servos` servos; pose, motion and scenario files are written on demand.
class MadeProject {
public:
    explicit MadeProject(int servos) {
        fs::create_directories(m_dir.Path() / "Pose");
        fs::create_directories(m_dir.Path() / "Motion");
        fs::create_directories(m_dir.Path() / "Scenario");
        project.SetProjectFolder(m_dir.Path());
        CServoTable& table = project.EnsureServoTable();
        for (int s = 0; s < servos; ++s) {
            CServoParamData row;
            row.Id = s + 1;
            row.Name = ServoTag(s);
            row.RLimit.SetTenths(900 + s);
            row.LRimit.SetTenths(-900 - s);
            row.Torq = 100;
            table.Append(row);
        }
        slots = TransferSlots::WithMotionSlots(MotionSlotsForServoCount(servos));
    }

    const fs::path& Folder() const { return m_dir.Path(); }

    // A pose whose servo s has the angle s + 1 tenths.
    void WritePose(const std::string& name) {
        CPoseData pose;
        pose.BuildFromServoTable(*project.ServoTable(), PoseKind::Pose);
        for (int s = 0; s < pose.Size(); ++s) {
            pose.Get(s)->Angle.SetTenths(s + 1);
        }
        ASSERT_EQ(SavePose(Folder() / "Pose" / name, pose, kDate), PoseStatus::Ok);
    }

    // One keyframe per pose reference (times 0, 10, 20, ...), LED and buzzer options at time 0.
    void WriteMotion(const std::string& name, int poses, int led1 = 0, int led2 = 0,
                     int buzzers = 0, const std::string& pose = "p.pos") {
        CMotionData motion;
        int id = 1;
        for (int k = 0; k < poses; ++k) {
            motion.AddPoseName(CPoseNameData(id++, 10 * k, pose));
        }
        for (int k = 0; k < led1; ++k) {
            motion.AddLed(CLedData(id++, 0, 0, 0, 5));
        }
        for (int k = 0; k < led2; ++k) {
            motion.AddLed(CLedData(id++, 1, 0, 0, 5));
        }
        for (int k = 0; k < buzzers; ++k) {
            motion.AddBuzzer(CBuzzerData(id++, 0, 0, 5));
        }
        ASSERT_EQ(SaveMotion(Folder() / "Motion" / name, motion, kDate), MotionFileStatus::Ok);
    }

    void WriteScenario(const std::string& name, const std::vector<std::string>& motions) {
        CScenarioData scenario;
        for (std::size_t b = 0; b < motions.size(); ++b) {
            const auto t = static_cast<std::int32_t>(b);
            scenario.Append({t + 1, 100 * t, 90, motions[b]});
        }
        ASSERT_EQ(SaveScenario(Folder() / "Scenario" / name, scenario, kDate),
                  ScenarioFileStatus::Ok);
    }

    FlashImageResult Build() const { return BuildFlashImage(project, Folder(), slots); }

    CProjectData project;
    TransferSlots slots;

private:
    ScratchDir m_dir;
};

MotionSlot Slot(const std::string& name) {
    MotionSlot slot;
    slot.Name = name;
    return slot;
}

// The servo count fixes the number of motion slots and the pose record size; the last slot's
// twentieth pose record ends exactly where the gyro area may begin, limits go to the first N
// servos only, and an unused slot stays 0.
TEST_F(FlashImageTest, LayoutFollowsTheServoCount) {
    struct Case {
        int servos;
        int slots;
        std::size_t recordSize;
        std::size_t poseArea;
        std::size_t areaEnd;  // end of the last slot's 20th record
    };
    const Case cases[] = {
        {20, 22, 104, 6424, 52184},
        {48, 10, 244, 2920, 51720},
        {1, 60, 9, 17520, 28320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("servos " + std::to_string(c.servos));
        MadeProject p(c.servos);
        p.WritePose("p.pos");
        p.WriteMotion("full.mtn", kFlashPosesPerSlot);
        p.WriteMotion("one.mtn", 1);
        ASSERT_EQ(static_cast<int>(p.slots.Motions.size()), c.slots);
        p.slots.Motions[0] = Slot("one.mtn");
        p.slots.Motions[static_cast<std::size_t>(c.slots - 1)] = Slot("full.mtn");
        const FlashImageResult r = p.Build();
        ASSERT_TRUE(r.Ok()) << r.message << " " << r.detail;
        const std::vector<std::uint8_t>& image = r.image;
        ASSERT_EQ(image.size(), kFlashImageSize);
        EXPECT_EQ(PoseRecordSize(c.servos), c.recordSize);
        EXPECT_EQ(PoseRecordOffset(c.servos, c.slots, 0, 0), c.poseArea);

        const int last = c.slots - 1;
        const std::size_t lastRecord = PoseRecordOffset(c.servos, c.slots, last, 19);
        EXPECT_EQ(U32At(image, lastRecord), 190);  // the 20th keyframe's time
        EXPECT_EQ(S16At(image, lastRecord + 4 + 5 * (c.servos - 1) + 3), c.servos);
        const std::size_t end = lastRecord + c.recordSize;
        EXPECT_EQ(end, c.areaEnd);
        EXPECT_TRUE(AllZero(image, end, kGyroArea));
        EXPECT_EQ(U16At(image, MotionHeaderOffset(last) + 2), 20);
        EXPECT_EQ(U16At(image, MotionHeaderOffset(0) + 2), 1);
        // Slot 1 (unused): header and records all 0.
        EXPECT_TRUE(AllZero(image, MotionHeaderOffset(1), MotionHeaderOffset(2)));
        EXPECT_TRUE(AllZero(image, PoseRecordOffset(c.servos, c.slots, 1, 0),
                            PoseRecordOffset(c.servos, c.slots, 2, 0)));

        EXPECT_EQ(U16At(image, 0xE200), c.servos);
        EXPECT_EQ(U16At(image, 0xE202), c.slots);
        const auto n = static_cast<std::size_t>(c.servos);
        EXPECT_EQ(S16At(image, 0xE208 + 2 * (n - 1)), 900 + c.servos - 1);
        EXPECT_EQ(S16At(image, 0xE268 + 2 * (n - 1)), -900 - c.servos + 1);
        EXPECT_TRUE(AllZero(image, 0xE208 + 2 * n, 0xE268));
        EXPECT_TRUE(AllZero(image, 0xE268 + 2 * n, kAnalogArea));
    }
}

// Any failure stops the build with its code and numbered message and returns no image.
TEST_F(FlashImageTest, FailuresStopTheBuildWithTheirMessage) {
    struct Case {
        const char* what;
        std::function<void(MadeProject&)> setUp;
        FlashImageStatus status;
        int messageNumber;
        std::string message;
    };
    const Case cases[] = {
        {"missing motion file", [](MadeProject& p) { p.slots.Motions[0] = Slot("gone.mtn"); },
         FlashImageStatus::MotionLoadFailed, kMsgLoadMotionFailed,
         "The Motion Data cannot be loaded."},
        {"missing pose file",
         [](MadeProject& p) {
             p.WriteMotion("m.mtn", 2, 0, 0, 0, "gone.pos");
             p.slots.Motions[0] = Slot("m.mtn");
         },
         FlashImageStatus::PoseLoadFailed, kMsgLoadPoseFailed, "Loading Pose Data failed."},
        {"pose without an entry for a servo of the table",
         [](MadeProject& p) {
             p.WritePose("p.pos");
             CServoParamData extra;
             extra.Name = "S077";
             p.project.ServoTable()->Append(extra);
             p.WriteMotion("m.mtn", 1);
             p.slots = TransferSlots::WithMotionSlots(MotionSlotsForServoCount(4));
             p.slots.Motions[0] = Slot("m.mtn");
         },
         FlashImageStatus::PoseLoadFailed, kMsgLoadPoseFailed, "Loading Pose Data failed."},
        {"missing scenario file", [](MadeProject& p) { p.slots.Scenarios[4].Name = "gone.sce"; },
         FlashImageStatus::ScenarioLoadFailed, kMsgLoadScenarioFailed,
         "The Scenario Data cannot be loaded."},
        {"scenario naming a motion in no slot",
         [](MadeProject& p) {
             p.WritePose("p.pos");
             p.WriteMotion("walk.mtn", 1);
             p.slots.Motions[5] = Slot("walk.mtn");
             p.WriteScenario("s.sce", {"walk.mtn", "Walk.mtn"});  // names compare exactly
             p.slots.Scenarios[0].Name = "s.sce";
         },
         FlashImageStatus::MotionNotInSlot, kMsgMotionNotInSlot,
         "Motion Data in the Scenario Data is not set in the motion slot.\rfile(Walk.mtn) is "
         "not found in the motion slot."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MadeProject p(3);
        c.setUp(p);
        const FlashImageResult r = p.Build();
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.messageNumber, c.messageNumber);
        EXPECT_EQ(r.message, c.message);
        EXPECT_FALSE(r.detail.empty());
        EXPECT_TRUE(r.image.empty());
    }

    MadeProject p(3);
    const FlashImageResult r = BuildFlashImage(p.project, fs::path(), p.slots);
    EXPECT_EQ(r.status, FlashImageStatus::NoDataPath);
    EXPECT_EQ(r.messageNumber, kMsgNoDataPath);
    EXPECT_EQ(r.message, "The data path has not be set.\nSet it up on Initial Setting Window.");
    EXPECT_TRUE(r.image.empty());
}

// Everything the image has room for builds; one more is refused before any record could be
// overrun, with a message that names the slot, the file and the limit.
TEST_F(FlashImageTest, CapacitiesAreRefusedWithAClearMessage) {
    struct Case {
        const char* what;
        int servos = 3;
        int poses = 1;
        int led1 = 0;
        int led2 = 0;
        int buzzers = 0;
        int scenarioEntries = 0;
        int gyros = 0;
        int analogs = 0;
        std::int32_t analogIndex = MotionSlot::kNoPattern;
        std::int32_t gyroIndex = MotionSlot::kNoPattern;
        std::string refusal;  // empty: builds
    };
    const Case cases[] = {
        {"20 poses", 3, 20, 0, 0, 0, 0, 0, 0, 255, 255, ""},
        {"21 poses", 3, 21, 0, 0, 0, 0, 0, 0, 255, 255,
         "Motion slot 3 (m.mtn) has 21 pose references; a motion slot holds at most 20."},
        {"8 LEDs on each list and 8 buzzers", 3, 1, 8, 8, 8, 0, 0, 0, 255, 255, ""},
        {"9 LED 1", 3, 1, 9, 0, 0, 0, 0, 0, 255, 255,
         "Motion slot 3 (m.mtn) has 9 LED 1 options; a motion slot holds at most 8."},
        {"9 LED 2", 3, 1, 0, 9, 0, 0, 0, 0, 255, 255,
         "Motion slot 3 (m.mtn) has 9 LED 2 options; a motion slot holds at most 8."},
        {"9 buzzers", 3, 1, 0, 0, 9, 0, 0, 0, 255, 255,
         "Motion slot 3 (m.mtn) has 9 buzzer options; a motion slot holds at most 8."},
        {"15 scenario entries", 3, 1, 0, 0, 0, 15, 0, 0, 255, 255, ""},
        {"16 scenario entries", 3, 1, 0, 0, 0, 16, 0, 0, 255, 255,
         "Scenario slot 2 (s.sce) has 16 motion entries; a scenario slot holds at most 15."},
        {"48 servos", 48, 1, 0, 0, 0, 0, 0, 0, 255, 255, ""},
        {"49 servos", 49, 1, 0, 0, 0, 0, 0, 0, 255, 255,
         "The project has 49 servos; the flash image holds at most 48."},
        {"11 gyro and 10 analog patterns, the last ones used", 3, 1, 0, 0, 0, 0, 11, 10, 9, 10, ""},
        {"12 gyro patterns", 3, 1, 0, 0, 0, 0, 12, 0, 255, 255,
         "The project has 12 gyro patterns; the flash image holds at most 11."},
        {"11 analog patterns", 3, 1, 0, 0, 0, 0, 0, 11, 255, 255,
         "The project has 11 analog patterns; the flash image holds at most 10."},
        {"analog index past the records", 3, 1, 0, 0, 0, 0, 0, 0, 10, 255,
         "Motion slot 3 (m.mtn) uses analog pattern index 10; the flash image holds analog "
         "patterns 0 to 9 (255 = none)."},
        {"negative gyro index", 3, 1, 0, 0, 0, 0, 0, 0, 255, -1,
         "Motion slot 3 (m.mtn) uses gyro pattern index -1; the flash image holds gyro "
         "patterns 0 to 10 (255 = none)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MadeProject p(c.servos);
        for (int g = 0; g < c.gyros; ++g) {
            p.project.Jyros.Add(tagJYROGDATA{});
        }
        for (int a = 0; a < c.analogs; ++a) {
            p.project.Analogs.Add(tagANALOGDATA{});
        }
        p.WritePose("p.pos");
        p.WriteMotion("m.mtn", c.poses, c.led1, c.led2, c.buzzers);
        MotionSlot slot = Slot("m.mtn");
        slot.Analog = c.analogIndex;
        slot.Gyro = c.gyroIndex;
        p.slots.Motions.at(2) = slot;
        if (c.scenarioEntries > 0) {
            p.WriteScenario("s.sce", std::vector<std::string>(
                                         static_cast<std::size_t>(c.scenarioEntries), "m.mtn"));
            p.slots.Scenarios[1].Name = "s.sce";
        }
        const FlashImageResult r = p.Build();
        if (c.refusal.empty()) {
            EXPECT_TRUE(r.Ok()) << r.message;
            EXPECT_EQ(r.image.size(), kFlashImageSize);
        } else {
            EXPECT_EQ(r.status, FlashImageStatus::OverCapacity);
            EXPECT_EQ(r.messageNumber, kNoMessageNumber);
            EXPECT_EQ(r.message, c.refusal);
            EXPECT_TRUE(r.image.empty());
        }
    }
}

// The shipped demo: 20 servos, 22 slots; greet, bow and squat in slots 0..2 and the scenario
// "show" playing them in that order.
// The fixture's project names files outside its folder ("../../outside/secret.*", files that are
// there and readable) in a motion, a motion slot and a scenario slot: the build reads none of
// them and fails on the first, as for a file that cannot be found, naming it.
TEST_F(FlashImageTest, NamesThatLeaveTheProjectFolderAreFilesThatCannotBeFound) {
    const fs::path lying = fs::path(ZQX_FIXTURES_DIR) / "model" / "lying";
    struct Case {
        const char* what;
        const char* motionSlot0;    // nothing: as the project lists it ("" unused)
        const char* scenarioSlot0;  // nothing: unused
        FlashImageStatus status;
        const char* name;
    };
    const Case cases[] = {
        {"pose named by a motion", nullptr, nullptr, FlashImageStatus::PoseLoadFailed,
         "../../outside/secret.pos"},
        {"motion slot", "../../outside/secret.mtn", nullptr, FlashImageStatus::MotionLoadFailed,
         "../../outside/secret.mtn"},
        {"scenario slot", "", "../../outside/secret.sce", FlashImageStatus::ScenarioLoadFailed,
         "../../outside/secret.sce"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded loaded = LoadProject(lying / "project" / "lying.prj");
        if (c.motionSlot0 != nullptr) {
            loaded.slots.Motions[0].Name = c.motionSlot0;
            loaded.slots.Motions[1].Name.clear();
        }
        if (c.scenarioSlot0 != nullptr) {
            loaded.slots.Scenarios[0].Name = c.scenarioSlot0;
        } else {
            loaded.slots.Scenarios[0].Name.clear();
        }
        const FlashImageResult r = Build(loaded);
        EXPECT_EQ(r.status, c.status) << r.detail;
        EXPECT_NE(r.detail.find(std::string("\"") + c.name + "\" cannot be found"),
                  std::string::npos)
            << r.detail;
        EXPECT_TRUE(r.image.empty());
    }
}

TEST_F(FlashImageTest, DemoProjectBuilds) {
    const Loaded loaded = LoadProject(kDemo / "demo.prj");
    const FlashImageResult r = Build(loaded);
    ASSERT_TRUE(r.Ok()) << r.message << " " << r.detail;
    const std::vector<std::uint8_t>& image = r.image;
    EXPECT_EQ(U16At(image, 0xE200), 20);
    EXPECT_EQ(U16At(image, 0xE202), 22);
    EXPECT_EQ(U32At(image, 0xE204), 20261212);
    const int poseCounts[] = {7, 0, 0};
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        const std::size_t h = MotionHeaderOffset(slot);
        EXPECT_FALSE(AllZero(image, h, h + kMotionHeaderSize));
        EXPECT_GT(U16At(image, h + 2), 0);
        if (poseCounts[slot] > 0) {
            EXPECT_EQ(U16At(image, h + 2), poseCounts[slot]);
        }
    }
    EXPECT_EQ(U16At(image, 0), 0x8000);                         // greet: G-Sensor
    EXPECT_EQ(U16At(image, MotionHeaderOffset(0) + 290), 0);    // greet: gyro pattern 0
    EXPECT_EQ(U16At(image, MotionHeaderOffset(1) + 290), 255);  // bow: no gyro
    EXPECT_TRUE(AllZero(image, MotionHeaderOffset(3), MotionHeaderOffset(22)));
    EXPECT_EQ(U32At(image, 0xF200), 1);
    EXPECT_EQ(U16At(image, 0xF204), 1);
    EXPECT_EQ(U16At(image, 0xF206), 1);
    for (std::size_t b = 0; b < 3; ++b) {
        EXPECT_EQ(U16At(image, 0xF200 + 68 + 2 * b), static_cast<std::int64_t>(b));
    }
    EXPECT_EQ(U32At(image, 0xF200 + 8 + 4), 60);
    EXPECT_EQ(U32At(image, 0xF200 + 8 + 8), 102);
    EXPECT_EQ(U16At(image, 0xF200 + 128), 0xFFFF);
    EXPECT_TRUE(AllZero(image, 0xF200 + 130, kFlashImageSize));
}

}  // namespace
}  // namespace zqx
