// The play screen's pictures of one board atlas.
#pragma once

#include "atlas.h"
#include "board_themes.h"
#include "image.h"

namespace assetgen {

// The board with its frame; square and border sizes in pixels.
Image drawBoard(const BoardTheme& theme, int squarePx, int borderPx);
Image drawPlayBackground(const BoardTheme& theme, int w, int h);
// Adds every frame of board atlas n.
void addBoardFrames(Atlas& atlas, int n);

}  // namespace assetgen
