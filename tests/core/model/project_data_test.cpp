/*
 * Tests CProjectData's new-project defaults, its project-id drawing, its servo table ownership and
 * its subfolder paths. Ids come from a ProjectIdSource callback. ScriptedIds stands in for that
 * callback and counts how often it is called. The tests show that drawing skips the value 1001 and
 * draws again, that a nonzero FixedId stops RenewProjectId, and that ClearProjectData empties the
 * collections while keeping the settings and revisions.
 */
#include "core/model/project_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>

namespace zqx {
namespace {

// An id source that hands out the given values in turn and counts the draws.
struct ScriptedIds {
    std::deque<std::uint32_t> values;
    int draws = 0;
    ProjectIdSource Source() {
        // The lambda captures this, so the ScriptedIds must outlive any CProjectData or call that
        // holds the returned source.
        return [this] {
            ++draws;
            const std::uint32_t v = values.front();
            // The last value stays in the queue, so after its script ends the source keeps
            // returning that value instead of reading an empty deque.
            if (values.size() > 1) {
                values.pop_front();
            }
            return v;
        };
    }
};

TEST(ProjectDataTest, ConstructedWithTheNewProjectSettings) {
    const CProjectData p;
    EXPECT_EQ(p.FileName, "NewProject.prj");
    EXPECT_EQ(p.ComPort, "----------");
    EXPECT_EQ(p.ServoTime, 10);
    EXPECT_EQ(p.ServoSpeed, 0);
    EXPECT_EQ(p.FixedId, 0);
    EXPECT_EQ(p.CaptureSetting, 0);
    EXPECT_EQ(p.ComSpeed, 0);
    EXPECT_FALSE(p.HasProjectFolder());
    EXPECT_EQ(p.ServoTable(), nullptr);
    EXPECT_EQ(p.PoseList.Size(), 0);
    EXPECT_EQ(p.Control.Revision, 0);
}

TEST(ProjectDataTest, NewProjectNeverDrawsTheSimulatorId) {
    // The first two draws return 1001 and are rejected. The third, 4242, becomes the id, making
    // three draws in all.
    ScriptedIds ids{{1001, 1001, 4242}};
    CProjectData p(ids.Source());
    EXPECT_EQ(p.NewProject(), 0);
    EXPECT_EQ(p.ProjectId, 4242);
    EXPECT_EQ(ids.draws, 3);
}

TEST(ProjectDataTest, NewProjectResetsTheConnectionSettings) {
    ScriptedIds ids{{77}};
    CProjectData p(ids.Source());
    p.FileName = "robot.prj";
    p.ComPort = "COM3";
    p.ComSpeed = 115200;
    p.ServoTime = 30;
    EXPECT_EQ(p.NewProject(), 0);
    EXPECT_EQ(p.FileName, "NewProject.prj");
    EXPECT_EQ(p.ComPort, "----------");
    EXPECT_EQ(p.ComSpeed, 0);
    EXPECT_EQ(p.ServoTime, 10);
    EXPECT_EQ(p.ProjectId, 77);
}

TEST(ProjectDataTest, ProjectIdKeepsAllThirtyTwoBits) {
    ScriptedIds ids{{0xFFFFFFFFu}};
    // 0xFFFFFFFF comes back as the signed -1, so all 32 bits pass through the conversion.
    EXPECT_EQ(DrawProjectId(ids.Source()), -1);
    // With the millisecond tick, or with no source at all, DrawProjectId still does not return the
    // simulator id.
    EXPECT_NE(DrawProjectId(MillisecondTick), CProjectData::kSimulatorProjectId);
    EXPECT_NE(DrawProjectId(nullptr), CProjectData::kSimulatorProjectId);
}

TEST(ProjectDataTest, RenewProjectIdLeavesAFixedIdAlone) {
    ScriptedIds ids{{1001, 5, 6}};
    CProjectData p(ids.Source());
    p.ProjectId = 123;
    p.FixedId = 9;
    // A nonzero FixedId makes RenewProjectId return false before it calls the source, so draws
    // stays 0 and ProjectId keeps 123.
    EXPECT_FALSE(p.RenewProjectId());
    EXPECT_EQ(p.ProjectId, 123);
    EXPECT_EQ(ids.draws, 0);

    p.FixedId = 0;
    EXPECT_TRUE(p.RenewProjectId());
    // The result is 5, not the 1001 at the front of the script: the renewal skips that value too.
    EXPECT_EQ(p.ProjectId, 5);

    ScriptedIds other{{8}};
    // SetIdSource replaces the callback, so the next renewal draws from other.
    p.SetIdSource(other.Source());
    EXPECT_TRUE(p.RenewProjectId());
    EXPECT_EQ(p.ProjectId, 8);
}

TEST(ProjectDataTest, ServoTableIsCreatedOnceOnDemand) {
    CProjectData p;
    CServoTable& table = p.EnsureServoTable();
    // Revision is written through the returned reference. The following checks show that later
    // calls hand back this same table, not a new one.
    table.Revision = CServoTable::kNewProjectRevision;
    EXPECT_EQ(&p.EnsureServoTable(), &table);
    EXPECT_EQ(p.ServoTable(), &table);
    EXPECT_EQ(p.ServoTable()->Revision, 1000);
}

TEST(ProjectDataTest, ClearProjectDataEmptiesSetsListsAndServoTable) {
    CProjectData p;
    p.ProjectId = 55;
    p.ComPort = "COM2";
    p.EnsureServoTable().Append(CServoParamData{});
    p.Control.Add(0, "M01");
    p.Control.Revision = 3;
    p.Events.Add(tagEVENTDATA{});
    p.Groups.Add(tagGROUPDATA{});
    p.Groups.Revision = 4;
    p.Analogs.Add(tagANALOGDATA{});
    p.Jyros.Add(tagJYROGDATA{});
    // All eight file lists are here, so the loop after ClearProjectData proves each one is
    // emptied.
    CFileListData* lists[] = {&p.TrimList,           &p.ParameterList,       &p.RevisionList,
                              &p.PoseList,           &p.MotionList,          &p.ScenarioList,
                              &p.MotionTransferList, &p.ScenarioTransferList};
    for (CFileListData* list : lists) {
        list->Add("x");
    }

    p.ClearProjectData();

    EXPECT_EQ(p.ServoTable(), nullptr);
    EXPECT_EQ(p.Control.Count(), 0);
    EXPECT_EQ(p.Events.Count(), 0);
    EXPECT_EQ(p.Groups.Count(), 0);
    EXPECT_EQ(p.Analogs.Count(), 0);
    EXPECT_EQ(p.Jyros.Count(), 0);
    for (CFileListData* list : lists) {
        EXPECT_EQ(list->Size(), 0);
    }
    // The id, the COM port and the section revisions survive ClearProjectData; only the records,
    // lists and servo table go.
    EXPECT_EQ(p.ProjectId, 55);
    EXPECT_EQ(p.ComPort, "COM2");
    EXPECT_EQ(p.Control.Revision, 3);
    EXPECT_EQ(p.Groups.Revision, 4);
}

TEST(ProjectDataTest, SubfoldersJoinWithOrWithoutATrailingSeparator) {
    CProjectData p;
    // The two spellings differ only in the trailing separator. The subfolder paths match after
    // lexically_normal either way.
    for (const char* folder : {"/home/u/robots/walker", "/home/u/robots/walker/"}) {
        p.SetProjectFolder(folder);
        EXPECT_TRUE(p.HasProjectFolder());
        EXPECT_EQ(p.PoseFolder().lexically_normal(),
                  std::filesystem::path("/home/u/robots/walker/Pose"))
            << folder;
        EXPECT_EQ((p.MotionFolder() / "walk.mtn").lexically_normal(),
                  std::filesystem::path("/home/u/robots/walker/Motion/walk.mtn"))
            << folder;
        EXPECT_EQ(p.ScenarioFolder().lexically_normal(),
                  std::filesystem::path("/home/u/robots/walker/Scenario"))
            << folder;
    }
    // An empty path counts as having no project folder.
    p.SetProjectFolder({});
    EXPECT_FALSE(p.HasProjectFolder());
}

}  // namespace
}  // namespace zqx
