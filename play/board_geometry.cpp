/*
 * Turns a row and column into a point on the design canvas, measured from the board's centre.
 */
#include "play/board_geometry.h"

#include "assets/resources.h"
#include "engine/runtime.h"

namespace boardGeometry {

float visibleWidth() { return engine::runtime().getVisibleSize().width; }

float visibleHeight() { return engine::runtime().getVisibleSize().height; }

float squareHeight() { return kSquareWidth * visibleWidth() / assets::kDesignWidth; }

engine::Vec2 boardCentre() { return engine::Vec2(kCentreX, kCentreHeightShare * visibleHeight()); }

// The middle of rows and columns 0 to 7 is 3.5: column 0 lies at 384 - 3.5 * 90 = 69, column 7 at
// 699.
engine::Vec2 squareCentre(int row, int column) {
    engine::Vec2 centre = boardCentre();
    return engine::Vec2(centre.x + (column - 3.5f) * kSquareWidth,
                        centre.y + (row - 3.5f) * squareHeight());
}

}  // namespace boardGeometry
