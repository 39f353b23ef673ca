/*
 * Builds the outcomes of the timeline commands, turns tick counts into info-field text and back,
 * and maps canvas notifications to what the owner must do. CanvasEdit starts from RefusedEdit or
 * DoneEdit and then puts the canvas's own result in place. NoticeActionOf calls the owner's
 * `follow` so that the document takes over the moved marks.
 */
#include "core/shell/timeline_edit.h"

#include <cstdlib>
#include <utility>

#include "core/model/decimal_field.h"

namespace zqx {

TimelineEdit RefusedEdit(int message) {
    TimelineEdit edit;
    if (message != 0) {
        edit.messages.push_back(TimelineMessage{message, {}});
    }
    return edit;
}

TimelineEdit DoneEdit(bool changed) {
    TimelineEdit edit;
    edit.canvas.value = 0;
    edit.changed = changed;
    return edit;
}

TimelineEdit CanvasEdit(TimelineResult canvas, int refusal) {
    // The canvas result is moved in after the base edit is chosen, so its message still shows.
    // changed is true only when the canvas did not refuse, and a refusal of 0 adds no message.
    TimelineEdit edit = canvas.Refused() ? RefusedEdit(refusal) : DoneEdit(true);
    edit.canvas = std::move(canvas);
    return edit;
}

// restoreField is set even when no message is given, so the field reverts silently.
TimelineEdit FieldRestored(TimelineResult canvas, int message) {
    TimelineEdit edit = RefusedEdit(message);
    edit.canvas = std::move(canvas);
    edit.restoreField = true;
    return edit;
}

std::string TicksText(std::int32_t ticks) {
    // The value is widened to 64 bits so that llabs of the lowest int32 cannot overflow. The sign
    // is written separately because integer division drops it: -5 gives magnitude 5, then "-" +
    // "0" + "." + "5" = "-0.5".
    const std::int64_t t = ticks;
    const std::int64_t magnitude = std::llabs(t);
    std::string text = t < 0 ? "-" : "";
    text += std::to_string(magnitude / 10);
    text += '.';
    text += std::to_string(magnitude % 10);
    return text;
}

std::int32_t TypedTicks(std::string_view text) {
    return TypedTenths(text);
}

TimelineNotice NoticeOf(int first, int second) {
    // The first integer carries the row with the unchanged bit ORed in. Masking the bit off leaves
    // the row alone.
    return TimelineNotice{first & ~kTimelineUnchangedBit, (first & kTimelineUnchangedBit) != 0,
                          second};
}

NoticeAction NoticeActionOf(const TimelineModel& timeline, const TimelineNotice& notice,
                            int lastRow, const std::function<void()>& follow) {
    NoticeAction action;
    if (notice.row == 0) {
        if (!notice.unchanged) {
            action.seek = timeline.GetCursorTime();
        }
    } else if (notice.row >= 1 && notice.row <= lastRow) {
        action.refresh = true;
        if (!notice.unchanged) {
            follow();
            action.changed = true;
        }
    }
    return action;
}

}  // namespace zqx
