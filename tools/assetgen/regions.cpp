/*
 * Turns coverage masks into binary grids and answers two questions about them: which open cells
 * connect to the border, and how far each cell is from a set one. Grids share one row-by-row
 * layout, so a flat index serves for masks, flags and distances alike.
 */
#include "regions.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Grid threshold(const Mask& m, float level) {
    Grid g(m.width(), m.height());
    // A value equal to the level counts as set.
    for (size_t i = 0; i < g.v.size(); ++i) g.v[i] = m.values()[i] >= level;
    return g;
}

Grid outsideOf(const Grid& walls) {
    Grid out(walls.w, walls.h);
    std::vector<int> stack;
    auto push = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= walls.w || y >= walls.h) return;
        // Cells are marked before they are stacked, so none is stacked twice and the fill ends.
        // Enclosed holes stay 0, as do walls.
        if (walls.at(x, y) || out.at(x, y)) return;
        out.at(x, y) = 1;
        stack.push_back(y * walls.w + x);
    };
    for (int x = 0; x < walls.w; ++x) push(x, 0), push(x, walls.h - 1);
    for (int y = 0; y < walls.h; ++y) push(0, y), push(walls.w - 1, y);
    while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        int x = i % walls.w, y = i / walls.w;
        push(x + 1, y), push(x - 1, y), push(x, y + 1), push(x, y - 1);
    }
    return out;
}

std::vector<float> distanceTo(const Grid& set) {
    // Two-pass chamfer transform with 1 / sqrt(2) steps.
    const float inf = 1e9f, d1 = 1.0f, d2 = 1.41421356f;
    const int w = set.w, h = set.h;
    std::vector<float> d(static_cast<size_t>(w) * h);
    // If nothing is set, the distances stay at 1e9.
    for (size_t i = 0; i < d.size(); ++i) d[i] = set.v[i] ? 0 : inf;
    auto at = [&](int x, int y) -> float& { return d[static_cast<size_t>(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& c = at(x, y);
            if (x > 0) c = std::min(c, at(x - 1, y) + d1);
            if (y > 0) {
                c = std::min(c, at(x, y - 1) + d1);
                if (x > 0) c = std::min(c, at(x - 1, y - 1) + d2);
                if (x + 1 < w) c = std::min(c, at(x + 1, y - 1) + d2);
            }
        }
    // The second pass carries distances back from the right and below, which the first cannot see.
    // A cell two across and one down gets 1 + 1.414 = 2.414, against a true 2.236.
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            float& c = at(x, y);
            if (x + 1 < w) c = std::min(c, at(x + 1, y) + d1);
            if (y + 1 < h) {
                c = std::min(c, at(x, y + 1) + d1);
                if (x + 1 < w) c = std::min(c, at(x + 1, y + 1) + d2);
                if (x > 0) c = std::min(c, at(x - 1, y + 1) + d2);
            }
        }
    return d;
}

}  // namespace assetgen
