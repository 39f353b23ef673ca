#include "core/model/listed_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/model/project_check.h"

namespace zqx {
namespace {

namespace fs = std::filesystem;

TEST(ListedFileTest, OnlyPlainFileNamesAreJoinedToTheirFolder) {
    struct Case {
        const char* name;
        bool plain;
    };
    const Case cases[] = {
        {"stand.pos", true},
        {"..stand.pos", true},  // dots inside a name are part of it
        {"stand..pos", true},
        {"立つ.pos", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../../outside/secret.pos", false},
        {"../secret.pos", false},
        {"/etc/passwd", false},
        {"Pose/stand.pos", false},
        {"..\\..\\outside\\secret.pos", false},  // a Windows path, read on any system
        {"C:\\secret.pos", false},
        {"sub\\stand.pos", false},
    };
    const fs::path folder = "/project/Pose";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPlainFileName(c.name), c.plain);
        const std::optional<fs::path> path = ListedFilePath(folder, c.name);
        EXPECT_EQ(path.has_value(), c.plain);
        if (path) {
            EXPECT_EQ(path->parent_path(), folder);
            EXPECT_EQ(path->filename().string(), c.name);
        }
    }
}

// The fixture's project lists a pose, a motion and a scenario as "../../outside/secret.*": real,
// readable files outside the project folder. None of them is read; each is a file that cannot be
// found, named in the problem.
TEST(ListedFileTest, AProjectThatListsFilesOutsideItsFolderReadsNoneOfThem) {
    const fs::path fixture = fs::path(ZQX_FIXTURES_DIR) / "model/lying";
    ASSERT_TRUE(fs::is_regular_file(fixture / "outside/secret.pos"));

    const ProjectBundle bundle = LoadProjectBundle(fixture / "project/lying.prj");

    ASSERT_TRUE(bundle.projectResult.Ok());
    ASSERT_EQ(bundle.poses.size(), 1u);
    EXPECT_EQ(bundle.poses[0].first, "init0000.pos");
    ASSERT_EQ(bundle.motions.size(), 1u);
    EXPECT_EQ(bundle.motions[0].first, "inside.mtn");
    EXPECT_TRUE(bundle.scenarios.empty());
    ASSERT_EQ(bundle.problems.size(), 3u);
    const char* names[] = {"\"../../outside/secret.pos\" cannot be found",
                           "\"../../outside/secret.mtn\" cannot be found",
                           "\"../../outside/secret.sce\" cannot be found"};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NE(bundle.problems[k].message.find(names[k]), std::string::npos)
            << bundle.problems[k].message;
    }
}

}  // namespace
}  // namespace zqx
