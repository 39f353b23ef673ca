#pragma once

// The data transfer window's rules: what its two slot lists show, what its combos offer, and
// what each of its buttons does to the slot tables and the editing controls. The window keeps
// everything it shows in DataTransferWindowValues; the functions below change a Values and say
// what to show, so the dialog only copies values to widgets and back. The slot tables' own
// rules (reading, storing, Register's checks) are those of model/transfer_slots.h.
//
// The window opens in transfer mode when the robot was connected (its main button reads
// "Transfer": store the slots, then build the flash image and run the programmer) and in update
// mode otherwise ("Update": only store the slots).

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/language.h"
#include "core/model/control_data.h"
#include "core/model/event_data.h"
#include "core/model/transfer_slots.h"

namespace zqx {

class CProjectData;

// The "Controller" cell of a slot that no controller input plays.
inline constexpr std::string_view kNoControllerInputs = "----------";

enum class DataTransferMode : int { Transfer = 0, Update = 1 };

// What the motion slot's editing controls hold.
struct MotionSlotControls {
    std::string name{kEmptySlotName};  // the motion combo's text
    int poseCount = 0;                 // P, "Number of Poses"
    bool gSensor = false;
    std::string returnPose = "0";
    std::string startPose = "0";
    std::string returnTime = "0.0";
    int analogIndex = 0;  // 0 "----------------", k = pattern k - 1
    bool timeLink = false;
    bool angleLink = false;
    bool initialAngleLink = false;
    int gyroIndex = 0;  // 0 "----------------", k = pattern k - 1

    bool operator==(const MotionSlotControls&) const = default;
};

// What the scenario slot's editing controls hold.
struct ScenarioSlotControls {
    std::string name{kEmptySlotName};  // the scenario combo's text
    bool gSensor = false;
    int repeatIndex = 1;  // 0 "Inf", 1..100 the counts 0..99, 101 "Inf"
    int nextIndex = 1;    // 0 "None", k = scenario slot k

    bool operator==(const ScenarioSlotControls&) const = default;
};

struct DataTransferWindowValues {
    DataTransferMode mode = DataTransferMode::Update;
    TransferSlots tables;  // the two slot tables being edited
    int motionRow = 0;     // the selected motion slot; -1 none
    int scenarioRow = 0;   // the selected scenario slot; -1 none
    MotionSlotControls motion;
    ScenarioSlotControls scenario;

    bool operator==(const DataTransferWindowValues&) const = default;
};

// What the lists and combos are made from: the project's files, patterns, key assignments and
// G-sensor events, and the language of the texts.
struct DataTransferSources {
    std::filesystem::path projectFolder;
    std::vector<std::string> motions;    // the project's motion files
    std::vector<std::string> scenarios;  // the project's scenario files
    std::vector<std::string> analogs;    // names of the analog patterns
    std::vector<std::string> gyros;      // names of the gyro patterns
    CEventData events;
    Language language = Language::English;
    // The "Controller" column of a slot choice (MotionSlotValue or ScenarioSlotValue) among
    // `motionSlots` motion slots; ControllerColumnText over the project's key assignment.
    std::function<std::string(int value, int motionSlots)> controllerText;
};

// The sources of an open project (data_transfer_sources.cpp).
DataTransferSources DataTransferSourcesOf(const CProjectData& project, Language language);

// The window as it opens: both slot tables from the project's transfer lists, the first row of
// each list selected and loaded into the controls. The read's status says when a transfer list
// could not be taken (the tables are then empty).
struct DataTransferOpening {
    DataTransferWindowValues values;
    TransferSlotsRead read;
};
DataTransferOpening OpenDataTransferWindow(const CProjectData& project, DataTransferMode mode,
                                           const DataTransferSources& sources);

// --- The lists ---

inline constexpr int kMotionListColumns = 13;
inline constexpr int kScenarioListColumns = 6;

// Caption numbers of the column headers.
std::vector<int> MotionListHeaders();
std::vector<int> ScenarioListHeaders();

// The texts of a motion slot's row (kMotionListColumns) and of a scenario slot's row
// (kScenarioListColumns).
std::vector<std::string> MotionRowTexts(const TransferSlots& slots, int slot,
                                        const DataTransferSources& sources);
std::vector<std::string> ScenarioRowTexts(const TransferSlots& slots, int slot,
                                          const DataTransferSources& sources);

// The "Controller" column: the names of the controller inputs whose stored assignment selects
// the slot choice of `value` (MotionSlotValue or ScenarioSlotValue), joined with ",";
// "----------" for none (data_transfer_sources.cpp).
std::string ControllerColumnText(const CControlData& keys, int value, int motionSlots,
                                 Language language);
// The "G-Sensor Setting" column: "Direction k" for each G-sensor event played by motion slot
// `slot` (1-based), joined with ","; "-----" for none.
std::string GSensorSettingText(const DataTransferSources& sources, int slot);

// --- The combos ---

std::vector<std::string> MotionNameItems(const DataTransferSources& sources);
std::vector<std::string> ScenarioNameItems(const DataTransferSources& sources);
std::vector<std::string> AnalogItems(const DataTransferSources& sources);
std::vector<std::string> GyroItems(const DataTransferSources& sources);
std::vector<std::string> RepeatCountItems(Language language);
std::vector<std::string> NextScenarioItems(Language language);
// The analog and gyro combos can be used only when the project has such patterns.
bool AnalogComboEnabled(const DataTransferSources& sources);
bool GyroComboEnabled(const DataTransferSources& sources);

// --- The commands ---

// A motion row was selected: the slot goes into the controls, and P is counted for its motion.
void SelectMotionRow(DataTransferWindowValues& values, int row, const DataTransferSources& sources);
// A scenario row was selected: the slot goes into the scenario controls.
void SelectScenarioRow(DataTransferWindowValues& values, int row);
// The motion combo shows `name`: P becomes its pose references (0 when it cannot be read).
void ChooseMotion(DataTransferWindowValues& values, const std::string& name,
                  const DataTransferSources& sources);
// "Angle Link" and "Initial Angle Link" exclude each other: checking one unchecks the other.
void SetAngleLink(DataTransferWindowValues& values, bool checked);
void SetInitialAngleLink(DataTransferWindowValues& values, bool checked);

// "Return Time" lost the focus: the text cut to tenths as "%.1f"; a negative value is left as
// typed and the field takes the focus back.
struct ReturnTimeEdit {
    std::string text;
    bool refocus = false;
};
ReturnTimeEdit ReformatReturnTime(std::string_view text);

// Motion "Register": the controls checked and stored into the selected slot. Refused (messages
// to show, the slot unchanged) as RegisterMotion says; nothing at all without a selection.
MotionRegisterResult RegisterMotionSlot(DataTransferWindowValues& values);
// Motion "Delete": the selected slot cleared.
void DeleteMotionSlot(DataTransferWindowValues& values);
// Scenario "Register" and "Delete".
ScenarioRegisterResult RegisterScenarioSlot(DataTransferWindowValues& values);
void DeleteScenarioSlot(DataTransferWindowValues& values);

// --- The main button ---

// Caption number of the main button.
int MainButtonCaption(DataTransferMode mode);

enum class ConfirmAction : int {
    StoreOnly = 0,       // update mode: store the slots and close
    RefuseMismatch = 1,  // message 90; store the slots, no transfer, the window stays open
    Transfer = 2,        // build the image and run the programmer; store the slots
};
ConfirmAction DecideConfirm(DataTransferMode mode, bool projectMismatch);
// Whether the window closes after the main button: always in update mode, in transfer mode only
// after a transfer that succeeded.
bool ConfirmCloses(DataTransferMode mode, bool transferSucceeded);

}  // namespace zqx
