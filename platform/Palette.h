#pragma once
#include <QColor>
#include <QPalette>

// The windows' own colours. The design draws dark text on light windows (the main window
// paints its own blue), white fields and light-grey buttons; under a dark desktop theme Qt would
// draw near-white labels on that blue and dark radio indicators. Every window of a program takes
// this palette instead, so it reads the same under every desktop theme.
namespace platform {

QPalette designPalette();
// Makes designPalette() the application's palette (after the application object exists).
void useDesignPalette();

// The contrast of two colours as the web's accessibility guidelines define it, from 1 (the
// same) to 21 (black on white); text needs at least 4.5.
double contrastRatio(const QColor &a, const QColor &b);

} // namespace platform
