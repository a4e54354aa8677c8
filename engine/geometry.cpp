/*
 * Computes rectangle overlaps and combines, inverts and bounds affine transforms, working on plain
 * values without shared state.
 */
#include "engine/geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Vec2::length() const { return std::sqrt(x * x + y * y); }

Rect Rect::intersection(const Rect& o) const {
    float x0 = std::max(minX(), o.minX());
    float y0 = std::max(minY(), o.minY());
    float x1 = std::min(maxX(), o.maxX());
    float y1 = std::min(maxY(), o.maxY());
    // Touching edges count as no overlap: spans 0..10 and 10..20 give x0 = x1 = 10, hence zero
    // size, never a negative one.
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    // The shift of o passes through this matrix first, so order matters: scale 2 * shift 3 gives
    // 6, shift 3 * scale 2 gives 3.
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Affine Affine::inverse() const {
    float det = a * d - b * c;
    // A flattening transform, such as scale 0, has no inverse; the zero result sends every point
    // to the origin.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    Affine r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

Rect Affine::applyToRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                 apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace engine
