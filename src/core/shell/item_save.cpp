/*
 * Saves a pose, motion or scenario into the project and keeps the project's file lists and the
 * main window's change marks in step. SaveItemFlow checks the item and the project folder, asks
 * the chooser for a path using ItemSaveDialogOf, then WriteItem dispatches to the save for that
 * kind. Each per-kind save checks the name through CheckSave and writes the file. Only on success
 * does it move the name to the end of the matching list and clear the matching mark, so a failed
 * write leaves the list and the marks as they were.
 */
#include "core/shell/item_save.h"

#include "core/base/captions.h"
#include "core/model/listed_file.h"
#include "core/model/motion_file.h"
#include "core/model/pose_file.h"
#include "core/model/scenario_file.h"

namespace zqx {

SavedItem SavedItem::Pose(const CPoseData* pose, int slot) {
    SavedItem item;
    item.kind = SavedItemKind::Pose;
    item.pose = pose;
    item.slot = slot;
    return item;
}

SavedItem SavedItem::Motion(const CMotionData* motion) {
    SavedItem item;
    item.kind = SavedItemKind::Motion;
    item.motion = motion;
    return item;
}

SavedItem SavedItem::Scenario(const CScenarioData* scenario) {
    SavedItem item;
    item.kind = SavedItemKind::Scenario;
    item.scenario = scenario;
    return item;
}

// Scenario breaks out of the switch so every path returns; a kind outside the enum is treated as
// Scenario. The other switches here follow the same pattern.
bool SavedItem::Present() const {
    switch (kind) {
        case SavedItemKind::Pose:
            return pose != nullptr;
        case SavedItemKind::Motion:
            return motion != nullptr;
        case SavedItemKind::Scenario:
            break;
    }
    return scenario != nullptr;
}

int ItemFileFilterCaption(SavedItemKind kind) {
    switch (kind) {
        case SavedItemKind::Pose:
            return caption::kPoseFileFilter;
        case SavedItemKind::Motion:
            return caption::kMotionFileFilter;
        case SavedItemKind::Scenario:
            break;
    }
    return caption::kScenarioFileFilter;
}

std::filesystem::path ItemSaveFolder(const CProjectData& project, SavedItemKind kind) {
    switch (kind) {
        case SavedItemKind::Pose:
            return project.PoseFolder();
        case SavedItemKind::Motion:
            return project.MotionFolder();
        case SavedItemKind::Scenario:
            break;
    }
    return project.ScenarioFolder();
}

ItemSaveDialog ItemSaveDialogOf(const CProjectData& project, SavedItemKind kind) {
    ItemSaveDialog dialog;
    dialog.folder = ItemSaveFolder(project, kind);
    dialog.filterCaption = ItemFileFilterCaption(kind);
    switch (kind) {
        case SavedItemKind::Pose:
            dialog.titleCaption = caption::kSavePose;
            break;
        case SavedItemKind::Motion:
            dialog.titleCaption = caption::kSaveMotion;
            break;
        case SavedItemKind::Scenario:
            dialog.titleCaption = caption::kSaveScenario;
            break;
    }
    return dialog;
}

// Removes every entry with the name, looking it up again after each removal, then appends one. A
// list [a, b, a] saved as a becomes [b, a]; a name not yet listed is simply appended.
void MoveNameToEnd(CFileListData& list, std::string_view name) {
    for (std::int32_t id = list.IdOfName(name); id != CFileListData::kNone;
         id = list.IdOfName(name)) {
        list.Remove(id);
    }
    list.Add(name);
}

// Characters are checked before length, so a long name containing a comma reports NameCharacters.
// An empty name passes both checks.
ItemSaveStatus CheckItemFileName(std::string_view name) {
    // A list line holds no comma, CR or LF; and a listed name is a plain file name (no separator,
    // not "." or ".."), so that the list never names a file outside the folder written.
    if (name.find_first_of(",\r\n") != std::string_view::npos ||
        (!name.empty() && !IsPlainFileName(name))) {
        return ItemSaveStatus::NameCharacters;
    }
    // The length is counted in bytes of the name as given.
    if (name.size() > tagFILELISTDATA::kNameMax) {
        return ItemSaveStatus::NameTooLong;
    }
    return ItemSaveStatus::Ok;
}

// Ok and every status without its own refusal text give 0.
int ItemSaveRefusalCaption(ItemSaveStatus status) {
    switch (status) {
        case ItemSaveStatus::NameCharacters:
            return caption::kFileNameCharacters;
        case ItemSaveStatus::NameTooLong:
            return caption::kFileNameTooLong;
        default:
            return 0;
    }
}

namespace {

std::string NameOf(const std::filesystem::path& path) {
    // Only the last path component is listed and checked; the folder part is not compared with the
    // project's folders here.
    return path.filename().string();
}

// What every save needs before it writes: a project folder, and a name the lists can hold.
ItemSaveStatus CheckSave(const CProjectData& project, const std::filesystem::path& path) {
    if (!project.HasProjectFolder()) {
        return ItemSaveStatus::NoProjectFolder;
    }
    return CheckItemFileName(NameOf(path));
}

}  // namespace

ItemSaveStatus SavePoseItem(const std::filesystem::path& path, const CPoseData& pose, int slot,
                            CProjectData& project, MainState& state, const std::string& date) {
    if (const ItemSaveStatus check = CheckSave(project, path); check != ItemSaveStatus::Ok) {
        return check;
    }
    // Nothing in the project or the state is touched before the write succeeds.
    if (SavePose(path, pose, date) != PoseStatus::Ok) {
        return ItemSaveStatus::SavePoseFailed;
    }
    MoveNameToEnd(project.PoseList, NameOf(path));
    // Clears the mark of the slot passed in, which need not be the current slot.
    state.ClearMark(PoseSlotMark(slot));
    return ItemSaveStatus::Ok;
}

ItemSaveStatus SaveMotionItem(const std::filesystem::path& path, const CMotionData& motion,
                              CProjectData& project, MainState& state, const std::string& date) {
    if (const ItemSaveStatus check = CheckSave(project, path); check != ItemSaveStatus::Ok) {
        return check;
    }
    if (SaveMotion(path, motion, date) != MotionFileStatus::Ok) {
        return ItemSaveStatus::SaveMotionFailed;
    }
    MoveNameToEnd(project.MotionList, NameOf(path));
    state.ClearMark(kMarkMotion);
    return ItemSaveStatus::Ok;
}

ItemSaveStatus SaveScenarioItem(const std::filesystem::path& path, const CScenarioData& scenario,
                                CProjectData& project, MainState& state, const std::string& date) {
    if (const ItemSaveStatus check = CheckSave(project, path); check != ItemSaveStatus::Ok) {
        return check;
    }
    if (SaveScenario(path, scenario, date) != ScenarioFileStatus::Ok) {
        return ItemSaveStatus::SaveScenarioFailed;
    }
    MoveNameToEnd(project.ScenarioList, NameOf(path));
    state.ClearMark(kMarkScenario);
    return ItemSaveStatus::Ok;
}

ItemSaveStatus WriteItem(const std::filesystem::path& path, const SavedItem& item,
                         CProjectData& project, MainState& state, const std::string& date) {
    // Repeated here so that a call that bypasses SaveItemFlow still gets NothingToSave instead of
    // dereferencing a null pointer.
    if (!item.Present()) {
        return ItemSaveStatus::NothingToSave;
    }
    switch (item.kind) {
        case SavedItemKind::Pose:
            return SavePoseItem(path, *item.pose, item.slot, project, state, date);
        case SavedItemKind::Motion:
            return SaveMotionItem(path, *item.motion, project, state, date);
        case SavedItemKind::Scenario:
            break;
    }
    return SaveScenarioItem(path, *item.scenario, project, state, date);
}

ItemSaveStatus SaveItemFlow(const SavedItem& item, CProjectData& project, MainState& state,
                            const ItemPathChooser& choosePath, const std::string& date) {
    if (!item.Present()) {
        return ItemSaveStatus::NothingToSave;
    }
    // Checked before the chooser so that no dialog opens for a project without a folder; CheckSave
    // tests it again after a path is chosen.
    if (!project.HasProjectFolder()) {
        return ItemSaveStatus::NoProjectFolder;
    }
    // An empty chooser counts as Cancelled, the same as a chooser that returns no path.
    const std::optional<std::filesystem::path> path =
        choosePath ? choosePath(ItemSaveDialogOf(project, item.kind)) : std::nullopt;
    if (!path.has_value()) {
        return ItemSaveStatus::Cancelled;
    }
    return WriteItem(*path, item, project, state, date);
}

}  // namespace zqx
