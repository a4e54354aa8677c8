// Anti-aliased shapes drawn into coverage masks from signed distances (pixels).
#pragma once

#include <vector>

#include "image.h"

namespace assetgen {

struct Vec {
    float x = 0, y = 0;
};

// Signed distance from (px, py) to a rounded rectangle; negative inside.
float roundedRectDistance(float px, float py, float x0, float y0, float x1, float y1, float r);

Mask roundedRect(int w, int h, float x0, float y0, float x1, float y1, float radius);
Mask circle(int w, int h, float cx, float cy, float radius);
Mask ring(int w, int h, float cx, float cy, float radius, float thickness);
Mask capsule(int w, int h, Vec a, Vec b, float halfWidth);
Mask polygon(int w, int h, const std::vector<Vec>& points);  // even-odd fill
Mask unite(const Mask& a, const Mask& b);                    // max
Mask invert(const Mask& m);

// Lighting of an embossed shape: > 0 on slopes facing the light, < 0 on the far side.
// The light comes from (lx, ly) (screen directions, y down), e.g. (-0.5, -1) for upper left.
Mask bevel(const Mask& shape, float radius, float lx, float ly);

}  // namespace assetgen
