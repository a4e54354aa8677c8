// The shared Menu atlas: menus, setup screen, popups, page buttons and theme selectors.
#pragma once

#include "atlas.h"
#include "widgets.h"

namespace assetgen {

void addMenuFrames(Atlas& atlas);

// The pager's previous or next button (under the board, beside the theme strip): an arrow on a
// tall button body.
Image drawPageButton(int w, int h, ButtonLook look, Colour arrow, bool next, bool pressed);
// The Menu atlas's own, wood with a gold arrow.
Image drawMenuPageButton(int w, int h, bool next, bool pressed);

}  // namespace assetgen
