/*
 * Maps each Command and MenuId to what the menus and panes need: object names, caption numbers,
 * shortcut text and the EnabledControls field that governs it. kMenuRows holds the whole menu bar
 * in display order. MainMenuRows hands it out as a span, and MenuRowShown filters it by the 3D
 * display setting. CommandEnabled and MenuEnabled read an EnabledControls built by
 * ComputeEnabling. They return nothing where no field applies, and the caller then leaves that
 * control enabled. CommandCaption rebuilds the Undo and Redo captions from the same struct.
 */
#include "core/shell/main_commands.h"

#include <array>

#include "core/base/captions.h"
#include "core/base/ui_text.h"

namespace zqx {

namespace {

using namespace caption;

// Rows are grouped by menu, in menu order, with each menu's rows in item order, so moving a row
// moves its item. Only menu items appear here; button-only commands such as Connect or Play have
// no row. The size 23 must match the initializers: fewer initializers leave trailing rows at the
// member defaults (File, NewProject, caption 0, no separator), and more do not compile.
constexpr std::array<MenuRow, 23> kMenuRows{{
    {MenuId::File, Command::NewProject, kMenuNewProject, false},
    {MenuId::File, Command::LoadProject, kMenuLoadProject, false},
    {MenuId::File, Command::SaveProject, kMenuSaveProject, false},
    {MenuId::File, Command::RobotProperty, kMenuRobotProperty, true},
    {MenuId::File, Command::Exit, kMenuExit, true},
    {MenuId::Edit, Command::Undo, kMenuUndo, false},
    {MenuId::Edit, Command::Redo, kMenuRedo, false},
    {MenuId::Project, Command::ProjectSetting, kMenuProjectSetting, false},
    {MenuId::Project, Command::GroupSetting, kMenuGroupSetting, false},
    {MenuId::Project, Command::TransferTrimFromFile, kMenuTransferTrimFromFile, true},
    {MenuId::Project, Command::SaveTrimToFile, kMenuSaveTrimToFile, false},
    {MenuId::Project, Command::MirrorPose, kMenuMirrorPose, true},
    {MenuId::Windows, Command::ServoParameter, kMenuServoParameter, false},
    {MenuId::Windows, Command::AnalogMotion, kMenuAnalogMotion, false},
    {MenuId::Windows, Command::JyroSetting, kMenuJyroSetting, false},
    {MenuId::Windows, Command::DataTransfer, kMenuDataTransfer, false},
    {MenuId::Windows, Command::Controller, kMenuController, false},
    {MenuId::Windows, Command::GSensor, kMenuGSensor, false},
    {MenuId::Windows, Command::Model3D, kMenu3DModel, true},
    {MenuId::Setting, Command::DefaultSetting, kMenuDefaultSetting, false},
    {MenuId::Setting, Command::Model3DSetting, kMenu3DModelSetting, false},
    {MenuId::Help, Command::Manual, kMenuManual, false},
    {MenuId::Help, Command::About, kMenuAbout, false},
}};

}  // namespace

// There is one case per enumerator and no default, so a switch-coverage warning flags a new
// Command that has no name yet.
std::string_view CommandName(Command command) {
    switch (command) {
        case Command::NewProject:
            return "newProject";
        case Command::LoadProject:
            return "loadProject";
        case Command::SaveProject:
            return "saveProject";
        case Command::RobotProperty:
            return "robotProperty";
        case Command::Exit:
            return "exit";
        case Command::ProjectSetting:
            return "projectSetting";
        case Command::GroupSetting:
            return "groupSetting";
        case Command::TransferTrimFromFile:
            return "transferTrimFromFile";
        case Command::SaveTrimToFile:
            return "saveTrimToFile";
        case Command::MirrorPose:
            return "mirrorPose";
        case Command::ServoParameter:
            return "servoParameter";
        case Command::AnalogMotion:
            return "analogMotion";
        case Command::JyroSetting:
            return "jyroSetting";
        case Command::DataTransfer:
            return "dataTransfer";
        case Command::Controller:
            return "controller";
        case Command::GSensor:
            return "gSensor";
        case Command::Model3D:
            return "model3D";
        case Command::DefaultSetting:
            return "defaultSetting";
        case Command::Model3DSetting:
            return "model3DSetting";
        case Command::Manual:
            return "manual";
        case Command::About:
            return "about";
        case Command::Connect:
            return "connect";
        case Command::Synch:
            return "synch";
        case Command::Trimming:
            return "trimming";
        case Command::SaveTrimming:
            return "saveTrimming";
        case Command::TrimmingTransfer:
            return "trimmingTransfer";
        case Command::DeleteFilename:
            return "deleteFilename";
        case Command::Capture:
            return "capture";
        case Command::SelectCapture:
            return "selectCapture";
        case Command::Transmission:
            return "transmission";
        case Command::InitPose:
            return "initPose";
        case Command::SavePose:
            return "savePose";
        case Command::LoadPose:
            return "loadPose";
        case Command::LoadTC:
            return "loadTC";
        case Command::TempSave:
            return "tempSave";
        case Command::TempLoad:
            return "tempLoad";
        case Command::TorqueOff:
            return "torqueOff";
        case Command::TorqueOn:
            return "torqueOn";
        case Command::ToTop:
            return "toTop";
        case Command::Play:
            return "play";
        case Command::Stop:
            return "stop";
        case Command::ToEnd:
            return "toEnd";
        case Command::MotionZoomIn:
            return "motionZoomIn";
        case Command::MotionZoomOut:
            return "motionZoomOut";
        case Command::AddPose:
            return "addPose";
        case Command::DeletePose:
            return "deletePose";
        case Command::AddOption:
            return "addOption";
        case Command::DeleteOption:
            return "deleteOption";
        case Command::RunMotion:
            return "runMotion";
        case Command::MakePose:
            return "makePose";
        case Command::SaveMotion:
            return "saveMotion";
        case Command::LoadMotion:
            return "loadMotion";
        case Command::ScenarioZoomIn:
            return "scenarioZoomIn";
        case Command::ScenarioZoomOut:
            return "scenarioZoomOut";
        case Command::AddMotion:
            return "addMotion";
        case Command::DeleteMotion:
            return "deleteMotion";
        case Command::RunScenario:
            return "runScenario";
        case Command::SaveScenario:
            return "saveScenario";
        case Command::LoadScenario:
            return "loadScenario";
        case Command::Undo:
            return "undo";
        case Command::Redo:
            return "redo";
    }
    // Reached only for a value cast from an int outside the enumerators.
    return "";
}

// Any setting other than kNo3DWindow keeps every row; for example, display3D 0 or 1 returns true
// throughout. With 2, Model3D and Model3DSetting are dropped. The separator goes with Model3D
// because it is that row's own separatorBefore flag, and the Setting menu keeps only
// DefaultSetting.
bool MenuRowShown(const MenuRow& row, int display3D) {
    if (display3D != kNo3DWindow) {
        return true;
    }
    return row.command != Command::Model3D && row.command != Command::Model3DSetting;
}

// Only Model3D returns true; every other command is a plain, uncheckable item.
bool CommandCheckable(Command command) {
    return command == Command::Model3D;
}

// Help is answered after the switch, so every path returns a caption. A MenuId cast from an
// out-of-range int gets the Help caption; MenuName does the same.
int MenuTitleCaption(MenuId menu) {
    switch (menu) {
        case MenuId::File:
            return kMenuFile;
        case MenuId::Edit:
            return kMenuEdit;
        case MenuId::Project:
            return kMenuProject;
        case MenuId::Windows:
            return kMenuWindows;
        case MenuId::Setting:
            return kMenuSetting;
        case MenuId::Help:
            break;
    }
    return kMenuHelp;
}

std::string_view MenuName(MenuId menu) {
    switch (menu) {
        case MenuId::File:
            return "fileMenu";
        case MenuId::Edit:
            return "editMenu";
        case MenuId::Project:
            return "projectMenu";
        case MenuId::Windows:
            return "windowsMenu";
        case MenuId::Setting:
            return "settingMenu";
        case MenuId::Help:
            break;
    }
    return "helpMenu";
}

// The span views the static kMenuRows array, so it stays valid for the whole run without a copy.
std::span<const MenuRow> MainMenuRows() {
    return kMenuRows;
}

// Several commands share one field so that they enable together. For example, the seven pose-file
// commands, including the Project menu's MirrorPose, all follow poseFileCommands.
std::optional<bool> CommandEnabled(Command command, const EnabledControls& e) {
    switch (command) {
        case Command::SaveProject:
            return e.saveProject;
        case Command::RobotProperty:
            return e.robotProperty;
        case Command::TransferTrimFromFile:
        case Command::SaveTrimToFile:
            return e.trimFileItems;
        case Command::DataTransfer:
            return e.dataTransfer;
        case Command::Connect:
            return e.connect;
        case Command::Synch:
            return e.synch;
        case Command::Trimming:
            return e.trimming;
        case Command::SaveTrimming:
        case Command::TrimmingTransfer:
            return e.saveTrimming;
        case Command::DeleteFilename:
            return e.deleteFilename;
        case Command::Capture:
        case Command::SelectCapture:
            return e.capture;
        case Command::Transmission:
            return e.transmission;
        case Command::InitPose:
        case Command::MirrorPose:
        case Command::SavePose:
        case Command::LoadPose:
        case Command::LoadTC:
        case Command::TempSave:
        case Command::TempLoad:
            return e.poseFileCommands;
        case Command::TorqueOff:
        case Command::TorqueOn:
            return e.torqueButtons;
        case Command::MotionZoomIn:
        case Command::MotionZoomOut:
            return e.motionZoom;
        case Command::AddPose:
        case Command::DeletePose:
        case Command::AddOption:
        case Command::DeleteOption:
        case Command::MakePose:
        case Command::SaveMotion:
        case Command::LoadMotion:
            return e.motionCommands;
        case Command::RunMotion:
            return e.runMotion;
        case Command::ScenarioZoomIn:
        case Command::ScenarioZoomOut:
            return e.scenarioZoom;
        case Command::AddMotion:
        case Command::DeleteMotion:
        case Command::SaveScenario:
        case Command::LoadScenario:
            return e.scenarioCommands;
        case Command::RunScenario:
            return e.runScenario;
        case Command::Undo:
            return e.undo;
        case Command::Redo:
            return e.redo;
        // The items of the File and Help menus that need no project, the items of the three
        // project menus (governed by their menu), and the playback buttons.
        case Command::NewProject:
        case Command::LoadProject:
        case Command::Exit:
        case Command::ProjectSetting:
        case Command::GroupSetting:
        case Command::ServoParameter:
        case Command::AnalogMotion:
        case Command::JyroSetting:
        case Command::Controller:
        case Command::GSensor:
        case Command::Model3D:
        case Command::DefaultSetting:
        case Command::Model3DSetting:
        case Command::Manual:
        case Command::About:
        case Command::ToTop:
        case Command::Play:
        case Command::Stop:
        case Command::ToEnd:
            // These commands return nothing, so they stay enabled. A Project, Windows or Setting
            // item among them is still greyed whenever MenuEnabled disables its menu.
            break;
    }
    return std::nullopt;
}

// Project, Windows and Setting all follow projectMenus, so without a project each is disabled as a
// whole. Their items' own rules, such as trimFileItems, only matter once a project is open.
std::optional<bool> MenuEnabled(MenuId menu, const EnabledControls& e) {
    switch (menu) {
        case MenuId::Project:
        case MenuId::Windows:
        case MenuId::Setting:
            return e.projectMenus;
        case MenuId::File:
        case MenuId::Edit:
        case MenuId::Help:
            break;
    }
    return std::nullopt;
}

// Only Undo and Redo have a shortcut. The default case gives every other command, including any
// added later, the empty view, which means no shortcut.
std::string_view CommandShortcut(Command command) {
    switch (command) {
        case Command::Undo:
            return "Ctrl+Z";
        case Command::Redo:
            return "Ctrl+Shift+Z";
        default:
            return "";
    }
}

std::optional<std::string> CommandCaption(Command command, const EnabledControls& e) {
    // named is the caption that FormatText fills with the edit's name, plain is the bare Undo or
    // Redo caption, and edit is the pending edit's caption number taken from EnabledControls.
    int named = 0;
    int plain = 0;
    int edit = 0;
    switch (command) {
        case Command::Undo:
            named = kMenuUndoEdit;
            plain = kMenuUndo;
            edit = e.undoCaption;
            break;
        case Command::Redo:
            named = kMenuRedoEdit;
            plain = kMenuRedo;
            edit = e.redoCaption;
            break;
        default:
            // Any other command keeps the caption of its menu row.
            return std::nullopt;
    }
    // An edit of 0 means the history has nothing to take, so the item shows the plain caption;
    // CommandEnabled disables it too, because ComputeEnabling sets undo and redo from the same
    // numbers. A non-zero undoCaption puts that edit's caption text into the named caption.
    if (edit == 0) {
        return LoadCaption(plain);
    }
    return FormatText(LoadCaption(named), {LoadCaption(edit)});
}

}  // namespace zqx
