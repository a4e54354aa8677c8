// Region operations on binary grids (supersampled glyph work).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image.h"

namespace assetgen {

struct Grid {
    int w = 0, h = 0;
    std::vector<uint8_t> v;
    Grid(int width, int height) : w(width), h(height), v(static_cast<size_t>(width) * height, 0) {}
    uint8_t& at(int x, int y) { return v[static_cast<size_t>(y) * w + x]; }
    uint8_t at(int x, int y) const { return v[static_cast<size_t>(y) * w + x]; }
};

Grid threshold(const Mask& m, float level = 0.5f);
// Cells not set in walls that are reached from the border (4-connected).
Grid outsideOf(const Grid& walls);
// Approximate Euclidean distance (in cells) from each cell to the nearest set cell.
std::vector<float> distanceTo(const Grid& set);

}  // namespace assetgen
