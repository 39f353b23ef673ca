/*
 * Paints the motion timeline widget: BeginTimelinePaint draws the shared grid and hands back the
 * sprites, then each option row's bars are drawn as filled rectangles, then the time cursor, and
 * last the pose sprites of row 1, so poses lie over everything else. Every mark is placed through
 * the model's TimelineContext in content x and shifted left by its scroll, and the selected mark
 * of the selected row gets the selected brush or sprite. Paint is static so any model can be
 * painted; the widget's PaintCanvas passes its own.
 */
#include "ui/editors/motion_canvas.h"

#include <QPainter>

#include "ui/editors/timeline_painting.h"

namespace zqx {

namespace {

// The fill of the bars of option kind 0 (LED 1), 1 (LED 2) and 2 (buzzer).
QColor OptionBarFill(int kind) {
    // Kind 2 gets blue and every other kind orange, so the two LED rows are told apart only by
    // their row.
    return kind == 2 ? QColor(0, 128, 255) : QColor(255, 128, 0);
}

// Draws one option row: each bar starts at its time, spans its length in pixels and sits at the
// fixed top of its kind.
void DrawOptionRow(QPainter& painter, const MotionTimeline& model, int kind) {
    const TimelineContext& context = model.Context();
    const int row = MotionTimeline::OptionRow(kind);
    const int top = OptionBarTop(kind);
    const std::vector<TimelineMark>& bars = model.Row(row);
    const bool rowSelected = model.SelectedRow() == row;
    painter.setPen(QPen(timeline_colour::kBarOutline, 0));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // Content x minus scroll gives the widget x; a bar at content x 300 with scroll 120 is
        // drawn at 180.
        const int left = context.XOfTime(bars[i].time) - context.scroll;
        const int width = context.PixelLength(bars[i].length);
        // Bars that come to zero pixels or lie wholly outside the visible width are not drawn.
        if (width <= 0 || !MarkVisible(left, width, context.VisibleWidth())) {
            continue;
        }
        // A bar counts as selected only when its row is the selected row and its index is that
        // row's selected index.
        const bool selected = rowSelected && model.SelectedIndex(row) == static_cast<int>(i);
        painter.setBrush(selected ? timeline_colour::kBarSelected : OptionBarFill(kind));
        // With a cosmetic pen drawRect covers one pixel more than its width and height, so one is
        // taken off each to keep the outline inside the bar.
        painter.drawRect(left, top, width - 1, kOptionBarHeight - 1);
    }
}

// Pose sprites are centred on their time: the left edge lies kPoseHalfWidth before the pose's x.
void DrawPoses(QPainter& painter, const MotionTimeline& model, const TimelineSprites& sprites) {
    const TimelineContext& context = model.Context();
    const std::vector<TimelineMark>& poses = model.Row(1);
    const bool rowSelected = model.SelectedRow() == 1;
    for (std::size_t i = 0; i < poses.size(); ++i) {
        const bool selected = rowSelected && model.SelectedIndex(1) == static_cast<int>(i);
        const int left = context.XOfTime(poses[i].time) - kPoseHalfWidth;
        DrawSprite(painter, selected ? sprites.poseSelectedImage : sprites.poseImage,
                   sprites.poseMask, left - context.scroll, kTimelineSpriteTop,
                   context.VisibleWidth());
    }
}

}  // namespace

CDrawZaziraDavaro::CDrawZaziraDavaro(const QCheckBox* moveAltogether, MessageSink& messages,
                                     QWidget* parent)
    : TimelineCanvasOf("motionTimeline", moveAltogether, messages, parent) {}

bool CDrawZaziraDavaro::Paint(QPainter& painter, const MotionTimeline& model) {
    const TimelineContext& context = model.Context();
    const TimelineSprites* sprites = BeginTimelinePaint(painter, context);
    // Without sprites nothing but what BeginTimelinePaint drew is painted, and the caller learns
    // of it through false.
    if (sprites == nullptr) {
        return false;
    }
    // Option rows are drawn while their row index stays below the context's row count, so a
    // context with fewer rows draws fewer option rows.
    for (int kind = 0; MotionTimeline::OptionRow(kind) < context.Rows(); ++kind) {
        DrawOptionRow(painter, model, kind);
    }
    // The cursor comes after the bars and the poses after the cursor, so the poses stay on top.
    DrawTimeCursor(painter, model, *sprites);
    DrawPoses(painter, model, *sprites);
    return true;
}

}  // namespace zqx
