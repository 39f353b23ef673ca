/*
 * Keeps the horizontal bar in step with the canvas's context and turns the user's slider actions
 * into the core's scroll requests. Update copies a ScrollBarState from the context into the bar's
 * range, page and position. OnAction maps each action to a request, lets Scroll work out the new
 * position from that stored state, and reports it with Scrolled. Both methods share m_state, so
 * Scroll always works on the bounds of the last Update.
 */
#include "ui/editors/timeline_scroll_bar.h"

#include <optional>

namespace zqx {

namespace {

// Any action with no request here, SliderNoAction among them, yields nothing. OnAction then leaves
// the slider where Qt put it and reports nothing.
std::optional<ScrollRequest> RequestOf(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return ScrollRequest::LineLeft;
        case QAbstractSlider::SliderSingleStepAdd:
            return ScrollRequest::LineRight;
        case QAbstractSlider::SliderPageStepSub:
            return ScrollRequest::PageLeft;
        case QAbstractSlider::SliderPageStepAdd:
            return ScrollRequest::PageRight;
        case QAbstractSlider::SliderToMinimum:
            return ScrollRequest::Leftmost;
        case QAbstractSlider::SliderToMaximum:
            return ScrollRequest::Rightmost;
        case QAbstractSlider::SliderMove:
            return ScrollRequest::Track;
        default:
            return std::nullopt;
    }
}

}  // namespace

CDrawScrollBar::CDrawScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    setObjectName(QStringLiteral("timelineScrollBar"));
    // Qt has applied the action to the slider position when actionTriggered arrives, and takes
    // the position set here as the new value.
    connect(this, &QAbstractSlider::actionTriggered, this, &CDrawScrollBar::OnAction);
}

void CDrawScrollBar::Update(const TimelineContext& context) {
    m_state = ScrollBarFor(context, context.VisibleWidth());
    // While the bar takes the context's values, the blocker keeps setRange and setValue from
    // emitting the bar's own signals, so an update from the canvas is not reported back as a user
    // scroll.
    const QSignalBlocker blocker(this);
    setRange(m_state.minimum, m_state.Limit());
    setPageStep(m_state.page);
    // One arrow click moves the slider 100 units of the range before Scroll works out the request.
    setSingleStep(100);
    setValue(m_state.position);
    setEnabled(m_state.arrowsEnabled);
}

void CDrawScrollBar::OnAction(int action) {
    const std::optional<ScrollRequest> request = RequestOf(action);
    if (!request.has_value()) {
        return;
    }
    // Scroll gets the position Qt has already moved the slider to, which the thumb's Track request
    // needs. The result goes back to m_state and to the slider, so the next action starts from it.
    const int position = Scroll(m_state, *request, sliderPosition());
    m_state.position = position;
    setSliderPosition(position);
    emit Scrolled(position);
}

}  // namespace zqx
