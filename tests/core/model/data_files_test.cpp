// The pose, motion and scenario files share one contract, checked here for each of them: a file
// that is missing, a folder or garbage never loads and leaves the target empty; a target that
// already holds records is refused with code 6 and cleared; a save to a place that cannot hold
// the file gives code 1; a failed write keeps the previous file and leaves no temporary file; a
// fixture read and saved again gives its bytes back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/motion_file.h"
#include "core/model/pose_file.h"
#include "core/model/scenario_file.h"
#include "core/model/servo_table.h"
#include "support/data_file_text.h"
#include "support/file_faults.h"
#include "support/scratch_dir.h"

namespace zqx {
namespace {

namespace fs = std::filesystem;
using test::kDate;
using test::ReadBytes;
using test::ScratchDir;

struct MotionFile {
    using Data = CMotionData;
    using Status = MotionFileStatus;
    static constexpr std::string_view kExtension = ".mtn";
    static constexpr rlim_t kWriteLimit = 60;  // more than Sample(), less than Changed()

    static Status Load(const fs::path& path, Data& data) { return LoadMotion(path, data); }
    static Status Save(const fs::path& path, const Data& data) {
        return SaveMotion(path, data, kDate);
    }
    static Data Sample() {
        CMotionData motion;
        motion.AddPoseName(CPoseNameData(1, 0, "stand.pos"));
        return motion;
    }
    static Data Changed() {
        CMotionData motion = Sample();
        for (int t = 10; t < 200; t += 10) {
            motion.AddPoseName(CPoseNameData(t, t, "walk.pos"));
        }
        return motion;
    }
    // A good header and count, and the name of a file that holds them.
    static std::string Head() { return "ZQX7EMTNTX000120240315\n1\n00000000\n"; }
    static constexpr std::string_view kHeadFile = "h.mtn";
    static std::vector<std::string> Fixtures() { return {"walk.mtn"}; }
};

struct ScenarioFile {
    using Data = CScenarioData;
    using Status = ScenarioFileStatus;
    static constexpr std::string_view kExtension = ".sce";
    static constexpr rlim_t kWriteLimit = 50;

    static Status Load(const fs::path& path, Data& data) { return LoadScenario(path, data); }
    static Status Save(const fs::path& path, const Data& data) {
        return SaveScenario(path, data, kDate);
    }
    static tagSCENARIODATA Entry(std::int32_t id, std::int32_t start, std::string name) {
        tagSCENARIODATA e;
        e.ID = id;
        e.StartTime = start;
        e.PlayTime = 10;
        e.MotionName = std::move(name);
        return e;
    }
    static Data Sample() {
        CScenarioData s;
        s.Insert(Entry(1, 0, "walk.mtn"));
        s.Insert(Entry(2, 120, "turn.mtn"));
        return s;
    }
    static Data Changed() {
        CScenarioData s = Sample();
        s.Insert(Entry(3, 200, "bow.mtn"));
        return s;
    }
    static std::string Head() { return "ZQX7SCENTX000120240315\n1\n"; }
    static constexpr std::string_view kHeadFile = "h.sce";
    static std::vector<std::string> Fixtures() { return {"demo.sce"}; }
};

struct PoseFile {
    using Data = CPoseData;
    using Status = PoseStatus;
    static constexpr std::string_view kExtension = ".pos";
    // Any file of this process stops growing at 40 bytes: the write fails part-way.
    static constexpr rlim_t kWriteLimit = 40;

    static Status Load(const fs::path& path, Data& data) { return LoadPose(path, data); }
    static Status Save(const fs::path& path, const Data& data) {
        return SavePose(path, data, kDate);
    }
    static Data Sample() {
        CServoTable table;
        for (const char* tag : {"S001", "S002", "S003", "S004", "S005", "S006", "S007", "S008"}) {
            CServoParamData row;
            row.Name = tag;
            table.Append(row);
        }
        CPoseData pose;
        pose.BuildFromServoTable(table, PoseKind::Pose);
        return pose;
    }
    static Data Changed() {
        CPoseData pose = Sample();
        pose.Get(0)->Angle.Set(12.3);
        return pose;
    }
    // A trim set's header: garbage after it must fail as it does after a pose header.
    static std::string Head() { return "ZQX7TRMGTX000120240315\n3\n"; }
    static constexpr std::string_view kHeadFile = "h.trm";
    static std::vector<std::string> Fixtures() { return {"stand.pos", "trim0000.trm"}; }
};

template <typename Format>
class DataFileTest : public ::testing::Test {
protected:
    using Data = typename Format::Data;
    using Status = typename Format::Status;

    static fs::path Named(const ScratchDir& dir, std::string_view stem) {
        return dir.Path() / (std::string(stem) + std::string(Format::kExtension));
    }
};

using DataFiles = ::testing::Types<MotionFile, ScenarioFile, PoseFile>;
TYPED_TEST_SUITE(DataFileTest, DataFiles);

TYPED_TEST(DataFileTest, MissingFilesAndFoldersGiveCode1) {
    using Status = typename TypeParam::Status;
    ScratchDir dir;
    typename TypeParam::Data data;
    EXPECT_EQ(TypeParam::Load(this->Named(dir, "missing"), data), Status::FileError);
    fs::create_directory(this->Named(dir, "folder"));
    EXPECT_EQ(TypeParam::Load(this->Named(dir, "folder"), data), Status::FileError);
    EXPECT_TRUE(data.Empty());
}

TYPED_TEST(DataFileTest, ATargetThatHoldsRecordsGivesCode6AndIsCleared) {
    using Status = typename TypeParam::Status;
    for (const std::string& name : TypeParam::Fixtures()) {
        SCOPED_TRACE(name);
        typename TypeParam::Data data;
        ASSERT_EQ(TypeParam::Load(test::kModelFixtures / name, data), Status::Ok);
        ASSERT_FALSE(data.Empty());
        // As every failure, the refusal clears the records.
        EXPECT_EQ(test::Code(TypeParam::Load(test::kModelFixtures / name, data)), 6);
        EXPECT_TRUE(data.Empty());
    }
}

TYPED_TEST(DataFileTest, BinaryGarbageNeverLoads) {
    using Status = typename TypeParam::Status;
    for (unsigned seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(seed);
        ScratchDir dir;
        typename TypeParam::Data data;
        const std::string garbage = test::Garbage(100 + seed * 97, seed);
        EXPECT_NE(
            TypeParam::Load(dir.Write("g" + std::string(TypeParam::kExtension), garbage), data),
            Status::Ok);
        EXPECT_TRUE(data.Empty());
        // The same garbage after a good header and count.
        const std::string text = TypeParam::Head() + garbage;
        EXPECT_NE(TypeParam::Load(dir.Write(TypeParam::kHeadFile, text), data), Status::Ok);
        EXPECT_TRUE(data.Empty());
    }
}

TYPED_TEST(DataFileTest, SaveToAPlaceThatCannotHoldAFileGivesCode1) {
    using Status = typename TypeParam::Status;
    const typename TypeParam::Data data = TypeParam::Sample();
    ScratchDir dir;
    const std::string name = "f" + std::string(TypeParam::kExtension);
    EXPECT_EQ(TypeParam::Save(dir.Path() / "no-such-folder" / name, data), Status::FileError);
    EXPECT_EQ(TypeParam::Save(test::UnderARegularFile(dir, name), data), Status::FileError);
    // A folder in the way of the target: the rename fails and the folder stays.
    fs::create_directories(this->Named(dir, "taken") / "inner");
    EXPECT_EQ(TypeParam::Save(this->Named(dir, "taken"), data), Status::FileError);
    EXPECT_TRUE(fs::is_directory(this->Named(dir, "taken") / "inner"));
}

TYPED_TEST(DataFileTest, AFailedWriteKeepsThePreviousFile) {
    using Status = typename TypeParam::Status;
    ScratchDir dir;
    const fs::path path = this->Named(dir, "f");
    ASSERT_EQ(TypeParam::Save(path, TypeParam::Sample()), Status::Ok);
    const std::string before = ReadBytes(path);
    {
        test::FileSizeLimit limit(TypeParam::kWriteLimit);
        ASSERT_TRUE(limit.Active());
        EXPECT_EQ(TypeParam::Save(path, TypeParam::Changed()), Status::FileError);
    }
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(dir.EntryCount(), 1);  // no temporary file left behind
}

TYPED_TEST(DataFileTest, FixturesAreWrittenBackByteForByte) {
    using Status = typename TypeParam::Status;
    for (const std::string& name : TypeParam::Fixtures()) {
        SCOPED_TRACE(name);
        typename TypeParam::Data data;
        ASSERT_EQ(TypeParam::Load(test::kModelFixtures / name, data), Status::Ok);
        ScratchDir dir;
        ASSERT_EQ(TypeParam::Save(dir.Path() / name, data), Status::Ok);
        EXPECT_EQ(ReadBytes(dir.Path() / name), ReadBytes(test::kModelFixtures / name));
    }
}

}  // namespace
}  // namespace zqx
