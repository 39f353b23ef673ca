#pragma once

// ServoCurveStrip: the strip under the motion canvas that draws, for the servos selected in the
// servo list, each servo's angle over the motion's time as playback shows it (SampleServoCurves,
// core), on the canvas's own time scale and scroll. It marks the keyframes, draws each servo's
// limits in its colour and names the servos in a legend; the time cursor is drawn as on the
// canvas. The motion pane holds it, hidden until the user switches it on.
//
// It is fed through setters: SetMotion (by the main window after every change of the motion, the
// project or a pose file: it keeps a copy of the motion and the servo table and reads the poses
// the motion names), SetServoRows (the servo list's selection) and SetView (the canvas's
// TimelineContext and where the canvas's left edge lies in the strip, at every change of its
// view or marks). While hidden it only keeps what it was given and samples when it is shown.

#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "core/editors/servo_curves.h"
#include "core/editors/timeline_context.h"
#include "core/model/motion_data.h"
#include "core/model/project_data.h"
#include "core/model/servo_table.h"

class QPainter;

namespace zqx {

// The colour of the n-th curve of the strip.
QColor CurveColor(int n);

// Paints the strip's picture into `area`: curves, limits, keyframes, cursor and legend of
// `curves` on the time scale of `context`, the canvas's left edge lying at area x `xOffset` (so
// time t is drawn at xOffset + XOfTime(t) - scroll, right under the canvas's mark of t).
// `note` (when not empty) is written in the middle instead of or, with curves, below them.
void PaintServoCurves(QPainter& painter, const QRect& area, const ServoCurves& curves,
                      const TimelineContext& context, int xOffset, const QString& note);

class ServoCurveStrip : public QWidget {
    Q_OBJECT

public:
    explicit ServoCurveStrip(QWidget* parent = nullptr);

    // The motion to draw with the project's servo table and folder (copied; nullptr for none).
    void SetMotion(const CProjectData* project, const CMotionData* motion);
    // The servo-table rows to draw, in this order.
    void SetServoRows(std::vector<int> rows);
    // The canvas's time scale and scroll; the canvas's left edge lies at strip x `xOffset`.
    void SetView(const TimelineContext& context, int xOffset);

    // What the strip draws (sampled on demand).
    const ServoCurves& Curves();
    // The note the strip shows (empty when none).
    QString Note();
    const TimelineContext& View() const { return m_context; }
    int ViewOffset() const { return m_xOffset; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Resample();

    // A copy of what the main window holds, taken at SetMotion.
    std::optional<CMotionData> m_motion;
    CServoTable m_servos;
    std::filesystem::path m_folder;
    std::vector<int> m_rows;
    bool m_posesStale = true;   // the poses are read again before the next sampling
    bool m_curvesStale = true;  // the curves are sampled again before the next paint
    MotionPoses m_poses;
    ServoCurves m_curves;
    TimelineContext m_context;
    int m_xOffset = 0;
};

}  // namespace zqx
