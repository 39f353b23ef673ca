/*
 * Draws, under the motion canvas, the angle over time of each servo chosen in the servo list, and
 * caches what it draws. The setters keep copies of the motion, servo table and folder, the chosen
 * rows and the canvas's view. They only mark state stale and schedule a repaint. At paint time
 * Curves reads the poses again if needed and resamples. PaintServoCurves then draws the grid
 * lines, dashed limits, simplified curves with keyframe dots, cursor, legend and note, using the
 * canvas's own x mapping so that time t sits under the canvas's mark of t.
 */
#include "ui/editors/servo_curve_strip.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/base/captions.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

namespace {

// Used both as the minimum height and as the height in sizeHint; the vertical size policy is
// Fixed.
constexpr int kStripHeight = 150;
constexpr int kLegendHeight = 18;  // the legend's row above the plot
constexpr int kPlotMargin = 6;     // above and below the plot
constexpr double kDotRadius = 3.0;
const QColor kKeyframeLine(170, 170, 170);
const QColor kZeroLine(215, 215, 215);
const QColor kCursorLine(255, 0, 0);
const QColor kAxisText(110, 110, 110);

// The angle span of the plot: every limit and every sample of the curves, with a margin.
struct AngleSpan {
    // The span is in tenths of a degree, so with no curves the plot runs from +1.0 to -1.0
    // degrees.
    double high = 10.0;
    double low = -10.0;
};

// The first value taken sets both low and high (the `any` flag), so 0 is not forced into the span.
// A span under 20 tenths is widened by 10 on each side, and 4% is then added at both ends. This
// keeps high above low, so yOf never divides by zero. Example: values -300..300 give a margin of
// 24, so the span is 324 / -324. All values at 50 give 60 / 40, then 60.8 / 39.2.
AngleSpan SpanOf(const ServoCurves& curves) {
    int low = 0;
    int high = 0;
    bool any = false;
    const auto take = [&](int tenths) {
        low = any ? std::min(low, tenths) : tenths;
        high = any ? std::max(high, tenths) : tenths;
        any = true;
    };
    for (const ServoCurve& curve : curves.curves) {
        take(curve.range.low);
        take(curve.range.high);
        for (const int tenths : curve.tenths) {
            if (tenths != kNoSample) {
                take(tenths);
            }
        }
    }
    if (!any) {
        return {};
    }
    if (high - low < 20) {
        high += 10;
        low -= 10;
    }
    const double margin = (high - low) * 0.04;
    return {high + margin, low - margin};
}

// The points of a run that a line through the others passes within kSimplifyTolerance pixels of
// are left out (Ramer-Douglas-Peucker): between keyframes playback moves a servo at a steady
// speed, so a run drawn tick by tick is a few straight pieces, and drawing those pieces instead of
// every tick gives the same picture at a fraction of the cost.
constexpr double kSimplifyTolerance = 0.25;

// Finds the point between `first` and `last` farthest from the chord through them. If it lies
// beyond the tolerance, that point is marked and both halves are handled the same way. The caller
// marks the two ends.
void KeepFarPoints(const QPolygonF& points, int first, int last, std::vector<bool>& keep) {
    if (last - first < 2) {
        return;
    }
    const QPointF a = points[first];
    const QPointF b = points[last];
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double length = std::hypot(dx, dy);
    int farthest = -1;
    // Starting at the tolerance means a point is marked only when it lies more than 0.25 px off
    // the chord.
    double distance = kSimplifyTolerance;
    for (int i = first + 1; i < last; ++i) {
        const QPointF p = points[i];
        // The cross product divided by the chord length is the distance from the line through a
        // and b. Example: a=(0,0), b=(10,0), p=(5,1) gives |0 - 10*1| / 10 = 1, which is kept.
        // When a and b coincide, the plain distance from a is used instead.
        const double d = length > 0 ? std::abs(dy * (p.x() - a.x()) - dx * (p.y() - a.y())) / length
                                    : std::hypot(p.x() - a.x(), p.y() - a.y());
        if (d > distance) {
            distance = d;
            farthest = i;
        }
    }
    if (farthest >= 0) {
        keep[static_cast<std::size_t>(farthest)] = true;
        KeepFarPoints(points, first, farthest, keep);
        KeepFarPoints(points, farthest, last, keep);
    }
}

// Fewer than three points are returned unchanged. Otherwise the first and last points are always
// kept, and the kept points stay in their original order.
QPolygonF Simplified(const QPolygonF& points) {
    if (points.size() < 3) {
        return points;
    }
    std::vector<bool> keep(static_cast<std::size_t>(points.size()), false);
    keep.front() = true;
    keep.back() = true;
    KeepFarPoints(points, 0, static_cast<int>(points.size()) - 1, keep);
    QPolygonF kept;
    for (int i = 0; i < points.size(); ++i) {
        if (keep[static_cast<std::size_t>(i)]) {
            kept << points[i];
        }
    }
    return kept;
}

// A colour mixed with white (opaque, so that long dashed lines stay cheap to draw).
QColor Faded(const QColor& color, double amount) {
    // Each channel moves toward 255 by `amount`, truncated. Example: 0 with 0.45 gives 114
    // (114.75), and 255 stays 255.
    const auto mix = [amount](int c) { return static_cast<int>(c + (255 - c) * amount); };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

QString DegreesText(double tenths) {
    char text[16];
    // The sign is always written. Example: a span high of 324 tenths prints "+32.4".
    std::snprintf(text, sizeof text, "%+.1f", tenths / 10.0);
    return QString::fromLatin1(text);
}

}  // namespace

QColor CurveColor(int n) {
    static const std::array<QColor, 8> kColors{
        QColor(31, 119, 180), QColor(255, 127, 14),  QColor(44, 160, 44),  QColor(148, 103, 189),
        QColor(140, 86, 75),  QColor(227, 119, 194), QColor(23, 190, 207), QColor(188, 189, 34),
    };
    // The colours repeat every eight curves. The legend swatch and the curve of curve n both call
    // this, so they always match.
    return kColors[static_cast<std::size_t>(n) % kColors.size()];
}

void PaintServoCurves(QPainter& painter, const QRect& area, const ServoCurves& curves,
                      const TimelineContext& context, int xOffset, const QString& note) {
    // Clip, pens, fonts, brush and render hints changed below are all undone by the restore at the
    // end.
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, Qt::white);
    const QFont normal = painter.font();
    // The plot lies below the legend row and a margin, with the same margin at the bottom.
    // Example: an area 150 high gives a plot 120 high starting 24 px down. The height is never
    // less than 1.
    const QRect plot(area.left(), area.top() + kLegendHeight + kPlotMargin, area.width(),
                     std::max(1, area.height() - kLegendHeight - 2 * kPlotMargin));
    const auto xOf = [&](std::int32_t time) {
        return double(area.left() + xOffset + context.XOfTime(time) - context.scroll);
    };
    const AngleSpan span = SpanOf(curves);
    // span.high maps to the plot's top and span.low to its bottom. Example: with a span of ±10 and
    // a height of 120, tenths 0 lands 60 px down.
    const auto yOf = [&](double tenths) {
        return plot.top() + (span.high - tenths) * plot.height() / (span.high - span.low);
    };
    // Lines along the timeline are drawn over its visible part only.
    const double timelineLeft = std::max(xOf(0), double(area.left()));
    const double timelineRight = std::min(xOf(context.EndTime()), double(area.right()));

    // The times the strip shows, one tick beyond each side so that the lines run to the edges.
    const int firstVisible = context.TimeOfX(context.scroll - xOffset) - 1;
    const int lastVisible = context.TimeOfX(context.scroll - xOffset + area.width()) + 1;
    const std::int32_t from = std::max(curves.start, firstVisible);
    const std::int32_t to = std::min(curves.end, lastVisible);

    if (!curves.curves.empty()) {
        // The zero line is drawn only when 0 lies inside the span.
        if (span.low < 0 && span.high > 0) {
            painter.setPen(QPen(kZeroLine, 1));
            painter.drawLine(QPointF(timelineLeft, yOf(0)), QPointF(timelineRight, yOf(0)));
        }
        painter.setPen(QPen(kKeyframeLine, 1, Qt::DotLine));
        for (const std::int32_t time : curves.keyframes) {
            if (time >= from && time <= to) {
                painter.drawLine(QPointF(xOf(time), plot.top()), QPointF(xOf(time), plot.bottom()));
            }
        }
        painter.setPen(kAxisText);
        QFont small = painter.font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        painter.setFont(small);
        // The top label's baseline is one ascent below the plot top so that it sits inside the
        // plot. The bottom label sits on the plot's bottom edge.
        painter.drawText(QPointF(area.left() + 2, plot.top() + painter.fontMetrics().ascent()),
                         DegreesText(span.high));
        painter.drawText(QPointF(area.left() + 2, plot.bottom() - 1), DegreesText(span.low));
    }

    for (std::size_t n = 0; n < curves.curves.size(); ++n) {
        const ServoCurve& curve = curves.curves[n];
        const QColor color = CurveColor(static_cast<int>(n));
        // The limits across the whole timeline, dashed.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Faded(color, 0.45), 1, Qt::DashLine));
        for (const int tenths : {curve.range.low, curve.range.high}) {
            painter.drawLine(QPointF(timelineLeft, yOf(tenths)),
                             QPointF(timelineRight, yOf(tenths)));
        }
        // The curve, one line per run of samples, drawn as separate pieces (Qt strokes a set of
        // square-ended lines many times faster than a polyline or round ends); the pieces meet
        // at the keyframes, where the dots cover the joints.
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(color, 2));
        QPolygonF run;
        QVector<QLineF> pieces;
        // Draws the run collected so far as straight pieces after simplification. A lone sample
        // becomes a 2 px point. The run is emptied either way.
        const auto flush = [&] {
            if (run.size() > 1) {
                const QPolygonF points = Simplified(run);
                pieces.clear();
                for (int i = 1; i < points.size(); ++i) {
                    pieces << QLineF(points[i - 1], points[i]);
                }
                painter.drawLines(pieces);
            } else if (run.size() == 1) {
                painter.drawPoint(run.front());
            }
            run.clear();
        };
        // Every tick in the visible range is sampled. A tick without a sample ends the current
        // run, so gaps are never bridged by a line.
        for (std::int32_t time = from; time <= to; ++time) {
            const int tenths = curve.At(time, curves.start);
            if (tenths == kNoSample) {
                flush();
            } else {
                run << QPointF(xOf(time), yOf(tenths));
            }
        }
        flush();
        // The keyframes on the curve.
        painter.setPen(QPen(color.darker(130), 1));
        painter.setBrush(color);
        // Dots are drawn only for keyframes that have a sample and lie in the visible range.
        for (const std::int32_t time : curves.keyframes) {
            const int tenths = curve.At(time, curves.start);
            if (tenths != kNoSample && time >= from && time <= to) {
                painter.drawEllipse(QPointF(xOf(time), yOf(tenths)), kDotRadius, kDotRadius);
            }
        }
        // Clears the dot brush so that it does not carry over to the next curve's drawing.
        painter.setBrush(Qt::NoBrush);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);

    // The time cursor, as the canvas shows it.
    painter.setPen(QPen(kCursorLine, 1));
    // The cursor spans the whole area, legend row included, while keyframe lines span only the
    // plot.
    const double cursor = xOf(context.cursorTime);
    painter.drawLine(QPointF(cursor, area.top()), QPointF(cursor, area.bottom()));

    // The legend: a swatch and the servo's tag and name for each curve.
    painter.setFont(normal);
    const QFontMetrics metrics = painter.fontMetrics();
    // Legend entries run left to right: a 10 px swatch, a 4 px gap, the label, then 12 px. There
    // is no wrapping, so entries past the right edge are cut off by the clip rectangle.
    int x = area.left() + 4;
    // With a legend row 18 high, the swatch starts 6 px below the area top, and the label's
    // baseline is 9 px lower.
    const int swatchTop = area.top() + (kLegendHeight - 10) / 2 + 2;
    for (std::size_t n = 0; n < curves.curves.size(); ++n) {
        const ServoCurve& curve = curves.curves[n];
        painter.fillRect(QRect(x, swatchTop, 10, 10), CurveColor(static_cast<int>(n)));
        const QString label = FromBytes(curve.tag) + QLatin1Char(' ') + FromBytes(curve.part);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(x + 14, swatchTop + 10 - 1), label);
        x += 14 + metrics.horizontalAdvance(label) + 12;
    }

    if (!note.isEmpty()) {
        painter.setPen(kAxisText);
        // With no curves the note is centred in the plot. Otherwise it goes in the bottom-right
        // corner, inset 4 px.
        const int flags =
            curves.curves.empty() ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignBottom;
        painter.drawText(plot.adjusted(4, 0, -4, 0), flags, note);
    }
    painter.restore();
}

ServoCurveStrip::ServoCurveStrip(QWidget* parent) : QWidget(parent) {
    setObjectName("servoCurveStrip");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(kStripHeight);
    // paintEvent fills the whole rect white, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize ServoCurveStrip::sizeHint() const {
    return QSize(400, kStripHeight);
}

// Copies are taken only when the project, the motion and its servo table all exist; otherwise all
// three are emptied. Both flags are set, so the next Curves call reads the pose files again.
void ServoCurveStrip::SetMotion(const CProjectData* project, const CMotionData* motion) {
    if (project != nullptr && motion != nullptr && project->ServoTable() != nullptr) {
        m_motion = *motion;
        m_servos = *project->ServoTable();
        m_folder = project->ProjectFolder();
    } else {
        m_motion.reset();
        m_servos = CServoTable();
        m_folder.clear();
    }
    m_posesStale = true;
    m_curvesStale = true;
    update();
}

// Only the curves go stale. The poses depend on the motion alone, so they are not read again.
void ServoCurveStrip::SetServoRows(std::vector<int> rows) {
    m_rows = std::move(rows);
    m_curvesStale = true;
    update();
}

// Sampling does not use the view, so a scroll or zoom only repaints and leaves the cache as it is.
void ServoCurveStrip::SetView(const TimelineContext& context, int xOffset) {
    m_context = context;
    m_xOffset = xOffset;
    update();
}

// Pose files are read again only when the motion changed. Without a motion, poses and curves are
// both emptied. Either way both flags are cleared afterwards.
void ServoCurveStrip::Resample() {
    if (!m_motion) {
        m_poses.clear();
        m_curves = ServoCurves();
    } else {
        if (m_posesStale) {
            m_poses = ReadMotionPoses(*m_motion, m_folder);
        }
        m_curves = SampleServoCurves(*m_motion, m_servos, m_rows, m_poses);
    }
    m_posesStale = false;
    m_curvesStale = false;
}

// Non-const because it may refill the cache. A paint calls it twice (once through Note), and the
// second call is a cache hit.
const ServoCurves& ServoCurveStrip::Curves() {
    if (m_curvesStale || m_posesStale) {
        Resample();
    }
    return m_curves;
}

// NotPlayable always shows its caption. PoseUnreadable adds the pose's name only when some curve
// was sampled; with no curves it falls through to the no-servo caption. Ok with curves gives no
// note.
QString ServoCurveStrip::Note() {
    const ServoCurves& curves = Curves();
    switch (curves.status) {
        case ServoCurvesStatus::NotPlayable:
            return Caption(caption::kCurvesNotPlayable);
        case ServoCurvesStatus::PoseUnreadable:
            if (!curves.curves.empty()) {
                return Caption(caption::kCurvesPoseUnreadable) + QLatin1Char(' ') +
                       FromBytes(curves.unreadablePose);
            }
            break;
        case ServoCurvesStatus::Ok:
            break;
    }
    return curves.curves.empty() ? Caption(caption::kCurvesNoServo) : QString();
}

void ServoCurveStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QString note = Note();
    PaintServoCurves(painter, rect(), Curves(), m_context, m_xOffset, note);
}

}  // namespace zqx
