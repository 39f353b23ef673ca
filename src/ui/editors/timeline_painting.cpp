#include "ui/editors/timeline_painting.h"

#include <QPainter>
#include <algorithm>
#include <functional>

namespace zqx {

namespace {

// The half width of the cursor's flag head at a row of the sprite: the full width down to row
// 17, then a point narrowing to the line in row 27.
int CursorHalfWidth(int row) {
    constexpr int half = kCursorHalfWidth;
    constexpr int pointTop = 18;
    if (row < pointTop) {
        return half;
    }
    if (row < kCursorFlagRows) {
        return (kCursorFlagRows - 1 - row) * half / (kCursorFlagRows - 1 - pointTop);
    }
    return 0;
}

// The half width of a pose marker at a row: the line down to the head, then the pentagon's
// point widening to the full width, which it keeps to the bottom.
int PoseHalfWidth(int row) {
    constexpr int half = kPoseHalfWidth;
    constexpr int shoulder = kPoseHeadTop + 15;  // the first row of full width
    if (row < kPoseHeadTop) {
        return 0;
    }
    if (row < shoulder) {
        return (row - kPoseHeadTop) * half / (shoulder - kPoseHeadTop);
    }
    return half;
}

// A sprite image (colour inside, black outside) of `width` x the sprite height, symmetric about its
// centre column, from the half width of each row.
QImage SpriteImage(int width, const std::function<int(int)>& halfWidth, const QColor& inside,
                   const QColor& outside) {
    QImage image(width, kTimelineSpriteHeight, QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    image.fill(outside);
    const int centre = width / 2;
    const QRgb colour = inside.rgb();
    for (int row = 0; row < kTimelineSpriteHeight; ++row) {
        const int half = halfWidth(row);
        for (int x = centre - half; x <= centre + half; ++x) {
            image.setPixel(x, row, colour);
        }
    }
    return image;
}

QImage SpriteMask(int width, const std::function<int(int)>& halfWidth) {
    return SpriteImage(width, halfWidth, Qt::black, Qt::white);
}

}  // namespace

void TimelineGrid::Paint(QPainter& painter, const TimelineContext& context) {
    const int height = context.clientHeight;
    const int scroll = context.scroll;
    const TimelineGridLines lines = GridLinesFor(context, height);
    painter.fillRect(0, 0, context.VisibleWidth(), height, timeline_colour::kGridBackground);
    painter.setPen(QPen(timeline_colour::kGridLine, 0));
    for (const int x : lines.major) {
        painter.drawLine(x - scroll, lines.majorTop, x - scroll, lines.majorBottom);
    }
    for (const int x : lines.minor) {
        painter.drawLine(x - scroll, lines.minorTop, x - scroll, lines.minorBottom);
    }
    painter.drawLine(lines.ends[0] - scroll, lines.centreY, lines.ends[1] - scroll, lines.centreY);
    // The end bars: a 3-pixel pen centred on the line.
    for (const int x : lines.ends) {
        painter.fillRect(x - 1 - scroll, lines.endTop, 3, lines.endBottom - lines.endTop + 1,
                         timeline_colour::kGridLine);
    }
}

bool TimelineSprites::Ok() const {
    return !cursorImage.isNull() && !cursorMask.isNull() && !poseImage.isNull() &&
           !poseSelectedImage.isNull() && !poseMask.isNull();
}

const TimelineSprites& TimelineSprites::Shared() {
    static const TimelineSprites sprites = [] {
        TimelineSprites s;
        s.cursorImage =
            SpriteImage(kCursorWidth, CursorHalfWidth, timeline_colour::kCursor, Qt::black);
        s.cursorMask = SpriteMask(kCursorWidth, CursorHalfWidth);
        s.poseImage = SpriteImage(kPoseWidth, PoseHalfWidth, timeline_colour::kPose, Qt::black);
        s.poseSelectedImage =
            SpriteImage(kPoseWidth, PoseHalfWidth, timeline_colour::kPoseSelected, Qt::black);
        s.poseMask = SpriteMask(kPoseWidth, PoseHalfWidth);
        return s;
    }();
    return sprites;
}

bool MarkVisible(int screenLeft, int width, int visibleWidth) {
    return screenLeft + width >= 0 && screenLeft <= visibleWidth;
}

void DrawSprite(QPainter& painter, const QImage& image, const QImage& mask, int screenLeft, int top,
                int visibleWidth) {
    if (!MarkVisible(screenLeft, image.width(), visibleWidth)) {
        return;
    }
    CombineImages(painter, screenLeft, top, mask, QPainter::RasterOp_SourceAndDestination, image,
                  QPainter::RasterOp_SourceOrDestination);
}

void CombineImages(QPainter& painter, int x, int y, const QImage& first,
                   QPainter::CompositionMode firstMode, const QImage& second,
                   QPainter::CompositionMode secondMode) {
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(firstMode);
    painter.drawImage(x, y, first);
    painter.setCompositionMode(secondMode);
    painter.drawImage(x, y, second);
    painter.setCompositionMode(mode);
}

void DrawTimeCursor(QPainter& painter, const TimelineModel& model, const TimelineSprites& sprites) {
    const TimelineContext& context = model.Context();
    const int left = context.XOfTime(model.Cursor().time) - kCursorHalfWidth;
    DrawSprite(painter, sprites.cursorImage, sprites.cursorMask, left - context.scroll,
               kTimelineSpriteTop, context.VisibleWidth());
}

const TimelineSprites* BeginTimelinePaint(QPainter& painter, const TimelineContext& context) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(0, 0, context.VisibleWidth(),
                        std::max(0, context.clientHeight - kTimelineScrollBarHeight));
    TimelineGrid::Paint(painter, context);
    const TimelineSprites& sprites = TimelineSprites::Shared();
    return sprites.Ok() ? &sprites : nullptr;
}

}  // namespace zqx
