#pragma once

// What the motion and the scenario editing commands share: the outcome of one command, the time
// texts of the info fields and the typed times.
//
// A command runs one operation of the canvas's model (TimelineResult: the canvas shows its
// message), changes the motion or the scenario to match, and tells the owner what follows: the
// messages to show after the canvas's own, whether the document changed (the owner records the
// edit, sets the change mark and resets the player), and whether the field the user typed into
// must show its old value again. A refused command changes neither the model nor the document.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/editors/timeline_model.h"

namespace zqx {

struct TimelineEdit {
    // The canvas operation's result; its message (100..106) is shown by the canvas.
    TimelineResult canvas;
    // Messages the command shows after the canvas's, in order (17, 52, 16, ...).
    std::vector<TimelineMessage> messages;
    // The model and the document changed: record the edit, mark the document, reset the player.
    bool changed = false;
    // The edited info field shows the document's value again (a typed value was refused).
    bool restoreField = false;

    bool operator==(const TimelineEdit&) const = default;
};

// Outcomes the commands build:
// a refusal of the command itself, with its message when it has one (0: none);
TimelineEdit RefusedEdit(int message = 0);
// a command that ran (changed: it changed the document);
TimelineEdit DoneEdit(bool changed);
// a canvas operation that ran or refused (a refused add is followed by `refusal`, 17 or 23);
TimelineEdit CanvasEdit(TimelineResult canvas, int refusal = 0);
// a typed value refused: the field shows the document's value again.
TimelineEdit FieldRestored(TimelineResult canvas = {}, int message = 0);

// A time in ticks as the info fields show it: seconds with one decimal ("%.1f" of ticks / 10),
// 123 -> "12.3", 0 -> "0.0", -5 -> "-0.5".
std::string TicksText(std::int32_t ticks);

// A time typed into an info field, in ticks: decimal seconds times 10, truncated (TypedTenths).
std::int32_t TypedTicks(std::string_view text);

// What a canvas notification asks of the owner (the notice's row and unchanged bit):
// a cursor that moved is sought there; a mark that moved is one edit whose times the document
// takes over; a click without a move only refreshes the info fields.
struct NoticeAction {
    std::optional<int> seek;  // the cursor moved: seek the player to this time
    bool changed = false;     // the document follows the marks: record, mark, reset the player
    bool refresh = false;     // refresh the info fields

    bool operator==(const NoticeAction&) const = default;
};

// The notice the canvas posted as two integers (TimelineNotice::First() and the index).
TimelineNotice NoticeOf(int first, int second);

// What a notice means on a canvas whose marks stand in rows 1..lastRow: the cursor (row 0) is
// sought when it moved; a moved mark runs `follow` (the document takes the marks over) and is an
// edit; a mark clicked without a move asks for a refresh.
NoticeAction NoticeActionOf(const TimelineModel& timeline, const TimelineNotice& notice,
                            int lastRow, const std::function<void()>& follow);

}  // namespace zqx
