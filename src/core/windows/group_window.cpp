/*
 * Keeps the group window's editable name list apart from the project until Update. OpenGroupWindow
 * copies the project's names, and AddGroupName and DeleteGroupName change only the list and its
 * selection. RebuildGroups maps each listed name back to the project's group of the same name
 * through GroupOrigins and builds a new group set in list order.
 */
#include "core/windows/group_window.h"

#include <algorithm>
#include <optional>

#include "core/base/text_encoding.h"
#include "core/windows/window_fields.h"

namespace zqx {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return SameStoredText(a, StoredTextAsUtf8(b));
}

}  // namespace

GroupWindowValues OpenGroupWindow(const CGroupData& groups) {
    GroupWindowValues values;
    for (const tagGROUPDATA& g : groups.Records()) {
        values.names.push_back(g.Name);
    }
    values.selected = values.names.empty() ? -1 : 0;
    return values;
}

// Checks run in this order: a name StorableName refuses, then a duplicate of any listed name, then
// a leading '-'. Only a name passing all three is appended and selected.
GroupAddResult AddGroupName(GroupWindowValues& values) {
    const std::optional<std::string> name = StorableName(values.name, tagGROUPDATA::kNameMax);
    if (!name) {
        return GroupAddResult::Refused;
    }
    if (std::any_of(values.names.begin(), values.names.end(),
                    [&](const std::string& listed) { return SameName(listed, *name); })) {
        return GroupAddResult::NameRegistered;
    }
    if (name->front() == '-') {
        return GroupAddResult::StartsWithHyphen;
    }
    values.names.push_back(*name);
    values.selected = static_cast<int>(values.names.size()) - 1;
    return GroupAddResult::Added;
}

bool DeleteGroupName(GroupWindowValues& values) {
    const int count = static_cast<int>(values.names.size());
    if (values.selected < 0 || values.selected >= count) {
        return false;
    }
    values.names.erase(values.names.begin() + values.selected);
    // The selection stays at the same index unless the last row went. Three names with row 2
    // selected leave row 1 selected, and deleting the only name leaves -1, no selection.
    values.selected = std::min(values.selected, count - 2);
    return true;
}

std::vector<int> GroupOrigins(const CGroupData& project, const std::vector<std::string>& names) {
    const std::vector<tagGROUPDATA>& groups = project.Records();
    std::vector<int> origins;
    for (const std::string& name : names) {
        const auto it = std::find_if(groups.begin(), groups.end(),
                                     [&](const tagGROUPDATA& g) { return SameName(g.Name, name); });
        // The first matching project group wins, and -1 marks a name no group has.
        origins.push_back(it == groups.end() ? -1 : static_cast<int>(it - groups.begin()));
    }
    return origins;
}

CGroupData RebuildGroups(const CGroupData& project, const std::vector<std::string>& names) {
    CGroupData rebuilt;
    rebuilt.Revision = project.Revision;
    const std::vector<int> origins = GroupOrigins(project, names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        tagGROUPDATA group;
        // A kept group is copied whole, members included. A new name gets only its name and the
        // present flag.
        if (const tagGROUPDATA* kept = project.Get(origins[i])) {
            group = *kept;
        } else {
            group.Name = names[i];
            group.Present = 1;
        }
        // Values are rewritten from list order, so deleting or adding a name renumbers every group
        // after it.
        group.GroupValue = static_cast<std::int32_t>(i);
        rebuilt.Add(std::move(group));
    }
    return rebuilt;
}

}  // namespace zqx
