#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// How the main window follows its size: the right-hand column tracks the right edge, the bottom
// row tracks the bottom edge. Values only; the window copies them onto its controls.
namespace shell {

// Geometry of the controls the resize rules read or set, named as the controls. Each rect is
// relative to the window's client area, except the three program buttons, which sit in
// `PanelZac`.
struct Geometry {
    QRect Open;
    QRect OpenKX;
    QRect OpenSBZ;
    QRect Zakladmemo;
    QRect CasWriteSUMA;
    QRect KXToolEdit;
    QRect MemoPlayShow;
    QRect MemoWish;
    QRect KXTWisch;
    QRect TherapyL1Pan;
    QRect Wishes1dole;
    QRect PanelPlay;
    QRect ZrtrinPowerPcPanel;
    QRect Panelprani;
    QRect Setting;
    QRect Konec;
    QRect PanelJmeno;

    friend bool operator==(const Geometry &, const Geometry &) = default;
};

// The window's design (client area 1030 x 617).
Geometry designGeometry();

// The layout for an outer window size (frame and title bar included). A window 880 pixels wide
// or narrower keeps `current` as it is. Only positions and a few heights change, never widths.
// The height of `ZrtrinPowerPcPanel` depends on whether the wish memo is shown.
Geometry resized(const Geometry &current, int outerWidth, int outerHeight, bool memoWishVisible);

// The frame of the design's window: its client area of 1030 x 617 is a window of 1046 x 656.
// The rules are stated on that outer size; window managers draw frames of every thickness, or
// none the program can see (Wayland), so every layout adds this one to the client size, and a
// client area of a given size gets the same layout on every desktop.
inline constexpr QMargins designFrame(8, 31, 8, 8);

// The outer size of a window from its client size and its frame (title bar in the top margin).
QSize outerSize(QSize clientSize, QMargins frame);

// How much a window designed at `designClient` must shrink so that it, frame included, fits an
// `available` area of the screen: 1 when it fits (a window never grows past its design), else
// the largest factor that fits both ways. An empty area (no screen known) asks for nothing.
double fitFactor(QSize designClient, QMargins frame, QSize available);

// Where another window goes beside the main window: `main` is the main window's frame,
// `wanted` and `least` the other one's outer size and the narrowest it can do with, `screen`
// the screen's free area. Right of the main window, else left of it, where it fits whole; else
// on the side with more room, narrowed to that room where it is at least `least` wide; else
// against that side's edge of the screen, over the main window. Its top is the main window's,
// raised as far as it must to fit, and it is never larger than the screen.
QRect besideMainWindow(const QRect &main, QSize wanted, QSize least, const QRect &screen);

// Design units and the window's own pixels at a fit factor. For a factor of 1 or less, a pixel
// value taken to design units and back is the value it was, so the resize rules can run on
// design units read back from the controls, at every resize, without the layout creeping.
int toWindow(int designValue, double fit);
QRect toWindow(const QRect &design, double fit);
Geometry toWindow(const Geometry &design, double fit);
int toDesign(int windowValue, double fit);
QRect toDesign(const QRect &window, double fit);
Geometry toDesign(const Geometry &window, double fit);

} // namespace shell
