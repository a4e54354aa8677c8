// Where the board and its squares lie on the design canvas (768 wide, visible height H), and the
// rows of the play screen around it.
#pragma once

#include "engine/geometry.h"

namespace boardGeometry {

inline constexpr float kSquareWidth = 90;
inline constexpr float kCentreX = 384;
inline constexpr float kCentreHeightShare = 0.55f;

// The play screen's rows from the bottom up: the pager (captured pieces, history, the result),
// the board and the top row of buttons and clocks. Up to a 16:9 screen they stand at fixed
// shares of the height; a taller screen gives its spare height to more history lines and even
// gaps, and a screen too short for the shares (a tablet) keeps a margin between every row.
struct PlayLayout {
    float pagerBottom;
    float pagerHeight;
    float boardCentreY;
    float topRowY;  // the centre of the top buttons and the clock panel
};
PlayLayout playLayoutFor(float visibleHeight);
PlayLayout playLayout();

float visibleWidth();
float visibleHeight();
float squareHeight();
engine::Vec2 boardCentre();
engine::Vec2 squareCentre(int row, int column);

}  // namespace boardGeometry
