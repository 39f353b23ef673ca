#pragma once

// What the two timeline canvases paint alike: the grid (TimelineGrid), the sprites of the time
// cursor and the pose markers with their masks (TimelineSprites), the transparent sprite drawing
// and the visibility test. Everything paints with a QPainter in canvas client coordinates, the
// timeline shifted left by the context's scroll position and clipped to the strip above the
// scroll bar, so a canvas paints straight into its backing store (Qt double-buffers it: the
// window never shows a half-painted picture) and a test or a benchmark into a QImage.
//
// Sprites are drawn as the classic masked blit: the monochrome mask (black where the sprite is,
// white elsewhere) is combined with AND, then the image (the sprite's colour on black) with OR,
// so the image's black pixels leave the picture as it was.

#include <QColor>
#include <QImage>
#include <QPainter>

#include "core/editors/timeline_model.h"

namespace zqx {

// The sprites' sizes and places are the core's (timeline_model.h); their pixel art is here.
inline constexpr int kCursorFlagRows = 28;  // the flag head of the cursor
// The first row of a pose marker's pentagonal head: where its hit area starts.
inline constexpr int kPoseHeadTop = kPoseHitTop - kTimelineSpriteTop;

// The smallest canvas that shows its sprites whole above the scroll bar.
inline constexpr int kTimelineCanvasMinHeight =
    kTimelineSpriteTop + kTimelineSpriteHeight + 3 + kTimelineScrollBarHeight;

namespace timeline_colour {
inline const QColor kGridBackground(255, 255, 255);
inline const QColor kGridLine(0, 0, 0);
inline const QColor kCursor(255, 0, 0);
inline const QColor kPose(0, 255, 255);
inline const QColor kPoseSelected(255, 255, 51);
inline const QColor kBarOutline(64, 64, 64);
inline const QColor kBarSelected(255, 255, 0);
inline const QColor kBoxMask(128, 128, 128);
inline const QColor kBoxMaskOutline(255, 255, 255);
inline const QColor kBoxOutline(255, 152, 80);
inline const QColor kBoxFill(255, 255, 192);
inline const QColor kBoxSelected(255, 255, 0);
}  // namespace timeline_colour

// The grid painter: white background, the major and minor lines, the centre line and the two
// 3-pixel end bars of GridLinesFor, for a grid as tall as the canvas.
struct TimelineGrid {
    static void Paint(QPainter& painter, const TimelineContext& context);
};

// The sprite images of the time cursor and the pose markers, made once for the run.
struct TimelineSprites {
    QImage cursorImage;
    QImage cursorMask;
    QImage poseImage;
    QImage poseSelectedImage;
    QImage poseMask;

    // False when an image could not be made.
    bool Ok() const;
    static const TimelineSprites& Shared();
};

// The visibility test of every mark: a mark whose screen left + width < 0 or whose screen left
// lies beyond the visible width is not drawn.
bool MarkVisible(int screenLeft, int width, int visibleWidth);

// Combines two images of one size with the picture at (x, y): `first` with `firstMode`, then
// `second` with `secondMode` (raster operations such as AND and OR).
void CombineImages(QPainter& painter, int x, int y, const QImage& first,
                   QPainter::CompositionMode firstMode, const QImage& second,
                   QPainter::CompositionMode secondMode);

// Draws a sprite transparently (mask AND, image OR) with its top-left at (screenLeft, top),
// unless the visibility test skips it.
void DrawSprite(QPainter& painter, const QImage& image, const QImage& mask, int screenLeft, int top,
                int visibleWidth);

// The time cursor of the model at its time.
void DrawTimeCursor(QPainter& painter, const TimelineModel& model, const TimelineSprites& sprites);

// Begins one paint of a canvas: the clip to the strip above the scroll bar, then the grid. Returns
// the sprites for the marks, or nullptr when they could not be made.
const TimelineSprites* BeginTimelinePaint(QPainter& painter, const TimelineContext& context);

}  // namespace zqx
