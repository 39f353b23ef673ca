#include "ui/windows/gsensor_axes_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

#include "core/base/captions.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

namespace {

const QColor kBackground{255, 255, 255};
const QColor kBody{214, 218, 224};
const QColor kBodyShade{176, 182, 192};
const QColor kOutline{70, 74, 82};
const QColor kSensor{250, 200, 60};

// An arrow from `from` to `to` with a filled head, and its label beyond the head.
void DrawAxis(QPainter& p, QPointF from, QPointF to, const QColor& colour, const QString& label) {
    const QLineF line(from, to);
    const qreal angle = qDegreesToRadians(line.angle());
    const qreal head = 16.0;
    const qreal spread = qDegreesToRadians(24.0);
    // QLineF's angle runs counter-clockwise with y up; the screen's y runs down.
    const auto back = [&](qreal side) {
        const qreal a = angle + M_PI + side * spread;
        return QPointF(to.x() + head * std::cos(a), to.y() - head * std::sin(a));
    };
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap));
    const QPointF shaftEnd = to - (to - from) * (head * 0.6 / line.length());
    p.drawLine(from, shaftEnd);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({to, back(1.0), back(-1.0)}));

    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(20);
    p.setFont(font);
    p.setPen(colour);
    const QPointF beyond = to + (to - from) * (16.0 / line.length());
    p.drawText(QRectF(beyond.x() - 15, beyond.y() - 13, 30, 26), Qt::AlignCenter, label);
}

// A rounded part of the robot's body.
void DrawPart(QPainter& p, const QRectF& r, qreal radius, const QColor& fill = kBody) {
    p.setPen(QPen(kOutline, 2));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

// The robot seen from the front, standing, centred on x = cx with its feet on y = ground.
void DrawRobot(QPainter& p, qreal cx, qreal ground) {
    // Legs and feet.
    for (const qreal side : {-1.0, 1.0}) {
        const qreal x = cx + side * 26;
        DrawPart(p, QRectF(x - 15, ground - 120, 30, 56), 8, kBodyShade);  // thigh
        DrawPart(p, QRectF(x - 14, ground - 66, 28, 52), 8);               // shin
        DrawPart(p, QRectF(x - 22 + side * 4, ground - 16, 44, 16), 5, kBodyShade);
    }
    // Hips.
    DrawPart(p, QRectF(cx - 48, ground - 138, 96, 26), 10, kBodyShade);
    // Arms.
    for (const qreal side : {-1.0, 1.0}) {
        const qreal x = cx + side * 78;
        DrawPart(p, QRectF(x - 20, ground - 262, 40, 30), 12, kBodyShade);  // shoulder
        DrawPart(p, QRectF(x - 14, ground - 236, 28, 56), 8);               // upper arm
        DrawPart(p, QRectF(x - 13, ground - 182, 26, 54), 8);               // forearm
        DrawPart(p, QRectF(x - 11, ground - 130, 22, 20), 9, kBodyShade);   // hand
    }
    // Torso.
    DrawPart(p, QRectF(cx - 58, ground - 264, 116, 130), 18);
    // Neck and head.
    DrawPart(p, QRectF(cx - 12, ground - 280, 24, 20), 4, kBodyShade);
    DrawPart(p, QRectF(cx - 38, ground - 340, 76, 62), 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 44, 52));
    p.drawRoundedRect(QRectF(cx - 28, ground - 322, 56, 18), 9, 9);  // visor
    p.setBrush(QColor(120, 200, 255));
    p.drawEllipse(QPointF(cx - 13, ground - 313), 5, 5);
    p.drawEllipse(QPointF(cx + 13, ground - 313), 5, 5);
}

}  // namespace

GSensorAxesPicture::GSensorAxesPicture(QWidget* parent) : QWidget(parent) {
    setFixedSize(kWidth, kHeight);
    setAccessibleName(Caption(caption::kGSensorPicture));
}

void GSensorAxesPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kBackground);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    // The floor, the robot and the sensor on its chest.
    const qreal cx = 190;
    const qreal ground = 360;
    p.setPen(QPen(QColor(190, 190, 190), 2));
    p.drawLine(QPointF(30, ground + 1), QPointF(350, ground + 1));
    DrawRobot(p, cx, ground);
    const QPointF sensor(cx, ground - 205);
    p.setPen(QPen(kOutline, 2));
    p.setBrush(kSensor);
    p.drawRect(QRectF(sensor.x() - 11, sensor.y() - 11, 22, 22));

    // The sensor's axes beside the robot, joined to the sensor by a dotted line: X to the robot's
    // side, Y up along its body, Z out of its chest toward the viewer.
    const QPointF origin(430, 220);
    p.setPen(QPen(QColor(150, 150, 150), 1.5, Qt::DotLine));
    p.drawLine(sensor + QPointF(12, 0), origin);
    DrawAxis(p, origin, origin + QPointF(92, 0), kGSensorXColor, Caption(caption::kGSensorAxisX));
    DrawAxis(p, origin, origin + QPointF(0, -150), kGSensorYColor, Caption(caption::kGSensorAxisY));
    DrawAxis(p, origin, origin + QPointF(-62, 100), kGSensorZColor,
             Caption(caption::kGSensorAxisZ));
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawEllipse(origin, 4, 4);
}

}  // namespace zqx
