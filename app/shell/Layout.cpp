/*
 * Calculates the rectangles of the main window's controls and the place of a second window beside
 * it, without touching a widget. designGeometry gives the starting rectangles, and resized
 * rearranges a set of them for a given outer size. fitFactor finds how far the design must shrink
 * for a screen, and the toWindow and toDesign overloads convert single values, rectangles or the
 * whole set by such a factor. Everything is passed and returned by value, so callers have to keep
 * the result themselves.
 */
#include "shell/Layout.h"

#include <algorithm>
#include <cmath>

namespace shell {

namespace {

// numerator / denominator rounded to the nearest integer, halves to the even neighbour.
// Done in integers because the factors are decimal fractions: in binary floating point
// 0.67 * 750 comes out just above 502.5 and would round up.
int roundHalfEven(qint64 numerator, qint64 denominator) {
    // The denominator must be positive. 1005 / 2 gives 502 with a remainder of exactly half and
    // stays at the even 502, while 1007 / 2 goes from 503 up to 504.
    qint64 quotient = numerator / denominator;
    qint64 remainder = numerator % denominator;
    // C++ truncates towards zero, so -7 / 2 starts as -3 remainder -1 and becomes -4 remainder 1;
    // the test below then works for both signs.
    if (remainder < 0) { // floor division for negative numerators
        quotient -= 1;
        remainder += denominator;
    }
    if (2 * remainder > denominator || (2 * remainder == denominator && quotient % 2 != 0))
        ++quotient;
    return static_cast<int>(quotient);
}

} // namespace

Geometry designGeometry() {
    Geometry g;
    g.Open = QRect(84, 38, 98, 34);
    g.OpenKX = QRect(173, 38, 88, 34);
    g.OpenSBZ = QRect(260, 38, 51, 34);
    g.Zakladmemo = QRect(356, 27, 160, 545);
    g.CasWriteSUMA = QRect(356, 8, 160, 21);
    g.KXToolEdit = QRect(356, 578, 162, 33);
    g.MemoPlayShow = QRect(535, 286, 420, 343);
    g.MemoWish = QRect(547, 286, 420, 323);
    g.KXTWisch = QRect(406, 266, 420, 21);
    g.TherapyL1Pan = QRect(999, 3, 14, 614);
    g.Wishes1dole = QRect(779, 586, 110, 22);
    g.PanelPlay = QRect(538, 8, 192, 144);
    g.ZrtrinPowerPcPanel = QRect(537, 162, 419, 98);
    g.Panelprani = QRect(761, 8, 193, 144);
    g.Setting = QRect(5, 575, 42, 37);
    g.Konec = QRect(53, 577, 311, 33);
    g.PanelJmeno = QRect(8, 264, 354, 305);
    return g;
}

// Widths are left alone, and what is read from the current set is either unchanged here or set
// earlier in the same call. Repeating the call with the same arguments therefore gives the same
// result, with no drift. Up to a width of 880 the current set comes back untouched, whatever the
// height.
Geometry resized(const Geometry &current, int outerWidth, int outerHeight, bool memoWishVisible) {
    const qint64 W = outerWidth;
    const qint64 H = outerHeight;
    Geometry g = current;
    if (W <= 880) return g;

    // Each step reads what the steps before it have set; keep the order.
    const int u = roundHalfEven(W, 100);
    // The right edge shared by the memos. At W = 1000 and a strip 14 wide, u is 10 and R is 956;
    // the strip itself goes to 971, leaving 15 pixels on either side of it.
    const int R = int(W) - g.TherapyL1Pan.width() - 3 * u;

    g.OpenKX.moveLeft(g.Open.left() + g.Open.width());
    g.OpenSBZ.moveLeft(g.OpenKX.left() + g.OpenKX.width());

    const int v = roundHalfEven(38 * W, 100);
    g.Zakladmemo.moveLeft(v);
    g.CasWriteSUMA.moveLeft(v);
    g.KXToolEdit.moveLeft(v - 1);

    g.MemoPlayShow.moveLeft(R - g.MemoPlayShow.width());
    g.MemoWish.moveLeft(R - g.MemoWish.width());
    // The heading and the two panels below use the width of MemoWish, not their own, so that their
    // left edges line up with it.
    g.KXTWisch.moveLeft(R - g.MemoWish.width());

    g.TherapyL1Pan.moveLeft(int(W) - g.TherapyL1Pan.width() - roundHalfEven(15 * u, 10));

    g.Wishes1dole.moveLeft(g.MemoWish.left() + g.MemoWish.width() - g.Wishes1dole.width());

    g.PanelPlay.moveLeft(R - g.MemoWish.width());
    g.ZrtrinPowerPcPanel.moveLeft(R - g.MemoWish.width());

    // Needs the new left edge of PanelPlay, so it must come after that move.
    g.Panelprani.moveLeft(g.PanelPlay.left() + g.PanelPlay.width() + 2 * u);

    const int h = roundHalfEven(5 * H, 100);
    // At H = 700, h is 35: Setting goes to 700 - 88 = 612 (87.5 rounds to the even 88) and Konec
    // to 700 - 84 = 616.
    g.Setting.moveTop(int(H) - roundHalfEven(25 * h, 10));
    g.Konec.moveTop(int(H) - roundHalfEven(24 * h, 10));

    g.ZrtrinPowerPcPanel.setHeight(memoWishVisible ? roundHalfEven(15 * H, 100)
                                                   : roundHalfEven(67 * H, 100));

    g.PanelJmeno.moveTop(roundHalfEven(4 * H, 10));

    g.TherapyL1Pan.setHeight(int(H) - 7 * roundHalfEven(H, 100));

    // A fortieth of the height, rounded before it is multiplied, so one pixel of rounding here
    // shifts the panel by 30. At H = 700, 17.5 becomes 18, which puts the panel at 160 and
    // MemoPlayShow at 259.
    const int s = roundHalfEven(25 * H, 1000);
    g.ZrtrinPowerPcPanel.moveTop(int(H) - 30 * s);
    g.MemoPlayShow.moveTop(int(H) - roundHalfEven(245 * s, 10));

    g.KXTWisch.moveTop(g.MemoPlayShow.top());
    g.MemoWish.moveTop(g.KXTWisch.top() + g.KXTWisch.height());

    g.KXToolEdit.moveTop(g.Konec.top());

    // The list keeps its top and stretches down to the button, whose top must already be final.
    g.Zakladmemo.setHeight(g.KXToolEdit.top() - g.Zakladmemo.top());

    // Both memos end level with the bottom of KXToolEdit.
    const int bottom = g.KXToolEdit.top() + g.KXToolEdit.height();
    // Heights come last because they are measured from the tops set above; moving a top afterwards
    // would move the bottom edge too.
    g.MemoPlayShow.setHeight(bottom - g.MemoPlayShow.top());
    g.MemoWish.setHeight(bottom - g.MemoWish.top());
    return g;
}

QSize outerSize(QSize clientSize, QMargins frame) {
    return clientSize.grownBy(frame);
}

double fitFactor(QSize designClient, QMargins frame, QSize available) {
    if (available.isEmpty() || designClient.isEmpty()) return 1.0;
    // The frame keeps its size whatever the factor; only the client area shrinks.
    const double width =
        double(available.width() - frame.left() - frame.right()) / designClient.width();
    const double height =
        double(available.height() - frame.top() - frame.bottom()) / designClient.height();
    const double fit = std::min({1.0, width, height});
    // A screen too small even for the frame still gets a window, however tiny.
    return std::max(fit, 0.1);
}

// lround takes halves away from zero, unlike roundHalfEven: 5 at a fit of 0.5 becomes 3.
int toWindow(int designValue, double fit) {
    return static_cast<int>(std::lround(designValue * fit));
}

// Position and size are rounded separately, so edges that touch in the design can end up a pixel
// apart or overlapping.
QRect toWindow(const QRect &design, double fit) {
    return {toWindow(design.x(), fit), toWindow(design.y(), fit), toWindow(design.width(), fit),
            toWindow(design.height(), fit)};
}

// The fit must not be zero. Rounding makes the way back inexact: 5 at 0.5 becomes 3 in the window
// and returns as 6.
int toDesign(int windowValue, double fit) {
    return static_cast<int>(std::lround(windowValue / fit));
}

QRect toDesign(const QRect &window, double fit) {
    return {toDesign(window.x(), fit), toDesign(window.y(), fit), toDesign(window.width(), fit),
            toDesign(window.height(), fit)};
}

namespace {
// A rectangle missing from this list would come out as a default, empty QRect, so a new field of
// Geometry has to be added here as well.
template <typename Convert> Geometry convertEach(const Geometry &from, Convert convert) {
    Geometry to;
    for (QRect Geometry::*member :
         {&Geometry::Open, &Geometry::OpenKX, &Geometry::OpenSBZ, &Geometry::Zakladmemo,
          &Geometry::CasWriteSUMA, &Geometry::KXToolEdit, &Geometry::MemoPlayShow,
          &Geometry::MemoWish, &Geometry::KXTWisch, &Geometry::TherapyL1Pan, &Geometry::Wishes1dole,
          &Geometry::PanelPlay, &Geometry::ZrtrinPowerPcPanel, &Geometry::Panelprani,
          &Geometry::Setting, &Geometry::Konec, &Geometry::PanelJmeno})
        to.*member = convert(from.*member);
    return to;
}
} // namespace

Geometry toWindow(const Geometry &design, double fit) {
    return convertEach(design, [fit](const QRect &r) { return toWindow(r, fit); });
}

Geometry toDesign(const Geometry &window, double fit) {
    return convertEach(window, [fit](const QRect &r) { return toDesign(r, fit); });
}

QRect besideMainWindow(const QRect &main, QSize wanted, QSize least, const QRect &screen) {
    QSize size = wanted.boundedTo(screen.size());
    // Capping the minimum by the size already cut to the screen keeps it from asking for more than
    // the window will get.
    least = least.boundedTo(size);
    const int top = std::clamp(main.top(), screen.top(),
                               std::max(screen.top(), screen.bottom() + 1 - size.height()));
    // The room on each side, as far as it is on the screen.
    const int rightStart = std::max(main.right() + 1, screen.left());
    // QRect::right() is the last column inside, hence the + 1. The room turns negative when the
    // main window reaches past the screen's edge.
    const int rightRoom = screen.right() + 1 - rightStart;
    const int leftEnd = std::min(main.left(), screen.right() + 1);
    const int leftRoom = leftEnd - screen.left();
    if (size.width() <= rightRoom) return {QPoint(rightStart, top), size};
    if (size.width() <= leftRoom) return {QPoint(leftEnd - size.width(), top), size};
    // Neither side holds the full width, so the roomier one is taken, the right on a tie. With 820
    // columns free, a window wanting 900 and needing 500 is narrowed to 820.
    const bool right = rightRoom >= leftRoom;
    const int room = right ? rightRoom : leftRoom;
    // The test against zero matters when the minimum width is zero and neither side has room.
    if (room >= least.width() && room > 0) {
        size.setWidth(room);
        return {QPoint(right ? rightStart : screen.left(), top), size};
    }
    // Over the main window, but as little of it as the window can leave free.
    return {QPoint(right ? screen.right() + 1 - size.width() : screen.left(), top), size};
}

} // namespace shell
