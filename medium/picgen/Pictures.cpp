/*
 * Draws small pictures entirely in code: a lamp, the frames of a progress strip, icons, a banner
 * and light level choices. Each picture function opens a Canvas, paints from back to front in
 * final-pixel coordinates and returns what finish() gives, scaled down to the real size. Painter
 * state carries over from one step to the next, and helpers such as gloss() change the pen and
 * brush, so the order of calls matters. Pictures that cover their whole area are returned as
 * RGB32, while the icons keep a transparent background.
 */
#include "medium/picgen/Pictures.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace picgen {

namespace {

// Drawing happens in final-pixel coordinates on an image `oversample` times larger.
class Canvas {
public:
    Canvas(int width, int height, int oversample, const QColor &fill = Qt::transparent)
        : m_width(width), m_height(height),
          m_image(width * oversample, height * oversample, QImage::Format_ARGB32_Premultiplied) {
        // A new QImage holds undefined pixels, so it is filled before anything is blended onto it.
        m_image.fill(fill);
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.scale(oversample, oversample);
    }

    QPainter &painter() { return m_painter; }

    // Ends the painter before the image is read, so this is the last call on a canvas and nothing
    // can be drawn afterwards. The smooth scaling averages the extra pixels, which gives soft
    // edges. RGB32 has no alpha, so it suits only pictures whose background is painted all over.
    QImage finish(QImage::Format format = QImage::Format_ARGB32) {
        m_painter.end();
        return m_image.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(format);
    }

private:
    int m_width;
    int m_height;
    // Declared before the painter so that it is destroyed after it: a painter must not outlive the
    // image it paints on.
    QImage m_image;
    QPainter m_painter;
};

// Linear blend of all four channels: t = 0 gives a, t = 1 gives b. Pure red mixed with white at
// 0.55 keeps red at 1.0 and raises green and blue to 0.55. t is not clamped, so it has to stay
// between 0 and 1.
QColor mix(const QColor &a, const QColor &b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Replaces the alpha rather than scaling it. Gradients use it to fade to the same colour at alpha
// 0, so the hue holds while the light disappears.
QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// A glossy highlight in the upper part of a round shape of radius r centred at c.
void gloss(QPainter &p, const QPointF &c, double r, int alpha) {
    // The ellipse runs from 0.86 r to 0.06 r above the centre, so it stays inside the circle and
    // ends just short of its middle. The pen is left off and the brush set to the fade, so callers
    // must set both again before drawing an outline.
    const QRectF area(c.x() - r * 0.62, c.y() - r * 0.86, r * 1.24, r * 0.8);
    QLinearGradient fade(area.topLeft(), area.bottomLeft());
    fade.setColorAt(0.0, QColor(255, 255, 255, alpha));
    fade.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(fade);
    p.drawEllipse(area);
}

// --- progress strip -----------------------------------------------------------------

void stripTrough(QPainter &p) {
    const QRectF all(0, 0, stripWidth, stripHeight);
    QLinearGradient depth(all.topLeft(), all.bottomLeft());
    depth.setColorAt(0.0, QColor(14, 24, 52));
    depth.setColorAt(1.0, QColor(24, 44, 84));
    p.fillRect(all, depth);

    // Rounded sides: darker towards both edges.
    QLinearGradient sides(all.topLeft(), all.topRight());
    sides.setColorAt(0.0, QColor(0, 0, 0, 120));
    sides.setColorAt(0.3, QColor(0, 0, 0, 0));
    sides.setColorAt(0.7, QColor(0, 0, 0, 0));
    sides.setColorAt(1.0, QColor(0, 0, 0, 120));
    p.fillRect(all, sides);

    // Scale marks at both edges, one per frame of the loop.
    p.setPen(QPen(QColor(140, 170, 220, 70), 0.5));
    // Starts at 1 because mark 0 would fall on the top edge. Mark i lies at the height where
    // stripFrame() puts the head of the band in frame i.
    for (int i = 1; i < stripLoop; ++i) {
        const double y = stripHeight * i / double(stripLoop);
        p.drawLine(QPointF(0.5, y), QPointF(3.0, y));
        p.drawLine(QPointF(stripWidth - 3.0, y), QPointF(stripWidth - 0.5, y));
    }

    p.setPen(QPen(QColor(70, 95, 145), 0.75));
    p.setBrush(Qt::NoBrush);
    // The inset is half the pen width of 0.75, so the whole line falls inside the picture instead
    // of losing its outer half.
    p.drawRect(all.adjusted(0.375, 0.375, -0.375, -0.375));
}

// A band whose bright head is at `head`, with a tail fading upwards.
void stripBand(QPainter &p, double head, const QColor &colour) {
    constexpr double tail = 150.0;
    constexpr double lead = 12.0;
    const QRectF band(1.0, head - tail, stripWidth - 2.0, tail + lead);
    QLinearGradient glow(band.topLeft(), band.bottomLeft());
    // The head's place as a fraction of the band: 150 / 162, about 0.926. The stops below are set
    // relative to it, so the brightest one lands exactly on `head`, and the last 12 pixels fade
    // out ahead of it.
    const double headAt = tail / (tail + lead);
    glow.setColorAt(0.0, withAlpha(colour, 0));
    glow.setColorAt(headAt * 0.55, withAlpha(colour, 90));
    glow.setColorAt(headAt * 0.92, withAlpha(colour, 220));
    glow.setColorAt(headAt, withAlpha(mix(colour, Qt::white, 0.55), 255));
    glow.setColorAt(1.0, withAlpha(colour, 0));
    p.fillRect(band, glow);

    // A lighter core down the middle.
    const QRectF core(stripWidth / 2.0 - 2.0, head - tail * 0.6, 4.0, tail * 0.6 + lead * 0.5);
    QLinearGradient shine(core.topLeft(), core.bottomLeft());
    // The core reaches from 90 pixels above the head to 6 below it; its brightest stop, at 0.9 of
    // those 96, lies 3.6 pixels above the head.
    shine.setColorAt(0.0, QColor(255, 255, 255, 0));
    shine.setColorAt(0.9, QColor(255, 255, 255, 150));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(core, shine);
}

// --- shapes for the window's pictures -----------------------------------------------------

QPainterPath gearOutline(const QPointF &c, double outer, double root, int teeth) {
    QPainterPath path;
    const double step = 2.0 * std::numbers::pi / teeth;
    for (int i = 0; i < teeth; ++i) {
        const double a = i * step;
        // A tooth is narrower at its tip than at its root.
        const double points[4][2] = {{a - step * 0.30, root},
                                     {a - step * 0.17, outer},
                                     {a + step * 0.17, outer},
                                     {a + step * 0.30, root}};
        for (int k = 0; k < 4; ++k) {
            const QPointF point(c.x() + points[k][1] * std::cos(points[k][0]),
                                c.y() + points[k][1] * std::sin(points[k][0]));
            // Only the very first corner starts the path; a later moveTo would split the outline
            // into separate pieces.
            if (i == 0 && k == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        const double from = a + step * 0.30;
        const QRectF rootCircle(c.x() - root, c.y() - root, 2 * root, 2 * root);
        // arcTo counts angles in degrees and anticlockwise, while the corners above use radians
        // that grow clockwise because y points down. Hence the conversion and both minus signs;
        // without them the arc would run to the wrong side of the gear.
        path.arcTo(rootCircle, -from * 180.0 / std::numbers::pi,
                   -step * 0.40 * 180.0 / std::numbers::pi);
    }
    path.closeSubpath();
    return path;
}

QPainterPath circle(const QPointF &c, double r) {
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

} // namespace

// Layers the lamp from back to front: an opaque square, the bezel at 0.46 of the size, the glass
// at 0.38, then two reflections. The visible metal ring is the 0.08 between the two radii. Only
// the glass and the lower reflection depend on `colour`.
QImage lamp(const QColor &colour) {
    constexpr double size = lampSize;
    Canvas canvas(lampSize, lampSize, 8);
    QPainter &p = canvas.painter();

    QLinearGradient background(0, 0, 0, size);
    background.setColorAt(0.0, QColor(248, 250, 252));
    background.setColorAt(1.0, QColor(226, 232, 239));
    p.fillRect(QRectF(0, 0, size, size), background);

    const QPointF c(size / 2.0, size / 2.0);
    // Metal bezel, lit from above.
    QLinearGradient bezel(0, 1, 0, size - 1);
    bezel.setColorAt(0.0, QColor(168, 176, 186));
    bezel.setColorAt(1.0, QColor(72, 80, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(bezel);
    p.drawEllipse(c, size * 0.46, size * 0.46);

    // The glass: bright towards the upper left, deep at the rim.
    const double r = size * 0.38;
    // The third argument moves the focal point, where the brightest stop sits, up and to the left,
    // while the outer circle stays centred on the glass. It is about 0.46 r from the centre, so it
    // remains inside the circle.
    QRadialGradient glass(c, r, c + QPointF(-r * 0.3, -r * 0.35));
    glass.setColorAt(0.0, mix(colour, Qt::white, 0.55));
    glass.setColorAt(0.45, colour);
    glass.setColorAt(1.0, mix(colour, Qt::black, 0.45));
    p.setBrush(glass);
    p.drawEllipse(c, r, r);

    gloss(p, c, r, 200);

    // Light scattered back at the bottom of the glass.
    QRadialGradient bounce(c + QPointF(0, r * 0.62), r * 0.5);
    // The ellipse is centred 0.62 r down and is 0.3 r half-high, so it ends at 0.92 r and does not
    // spill onto the bezel.
    bounce.setColorAt(0.0, withAlpha(mix(colour, Qt::white, 0.5), 150));
    bounce.setColorAt(1.0, withAlpha(colour, 0));
    p.setBrush(bounce);
    p.drawEllipse(c + QPointF(0, r * 0.62), r * 0.5, r * 0.3);

    return canvas.finish(QImage::Format_RGB32);
}

// Frames repeat after stripLoop: frame stripLoop has phase 0 again and equals frame 0. Over one
// loop the head travels the full height and the hue goes once round the colour circle, so neither
// jumps at the join.
QImage stripFrame(int frame) {
    Canvas canvas(stripWidth, stripHeight, 4);
    QPainter &p = canvas.painter();
    stripTrough(p);

    const double phase = std::fmod(frame, double(stripLoop)) / stripLoop;
    // The hue starts at 0.55 and would pass 1 from phase 0.45 on; fmod brings it back into the
    // range fromHsvF accepts, so phase 0.75 gives 0.30.
    const QColor colour =
        QColor::fromHsvF(static_cast<float>(std::fmod(0.55 + phase, 1.0)), 0.85f, 1.0f);
    const double head = phase * stripHeight;
    // The band leaves at the bottom while it enters again at the top.
    p.setClipRect(QRectF(1, 1, stripWidth - 2, stripHeight - 2));
    // The two bands are one strip height apart. In frame 0 the second has its head at the bottom
    // edge, just where the first arrives as the phase nears 1, so the tail runs out without a
    // break. The clip of one pixel keeps both off the frame line that stripTrough() drew.
    stripBand(p, head, colour);
    stripBand(p, head + stripHeight, colour);
    return canvas.finish(QImage::Format_RGB32);
}

// Uses the same trough as stripFrame(), so switching between resting and running changes only the
// light and not the marks or the frame.
QImage stripResting() {
    Canvas canvas(stripWidth, stripHeight, 4);
    QPainter &p = canvas.painter();
    stripTrough(p);
    // A faint, even light: the strip is ready but nothing runs.
    const QRectF column(stripWidth / 2.0 - 2.5, 6, 5, stripHeight - 12);
    // The gradient runs across the column, not along it: brightest in the middle and clear at both
    // sides, with the same strength from top to bottom.
    QLinearGradient calm(column.topLeft(), column.topRight());
    calm.setColorAt(0.0, QColor(90, 150, 230, 0));
    calm.setColorAt(0.5, QColor(110, 170, 240, 110));
    calm.setColorAt(1.0, QColor(90, 150, 230, 0));
    p.fillRect(column, calm);
    return canvas.finish(QImage::Format_RGB32);
}

QImage gear() {
    constexpr double size = 28;
    Canvas canvas(28, 28, 8);
    QPainter &p = canvas.painter();
    const QPointF c(size / 2.0, size / 2.0);

    // Subtracting the circle makes a real hole through which the background shows. The teeth reach
    // 13.16 from the centre, and half the 0.9 outline brings that to 13.61, still within the 14
    // available.
    const QPainterPath body =
        gearOutline(c, size * 0.47, size * 0.36, 9).subtracted(circle(c, size * 0.14));
    QLinearGradient metal(0, 0, size, size);
    metal.setColorAt(0.0, QColor(230, 234, 240));
    metal.setColorAt(0.5, QColor(160, 170, 182));
    metal.setColorAt(1.0, QColor(92, 102, 116));
    p.setPen(QPen(QColor(52, 60, 72), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(metal);
    p.drawPath(body);

    // A raised hub ring.
    QLinearGradient hub(0, size * 0.3, 0, size * 0.7);
    // Runs from dark to light downwards, against the body's light to dark, so the ring stands out
    // from the metal at both ends. The gradient is given to the pen, because the ring is only a
    // stroke.
    hub.setColorAt(0.0, QColor(110, 120, 134));
    hub.setColorAt(1.0, QColor(225, 230, 236));
    p.setPen(QPen(hub, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, size * 0.22, size * 0.22);
    return canvas.finish();
}

QImage globe() {
    constexpr double size = 32;
    Canvas canvas(32, 32, 8);
    QPainter &p = canvas.painter();
    const QPointF c(size / 2.0, size / 2.0);
    const double r = size * 0.44;

    // The off-centre focal point puts the light at the upper left, which makes the flat disc look
    // like a ball.
    QRadialGradient sea(c, r, c + QPointF(-r * 0.35, -r * 0.4));
    sea.setColorAt(0.0, QColor(150, 212, 255));
    sea.setColorAt(0.6, QColor(50, 130, 220));
    sea.setColorAt(1.0, QColor(20, 70, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(sea);
    p.drawEllipse(c, r, r);

    // Meridians and parallels.
    p.save();
    // The clip cuts off the line widths that reach past the edge. It is undone by restore() before
    // the rim is drawn, because it would also cut away the outer half of that line.
    p.setClipPath(circle(c, r));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 170), 0.9));
    // Each ellipse has the full height r and a reduced width, so all the meridians meet at the
    // poles; the straight line is the one seen head-on.
    for (double w : {0.38, 0.76})
        p.drawEllipse(c, r * w, r);
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    for (double lat : {-0.55, 0.0, 0.55}) {
        const double y = c.y() + lat * r;
        // Half the chord at that height, so the line ends on the circle: at 0.55 it is about 0.835
        // r.
        const double half = std::sqrt(1.0 - lat * lat) * r;
        QPainterPath parallel;
        parallel.moveTo(c.x() - half, y);
        // The control point moves away from the equator in proportion to the latitude: the lower
        // line bows down, the upper one up, and the equator, with lat 0, stays straight.
        parallel.quadTo(c.x(), y + lat * r * 0.25, c.x() + half, y);
        p.drawPath(parallel);
    }
    p.restore();

    gloss(p, c, r, 110);
    // Pen and brush are both set again because gloss() left the pen off and its own fade as the
    // brush.
    p.setPen(QPen(QColor(16, 52, 110), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    return canvas.finish();
}

QImage sun() {
    constexpr double size = 24;
    Canvas canvas(24, 24, 8);
    QPainter &p = canvas.painter();
    const QPointF c(size / 2.0, size / 2.0);

    p.setPen(QPen(QColor(245, 160, 0), 2.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4.0;
        const QPointF dir(std::cos(a), std::sin(a));
        // A ray runs from 7.44 to 10.8 pixels from the centre. Its round cap adds 1, which still
        // fits the 12 available, and the inner end stays clear of the disc, whose edge with
        // outline is at 5.68.
        p.drawLine(c + dir * (size * 0.31), c + dir * (size * 0.45));
    }

    const double r = size * 0.22;
    QRadialGradient disc(c, r, c + QPointF(-r * 0.3, -r * 0.3));
    disc.setColorAt(0.0, QColor(255, 250, 190));
    disc.setColorAt(0.6, QColor(255, 205, 30));
    disc.setColorAt(1.0, QColor(240, 150, 0));
    p.setPen(QPen(QColor(205, 120, 0), 0.8));
    p.setBrush(disc);
    p.drawEllipse(c, r, r);
    return canvas.finish();
}

// Painted from back to front: halo, glass, filament, highlight, base. The highlight comes after
// the filament so that the wire seems to lie behind the glass, and the base comes last to cover
// the open end of the neck.
QImage bulb() {
    Canvas canvas(24, 24, 8);
    QPainter &p = canvas.painter();
    const QPointF centre(12, 9);
    const double r = 6.8;

    // Glow around the glass.
    QRadialGradient halo(centre, r * 1.7);
    halo.setColorAt(0.0, QColor(255, 230, 120, 140));
    halo.setColorAt(1.0, QColor(255, 230, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, r * 1.7, r * 1.7);

    // Glass: a round head narrowing to the neck.
    QPainterPath glass;
    glass.moveTo(9.2, 17.0);
    glass.cubicTo(9.2, 14.6, 5.2, 13.2, 5.2, 9.0);
    // The arc starts at its left end, 180 degrees, and sweeps clockwise over the top to the right
    // end. The curves meet it at x = 5.2 and 18.8, which are 12 minus and plus r, at y = 9. A
    // change to `centre` or `r` needs the same change in those numbers, or the outline gets a
    // step.
    glass.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 180.0, -180.0);
    glass.cubicTo(18.8, 13.2, 14.8, 14.6, 14.8, 17.0);
    glass.closeSubpath();
    QRadialGradient light(centre, r * 1.3, centre + QPointF(-1.5, -2.0));
    light.setColorAt(0.0, QColor(255, 253, 230));
    light.setColorAt(0.55, QColor(255, 226, 100));
    light.setColorAt(1.0, QColor(240, 170, 0));
    p.setPen(QPen(QColor(190, 125, 0), 0.7));
    p.setBrush(light);
    p.drawPath(glass);

    // Filament.
    QPainterPath filament;
    filament.moveTo(10.2, 16.5);
    filament.lineTo(10.2, 11.5);
    filament.lineTo(11.1, 10.0);
    filament.lineTo(12.0, 11.5);
    filament.lineTo(12.9, 10.0);
    filament.lineTo(13.8, 11.5);
    filament.lineTo(13.8, 16.5);
    p.setPen(QPen(QColor(215, 105, 0), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(filament);
    gloss(p, centre, r, 150);

    // Screw base with threads.
    const QRectF base(9.0, 17.0, 6.0, 4.4);
    QLinearGradient metal(base.topLeft(), base.topRight());
    // The highlight sits at 0.4, left of the middle, which makes the flat rectangle look like a
    // cylinder.
    metal.setColorAt(0.0, QColor(120, 128, 138));
    metal.setColorAt(0.4, QColor(225, 230, 236));
    metal.setColorAt(1.0, QColor(100, 108, 118));
    p.setPen(QPen(QColor(70, 76, 86), 0.6));
    p.setBrush(metal);
    p.drawRoundedRect(base, 0.8, 0.8);
    p.setPen(QPen(QColor(80, 86, 96), 0.6));
    for (double y : {18.5, 19.9})
        p.drawLine(QPointF(9.2, y), QPointF(14.8, y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 76, 86));
    // Starts at 21.2, slightly above the lower edge of the base at 21.4, so no gap shows between
    // them.
    p.drawRoundedRect(QRectF(10.6, 21.2, 2.8, 1.5), 0.7, 0.7);
    return canvas.finish();
}

QImage colourWheel() {
    constexpr double size = 24;
    Canvas canvas(24, 24, 8);
    QPainter &p = canvas.painter();
    const QPointF c(size / 2.0, size / 2.0);
    const double r = size * 0.44;

    // The gradient starts at 90 degrees, the top of the wheel, and runs anticlockwise. Six steps
    // are enough, because between neighbouring stops only one colour channel changes and it does
    // so linearly. Stop 6 takes hue 0 through i % 6, the same red as stop 0, so there is no seam.
    QConicalGradient hues(c, 90);
    for (int i = 0; i <= 6; ++i)
        hues.setColorAt(i / 6.0, QColor::fromHsvF(static_cast<float>((i % 6) / 6.0), 0.9f, 1.0f));
    p.setPen(Qt::NoPen);
    p.setBrush(hues);
    p.drawEllipse(c, r, r);

    // Colours soften towards the middle, where they all blend.
    QRadialGradient soft(c, r);
    // White laid over the hues thins out to nothing at 0.8 of the radius, so the outer fifth keeps
    // its full colour.
    soft.setColorAt(0.0, QColor(255, 255, 255, 235));
    soft.setColorAt(0.35, QColor(255, 255, 255, 120));
    soft.setColorAt(0.8, QColor(255, 255, 255, 0));
    p.setBrush(soft);
    p.drawEllipse(c, r, r);

    gloss(p, c, r, 90);
    p.setPen(QPen(QColor(60, 60, 70, 170), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    return canvas.finish();
}

QImage colourMix() {
    constexpr double size = 24;
    Canvas canvas(24, 24, 8);
    QPainter &p = canvas.painter();
    // The three discs reach further up (spread + r) than down (half the spread + r), so the centre
    // is set half a pixel low to balance them.
    const QPointF c(size / 2.0, size / 2.0 + 0.5);
    const double r = size * 0.26;
    const double spread = size * 0.17;

    // Three lights add up: where all meet, the light is white.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setPen(Qt::NoPen);
    const QColor lights[3] = {QColor(255, 40, 40), QColor(40, 230, 40), QColor(50, 90, 255)};
    for (int i = 0; i < 3; ++i) {
        // The first light is at the top, the others follow clockwise at 120 degrees, lower right
        // and lower left.
        const double a = -std::numbers::pi / 2.0 + i * 2.0 * std::numbers::pi / 3.0;
        p.setBrush(lights[i]);
        p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * spread, r, r);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return canvas.finish();
}

QImage banner() {
    constexpr int width = 419;
    constexpr int height = 98;
    Canvas canvas(width, height, 3);
    QPainter &p = canvas.painter();
    const QRectF all(0, 0, width, height);

    QLinearGradient deep(all.topLeft(), all.topRight());
    deep.setColorAt(0.0, QColor(10, 24, 70));
    deep.setColorAt(0.5, QColor(20, 52, 110));
    deep.setColorAt(1.0, QColor(8, 80, 104));
    p.fillRect(all, deep);

    QRadialGradient centreGlow(all.center(), width * 0.45);
    centreGlow.setColorAt(0.0, QColor(120, 190, 255, 70));
    centreGlow.setColorAt(1.0, QColor(120, 190, 255, 0));
    p.fillRect(all, centreGlow);

    // Waves of different frequencies, each drawn as a wide soft glow under a fine line.
    struct Wave {
        double cycles;
        double amplitude;
        double shift;
        QColor colour;
    };
    const Wave waves[] = {
        {2.0, 0.30, 0.0, QColor(80, 220, 255)},
        {3.5, 0.22, 1.3, QColor(255, 120, 220)},
        {5.0, 0.15, 2.4, QColor(255, 210, 90)},
        {1.3, 0.36, 4.0, QColor(130, 255, 170)},
    };
    const double mid = height / 2.0;
    for (const Wave &w : waves) {
        QPainterPath path;
        // Runs up to and including width, so the curve reaches the right edge.
        for (int x = 0; x <= width; ++x) {
            // Waves swell towards the middle of the banner and fade at its ends.
            const double envelope = std::sin(std::numbers::pi * x / width);
            // The envelope is 0 at both ends, so all the waves start and finish at mid height
            // whatever their shift. The largest amplitude, 0.36 of 98, is about 35 pixels from the
            // middle at 49, so no wave leaves the banner.
            const double y =
                mid + w.amplitude * height * envelope *
                          std::sin(w.shift + 2.0 * std::numbers::pi * w.cycles * x / width);
            if (x == 0)
                path.moveTo(x, y);
            else
                path.lineTo(x, y);
        }
        p.setBrush(Qt::NoBrush);
        // The widest and faintest stroke goes first and the narrow bright one last; in the other
        // order the glow would veil the line.
        p.setPen(QPen(withAlpha(w.colour, 40), 7.0, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        p.setPen(QPen(withAlpha(w.colour, 90), 3.0, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        p.setPen(
            QPen(withAlpha(mix(w.colour, Qt::white, 0.4), 230), 1.1, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
    }

    // A few sparks, placed by a fixed rule so every build draws the same banner.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 36; ++i) {
        // fmod wraps each product back into the picture: for i = 5, x is 486.55 - 419 = 67.55 and
        // y is 221.85 - 196 = 25.85. The size rr stays from 0.6 up to just under 1.8.
        const double x = std::fmod(i * 97.31, width);
        const double y = std::fmod(i * 41.77 + 13.0, height);
        const double rr = 0.6 + std::fmod(i * 0.37, 1.2);
        QRadialGradient spark(QPointF(x, y), rr * 2.5);
        spark.setColorAt(0.0, QColor(255, 255, 255, 200));
        spark.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setBrush(spark);
        p.drawEllipse(QPointF(x, y), rr * 2.5, rr * 2.5);
    }

    // Glassy top half and a thin frame.
    QLinearGradient sheen(all.topLeft(), QPointF(0, height * 0.5));
    sheen.setColorAt(0.0, QColor(255, 255, 255, 45));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(0, 0, width, height * 0.5), sheen);
    p.setPen(QPen(QColor(150, 200, 255, 160), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
    return canvas.finish(QImage::Format_RGB32);
}

namespace {

// The sign of a light mode in a 16 x 16 square at the left, drawn 15/16 of its size.
void lightSign(QPainter &p, LightMode mode) {
    p.save();
    // Shrinks the sign so that it keeps clear of the meter, which begins at x = 16: a Power ray
    // with its cap would reach 16.35 unscaled and reaches about 15.3 here. The save and restore
    // keep the scale from affecting the bars.
    p.scale(15.0 / 16, 15.0 / 16);
    const QPointF c(8, 8.5);
    switch (mode) {
    case LightMode::Night: {
        // A crescent: a disc with a second, offset disc taken away.
        QPainterPath moon = circle(c, 6.2).subtracted(circle(c + QPointF(3.4, -2.4), 5.4));
        p.setPen(QPen(QColor(40, 52, 120), 0.8));
        p.setBrush(QColor(92, 112, 214));
        p.drawPath(moon);
        break;
    }
    case LightMode::StandBy: {
        // A lamp resting: a soft disc with a faint glow.
        QRadialGradient glow(c, 7.8);
        // The fade starts at 3.9 from the centre, just under the edge of the disc of 4.2 drawn
        // over it, so the glow seems to come from its rim.
        glow.setColorAt(0.5, QColor(255, 200, 90, 110));
        glow.setColorAt(1.0, QColor(255, 200, 90, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, 7.8, 7.8);
        p.setPen(QPen(QColor(170, 110, 20), 0.8));
        p.setBrush(QColor(250, 196, 90));
        p.drawEllipse(c, 4.2, 4.2);
        break;
    }
    case LightMode::Power: {
        // A lamp in full light: a bright disc with rays.
        p.setPen(QPen(QColor(235, 120, 0), 1.5, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            const double a = i * std::numbers::pi / 4.0;
            const QPointF dir(std::cos(a), std::sin(a));
            p.drawLine(c + dir * 5.3, c + dir * 7.6);
        }
        p.setPen(QPen(QColor(205, 100, 0), 0.8));
        p.setBrush(QColor(255, 176, 0));
        p.drawEllipse(c, 4.0, 4.0);
        break;
    }
    }
    p.restore();
}

} // namespace

// Draws the sign of the mode and a meter of `levels` bars, of which the first `level` are filled.
// A level of 0 leaves all bars white, and one at or above `levels` fills them all.
QImage lightChoice(LightMode mode, int level, int levels) {
    Canvas canvas(lightChoiceWidth, lightChoiceHeight, 8);
    QPainter &p = canvas.painter();
    lightSign(p, mode);
    // The meter: bars rising from left to right in the room right of the sign.
    const double left = 16.0, right = lightChoiceWidth - 0.3, bottom = 15.0, top = 2.0;
    const double pitch = (right - left) / levels;
    // A bar takes 0.7 of its pitch and leaves the rest as a gap, but never gets thinner than 1.2,
    // so it remains visible beside its outline when there are many levels.
    const double bar = std::max(1.2, pitch * 0.7);
    const QColor lit = mode == LightMode::Night ? QColor(70, 90, 200) : QColor(230, 130, 0);
    for (int i = 0; i < levels; ++i) {
        // Bar i has (i + 1) / levels of the full 13 pixels, so the first is never empty: with 4
        // levels the heights are 3.25, 6.5, 9.75 and 13.
        const double height = (bottom - top) * (i + 1) / levels;
        const QRectF shape(left + i * pitch, bottom - height, bar, height);
        p.setPen(QPen(QColor(90, 90, 90), 0.6));
        p.setBrush(i < level ? lit : QColor(255, 255, 255));
        p.drawRect(shape);
    }
    return canvas.finish();
}

} // namespace picgen
