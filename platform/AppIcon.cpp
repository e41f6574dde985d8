#include "platform/AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace platform {

namespace {

// Drawn on the SVG's own 64 × 64 grid, scaled to `size`.
QPixmap drawn(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    QLinearGradient face(0, 4, 0, 60);
    face.setColorAt(0, QColor(0x8a, 0xc5, 0xff));
    face.setColorAt(1, QColor(0x2f, 0x6f, 0xd6));
    p.setBrush(face);
    p.setPen(QPen(QColor(0x1d, 0x4a, 0x96), 2));
    p.drawRoundedRect(QRectF(4, 4, 56, 56), 12, 12);

    QPainterPath wave(QPointF(10, 32));
    wave.cubicTo(15, 14, 20, 14, 25, 32);
    wave.cubicTo(30, 50, 35, 50, 40, 32);
    wave.cubicTo(45, 14, 49, 18, 54, 32);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(wave);

    p.setBrush(QColor(0x2d, 0xbe, 0x3a));
    p.setPen(QPen(Qt::white, 1.5));
    p.drawEllipse(QPointF(48, 49), 5, 5);
    return pixmap;
}

} // namespace

QIcon applicationIcon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(drawn(size));
    return icon;
}

} // namespace platform
