#pragma once

// The main window's commands: one id for every menu item and every button that runs a command,
// the table the main menu is built from, and which group of the enabling rules governs each
// command.
//
// How it is used: the main menu makes one item per row of MainMenuRows(), in order; the panes
// make their buttons from their own rows of command ids; every item and button reports its id,
// and the main window runs the command in one switch over Command. After each change of the
// main state the menu and the panes enable their items and buttons with CommandEnabled (a
// command no rule governs stays enabled) and the three project menus with MenuEnabled.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/shell/main_state.h"

namespace zqx {

enum class Command : int {
    // File menu.
    NewProject,
    LoadProject,
    SaveProject,
    RobotProperty,
    Exit,
    // Project menu.
    ProjectSetting,
    GroupSetting,
    TransferTrimFromFile,
    SaveTrimToFile,
    MirrorPose,  // exchanges the angles of the left/right servo pairs of the pose
    // Windows menu.
    ServoParameter,
    AnalogMotion,
    JyroSetting,
    DataTransfer,
    Controller,
    GSensor,
    Model3D,  // shows or hides the 3D window; its item carries the window's check mark
    // Setting menu.
    DefaultSetting,
    Model3DSetting,
    // Help menu.
    Manual,
    About,
    // Communication and trimming.
    Connect,  // Connect or Disconnect, by the connection
    Synch,
    Trimming,  // Start or Stop Trimming
    SaveTrimming,
    TrimmingTransfer,
    // File tree.
    DeleteFilename,
    // Pose editor.
    Capture,
    SelectCapture,
    Transmission,
    InitPose,
    SavePose,
    LoadPose,
    LoadTC,
    TempSave,
    TempLoad,
    TorqueOff,
    TorqueOn,
    // Playback ("Control" box).
    ToTop,
    Play,
    Stop,
    ToEnd,
    // Motion editor.
    MotionZoomIn,
    MotionZoomOut,
    AddPose,
    DeletePose,
    AddOption,
    DeleteOption,
    RunMotion,
    MakePose,
    SaveMotion,
    LoadMotion,
    // Scenario editor.
    ScenarioZoomIn,
    ScenarioZoomOut,
    AddMotion,
    DeleteMotion,
    RunScenario,
    SaveScenario,
    LoadScenario,
    // Edit menu: the motion's or the scenario's history, by the editing mode.
    Undo,
    Redo,
};

// Commands are numbered 0..kCommandCount-1.
inline constexpr int kCommandCount = static_cast<int>(Command::Redo) + 1;

// The command's name in lower camel case ("saveProject", "motionZoomIn"): the object name of
// its menu item or button.
std::string_view CommandName(Command command);

// The menus of the menu bar, in order.
enum class MenuId : int { File, Edit, Project, Windows, Setting, Help };
inline constexpr int kMenuCount = 6;

// The caption of a menu's title (captions.h).
int MenuTitleCaption(MenuId menu);
// The name of a menu ("fileMenu", ...): its object name.
std::string_view MenuName(MenuId menu);

// One item of the main menu.
struct MenuRow {
    MenuId menu = MenuId::File;
    Command command = Command::NewProject;
    int caption = 0;               // captions.h
    bool separatorBefore = false;  // a separator line above the item

    bool operator==(const MenuRow&) const = default;
};

// Every item of the menu bar, menu after menu, each menu's items in order.
std::span<const MenuRow> MainMenuRows();

// Whether a row is part of the menus with the 3D display setting `display3D` (CInitData's
// 3DDisplay): with 2 there is no 3D window, and the two 3D items (with the separator before
// "3D Model") are left out.
bool MenuRowShown(const MenuRow& row, int display3D);
// The 3D display setting with which the program has no 3D window.
inline constexpr int kNo3DWindow = 2;

// Whether the command's item carries a check mark (the 3D window's visibility).
bool CommandCheckable(Command command);

// Whether the enabling rules enable the command's item or button; nothing for a command that no
// rule governs (always enabled).
std::optional<bool> CommandEnabled(Command command, const EnabledControls& enabled);
// The key sequence of a command's menu item in the portable text form ("Ctrl+Z"); empty for a
// command without one.
std::string_view CommandShortcut(Command command);

// The caption text of a menu item whose caption follows the state: Undo and Redo carry the name
// of the edit they would take ("Undo Move Pose"); nothing for the other commands, which keep the
// caption of their row.
std::optional<std::string> CommandCaption(Command command, const EnabledControls& enabled);

// Whether the enabling rules enable a whole menu; nothing for File and Help (always enabled).
std::optional<bool> MenuEnabled(MenuId menu, const EnabledControls& enabled);

}  // namespace zqx
