#pragma once

// CDrawScenarioEditor: the scenario timeline canvas of the "Scenario Editor" pane: the time
// cursor and the scenario's motions as motion boxes over the grid. Its logic is the core's
// ScenarioTimeline, which the canvas owns; the owner runs operations on it through Apply and
// keys its scenario entries by the ids the model hands out. The shared part of the two
// canvases is TimelineCanvas's.
//
// Painting order: the grid, the time cursor, then the motion boxes over it. A box is drawn
// through two images of its size: a mask (black, with the rounded rectangle outlined white and
// filled grey) combined by OR, then a colour image (white, with the rounded rectangle outlined
// (255,152,80) and filled pale yellow, or yellow when selected) combined by AND, so that the grid
// shows through the box in grey. Only the visible part of a box is made into images.

#include "ui/editors/timeline_canvas.h"

namespace zqx {

class CDrawScenarioEditor : public TimelineCanvasOf<ScenarioTimeline> {
    Q_OBJECT

public:
    // Model(), Apply and Restore are TimelineCanvasOf's.
    // moveAltogether: the pane's "Move Motions altogether" check box (read at each move).
    // messages: where the canvas shows the model's messages 99..106 (caption 0, warning icon).
    CDrawScenarioEditor(const QCheckBox* moveAltogether, MessageSink& messages,
                        QWidget* parent = nullptr);

    // Paints the whole canvas (grid and marks of `model`) as the widget does; false when a
    // drawing resource could not be made.
    static bool Paint(QPainter& painter, const ScenarioTimeline& model);

protected:
    bool PaintCanvas(QPainter& painter) const override { return Paint(painter, m_model); }
};

}  // namespace zqx
