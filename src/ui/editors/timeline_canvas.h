#pragma once

// TimelineCanvas: what the motion canvas (CDrawZaziraDavaro) and the scenario canvas
// (CDrawScenarioEditor) share as widgets. A canvas owns its timeline model (core), its scroll bar
// and nothing else; everything it decides comes from the model, and it paints from the model.
//
// Mouse: a left press is reported with LeftPressed and goes no further; the owner selects its
// pane's editing mode and, when the press goes on to the canvas, calls PressAt. The canvas then
// holds Qt's implicit mouse grab until the release, so the moves with the left button down
// reach it (Move on the model, one repaint per move) and the release ends the drag (FinishDrag).
// The deactivation of its window ends a drag too (FinishDrag). A notice of the model is
// emitted queued (Notified), so the owner handles it after the canvas's event handler has
// returned; a message of the model is shown through the MessageSink (caption message 0, warning
// icon).
//
// View: the canvas follows its own size (the model's Resize keeps zoom and relative scroll),
// the zoom buttons and its scroll bar. ViewChanged tells whatever follows the canvas's time scale
// that the view or the marks changed.

#include <QPoint>
#include <QWidget>
#include <functional>

#include "core/editors/timeline_model.h"

class QCheckBox;
class QPainter;

namespace zqx {

class CDrawScrollBar;
class MessageSink;

class TimelineCanvas : public QWidget {
    Q_OBJECT

public:
    // The owner forwards a left press (canvas coordinates) once it has selected the pane's mode.
    void PressAt(QPoint point);
    // Ends a drag as the button release does; the owner calls it when its window is deactivated.
    void FinishDrag();
    void ZoomIn();
    void ZoomOut();
    // Playback moves the cursor; false when the time lies outside the timeline.
    bool SetCursorTime(int time);

    CDrawScrollBar* ScrollBar() const { return m_scrollBar; }

signals:
    // A left-button press on the canvas (canvas coordinates). The owner decides (mode selection,
    // refusal while trimming) and calls PressAt when the press goes on to the canvas.
    void LeftPressed(QPoint point);
    // The notification (TimelineNotice::First(), index), delivered queued.
    void Notified(int first, int second);
    // The view changed (zoom, scroll, size) or the marks or the cursor changed.
    void ViewChanged();

protected:
    TimelineCanvas(const QCheckBox* moveAltogether, MessageSink& messages, QWidget* parent);

    // The model of the subclass, as the shared part works on it.
    virtual TimelineModel& BaseModel() = 0;
    const TimelineModel& BaseModel() const {
        return const_cast<TimelineCanvas*>(this)->BaseModel();
    }
    // Paints the grid and the marks of the model; false when a drawing resource could not be
    // made.
    virtual bool PaintCanvas(QPainter& painter) const = 0;

    // After an operation of the owner: its message, the scroll bar, a repaint, ViewChanged.
    TimelineResult Finish(const TimelineResult& result);
    // After the model or its view changed (undo, redo, a new lay-out, zoom, size): scroll bar,
    // repaint, ViewChanged.
    void Replaced();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Show(const TimelineMessage& message);
    void Post(const TimelineNotice& notice);
    void ShowDrawingFailure();

    const QCheckBox* m_moveAltogether;
    MessageSink& m_messages;
    CDrawScrollBar* m_scrollBar;
    int m_lastX = 0;  // of the press or the last move that reached the model
    bool m_drawingFailureShown = false;
};

// The part of a canvas typed by its model: the model it owns, the owner's operations on it and the
// restore of an undo, redo or new lay-out.
template <typename ModelType>
class TimelineCanvasOf : public TimelineCanvas {
public:
    const ModelType& Model() const { return m_model; }

    // Runs an operation on the model, shows its message when it has one, repaints and updates
    // the scroll bar; returns the operation's result.
    TimelineResult Apply(const std::function<TimelineResult(ModelType&)>& operation) {
        return Finish(operation(m_model));
    }

    // Undo/redo and a new lay-out: takes the marks, selection, id counters and pending length of
    // `model`, keeps this canvas's view (size, zoom, scroll, cursor time); repaints.
    void Restore(const ModelType& model) {
        const TimelineContext view = m_model.Context();
        const int cursorTime = m_model.GetCursorTime();
        m_model = model;
        TimelineContext& context = m_model.Context();
        const auto ids = context.idCounters;
        const int pendingLength = context.pendingLength;
        context = view;
        context.idCounters = ids;
        context.pendingLength = pendingLength;
        // The cursor mark follows the view's cursor time.
        m_model.SetCursorTime(cursorTime);
        Replaced();
    }

protected:
    TimelineCanvasOf(const char* name, const QCheckBox* moveAltogether, MessageSink& messages,
                     QWidget* parent)
        : TimelineCanvas(moveAltogether, messages, parent), m_model(width(), height()) {
        setObjectName(QString::fromLatin1(name));
        Replaced();
    }

    TimelineModel& BaseModel() override { return m_model; }

    ModelType m_model;
};

}  // namespace zqx
