/*
 * Rasterises shapes by measuring a signed distance at each pixel centre and turning it into
 * coverage, with negative distances inside. The shape functions supply just the distance formula;
 * unite, invert and bevel then work on finished masks.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// The edge is a ramp one pixel wide: distance 0 gives 0.5, 0.25 outside gives 0.25, and half a
// pixel inside gives 1.
float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

template <class Distance>
Mask fromDistance(int w, int h, Distance d) {
    Mask m(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m.at(x, y) = coverage(d(x + 0.5f, y + 0.5f));
    return m;
}

float segmentDistance(float px, float py, Vec a, Vec b) {
    float bx = b.x - a.x, by = b.y - a.y;
    float len2 = bx * bx + by * by;
    // Clamping t keeps the nearest point on the segment. Equal end points would divide by zero, so
    // they are treated as a single point.
    float t = len2 > 0 ? std::clamp(((px - a.x) * bx + (py - a.y) * by) / len2, 0.0f, 1.0f) : 0;
    float dx = px - (a.x + bx * t), dy = py - (a.y + by * t);
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

float roundedRectDistance(float px, float py, float x0, float y0, float x1, float y1, float r) {
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    // Half sizes of the inner box left after removing the radius; r should not exceed half the
    // shorter side.
    float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
    float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The first term measures outside the inner box, the second is negative inside it, and
    // subtracting r rounds the corners.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

Mask roundedRect(int w, int h, float x0, float y0, float x1, float y1, float radius) {
    return fromDistance(
        w, h, [&](float x, float y) { return roundedRectDistance(x, y, x0, y0, x1, y1, radius); });
}

Mask circle(int w, int h, float cx, float cy, float radius) {
    return fromDistance(w, h, [&](float x, float y) {
        return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - radius;
    });
}

Mask ring(int w, int h, float cx, float cy, float radius, float thickness) {
    return fromDistance(w, h, [&](float x, float y) {
        float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        // The band is centred on the radius: radius 10 and thickness 4 cover 8 to 12.
        return std::fabs(d - radius) - thickness * 0.5f;
    });
}

Mask capsule(int w, int h, Vec a, Vec b, float halfWidth) {
    return fromDistance(w, h,
                        [&](float x, float y) { return segmentDistance(x, y, a, b) - halfWidth; });
}

Mask polygon(int w, int h, const std::vector<Vec>& pts) {
    return fromDistance(w, h, [&](float x, float y) {
        float d = 1e9f;
        bool inside = false;
        // j trails i and starts at the last point, which closes the outline. Without points the
        // loop is skipped and the mask stays empty.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec& a = pts[i];
            const Vec& b = pts[j];
            d = std::min(d, segmentDistance(x, y, a, b));
            // Comparing with > on both ends counts a shared corner once and skips horizontal
            // edges, so the division is never by zero.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside ? -d : d;
    });
}

// Both masks must have the same size, since values are paired by index.
Mask unite(const Mask& a, const Mask& b) {
    Mask out = a;
    for (size_t i = 0; i < out.values().size(); ++i)
        out.values()[i] = std::max(out.values()[i], b.values()[i]);
    return out;
}

Mask invert(const Mask& m) {
    Mask out = m;
    for (float& v : out.values()) v = 1.0f - v;
    return out;
}

Mask bevel(const Mask& shape, float radius, float lx, float ly) {
    Mask height = blur(shape, radius);
    // The light direction must not be zero, as it is divided by its length.
    float len = std::sqrt(lx * lx + ly * ly);
    lx /= len;
    ly /= len;
    Mask out(shape.width(), shape.height());
    // A wider blur has gentler slopes, so the gain grows with the radius.
    const float gain = radius * 1.2f;
    for (int y = 0; y < shape.height(); ++y)
        for (int x = 0; x < shape.width(); ++x) {
            float gx = (height.sample(x + 1, y) - height.sample(x - 1, y)) * 0.5f;
            float gy = (height.sample(x, y + 1) - height.sample(x, y - 1)) * 0.5f;
            // The surface rises toward the inside, so its slope faces against the gradient.
            float l = -(gx * lx + gy * ly) * gain;
            out.at(x, y) = std::clamp(l, -1.0f, 1.0f) * shape.at(x, y);
        }
    return out;
}

}  // namespace assetgen
