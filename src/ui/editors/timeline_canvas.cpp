/*
 * Turns Qt events into calls on the subclass's model, reached only through BaseModel, and reports
 * the outcomes as repaints, ViewChanged, queued Notified signals and messages. A drag runs
 * PressAt, then one model Move per distinct mouse x, then FinishDrag from the release or from a
 * focus-window change; m_lastX links the press to the moves. Replaced is the common tail after any
 * view change. Drawing failures from PaintCanvas are reported once until a paint succeeds again.
 */
#include "ui/editors/timeline_canvas.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "core/base/message_numbers.h"
#include "ui/editors/timeline_painting.h"
#include "ui/editors/timeline_scroll_bar.h"
#include "ui/widgets/message_sink.h"

namespace zqx {

TimelineCanvas::TimelineCanvas(const QCheckBox* moveAltogether, MessageSink& messages,
                               QWidget* parent)
    : QWidget(parent),
      m_moveAltogether(moveAltogether),
      m_messages(messages),
      m_scrollBar(new CDrawScrollBar(this)) {
    setMinimumHeight(kTimelineCanvasMinHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The canvas paints every pixel above its scroll bar.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The deactivation of the canvas's window ends a drag, as a release would.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        // focusWindowChanged fires for every window of the application, so only a change away from
        // this canvas's own window ends the drag.
        if (focus != window()->windowHandle()) {
            FinishDrag();
        }
    });
    connect(m_scrollBar, &CDrawScrollBar::Scrolled, this, [this](int position) {
        // The bar itself supplied the position, so it is not updated back; only the canvas
        // repaints and followers are told.
        BaseModel().Context().scroll = position;
        update();
        emit ViewChanged();
    });
}

void TimelineCanvas::PressAt(QPoint point) {
    BaseModel().Press(point.x(), point.y());
    m_lastX = point.x();
    update();
}

void TimelineCanvas::FinishDrag() {
    TimelineModel& model = BaseModel();
    // A release and a focus change can both arrive for one drag; without this guard the second
    // would call the model's FinishDrag again.
    if (!model.Capturing()) {
        return;
    }
    const DropResult drop = model.FinishDrag();
    update();
    emit ViewChanged();
    if (drop.notice.has_value()) {
        Post(*drop.notice);
    }
    if (drop.message.has_value()) {
        Show(*drop.message);
    }
}

void TimelineCanvas::ZoomIn() {
    if (BaseModel().Context().ZoomIn()) {
        Replaced();
    }
}

void TimelineCanvas::ZoomOut() {
    if (BaseModel().Context().ZoomOut()) {
        Replaced();
    }
}

bool TimelineCanvas::SetCursorTime(int time) {
    // A negative result from the model means the time was refused; nothing repaints and no signal
    // goes out.
    if (BaseModel().SetCursorTime(time) < 0) {
        return false;
    }
    update();
    emit ViewChanged();
    return true;
}

TimelineResult TimelineCanvas::Finish(const TimelineResult& result) {
    if (result.message.has_value()) {
        Show(*result.message);
    }
    // The result goes back unchanged, so Apply can hand it to the owner.
    Replaced();
    return result;
}

void TimelineCanvas::Replaced() {
    // The paint would pull a scroll position past the end back anyway; the bar shows it now.
    BaseModel().Context().ClampScroll();
    m_scrollBar->Update(BaseModel().Context());
    update();
    emit ViewChanged();
}

void TimelineCanvas::Show(const TimelineMessage& message) {
    Message shown;
    shown.number = message.number;
    for (const int arg : message.args) {
        shown.args.emplace_back(arg);
    }
    m_messages.Show(shown, MessageIcon::Warning);
}

void TimelineCanvas::Post(const TimelineNotice& notice) {
    // Copied into ints captured by value, so the queued lambda does not depend on the notice,
    // which the caller may have destroyed by then.
    const int first = notice.First();
    const int second = notice.index;
    QMetaObject::invokeMethod(
        this, [this, first, second] { emit Notified(first, second); }, Qt::QueuedConnection);
}

void TimelineCanvas::paintEvent(QPaintEvent* /*event*/) {
    TimelineContext& context = BaseModel().Context();
    const int scroll = context.scroll;
    // Clamping here covers size or model changes that bypassed Replaced; the bar is touched only
    // when the clamp actually moved the position.
    context.ClampScroll();
    if (context.scroll != scroll) {
        m_scrollBar->Update(context);
    }
    QPainter painter(this);
    if (PaintCanvas(painter)) {
        // Resetting the flag lets a later failure be reported again.
        m_drawingFailureShown = false;
    } else {
        ShowDrawingFailure();
    }
}

void TimelineCanvas::ShowDrawingFailure() {
    // Once per failure, and not from inside the paint: a message box runs an event loop, which
    // would paint again.
    if (m_drawingFailureShown) {
        return;
    }
    m_drawingFailureShown = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            Message failure;
            failure.number = kMsgDrawingFailed;
            m_messages.Show(failure, MessageIcon::Error);
        },
        Qt::QueuedConnection);
}

void TimelineCanvas::resizeEvent(QResizeEvent* /*event*/) {
    // The model gets the full height, bar strip included; the painting clips that strip off.
    BaseModel().Context().Resize(width(), height());
    m_scrollBar->setGeometry(0, height() - kTimelineScrollBarHeight, width(),
                             kTimelineScrollBarHeight);
    Replaced();
}

void TimelineCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Ignored, so other buttons propagate to the parent.
        event->ignore();
        return;
    }
    event->accept();
    emit LeftPressed(event->position().toPoint());
}

void TimelineCanvas::mouseMoveEvent(QMouseEvent* event) {
    TimelineModel& model = BaseModel();
    const int x = event->position().toPoint().x();
    // An unchanged x, e.g. a purely vertical move from x=40 to x=40, would give the model the same
    // position again and is dropped.
    if (!(event->buttons() & Qt::LeftButton) || !model.Capturing() || x == m_lastX) {
        return;
    }
    m_lastX = x;
    // A missing check box counts as unchecked.
    const bool altogether = m_moveAltogether != nullptr && m_moveAltogether->isChecked();
    const std::optional<TimelineNotice> notice = model.Move(x, altogether);
    update();
    emit ViewChanged();
    if (notice.has_value()) {
        Post(*notice);
    }
}

void TimelineCanvas::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button leaves a left-button drag running.
    if (event->button() == Qt::LeftButton) {
        FinishDrag();
    }
}

}  // namespace zqx
