#pragma once

// CDrawZaziraDavaro: the motion timeline canvas of the "Motion Editor" pane. It shows the time
// cursor, the motion's keyframes as pose markers and the three option rows (LED 1, LED 2,
// buzzer) with their bars, over the grid, and lets the user select and drag them. Its logic is
// the core's MotionTimeline, which the canvas owns; the owner (the main window's editing
// commands) runs operations on it through Apply and keys its motion data by the ids the model
// hands out. What the shared part of the two canvases does (mouse, scroll bar, zoom, size,
// notices, messages) is TimelineCanvas's.
//
// Painting order: the grid, the option rows 2, 3, 4 (each bar in row order), the time cursor,
// then the pose markers over everything.

#include "ui/editors/timeline_canvas.h"

namespace zqx {

class CDrawZaziraDavaro : public TimelineCanvasOf<MotionTimeline> {
    Q_OBJECT

public:
    // Model(), Apply and Restore are TimelineCanvasOf's.
    // moveAltogether: the pane's "Move Poses altogether" check box (read at each move).
    // messages: where the canvas shows the model's messages 99..106 (caption 0, warning icon).
    CDrawZaziraDavaro(const QCheckBox* moveAltogether, MessageSink& messages,
                      QWidget* parent = nullptr);

    // Paints the whole canvas (grid and marks of `model`) as the widget does; false when a
    // drawing resource could not be made.
    static bool Paint(QPainter& painter, const MotionTimeline& model);

protected:
    bool PaintCanvas(QPainter& painter) const override { return Paint(painter, m_model); }
};

}  // namespace zqx
