#include "ui/editors/scenario_canvas.h"

#include <QPainter>
#include <algorithm>

#include "ui/editors/timeline_painting.h"

namespace zqx {

namespace {

constexpr int kBoxCornerHeight = 35;

// The width of the corner ellipse at a zoom: min(2 zoom + 15, 35).
int BoxCornerWidth(int zoom) {
    return std::min(2 * zoom + 15, kBoxCornerHeight);
}

// One of the two images of a box: `background` with the rounded rectangle of the whole box
// (`boxWidth` x `height`, its left edge `offset` pixels left of the image) outlined and filled.
// The image covers only the visible part of the box.
QImage BoxImage(int width, int height, int offset, int boxWidth, int zoom, const QColor& background,
                const QColor& outline, const QColor& fill) {
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(outline, 0));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(-offset, 0, boxWidth - 1, height - 1),
                            BoxCornerWidth(zoom) / 2.0, kBoxCornerHeight / 2.0, Qt::AbsoluteSize);
    return image;
}

// Draws one box; false when its images could not be made.
bool DrawBox(QPainter& painter, const TimelineContext& context, const TimelineMark& box,
             bool selected) {
    const int left = context.XOfTime(box.time) - context.scroll;
    const int width = context.PixelLength(box.length);
    const int height = context.clientHeight - kMotionBoxBottomGap - kMotionBoxTop;
    if (width <= 0 || height <= 0 || !MarkVisible(left, width, context.VisibleWidth())) {
        return true;
    }
    const int from = std::max(left, 0);
    const int to = std::min(left + width, context.VisibleWidth());
    if (to <= from) {
        return true;
    }
    const int offset = from - left;
    const QImage mask = BoxImage(to - from, height, offset, width, context.zoom, Qt::black,
                                 timeline_colour::kBoxMaskOutline, timeline_colour::kBoxMask);
    const QImage colour = BoxImage(
        to - from, height, offset, width, context.zoom, Qt::white, timeline_colour::kBoxOutline,
        selected ? timeline_colour::kBoxSelected : timeline_colour::kBoxFill);
    if (mask.isNull() || colour.isNull()) {
        return false;
    }
    CombineImages(painter, from, kMotionBoxTop, mask, QPainter::RasterOp_SourceOrDestination,
                  colour, QPainter::RasterOp_SourceAndDestination);
    return true;
}

}  // namespace

CDrawScenarioEditor::CDrawScenarioEditor(const QCheckBox* moveAltogether, MessageSink& messages,
                                         QWidget* parent)
    : TimelineCanvasOf("scenarioTimeline", moveAltogether, messages, parent) {}

bool CDrawScenarioEditor::Paint(QPainter& painter, const ScenarioTimeline& model) {
    const TimelineContext& context = model.Context();
    const TimelineSprites* sprites = BeginTimelinePaint(painter, context);
    if (sprites == nullptr) {
        return false;
    }
    DrawTimeCursor(painter, model, *sprites);
    const std::vector<TimelineMark>& boxes = model.Row(1);
    const bool rowSelected = model.SelectedRow() == 1;
    bool drawn = true;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const bool selected = rowSelected && model.SelectedIndex(1) == static_cast<int>(i);
        drawn = DrawBox(painter, context, boxes[i], selected) && drawn;
    }
    return drawn;
}

}  // namespace zqx
