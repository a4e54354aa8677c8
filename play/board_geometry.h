// Where the board and its squares lie on the design canvas (768 wide, visible height H).
#pragma once

#include "engine/geometry.h"

namespace boardGeometry {

inline constexpr float kSquareWidth = 90;
inline constexpr float kCentreX = 384;
inline constexpr float kCentreHeightShare = 0.55f;

float visibleWidth();
float visibleHeight();
float squareHeight();
engine::Vec2 boardCentre();
engine::Vec2 squareCentre(int row, int column);

}  // namespace boardGeometry
