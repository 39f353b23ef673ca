#pragma once

// The rules of the G-sensor window ("G-Sensor Setting"): five direction rows, each a window of
// acceptable readings on the three sensor axes, a time and the motion slot the robot plays.
//
// The window keeps its fields in GSensorValues (texts as typed, the assignment as the position
// in its list). OpenGSensorEvents makes the values the window opens with: the defaults, then the
// project's stored events over them (row i for the i-th stored event). ClampGSensorFields is run
// on every change of a G field and corrects all thirty of them. StoreGSensorEvents replaces the
// project's events by the five rows (Update and Transfer both store), and GSensorEventImage
// builds the table the board reads (BoardTable::Events, core/link/board_tables.h) from the stored
// events. "zqx70 robot events" runs Open, Store and Image in a row, so that it writes what the
// window writes when it is opened and transferred without a change.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/language.h"
#include "core/link/protocol.h"
#include "core/model/event_data.h"

namespace zqx {

class CProjectData;

// The direction rows of the window ("Direction 1" .. "Direction 5").
inline constexpr int kGSensorDirections = 5;
// A G field holds a sensor reading 0..kGSensorReadingMax.
inline constexpr int kGSensorReadingMax = 1023;
// Every edit field of the window takes at most this many characters.
inline constexpr int kGSensorFieldChars = 4;
// The six G fields of a row: GX min, GX max, GY min, GY max, GZ min, GZ max.
inline constexpr int kGSensorFieldsPerRow = 6;
// Bytes of one event in the board's table.
inline constexpr int kGSensorRecordSize = 16;

using GSensorEventImageBytes = std::array<std::uint8_t, kEventTableSize>;

struct GSensorRow {
    std::array<std::string, kGSensorFieldsPerRow> g;  // GX min, GX max, GY min, ... GZ max
    std::string time;                                 // "Time(msec)"
    int assignment = 0;  // position in the "Assign" list: 0 "NONE", k motion slot k

    bool operator==(const GSensorRow&) const = default;
};

struct GSensorValues {
    std::array<GSensorRow, kGSensorDirections> rows;

    bool operator==(const GSensorValues&) const = default;
};

// The table the window starts from before the stored events are loaded.
GSensorValues DefaultGSensorValues();

// The values the window opens with: the defaults, then for each of the first five stored events
// (row i for event i) its seven numbers as "%d" and its assignment. An assignment outside
// 0..motionSlots shows "NONE". The G fields are clamped as when typed.
GSensorValues OpenGSensorEvents(const CEventData& events, int motionSlots);

// A G field's text after the check of a change: above 1023 gives "1023", a negative value "0";
// an empty text and everything else stays as it is.
std::string ClampGSensorField(std::string_view text);

// Checks all thirty G fields as above; true when any of them changed.
bool ClampGSensorFields(GSensorValues& values);

// Replaces `events` by the five rows: event i of row i with its seven fields read as integers
// (an empty or non-numeric field gives 0) and the assignment as the list position (a position
// outside 0..motionSlots gives 0, "NONE").
void StoreGSensorEvents(const GSensorValues& values, int motionSlots, CEventData& events);

// The board's event table: one 16-byte record per stored event (at most five, in list order):
// GX min, GX max, GY min, GY max, GZ min, GZ max, the 0-based motion slot (assignment - 1, so
// -1 for "NONE"), the time in ms; signed 16-bit little-endian words (a value outside their range
// is cut to it), zeros after the last record.
GSensorEventImageBytes GSensorEventImage(const CEventData& events);

// Number of motion slots the "Assign" lists offer: that of the project's transfer slot tables.
int GSensorMotionSlots(const CProjectData& project);

// The "Assign" list: "NONE" (message 107), then "Motion Slot %02d" (message 108) for slots
// 1..motionSlots.
std::vector<std::string> GSensorAssignChoices(int motionSlots, Language language);

// The image of what the window writes for `project` when it is opened and transferred without
// a change; `project`'s events become the five stored rows.
GSensorEventImageBytes StoreAndBuildGSensorImage(CProjectData& project);

}  // namespace zqx
