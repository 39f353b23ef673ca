/*
 * Tests the group window, which edits a plain list of names and a selected index apart from the
 * project's CGroupData. Opening copies the names and selects the first. Adding refuses duplicates,
 * a leading hyphen and some other names, and deleting moves the selection. RebuildGroups turns the
 * edited names back into groups: members follow a group's name, while group numbers follow the new
 * positions.
 */
#include "core/windows/group_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zqx {
namespace {

// Each group's GroupValue is its index, and its member entries differ per group (entry i is 1,
// entry 100 is i + 1). This lets a test tell whose members ended up where after a rebuild.
CGroupData Groups(const std::vector<std::string>& names) {
    CGroupData groups;
    groups.Revision = 4;
    for (std::size_t i = 0; i < names.size(); ++i) {
        tagGROUPDATA g;
        g.Name = names[i];
        g.GroupValue = static_cast<std::int32_t>(i);
        g.Members[i] = 1;
        g.Members[100] = static_cast<std::int32_t>(i) + 1;
        g.Present = 1;
        groups.Add(g);
    }
    return groups;
}

// Puts the typed name into the values and tries to add it; the result says whether the list
// changed.
GroupAddResult Add(GroupWindowValues& values, std::string name) {
    values.name = std::move(name);
    return AddGroupName(values);
}

TEST(GroupWindowTest, OpensWithTheProjectsNamesAndTheFirstSelected) {
    EXPECT_EQ(OpenGroupWindow(Groups({"Arms", "Legs"})),
              (GroupWindowValues{{"Arms", "Legs"}, 0, ""}));
    // An empty project opens with nothing selected (-1).
    EXPECT_EQ(OpenGroupWindow(CGroupData{}).selected, -1);
}

TEST(GroupWindowTest, AddRefusesDuplicatesAndALeadingHyphen) {
    struct Case {
        std::string name;
        GroupAddResult result;
    };
    // Duplicates compare exactly, so "arms" is added beside "Arms". A hyphen is refused only at
    // the start. An empty name or one holding a comma is refused with the plain Refused status.
    const std::vector<Case> cases{
        {"Arms", GroupAddResult::NameRegistered},
        {"-Head", GroupAddResult::StartsWithHyphen},
        {"Left-Arm", GroupAddResult::Added},
        {"Head-", GroupAddResult::Added},
        {"", GroupAddResult::Refused},
        {"a,b", GroupAddResult::Refused},
        {"腕", GroupAddResult::NameRegistered},  // the project wrote it in CP932
        {"arms", GroupAddResult::Added},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh three-name list. A refused name must leave the names and
        // selection as opened, and an added one goes to the end and becomes selected at index 3.
        GroupWindowValues values = OpenGroupWindow(Groups({"Arms", "Legs", "\x98\x72"}));
        const GroupWindowValues before = values;
        EXPECT_EQ(Add(values, c.name), c.result) << c.name;
        if (c.result == GroupAddResult::Added) {
            EXPECT_EQ(values.names.back(), c.name);
            EXPECT_EQ(values.selected, 3);
        } else {
            EXPECT_EQ(values.names, before.names) << c.name;
            EXPECT_EQ(values.selected, before.selected) << c.name;
        }
    }
    // Pins the numeric values of the two statuses.
    EXPECT_EQ(static_cast<int>(GroupAddResult::NameRegistered), 82);
    EXPECT_EQ(static_cast<int>(GroupAddResult::StartsWithHyphen), 83);
}

TEST(GroupWindowTest, DeleteSelectsTheNextOrThePrevious) {
    struct Case {
        int selected;
        std::vector<std::string> names;
        int after;
    };
    // Deleting keeps the same index when a name follows it and steps back one when the last name
    // goes. From {A, B, C}, deleting index 2 leaves {A, B} with 1 selected.
    const std::vector<Case> cases{
        {0, {"B", "C"}, 0},
        {1, {"A", "C"}, 1},
        {2, {"A", "B"}, 1},
    };
    for (const Case& c : cases) {
        GroupWindowValues values{{"A", "B", "C"}, c.selected, ""};
        ASSERT_TRUE(DeleteGroupName(values));
        EXPECT_EQ(values.names, c.names);
        EXPECT_EQ(values.selected, c.after);
    }
    // Deleting the only name leaves an empty list with -1 selected, after which deletion fails.
    // With nothing selected, deletion also fails and the list keeps its name.
    GroupWindowValues one{{"A"}, 0, ""};
    ASSERT_TRUE(DeleteGroupName(one));
    EXPECT_EQ(one, (GroupWindowValues{{}, -1, ""}));
    EXPECT_FALSE(DeleteGroupName(one));
    GroupWindowValues none{{"A"}, -1, ""};
    EXPECT_FALSE(DeleteGroupName(none));
    EXPECT_EQ(none.names.size(), 1u);
}

TEST(GroupWindowTest, UpdateKeepsMembersByNameAndNumbersByPosition) {
    const CGroupData project = Groups({"Arms", "Legs", "Head"});
    GroupWindowValues values = OpenGroupWindow(project);
    values.selected = 1;
    ASSERT_TRUE(DeleteGroupName(values));                   // Legs
    ASSERT_EQ(Add(values, "Legs"), GroupAddResult::Added);  // again, same name
    ASSERT_EQ(Add(values, "Tail"), GroupAddResult::Added);

    // The names are now Arms, Head, Legs, Tail. The rebuilt groups keep Revision 4 and are
    // numbered 0..3 by position, and the re-added Legs gets its old members back because members
    // are matched by name.
    const CGroupData rebuilt = RebuildGroups(project, values.names);
    ASSERT_EQ(rebuilt.Count(), 4);
    EXPECT_EQ(rebuilt.Revision, 4);
    for (int i = 0; i < rebuilt.Count(); ++i) {
        EXPECT_EQ(rebuilt.Get(i)->GroupValue, i);
        EXPECT_EQ(rebuilt.Get(i)->Present, 1);
    }
    EXPECT_EQ(rebuilt.Get(1)->Name, "Head");  // the former third group
    EXPECT_EQ(rebuilt.Get(1)->Members, project.Get(2)->Members);
    EXPECT_EQ(rebuilt.Get(2)->Name, "Legs");
    EXPECT_EQ(rebuilt.Get(2)->Members, project.Get(1)->Members);
    EXPECT_EQ(rebuilt.Get(3)->Members, tagGROUPDATA{}.Members);  // a new group has no members
}

TEST(GroupWindowTest, ANewNameIsNoRenaming) {
    const CGroupData project = Groups({"Arms", "Legs"});
    // Feet takes Legs' position but none of its members, since a name not in the project makes a
    // fresh group.
    const CGroupData rebuilt = RebuildGroups(project, {"Arms", "Feet"});
    ASSERT_EQ(rebuilt.Count(), 2);
    // An unchanged name at an unchanged position keeps the whole record.
    EXPECT_EQ(*rebuilt.Get(0), *project.Get(0));
    tagGROUPDATA fresh;
    fresh.Name = "Feet";
    fresh.GroupValue = 1;
    fresh.Present = 1;
    EXPECT_EQ(*rebuilt.Get(1), fresh);
    // An empty name list rebuilds to no groups.
    EXPECT_EQ(RebuildGroups(project, {}).Count(), 0);
}

}  // namespace
}  // namespace zqx
