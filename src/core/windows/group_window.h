#pragma once

// The group window's rules. The window works on its own list of group names, made from the
// project's groups when it opens; Add and Delete change only that list, and Update rebuilds the
// project's group set from it (RebuildGroups): a group whose name is still listed keeps its whole
// record (members included), a new name starts without members, and every group's value becomes
// its position in the list.

#include <string>
#include <string_view>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/model/group_data.h"

namespace zqx {

inline constexpr int kGroupNameChars = 30;  // characters the name field takes

struct GroupWindowValues {
    std::vector<std::string> names;  // the name list, in display order
    int selected = -1;               // selected row of the list, -1 for none
    std::string name;                // the name field

    bool operator==(const GroupWindowValues&) const = default;
};

// What Add did; a refusal shows the message of its number (without icon) and changes nothing.
enum class GroupAddResult : int {
    Added = 0,
    Refused = 1,  // empty, or a name the project file cannot store: nothing happens
    NameRegistered = kMsgNameRegistered,
    StartsWithHyphen = kMsgNameStartsWithHyphen,
};

// The values on opening: the project's group names in order, the first selected.
GroupWindowValues OpenGroupWindow(const CGroupData& groups);

// Add: the name field's text (cut to 31 bytes) is appended to the list and selected, unless the
// list holds the same name already (82) or it starts with '-' (83).
GroupAddResult AddGroupName(GroupWindowValues& values);

// Delete: the selected name leaves the list; the name now at its place is selected, or the one
// before it when the last was removed. False, changing nothing, without a selection.
bool DeleteGroupName(GroupWindowValues& values);

// For each listed name, the position of the project's group it keeps: the first whose name is
// the same text (stored names compared as UTF-8 or CP932), or -1 for a new name.
std::vector<int> GroupOrigins(const CGroupData& project, const std::vector<std::string>& names);

// Update: the group set made from the list. For name i (from 0): a copy of the project's group
// of that name (GroupOrigins) or a fresh record with the name and the
// present flag 1; its group value becomes i. The revision stays.
CGroupData RebuildGroups(const CGroupData& project, const std::vector<std::string>& names);

}  // namespace zqx
