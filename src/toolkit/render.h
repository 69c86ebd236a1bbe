// Drawing the windows and their controls into the cell screen: one function per kind of control, each
// window and each control within a clipping rectangle of its own.
#pragma once

#include "toolkit/form.h"
#include "toolkit/painter.h"

namespace kv {

// The window's client area on the screen: inside its frame, below its menu bar.
Rect ClientArea(const Form& f);

// A window in its normal or maximized place: frame, title, menu bar and controls. `focus_back` is the
// background of the control that has the focus.
void DrawWindow(CellScreen& s, const Form& f, bool active, Color focus_back, const Rect& clip = kWholeScreen);
// A minimized window: its caption in brackets at `where`.
void DrawMinimized(CellScreen& s, const Form& f, bool active, const Rect& where,
                   const Rect& clip = kWholeScreen);
// One control, within its window's client area and its frame.
void DrawControl(CellScreen& s, const Control& c, Color focus_back, const Rect& clip = kWholeScreen);

}  // namespace kv
