#pragma once
#include <QColor>
#include <QImage>

// The pictures the programs show that we draw ourselves. Every function draws at a
// multiple of the final size and scales down smoothly, so edges are anti-aliased
// without relying on the paint engine at small sizes. Only QImage and QPainter are
// used: no fonts, no windowing platform.
namespace picgen {

// Size of the indicator lamps (the controls that show them are 20 to 30 px).
constexpr int lampSize = 24;
// The progress strip panel.
constexpr int stripWidth = 14;
constexpr int stripHeight = 614;
// Frames of the running strip: TherapyL0 ... TherapyL28. Frames 1 to 28 are shown in a
// loop, so the last frame leads seamlessly into the first; frame 0 is the loop's start.
constexpr int stripFrames = 29;
constexpr int stripLoop = 28;

// A round indicator lamp of the given colour on a light background (opaque).
QImage lamp(const QColor &colour);

// Frame `frame` (0 to 28) of the running progress strip: a coloured band travelling
// down the strip, changing hue as it goes.
QImage stripFrame(int frame);
// The strip at rest, no run in progress.
QImage stripResting();

// The window's own pictures, with transparent backgrounds.
QImage gear();        // the settings button
QImage globe();       // the language chooser
QImage sun();         // brightness control
QImage bulb();        // lighting on / night mode
QImage colourWheel(); // slow colour change
QImage colourMix();   // light mode during a run
QImage banner();      // the panel shown during a run of a Zrtrin program (419 x 98)

// The light modes of the settings panel: night, stand-by (no run) and a run with constant light.
enum class LightMode { Night, StandBy, Power };
constexpr int lightChoiceWidth = 30;
constexpr int lightChoiceHeight = 16;
// Choice `level` (1 to `levels`) of a light mode: the mode's sign (a moon, a resting lamp, a
// lamp in full light) beside a meter of `levels` rising bars, the first `level` of them lit.
QImage lightChoice(LightMode mode, int level, int levels);

} // namespace picgen
