#pragma once

// CDrawScrollBar: the horizontal scroll bar of a timeline canvas, a child of the canvas over the
// full width of its bottom strip. Its range is 0 .. the timeline's total width, its page its own
// width, its position the canvas's scroll position (ScrollBarFor). Every request of the user
// (arrows, page clicks, the thumb, the wheel, the ends) is worked out by the core's Scroll, and
// the result is reported with Scrolled for the canvas to take as its scroll position.
//
// At zoom 1 the whole timeline fits the canvas: the arrows are to do nothing. A QScrollBar cannot
// disable one arrow, so the bar as a whole is disabled there (the arrows show greyed, and the
// thumb fills the track anyway since the range is empty).

#include <QScrollBar>

#include "core/editors/timeline_context.h"

namespace zqx {

class CDrawScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit CDrawScrollBar(QWidget* parent);

    // Takes range, page, position and the arrows' state from the canvas's context.
    void Update(const TimelineContext& context);
    const ScrollBarState& State() const { return m_state; }

signals:
    // The position a scroll request ended at.
    void Scrolled(int position);

private:
    void OnAction(int action);

    ScrollBarState m_state;
};

}  // namespace zqx
