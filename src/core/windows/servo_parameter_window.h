#pragma once

// The servo parameter window's rules. The window checks which servos answer, reads their stored
// settings and writes a changed ID, angle limits, margins, slopes and punch into one servo.
//
// ServoParameterWindow holds the window's working copy of the project's servo table (made when
// the window opens; nothing in it flows back into the project) and one state per row: the status
// shown in the list, the remembered new ID, the last parameter read and whether it is valid, and
// whether the servo's model differs from the row's servo type. The dialog owns one, shows its
// rows and texts, keeps the editable fields in ServoParameterValues and hands the field texts to
// the clamps below when a field loses focus. The robot procedures (servo_parameter_procedures.h)
// run on the worker thread over copies of the table and return what they found; the window
// applies their results here on its own thread.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/link/protocol.h"
#include "core/model/file_io.h"
#include "core/model/servo_catalogue.h"
#include "core/model/servo_param_file.h"
#include "core/model/servo_table.h"
#include "core/windows/window_fields.h"

namespace zqx {

// Read records the window keeps: at most this many rows.
inline constexpr int kServoParamMaxRows = 128;
// IDs the window gives a servo and scans for: 1..127.
inline constexpr int kServoParamFirstId = 1;
inline constexpr int kServoParamLastId = 127;
// Angle limits in tenths of a degree (+-150.0 degrees).
inline constexpr int kServoParamAngleLimit = 1500;
// Margins and slopes, and the punch.
inline constexpr int kServoParamMaxByte = 255;
inline constexpr int kServoParamMaxPunch = 10000;
// The Type of a row appended by the search when no catalogue entry has the servo's model.
inline constexpr int kUnknownServoType = 255;

// The status a row shows in the list.
enum class ServoRowStatus : int {
    Unchecked = 0,  // "--": not checked yet, or a default-parameter type whose read failed
    Ok = 1,         // "OK"
    NotGood = 2,    // "NG": no answer, or the parameter read failed
    None = 3,       // "None": answered, and the row's Name starts with "-"
    Differs = 4,    // "Diff.": answered with another model than the row's servo type
};

std::string_view ServoRowStatusText(ServoRowStatus status);

// What the window knows of one row beside the row itself.
struct ServoParameterRowState {
    ServoRowStatus status = ServoRowStatus::Unchecked;
    int newId = 0;  // 0: unchanged
    bool readValid = false;
    bool typeDiffers = false;
    ServoParamRecord read;  // valid when readValid

    bool operator==(const ServoParameterRowState&) const = default;
};

// ---- field clamps (a field that loses focus) ----------------------------------------------

// The leading whole number of a field's text (blanks skipped, optional sign); 0 when there is
// none. A number too large for an int gives the int's limit of its sign.
long long LeadingInteger(std::string_view text);
// The ID field: 1..127 (0 and less become 1, 128 and more 127).
int ClampServoParamId(std::string_view text);
// An angle field: degrees x 10, rounded, clamped to -1500..1500 tenths.
int ClampServoParamAngle(std::string_view text);
// A margin or slope field: 0..255.
int ClampServoParamByte(std::string_view text);
// The punch field: 0..10000.
int ClampServoParamPunch(std::string_view text);
// Tenths as degrees with one decimal: 1500 -> "150.0", -5 -> "-0.5".
std::string ServoParamAngleText(int tenths);

// ---- texts ---------------------------------------------------------------------------------

// "QM" and the model number in hexadecimal, cut to 5 characters (0x3100 -> "QM310").
std::string ServoModelText(int modelNumber);

// The rows of the parameter table, in order.
enum class ServoParamLine : int {
    Type = 0,
    Version,
    Id,
    BaudRate,
    MaxAngle,
    MinAngle,
    MarginCw,
    MarginCcw,
    SlopeCw,
    SlopeCcw,
    Punch,
};
inline constexpr int kServoParamLineCount = 11;

struct ServoParamLineText {
    int caption = 0;      // the line's name (captions.h)
    int unitCaption = 0;  // its unit
    bool editable = false;
    std::string value;  // the read value as shown; empty while the table is cleared
};

// The parameter table showing `read`, or cleared (values empty) without one.
std::array<ServoParamLineText, kServoParamLineCount> ServoParamTable(
    const std::optional<ServoParamRecord>& read);

// ---- the dialog's values -------------------------------------------------------------------

// The editable controls of the window: the selected row, the check box and the editable fields of
// the parameter table (angles in tenths).
struct ServoParameterValues {
    int selectedRow = -1;       // -1: none
    bool onlySelected = false;  // "Confirm Only Selected Servo"
    int id = 0;
    int maxAngle = 0;
    int minAngle = 0;
    int marginCw = 0;   // address 24
    int marginCcw = 0;  // address 25
    int slopeCw = 0;    // address 26
    int slopeCcw = 0;   // address 27
    int punch = 0;

    bool operator==(const ServoParameterValues&) const = default;
};

// What Update writes and where.
struct ServoUpdatePlan {
    int currentId = 0;  // the servo's ID now: the parameters go there
    int newId = 0;      // the ID it is to have; differs from currentId for an ID change
    ServoParamRecord record;
    bool typeDiffers = false;  // message 87 comes first

    bool operator==(const ServoUpdatePlan&) const = default;
};

struct ServoIdFieldResult {
    int shown = 0;         // the text the field shows now
    bool overlap = false;  // another row has this ID (message 74); nothing was remembered
};

// ---- the working copy ----------------------------------------------------------------------

struct ServoCheckResult;

class ServoParameterWindow {
public:
    // Copies the table (its first kServoParamMaxRows rows); every row starts "--".
    ServoParameterWindow(const CServoTable& servos, const ServoCatalogue& catalogue);

    const CServoTable& Servos() const { return m_servos; }
    const ServoCatalogue& Catalogue() const { return m_catalogue; }
    int RowCount() const { return static_cast<int>(m_states.size()); }
    const ServoParameterRowState& State(int row) const;

    // The list's columns: ID, Status, System Name (Name), Name (Part), Servo Type.
    std::array<std::string, 5> ListTexts(int row) const;

    // Selects a row (-1 for none) and gives the values the window shows for it: the ID field
    // shows the row's ID (its new ID when one is remembered); with a valid read the other fields
    // show the read values, else they are cleared.
    ServoParameterValues Select(int row, bool onlySelected);
    int Selected() const { return m_selected; }
    // "Update" is enabled: connected and the selected row's read is valid.
    bool UpdateEnabled(bool connected) const;
    // The read the parameter table shows for the selected row while connected, or nothing.
    std::optional<ServoParamRecord> ShownRead(bool connected) const;

    // The ID field lost focus with `text`: clamped; remembered as the selected row's new ID
    // unless another row has that ID already (or has it as its new ID). On overlap the field
    // goes back to what it showed before (`previous`).
    ServoIdFieldResult CommitIdField(std::string_view text, int previous);

    // Applies a check or search: every read record is cleared first, then each probe sets its
    // row's status, read and type mark, and copies the read values into the row (version, baud
    // rate, angle limits, margins, slopes, punch). A probe without a row (search) appends one.
    void ApplyCheck(const ServoCheckResult& result);
    // Update: the fields go into the selected row; the plan of the writes, or nothing (message
    // 73) without a selected row.
    std::optional<ServoUpdatePlan> PlanUpdate(const ServoParameterValues& values);
    // The servo of the selected row now has `newId`.
    void ApplyNewId(int newId);

private:
    bool IdTaken(int id, int exceptRow) const;

    CServoTable m_servos;
    ServoCatalogue m_catalogue;
    std::vector<ServoParameterRowState> m_states;
    int m_selected = -1;
};

// The servo type of a row: its catalogue entry, or nullptr.
const ServoTypeEntry* ServoTypeOfRow(const CServoParamData& row, const ServoCatalogue& catalogue);
// The row the search appends for a servo that answered at `id` with `read` (nothing read: zeros).
CServoParamData FoundServoRow(int id, const std::optional<ServoParamRecord>& read,
                              const ServoCatalogue& catalogue);
// Copies a read into a row: version, baud rate, angle limits, margins, slopes and punch.
void CopyReadIntoRow(const ServoParamRecord& read, CServoParamData& row);

// ---- the servo parameter table file written when the window closes ------------------------

inline constexpr std::string_view kServoParamTableFileName = "init0000.prm";

// <written data folder> / Data / System / init0000.prm (see WritableDataPath).
std::filesystem::path ServoParamTablePath();
// Writes the project's servo table there (not the window's copy), making the folder when it is
// missing. The table's header is refilled as the writer does.
ServoParamFileStatus SaveServoParamTable(CServoTable& projectServos,
                                         const std::string& date = TodayYYYYMMDD());

}  // namespace zqx
