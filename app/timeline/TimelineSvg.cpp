// The picture as an SVG drawing, where Qt's SVG module is part of the build.
#include "timeline/Timeline.h"

#include "platform/Texts.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

namespace timeline {

bool drawsSvg() {
    return true;
}

QByteArray svg(const Timelines &timelines, QSize size, const PictureOptions &options) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(), size));
    // The type measured as on the screen, so the drawing's layout is the picture's.
    generator.setResolution(96);
    generator.setTitle(titleOf(timelines));
    generator.setDescription(platform::text(platform::TextId::TimelineTitle, options.language));
    QPainter painter(&generator);
    draw(painter, QRectF(QPointF(), QSizeF(size)), timelines, options);
    painter.end();
    return bytes;
}

} // namespace timeline
