// The circuit pictures of the phase-shifter and phase-shift oscillator windows: drawn on the graphics
// screen with the component values, printed when asked, shown until a key is pressed.
#pragma once

#include <cstdint>

#include "toolkit/graphics.h"

namespace kv {

class Application;

// The pictures alone, drawn onto a cleared screen (values as the windows hold them: Cf and C in farads,
// Fi in radians). RunError(kOverflow) for a value that has no text.
void DrawPhaseShiftersPicture(GraphicsScreen& g, double F, double Rf, double Cf, double Fi);
void DrawOscillatorsPicture(GraphicsScreen& g, double R, double C, double F1, double F2);

// The whole frame: the windows are hidden, the picture drawn, printed when PrintFlag is -1, shown until
// a key is pressed, and the windows come back as they were.
void DrawPhaseShifters(Application& app, double F, double Rf, double Cf, double Fi, int16_t PrintFlag);
void DrawOscillators(Application& app, double R, double C, double F1, double F2, int16_t PrintFlag);

}  // namespace kv
