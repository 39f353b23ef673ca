/*
 * Draws a vector picture of the remote controller for each model and works out where each input's
 * selector and input point lie on it. Selector places come from one table of "HVD-J22" positions;
 * on the "HVD-J26" ControllerSelectorRect moves the four shoulder selectors sideways by dialog
 * units turned into pixels. GeometryOf gives each model's part positions, and both
 * ControllerInputPoint and paintEvent read them, so the leader lines land on the drawn parts.
 * paintEvent draws the background, then the shoulders, the body and the small parts, and finally
 * one leader line per input the model has. The line runs from the selector's facing side to the
 * input point and stops at InputRadius.
 */
#include "ui/windows/controller_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>

#include "ui/widgets/qt_text.h"

namespace zqx {

namespace {

// Input indexes (the order in which the project stores the assignments).
enum Input : int {
    // These values index the rows of kSelectorPlaces and are passed to ControllerInputName and
    // ModelHasInput, so their order and the table's rows must stay in step.
    kF1 = 0,
    kMode = 1,
    kF2 = 2,
    kSelect = 3,
    kStart = 4,
    kLeftStick = 5,
    kRightStick = 6,
    kL1 = 7,
    kR1 = 8,
    kL2 = 9,
    kR2 = 10,
    kL3 = 11,
    kR3 = 12,
    kButton2 = 13,
    kButton3 = 14,
    kButton1 = 15,
    kButton4 = 16,
    kUp = 17,
    kRight = 18,
    kLeft = 19,
    kDown = 20,
    kStickUp = 21,
    kStickLeft = 22,
    kStickRight = 23,
    kStickDown = 24,
};

constexpr int kSelectorWidth = 140;
constexpr int kSelectorHeight = 22;
constexpr int kLeftColumn = 8;
// 903 - 140 - 8 = 755, so a right-column selector ends 8 pixels from the picture's right edge,
// mirroring the 8-pixel left column.
constexpr int kRightColumn = kControllerPictureWidth - kSelectorWidth - 8;

// The selectors' places on the "HVD-J22" picture (left, top), by input index.
constexpr std::array<std::array<int, 2>, kControllerInputCount> kSelectorPlaces{{
    {296, 34},            // F1
    {382, 6},             // MODE
    {468, 34},            // F2
    {296, 62},            // SELECT
    {468, 62},            // START
    {kLeftColumn, 290},   // Left Stick
    {kRightColumn, 262},  // Right Stick
    {150, 34},            // L1
    {614, 34},            // R1
    {150, 6},             // L2
    {614, 6},             // R2
    {kLeftColumn, 346},   // L3
    {kRightColumn, 290},  // R3
    {kRightColumn, 158},  // 2
    {kRightColumn, 186},  // 3
    {kRightColumn, 130},  // 1
    {kRightColumn, 214},  // 4
    {kLeftColumn, 130},   // Up
    {kLeftColumn, 186},   // Right
    {kLeftColumn, 158},   // Left
    {kLeftColumn, 214},   // Down
    {kLeftColumn, 262},   // Left Stick Up
    {kLeftColumn, 318},   // Left Stick Left
    {kLeftColumn, 374},   // Left Stick Right
    {kLeftColumn, 402},   // Left Stick Down
}};

// Where the parts of a controller are drawn.
struct Geometry {
    // Centres of the d-pad, the face-button cluster and the small buttons, in picture pixels; the
    // shoulders are rectangles because they are drawn as rounded bars.
    QPointF dpad;
    QPointF face;
    QPointF mode;
    QPointF select;
    QPointF start;
    QPointF leftStick;
    QPointF rightStick;
    QRectF l2;
    QRectF l1;
    QRectF r2;
    QRectF r1;
    // When false, paintEvent skips F1 and F2, and f1 and f2 keep their default point (0, 0).
    bool functionKeys = true;  // F1 and F2
    QPointF f1;
    QPointF f2;
};

// Distance from the d-pad centre to each direction's input point; the drawn arms reach 36 pixels,
// so the point sits on the arm's arrow.
constexpr double kDpadReach = 26;
constexpr double kFaceReach = 28;
constexpr double kFaceRadius = 13;
// Stick outer ring and cap radii; kStickReach places the four left-stick direction inputs, and the
// drawn arrows straddle it by 4 pixels each way.
constexpr double kStickBase = 30;
constexpr double kStickCap = 19;
constexpr double kStickReach = 38;

// The "HVD-J26" gets its own layout without function keys; every other model gets the "HVD-J22"
// layout with F1 and F2.
Geometry GeometryOf(ControllerModel model) {
    Geometry g;
    if (model == ControllerModel::J26) {
        g.dpad = {262, 214};
        g.face = {640, 214};
        g.mode = {451, 162};
        g.select = {410, 200};
        g.start = {492, 200};
        g.leftStick = {370, 290};
        g.rightStick = {532, 290};
        g.l2 = {176, 92, 96, 18};
        g.l1 = {176, 108, 96, 24};
        g.r2 = {630, 92, 96, 18};
        g.r1 = {630, 108, 96, 24};
        g.functionKeys = false;
        return g;
    }
    g.dpad = {300, 205};
    g.face = {602, 205};
    g.mode = {451, 152};
    g.select = {420, 190};
    g.start = {482, 190};
    g.leftStick = {382, 282};
    g.rightStick = {520, 282};
    g.l2 = {262, 90, 92, 18};
    g.l1 = {262, 106, 92, 22};
    g.r2 = {548, 90, 92, 18};
    g.r1 = {548, 106, 92, 22};
    g.f1 = {406, 152};
    g.f2 = {496, 152};
    return g;
}

// The outline of the body with its two grips.
QPainterPath BodyOf(ControllerModel model) {
    // Both outlines are mirror images about x = 451 (300 and 602, or 260 and 642), which is the x
    // of the MODE button.
    QPainterPath p;
    if (model == ControllerModel::J26) {
        p.moveTo(260, 128);
        p.lineTo(642, 128);
        p.cubicTo(712, 128, 748, 170, 756, 230);
        p.cubicTo(768, 320, 770, 392, 728, 420);
        p.cubicTo(694, 442, 652, 428, 636, 398);
        p.cubicTo(616, 362, 590, 350, 550, 350);
        p.lineTo(352, 350);
        p.cubicTo(312, 350, 286, 362, 266, 398);
        p.cubicTo(250, 428, 208, 442, 174, 420);
        p.cubicTo(132, 392, 134, 320, 146, 230);
        p.cubicTo(154, 170, 190, 128, 260, 128);
    } else {
        p.moveTo(300, 125);
        p.lineTo(602, 125);
        p.cubicTo(665, 125, 705, 160, 716, 215);
        p.cubicTo(732, 300, 740, 382, 702, 416);
        p.cubicTo(672, 440, 628, 428, 612, 398);
        p.cubicTo(592, 362, 566, 345, 526, 345);
        p.lineTo(376, 345);
        p.cubicTo(336, 345, 310, 362, 290, 398);
        p.cubicTo(274, 428, 230, 440, 200, 416);
        p.cubicTo(162, 382, 170, 300, 186, 215);
        p.cubicTo(197, 160, 237, 125, 300, 125);
    }
    // The last curve already ends at the start point; closing the subpath makes the outline one
    // closed shape when it is stroked.
    p.closeSubpath();
    return p;
}

const QColor kOutline(32, 37, 43);
const QColor kLeader(120, 132, 146);
const QColor kLabel(236, 240, 244);
const QColor kDarkPart(44, 49, 56);

// Centres the text in an 80-pixel-wide box that is twice the pixel size tall; it leaves the
// painter's font and pen changed, so callers set the pen again before drawing shapes.
void DrawText(QPainter& painter, const QPointF& centre, std::string_view text, int pixelSize,
              const QColor& colour) {
    QFont font = painter.font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    const QRectF box(centre.x() - 40, centre.y() - pixelSize, 80, 2.0 * pixelSize);
    painter.drawText(box, Qt::AlignCenter, QString::fromUtf8(text.data(), text.size()));
}

// The label sits 9 pixels below the top edge: on the "HVD-J22" L1 spans y 106 to 128 and the body
// starts at y 125, so a label at y 115 stays above the part the body covers.
void DrawShoulder(QPainter& painter, const QRectF& rect, int index) {
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, QColor(96, 104, 114));
    fill.setColorAt(1, QColor(52, 58, 66));
    painter.setPen(QPen(kOutline, 1.5));
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, 8, 8);
    DrawText(painter, {rect.center().x(), rect.top() + 9}, ControllerInputName(index), 10, kLabel);
}

// The two rounded bars overlap in the middle; winding fill plus simplified() merges them into one
// outline, so the crossing edges are not stroked inside the cross.
void DrawDpad(QPainter& painter, const QPointF& c) {
    constexpr double arm = 13;
    constexpr double reach = 36;
    QPainterPath cross;
    cross.addRoundedRect(QRectF(c.x() - arm, c.y() - reach, 2 * arm, 2 * reach), 4, 4);
    cross.addRoundedRect(QRectF(c.x() - reach, c.y() - arm, 2 * reach, 2 * arm), 4, 4);
    cross.setFillRule(Qt::WindingFill);
    painter.setPen(QPen(kOutline, 1.5));
    painter.setBrush(kDarkPart);
    painter.drawPath(cross.simplified());
    // An arrow on each arm.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 158, 168));
    const std::array<QPointF, 4> directions{QPointF(0, -1), QPointF(1, 0), QPointF(0, 1),
                                            QPointF(-1, 0)};
    // Each arrow points outward: its tip is 30 pixels from the centre, its base is 20, and the
    // base is 12 wide along the perpendicular (-d.y, d.x).
    for (const QPointF& d : directions) {
        const QPointF tip = c + d * (reach - 6);
        const QPointF back = c + d * (reach - 16);
        const QPointF side(-d.y() * 6, d.x() * 6);
        painter.drawPolygon(QPolygonF({tip, back + side, back - side}));
    }
}

void DrawFaceButtons(QPainter& painter, const QPointF& c) {
    struct Button {
        int index;
        QPointF offset;
        QColor colour;
    };
    // Button 1 is on top, 2 on the right, 3 at the bottom and 4 on the left, the same offsets
    // ControllerInputPoint uses.
    const std::array<Button, 4> buttons{{
        {kButton1, {0, -kFaceReach}, QColor(70, 130, 190)},
        {kButton2, {kFaceReach, 0}, QColor(200, 80, 80)},
        {kButton3, {0, kFaceReach}, QColor(70, 160, 100)},
        {kButton4, {-kFaceReach, 0}, QColor(210, 170, 60)},
    }};
    for (const Button& b : buttons) {
        const QPointF centre = c + b.offset;
        // The gradient centre is moved 4 pixels up and left, so each button looks lit from the top
        // left.
        QRadialGradient fill(centre - QPointF(4, 4), kFaceRadius * 1.6);
        fill.setColorAt(0, b.colour.lighter(150));
        fill.setColorAt(1, b.colour.darker(130));
        painter.setPen(QPen(kOutline, 1.5));
        painter.setBrush(fill);
        painter.drawEllipse(centre, kFaceRadius, kFaceRadius);
        DrawText(painter, centre, ControllerInputName(b.index), 15, Qt::white);
    }
}

// Draws a dark base of radius 30, a shaded cap of radius 19 and an inner ring of radius 14; only
// the left stick gets arrows, drawn 34 to 42 pixels from the centre, just outside the base.
void DrawStick(QPainter& painter, const QPointF& c, bool arrows) {
    painter.setPen(QPen(kOutline, 1.5));
    painter.setBrush(QColor(30, 34, 39));
    painter.drawEllipse(c, kStickBase, kStickBase);
    QRadialGradient cap(c - QPointF(6, 6), kStickCap * 1.8);
    cap.setColorAt(0, QColor(130, 138, 148));
    cap.setColorAt(1, QColor(58, 64, 72));
    painter.setBrush(cap);
    painter.drawEllipse(c, kStickCap, kStickCap);
    painter.setPen(QPen(QColor(40, 44, 50), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(c, kStickCap - 5, kStickCap - 5);
    if (!arrows) {
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(226, 232, 238));
    const std::array<QPointF, 4> directions{QPointF(0, -1), QPointF(1, 0), QPointF(0, 1),
                                            QPointF(-1, 0)};
    for (const QPointF& d : directions) {
        const QPointF tip = c + d * (kStickReach + 4);
        const QPointF back = c + d * (kStickReach - 4);
        const QPointF side(-d.y() * 5, d.x() * 5);
        painter.drawPolygon(QPolygonF({tip, back + side, back - side}));
    }
}

// MODE, F1 and F2 are drawn as round buttons of radius 8, SELECT and START as 28 by 10 pills; the
// label sits 16 pixels below the centre.
void DrawSmallButton(QPainter& painter, const QPointF& c, int index, bool round) {
    painter.setPen(QPen(kOutline, 1.2));
    painter.setBrush(QColor(176, 184, 194));
    if (round) {
        painter.drawEllipse(c, 8, 8);
    } else {
        painter.drawRoundedRect(QRectF(c.x() - 14, c.y() - 5, 28, 10), 5, 5);
    }
    DrawText(painter, c + QPointF(0, 16), ControllerInputName(index), 9, kLabel);
}

// How far short of an input's centre its leader line ends: at the edge of a round part.
double InputRadius(int index) {
    switch (index) {
        case kButton1:
        case kButton2:
        case kButton3:
        case kButton4:
            return kFaceRadius + 1;
        case kL3:
        case kR3:
            return kStickCap + 1;
        case kF1:
        case kF2:
        case kMode:
            return 9;
        default:
            return 0;
    }
}

// The start of a leader line: the middle of the selector's side that faces the input.
QPointF LeaderStart(const QRect& selector, const QPointF& input) {
    if (input.x() > selector.right()) {
        return {static_cast<double>(selector.right()), selector.center().y() + 0.5};
    }
    if (input.x() < selector.left()) {
        return {static_cast<double>(selector.left()), selector.center().y() + 0.5};
    }
    return {
        selector.center().x() + 0.5,
        static_cast<double>(input.y() > selector.bottom() ? selector.bottom() : selector.top())};
}

}  // namespace

// lround rounds halves away from zero: 95 units × 1.5 = 142.5 gives 143 pixels, and 30 units gives
// 45.
int DialogUnitsToPixels(int units) {
    return static_cast<int>(std::lround(units * kDialogUnitPixels));
}

// An index outside 0 to 24 gives an empty rectangle.
QRect ControllerSelectorRect(ControllerModel model, int index) {
    if (index < 0 || index >= kControllerInputCount) {
        return {};
    }
    const auto& place = kSelectorPlaces[static_cast<std::size_t>(index)];
    QRect rect(place[0], place[1], kSelectorWidth, kSelectorHeight);
    // Example on the "HVD-J26": L1 moves from x 150 to 7, and R1 moves from 614 to 659, ending at
    // 799, inside the 903-pixel width.
    if (model == ControllerModel::J26) {
        if (index == kL1 || index == kL2) {
            rect.translate(-DialogUnitsToPixels(kJ26LeftShoulderShift), 0);
        } else if (index == kR1 || index == kR2) {
            rect.translate(DialogUnitsToPixels(kJ26RightShoulderShift), 0);
        }
    }
    return rect;
}

QPointF ControllerInputPoint(ControllerModel model, int index) {
    const Geometry g = GeometryOf(model);
    // The leader for the stick button ends 21 pixels diagonally from the stick centre, up-left for
    // the left stick and down-right for the right stick, so it does not land on the L3 or R3
    // point, which is the centre itself.
    const QPointF stickCorner(kStickBase * 0.7, kStickBase * 0.7);
    switch (index) {
        case kF1:
            return g.f1;
        case kMode:
            return g.mode;
        case kF2:
            return g.f2;
        case kSelect:
            return g.select;
        case kStart:
            return g.start;
        case kLeftStick:
            return g.leftStick - stickCorner;
        case kRightStick:
            return g.rightStick + stickCorner;
        case kL1:
            return {g.l1.center().x(), g.l1.top() + 9};
        case kR1:
            return {g.r1.center().x(), g.r1.top() + 9};
        case kL2:
            return g.l2.center();
        case kR2:
            return g.r2.center();
        case kL3:
            return g.leftStick;
        case kR3:
            return g.rightStick;
        case kButton1:
            return g.face + QPointF(0, -kFaceReach);
        case kButton2:
            return g.face + QPointF(kFaceReach, 0);
        case kButton3:
            return g.face + QPointF(0, kFaceReach);
        case kButton4:
            return g.face + QPointF(-kFaceReach, 0);
        case kUp:
            return g.dpad + QPointF(0, -kDpadReach);
        case kRight:
            return g.dpad + QPointF(kDpadReach, 0);
        case kLeft:
            return g.dpad + QPointF(-kDpadReach, 0);
        case kDown:
            return g.dpad + QPointF(0, kDpadReach);
        case kStickUp:
            return g.leftStick + QPointF(0, -kStickReach);
        case kStickLeft:
            return g.leftStick + QPointF(-kStickReach, 0);
        case kStickRight:
            return g.leftStick + QPointF(kStickReach, 0);
        case kStickDown:
            return g.leftStick + QPointF(0, kStickReach);
        // An unknown index gives (0, 0).
        default:
            return {};
    }
}

ControllerPicture::ControllerPicture(QWidget* parent) : QWidget(parent) {
    // The size is fixed because the selector places and every drawn part are absolute pixel
    // positions.
    setFixedSize(kControllerPictureWidth, kControllerPictureHeight);
}

void ControllerPicture::SetModel(ControllerModel model) {
    // Setting the same model again does not repaint.
    if (m_model != model) {
        m_model = model;
        update();
    }
}

void ControllerPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(250, 251, 252));
    background.setColorAt(1, QColor(226, 230, 235));
    painter.fillRect(rect(), background);

    const Geometry g = GeometryOf(m_model);
    // The shoulders first: the body covers their lower edge.
    DrawShoulder(painter, g.l2, kL2);
    DrawShoulder(painter, g.r2, kR2);
    DrawShoulder(painter, g.l1, kL1);
    DrawShoulder(painter, g.r1, kR1);

    const QPainterPath body = BodyOf(m_model);
    const QRectF bounds = body.boundingRect();
    QLinearGradient fill(bounds.topLeft(), bounds.bottomLeft());
    fill.setColorAt(0, QColor(112, 121, 132));
    fill.setColorAt(0.55, QColor(78, 86, 96));
    fill.setColorAt(1, QColor(58, 64, 72));
    painter.setPen(QPen(kOutline, 2.5));
    painter.setBrush(fill);
    painter.drawPath(body);
    // A soft highlight just inside the top edge of the body.
    painter.save();
    painter.setClipRect(QRectF(bounds.left(), bounds.top(), bounds.width(), 36));
    painter.setPen(QPen(QColor(255, 255, 255, 70), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(body.translated(0, 4));
    painter.restore();

    DrawDpad(painter, g.dpad);
    DrawFaceButtons(painter, g.face);
    DrawStick(painter, g.leftStick, true);
    DrawStick(painter, g.rightStick, false);
    DrawSmallButton(painter, g.select, kSelect, false);
    DrawSmallButton(painter, g.start, kStart, false);
    DrawSmallButton(painter, g.mode, kMode, true);
    if (g.functionKeys) {
        DrawSmallButton(painter, g.f1, kF1, true);
        DrawSmallButton(painter, g.f2, kF2, true);
    }

    // Leader lines from the selectors to their inputs.
    painter.setPen(QPen(kLeader, 1));
    painter.setBrush(kLeader);
    // Inputs that ModelHasInput rejects get no line, even though their selector place is still
    // defined.
    for (int index = 0; index < kControllerInputCount; ++index) {
        if (!ModelHasInput(m_model, index)) {
            continue;
        }
        const QPointF input = ControllerInputPoint(m_model, index);
        const QPointF start = LeaderStart(ControllerSelectorRect(m_model, index), input);
        const QPointF along = input - start;
        const double length = std::hypot(along.x(), along.y());
        // The end point is pulled back along the line by InputRadius. Example: button 1 on the
        // "HVD-J22" is at (602, 177) and its line starts at (755, 140.5), about 157.3 pixels away,
        // so a radius of 14 puts the end near (615.6, 173.8). A zero-length line keeps the input
        // point and avoids dividing by zero.
        const QPointF end = length > 0 ? input - along * (InputRadius(index) / length) : input;
        painter.drawLine(start, end);
        painter.drawEllipse(end, 2, 2);
    }
}

}  // namespace zqx
