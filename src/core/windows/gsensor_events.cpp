/*
 * Converts between the project's G-sensor events, the window's five text rows and the byte table
 * sent to the board. Rows start from built-in defaults, get the stored events laid over them and
 * are clamped. They are stored back as exactly five events, and the image is built only from what
 * is stored. AssignmentInRange is applied both when opening and when storing, so an assignment
 * beyond the project's motion slot count becomes 0 either way.
 */
#include "core/windows/gsensor_events.h"

#include <algorithm>
#include <limits>

#include "core/base/decimal_text.h"
#include "core/base/message_numbers.h"
#include "core/base/ui_text.h"
#include "core/model/project_data.h"
#include "core/model/transfer_slots.h"

namespace zqx {

namespace {

// Time shown in every row of the defaults.
constexpr std::int32_t kDefaultTimeMs = 125;

// Default rows: GX, GY, GZ windows, then the motion slot (0 = none).
struct DefaultRow {
    std::array<int, kGSensorFieldsPerRow> g;
    int assignment;
};

// Five rows in direction order. Each g array holds min/max pairs for GX, GY and GZ, in the same
// order as GFields.
constexpr std::array<DefaultRow, kGSensorDirections> kDefaults{{
    {{0, 1023, 0, 1023, 0, 420}, 0},
    {{0, 1023, 0, 1023, 620, 1023}, 1},
    {{0, 420, 0, 1023, 0, 1023}, 2},
    {{620, 1023, 0, 1023, 0, 1023}, 2},
    {{0, 0, 0, 0, 0, 0}, 3},
}};

std::array<std::int32_t, kGSensorFieldsPerRow> GFields(const tagEVENTDATA& e) {
    return {e.GxMin, e.GxMax, e.GyMin, e.GyMax, e.GzMin, e.GzMax};
}

// With motionSlots 3, an assignment of 3 stays, while 4 and -1 become 0.
int AssignmentInRange(int assignment, int motionSlots) {
    return assignment >= 0 && assignment <= motionSlots ? assignment : 0;
}

// The value is clamped to the int16 range, then written as two's complement, low byte first: -1
// gives FF FF, and 40000 is cut to 32767 and gives FF 7F.
void PutWord(GSensorEventImageBytes& image, std::size_t at, std::int32_t value) {
    const auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(
        std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                 std::numeric_limits<std::int16_t>::max())));
    image[at] = static_cast<std::uint8_t>(word & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>(word >> 8);
}

}  // namespace

GSensorValues DefaultGSensorValues() {
    GSensorValues values;
    for (std::size_t i = 0; i < kDefaults.size(); ++i) {
        GSensorRow& row = values.rows[i];
        for (std::size_t f = 0; f < row.g.size(); ++f) {
            row.g[f] = std::to_string(kDefaults[i].g[f]);
        }
        row.time = std::to_string(kDefaultTimeMs);
        row.assignment = kDefaults[i].assignment;
    }
    return values;
}

GSensorValues OpenGSensorEvents(const CEventData& events, int motionSlots) {
    GSensorValues values = DefaultGSensorValues();
    const auto& stored = events.Records();
    // With fewer than five stored events, the remaining rows keep their defaults. Events after the
    // fifth are not shown.
    const std::size_t rows = std::min<std::size_t>(stored.size(), values.rows.size());
    for (std::size_t i = 0; i < rows; ++i) {
        const tagEVENTDATA& e = stored[i];
        GSensorRow& row = values.rows[i];
        const auto g = GFields(e);
        for (std::size_t f = 0; f < g.size(); ++f) {
            row.g[f] = std::to_string(g[f]);
        }
        row.time = std::to_string(e.TimeMs);
        row.assignment = AssignmentInRange(e.Assignment, motionSlots);
    }
    // Clamping here makes a stored 2000 open as "1023", just as if it had been typed.
    ClampGSensorFields(values);
    return values;
}

std::string ClampGSensorField(std::string_view text) {
    const LeadingDecimal number = ScanLeadingDecimal(text);
    // Only a text with a leading number can change: "2000" gives "1023" and "-5" gives "0". "",
    // "abc" and an in-range "0500" come back unchanged.
    if (number.digits && number.value > kGSensorReadingMax) {
        return std::to_string(kGSensorReadingMax);
    }
    if (number.digits && number.value < 0) {
        return "0";
    }
    return std::string(text);
}

bool ClampGSensorFields(GSensorValues& values) {
    bool changed = false;
    for (GSensorRow& row : values.rows) {
        for (std::string& field : row.g) {
            std::string clamped = ClampGSensorField(field);
            if (clamped != field) {
                field = std::move(clamped);
                changed = true;
            }
        }
    }
    return changed;
}

void StoreGSensorEvents(const GSensorValues& values, int motionSlots, CEventData& events) {
    // Cleared first, so the events always end up as exactly five records, whatever they held
    // before.
    events.Clear();
    for (std::size_t i = 0; i < values.rows.size(); ++i) {
        const GSensorRow& row = values.rows[i];
        tagEVENTDATA e;
        // The event number is the row index, 0..4.
        e.Event = static_cast<std::int32_t>(i);
        e.GxMin = ParseLeadingDecimal(row.g[0]);
        e.GxMax = ParseLeadingDecimal(row.g[1]);
        e.GyMin = ParseLeadingDecimal(row.g[2]);
        e.GyMax = ParseLeadingDecimal(row.g[3]);
        e.GzMin = ParseLeadingDecimal(row.g[4]);
        e.GzMax = ParseLeadingDecimal(row.g[5]);
        e.TimeMs = ParseLeadingDecimal(row.time);
        e.Assignment = AssignmentInRange(row.assignment, motionSlots);
        events.Add(e);
    }
}

GSensorEventImageBytes GSensorEventImage(const CEventData& events) {
    // Value-initialised, so every byte after the last written record stays zero.
    GSensorEventImageBytes image{};
    const auto& stored = events.Records();
    const std::size_t records = std::min<std::size_t>(stored.size(), kGSensorDirections);
    for (std::size_t i = 0; i < records; ++i) {
        const tagEVENTDATA& e = stored[i];
        // Record i starts at i * 16: six G words at offsets 0..10, the slot at 12 and the time at
        // 14.
        std::size_t at = i * kGSensorRecordSize;
        for (const std::int32_t g : GFields(e)) {
            PutWord(image, at, g);
            at += 2;
        }
        // Assignment 0 ("NONE") writes -1, bytes FF FF; slot k writes k - 1.
        PutWord(image, at, e.Assignment - 1);
        PutWord(image, at + 2, e.TimeMs);
    }
    return image;
}

int GSensorMotionSlots(const CProjectData& project) {
    return static_cast<int>(ReadTransferSlots(project).slots.Motions.size());
}

std::vector<std::string> GSensorAssignChoices(int motionSlots, Language language) {
    // The list position equals the assignment value: index 0 is none and index k is motion slot k,
    // matching GSensorRow::assignment.
    std::vector<std::string> choices{GetUIText(kMsgSlotNone, language)};
    for (int k = 1; k <= motionSlots; ++k) {
        choices.push_back(FormatUIText(kMsgMotionSlotName, language, {k}));
    }
    return choices;
}

GSensorEventImageBytes StoreAndBuildGSensorImage(CProjectData& project) {
    const int motionSlots = GSensorMotionSlots(project);
    // Passing through Open normalises the events before the image is built. Missing rows take the
    // defaults, extra events are dropped, G fields are clamped and out-of-range assignments become
    // 0. The project's events are replaced by the result.
    StoreGSensorEvents(OpenGSensorEvents(project.Events, motionSlots), motionSlots, project.Events);
    return GSensorEventImage(project.Events);
}

}  // namespace zqx
