// How a picture of the graphics screen is shown on the 80 x 25 cell screen: the pixels as braille
// dots (2 x 4 dots a cell), the texts at the nearest cells, white on black.
#pragma once

#include "toolkit/cell_screen.h"
#include "toolkit/graphics.h"

namespace kv {

void RenderPicture(const GraphicsScreen& picture, CellScreen& screen);

// The cell row of a graphics text row (1..30).
int PictureTextRow(int text_row);

}  // namespace kv
