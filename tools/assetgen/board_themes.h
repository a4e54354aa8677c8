// The seven board palettes (board atlases 1..7): wood, blue, green, orange, gray pattern, red,
// gray.
#pragma once

#include <cstdint>

#include "image.h"
#include "widgets.h"

namespace assetgen {

enum class Surface { Wood, Smooth, Pattern };

struct BoardTheme {
    Colour light, dark;  // squares
    Surface squares;
    Colour frameTop, frameBottom;  // the board's frame
    Surface frame;
    Colour bgTop, bgMiddle, bgBottom;  // play screen background
    Surface background;
    Colour accent;  // selection and last-move highlight
    ButtonLook button;
    Colour panel;      // clock panel
    Colour panelLine;  // its border and the dividers of the clock and history
    uint32_t seed;
    // The coordinates' ink on dark and light squares, where the other square's colour is too
    // faint on it (none given: the other square's colour).
    Colour coordinatesOnDark{0, 0, 0, 0}, coordinatesOnLight{0, 0, 0, 0};
};

const BoardTheme& boardTheme(int atlasNumber);

}  // namespace assetgen
