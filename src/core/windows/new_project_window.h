#pragma once

// The rules of the new project window. One window in two modes: "New Project" names the folder
// and the project and edits the servo rows a new project is made from; "Project Setting" edits
// the servo rows of the open project. The dialog holds a NewProjectWindowValues (setValues /
// values) and calls the functions below for every action; it keeps no rule of its own.
//
// How it works: the window works on 60 rows (the template servo table of the settings in new
// project mode, the project's rows followed by template rows in project setting mode) of which
// the first servoCount (1..48) are listed. Changing the count keeps the 60 rows: growing lists
// rows again with IDs assigned as the servo ID window chose, shrinking only hides rows. Register
// checks the servo setting group against the servo type's angle limits and stores it into the
// selected row; Make validates the data path and the project name, copies the 60 rows back into
// the settings' template table and, in project setting mode, gives a changed project a new id.
// Marks record what changed: they decide the new id (settings changed) and the questions when
// the window closes (ID changed).
//
// Formatting from the window writes the listed rows with the open project's identity
// (FormatImageOf). What a format establishes on the board reaches the project when, and only
// when, the format completed (HandOverFormat): the id it wrote and the values it read from the
// servos, together, whatever button then closes the window, so that project and board agree.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/link/board_format.h"
#include "core/model/init_data.h"
#include "core/model/project_data.h"
#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"
#include "core/windows/servo_id_window.h"

namespace zqx {

enum class NewProjectMode { NewProject, ProjectSetting };

inline constexpr int kNewProjectWorkingRows = CInitData::kTemplateRows;  // 60
inline constexpr int kMinServoCount = 1;

// The choices of the "Baud Rate" combo, in order.
inline constexpr std::array<std::int32_t, 9> kServoBaudRates{9600,  14400,  19200,  28800, 38400,
                                                             57600, 115200, 230400, 460800};
inline constexpr std::int32_t kDefaultServoBaudRate = 115200;

// Characters a project name must not hold (it names a folder and a file).
inline constexpr std::string_view kForbiddenProjectNameCharacters = "/\\:*?\"<>|#{}%&~";

struct NewProjectWindowValues {
    NewProjectMode mode = NewProjectMode::NewProject;
    std::string dataPath;     // the folder the project folder is made in
    std::string projectName;  // the project folder's and the project file's name
    int servoCount = kMinServoCount;
    std::int32_t baudRate = kDefaultServoBaudRate;
    std::array<CServoParamData, kNewProjectWorkingRows> rows{};
    int selectedRow = -1;

    // Marks.
    bool settingsChanged = false;
    bool idChanged = false;
    bool boardFormatted = false;
    bool trimsCleared = false;
    // Set by Make in project setting mode: Close shows message 88 and closes with success.
    bool closeWithNotice = false;

    // Check boxes "Initialize Trimming" and "Use of Servo's Default Parameter" (used by the
    // board format).
    bool initializeTrimming = false;
    bool useDefaultParameters = false;

    bool operator==(const NewProjectWindowValues&) const = default;
};

// The window in new project mode: the settings' 60 template rows with UseServo = 1, the
// settings' servo count (limited to 1..48), servo speed and data path, an empty project name.
NewProjectWindowValues OpenNewProjectWindow(const CInitData& settings);

// The window in project setting mode: the project's rows (at most 60) followed by template rows,
// the project's servo count (limited to 1..48), its servo speed (the settings' when the project
// has none), data path = the parent of the project folder and project name = the project
// folder's name.
NewProjectWindowValues OpenProjectSettingWindow(const CProjectData& project,
                                                const CInitData& settings);

// --- The servo list ---

// Columns of the servo list.
namespace new_project_column {
inline constexpr int kIndex = 0;
inline constexpr int kName = 1;
inline constexpr int kId = 2;
inline constexpr int kDirection = 3;
inline constexpr int kMaxAngle = 4;
inline constexpr int kMinAngle = 5;
inline constexpr int kInitAngle = 6;
inline constexpr int kServoType = 7;
inline constexpr int kPunch = 8;
inline constexpr int kUseServo = 9;
inline constexpr int kCount = 10;
}  // namespace new_project_column

using NewProjectRowTexts = std::array<std::string, new_project_column::kCount>;

// Texts of one list row: index from 1 ("%2d"), Name = Part, ID ("%3d"), Direction "P" (0),
// "N" (1) or "-", the three angles as their sign-and-digits text, Servo Type = the catalogue
// name of the row's type or "UNKNOWN", Punch = Punch of the row with the same ID in
// projectTable (nullptr: no project) or "---", Use Servo "o" / "x".
NewProjectRowTexts NewProjectRowText(const CServoParamData& row, int index,
                                     const ServoCatalogue& catalogue,
                                     const CServoTable* projectTable);
// The listed rows (the first servoCount).
std::vector<NewProjectRowTexts> NewProjectListRows(const NewProjectWindowValues& values,
                                                   const ServoCatalogue& catalogue,
                                                   const CServoTable* projectTable);

// --- "Number of Servo" and "Baud Rate" ---

enum class ServoCountResult {
    Unchanged,   // the same count
    Changed,     // the count changed (list to be rebuilt)
    Cancelled,   // growing was cancelled in the servo ID window: the combo shows the old count
    OutOfRange,  // not 1..48: nothing changes
};

// True when changing to newCount grows the list, so that the servo ID window must be asked.
bool ServoCountNeedsIdChoice(const NewProjectWindowValues& values, int newCount);

// Applies a new count. Growing takes the servo ID window's choice (AssignServoIds); shrinking
// drops rows beyond newCount from the list (they stay among the 60 rows). A change of the
// count is a change of the servo configuration: it sets the marks settings changed and ID
// changed. A selection beyond the new count is cleared.
ServoCountResult ChangeServoCount(NewProjectWindowValues& values, int newCount,
                                  ServoIdChoice choice);

// Every row's Comspeed := rate; marks settings changed when any row changed.
void ChangeBaudRate(NewProjectWindowValues& values, std::int32_t rate);

// --- Fields of the servo setting group ---

// The angle limits of a servo type (catalogue values 9 and 8), or nullopt for a type the
// catalogue does not know.
struct AngleLimits {
    double min = 0.0;
    double max = 0.0;
};
std::optional<AngleLimits> TypeAngleLimits(std::int32_t typeCode, const ServoCatalogue& catalogue);

// An angle field that loses focus: the text read as a decimal number (no number: 0), held
// within the type's limits (a type the catalogue does not know gives no limits), a value above
// -0.1 and not above 0 becomes 0; returned in the sign-and-digits form ("+090.0").
std::string LeaveAngleField(std::string_view text, std::int32_t typeCode,
                            const ServoCatalogue& catalogue);
// An angle spin step: +1.0 (step > 0) or -1.0 degree, held within the type's limits.
std::string StepAngleField(std::string_view text, int step, std::int32_t typeCode,
                           const ServoCatalogue& catalogue);

inline constexpr std::string_view kErrorIdText = "ERROR:ID";

// The ID field loses focus: the ID read from the text when it is 1..254 and no other listed row
// (other than `row`) uses it; nullopt otherwise (status line kErrorIdText, beep, focus back).
std::optional<int> CheckServoIdField(const NewProjectWindowValues& values, int row,
                                     std::string_view text);

// --- Register ---

// What the servo setting group holds when "Register" is pressed (field texts as typed).
struct ServoRowFields {
    std::int32_t type = 0;  // chosen servo type code
    std::string name;       // becomes Part
    std::string id;
    std::string maxAngle;
    std::string minAngle;
    std::string initAngle;
    bool reverse = false;
    bool useServo = true;

    bool operator==(const ServoRowFields&) const = default;
};

// The group filled from a row (list row selected).
ServoRowFields FieldsOfRow(const CServoParamData& row);

enum class RegisterStatus {
    Ok,
    NoRow,        // no listed row is selected
    MaxAngle,     // "ERROR:MAX": above type value 8, or a type the catalogue does not know
    MinAngle,     // "ERROR:MIN": below type value 9
    MinAboveMax,  // "ERROR:MIN or MAX"
    InitAngle,    // "ERROR:Init Angle": outside values 9..8
    Id,           // "ERROR:ID": not 1..254 or used by another listed row
    Name,         // "ERROR:Name": empty, over 255 bytes, or holding ',' or a line break
};

// The status line text of a refused Register; empty for Ok and NoRow.
std::string_view RegisterStatusText(RegisterStatus status);

// Checks the fields in the order MAX, MIN, MIN or MAX, Init Angle, ID, Name; on success stores
// them into the selected row: Part, Id, the three angles, Rotate (1 when reverse), Type, then
// from the type's catalogue values 1 -> Time, 2 -> RevMarg, 3 -> Margine, 4 -> Punch,
// 5 -> RevSlo, 6 -> Slo, 7 -> Torq, and UseServo; sets the marks settings changed and ID
// changed. A refused Register leaves the row unchanged.
RegisterStatus RegisterRow(NewProjectWindowValues& values, const ServoRowFields& fields,
                           const ServoCatalogue& catalogue);

// --- Make and Close ---

// Make's outcome; the numbers are the message numbers shown.
enum class MakeStatus : int {
    Ok = 0,
    DataPathNotSet = kMsgDataPathNotSet,        // focus the data path field
    ProjectNameNotSet = kMsgProjectNameNotSet,  // focus the project name field
    ForbiddenCharacter = kMsgForbiddenCharacter,
};

struct MakeResult {
    MakeStatus status = MakeStatus::Ok;
    bool closeNow = false;          // new project mode: close with success
    bool projectIdRenewed = false;  // the open project got a new id

    bool operator==(const MakeResult&) const = default;
};

// Validates and hands over: data path and project name must not be empty, the name must not
// hold a forbidden character (the window stays open then). On success the 60 rows are copied
// into the settings' template table. In project setting mode, when settings changed is marked
// and a project is open, the project gets a new id unless it has a fixed id (ID changed is
// then marked) and settings changed is cleared; the window is then marked to close with a
// notice. In new project mode the window closes with success; the open project is left alone
// (it is replaced by the new one, or kept when creating the new one fails).
MakeResult Make(NewProjectWindowValues& values, CInitData& settings, CProjectData* project);

enum class CloseAction {
    CloseWithSuccess,  // after showing message 88
    AskToDiscard,      // ask message 88 + 89 (Yes/No): Yes closes as cancelled, No stays open
    CloseCancelled,
};

struct CloseDecision {
    CloseAction action = CloseAction::CloseCancelled;
    std::vector<int> messages;  // the message texts to show, joined, in this order

    bool operator==(const CloseDecision&) const = default;
};

// "Close": marked to close with a notice -> message 88 and success; else ID changed marked ->
// the discard question 88 + 89; else closed as cancelled.
CloseDecision Close(const NewProjectWindowValues& values);

// --- Formatting ---

// The project image a format writes: the listed rows (the first servoCount) with the open
// project's id and fixed id; a renewed id is drawn from `idSource`.
CProjectData FormatImageOf(const NewProjectWindowValues& values, const CProjectData& project,
                           ProjectIdSource idSource = MillisecondTick);

// What a format handed over.
struct FormatHandOver {
    bool formatted = false;       // the board carries the written id (its header was written)
    bool completed = false;       // the whole format succeeded: project and board agree
    bool projectChanged = false;  // the project took a new id or servo values (to be saved)

    // What several formats run from one window did together.
    FormatHandOver& operator|=(const FormatHandOver& later) {
        formatted = formatted || later.formatted;
        completed = completed || later.completed;
        projectChanged = projectChanged || later.projectChanged;
        return *this;
    }

    bool operator==(const FormatHandOver&) const = default;
};

// A format of the listed rows, prepared as `preparation` (the id it wrote, whether it was
// renewed), ended with `result`. The window's rows take the punch, maximum torque,
// acceleration time and slopes step 1 read (by position, as far as it came); the marks board
// formatted and trims cleared follow the board. When the format completed, the project takes
// the written id and the same values into its rows of the same servo ids, and the window's
// settings-changed mark is cleared (a renewed id marks ID changed). A format that did not
// complete leaves the project and the settings-changed mark as they were, so that the next
// format or Make draws the new id again.
FormatHandOver HandOverFormat(NewProjectWindowValues& values, const FormatPreparation& preparation,
                              const FormatResult& result, CProjectData& project);

}  // namespace zqx
