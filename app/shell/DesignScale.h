#pragma once
// The program's windows are drawn to a design in pixels. When the main window's design does
// not fit the screen, it shrinks by a factor (fitToScreen); every other window, message box and
// dialog then shrinks by the same factor, so that they all look alike beside each other.
class QWidget;

namespace shell {

// The factor every window is drawn at: 1 until the main window finds a screen too small.
double designFit();

// Sets the factor for the whole program: the application's type and the style's measures
// (check marks, radio indicators, scroll bars, margins) shrink with it, so that what Qt draws
// inside a shrunk control still fits it. Setting the same factor again changes nothing.
void setDesignFit(double fit);

// Shrinks a window made from its design (before it is first shown) by `fit`: the place and size
// of each control that no layout places, the type sizes the design sets, icons, the margins
// and spacing of layouts, and the window's own size. A fit of 1 or more leaves it as it is.
void shrinkDesign(QWidget *window, double fit);

} // namespace shell
