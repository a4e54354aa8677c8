/*
 * Does the pixel arithmetic behind the drawn pictures. Shapes arrive as coverage masks, are
 * softened or combined into new masks, and are then painted in a straight colour; painting
 * premultiplies that colour in blend and ends in blendPixel, which whole-picture drawing also
 * uses. Because stored pixels are premultiplied, they can be scaled and averaged channel by
 * channel without dividing by alpha.
 */
#include "image.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Colour rgb(uint32_t hex, float alpha) {
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f,
            alpha};
}

// t is not clamped, so callers keep it within 0..1 to stay between the two colours.
Colour mix(const Colour& a, const Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// A factor of 1.25 goes a quarter of the way to white and 2 or more gives white, while 0.8 scales
// the channels down. Alpha is kept.
Colour shade(const Colour& c, float factor) {
    if (factor >= 1.0f) return mix(c, Colour{1, 1, 1, c.a}, std::min(1.0f, factor - 1.0f));
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

Mask::Mask(int width, int height, float value)
    : w_(width), h_(height), v_(static_cast<size_t>(width) * height, value) {}

float Mask::sample(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0.0f;
    return at(x, y);
}

Image::Image(int width, int height)
    : w_(width), h_(height), p_(static_cast<size_t>(width) * height) {}

void Image::blend(int x, int y, const Colour& c, float coverage) {
    // Alpha and coverage multiply: a half-transparent colour on a half-covered pixel contributes
    // 0.25.
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    blendPixel(x, y, Pixel{c.r * a, c.g * a, c.b * a, a});
}

void Image::blendPixel(int x, int y, const Pixel& s) {
    // Pixels outside the picture are dropped, so a drawn picture may hang over any edge.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    Pixel& d = at(x, y);
    float k = 1.0f - s.a;
    d.r = s.r + d.r * k;
    d.g = s.g + d.g * k;
    d.b = s.b + d.b * k;
    d.a = s.a + d.a * k;
}

void Image::paint(const Mask& m, const Colour& c, int ox, int oy) {
    paintWith(
        m, [&](int, int) { return c; }, ox, oy);
}

void Image::draw(const Image& src, int ox, int oy, float opacity) {
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            Pixel s = src.at(x, y);
            if (s.a <= 0) continue;
            // The colour channels already contain alpha, so opacity has to scale all four
            // together.
            s.r *= opacity;
            s.g *= opacity;
            s.b *= opacity;
            s.a *= opacity;
            blendPixel(x + ox, y + oy, s);
        }
}

Mask Image::alpha() const {
    Mask m(w_, h_);
    for (size_t i = 0; i < p_.size(); ++i) m.values()[i] = p_[i].a;
    return m;
}

Mask downsample(const Mask& m, int f) {
    // The division drops a remainder: with f = 4, a width of 10 gives 2 and the last two columns
    // are ignored.
    Mask out(m.width() / f, m.height() / f);
    const float k = 1.0f / (f * f);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            float s = 0;
            for (int j = 0; j < f; ++j)
                for (int i = 0; i < f; ++i) s += m.at(x * f + i, y * f + j);
            out.at(x, y) = s * k;
        }
    return out;
}

namespace {

// One running-sum box pass along rows (horizontal) or columns.
void boxPass(const Mask& in, Mask& out, int r, bool horizontal) {
    // in and out must be different masks, since values already passed are read again when they
    // leave the window.
    const int w = in.width(), h = in.height();
    const int lines = horizontal ? h : w, len = horizontal ? w : h;
    const float k = 1.0f / (2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        auto get = [&](int i) {
            // Cells beyond the ends count as zero while the divisor stays 2r + 1, so coverage
            // fades near the mask's border.
            if (i < 0 || i >= len) return 0.0f;
            return horizontal ? in.at(i, l) : in.at(l, i);
        };
        float sum = 0;
        for (int i = -r; i <= r; ++i) sum += get(i);
        for (int i = 0; i < len; ++i) {
            (horizontal ? out.at(i, l) : out.at(l, i)) = sum * k;
            // Slides the window by one cell, making the cost independent of r. With r = 1, going
            // from cell 0 to cell 1 adds cell 2 and drops cell -1.
            sum += get(i + r + 1) - get(i - r);
        }
    }
}

}  // namespace

// A radius below 0.5 returns an unchanged copy. Radius 8 gives 4.6, rounded to a half-width of 5.
Mask blur(const Mask& m, float radius) {
    if (radius < 0.5f) return m;
    // Three box passes of this half-width approximate a Gaussian of sigma = radius / 2.
    int r = std::max(1, static_cast<int>(std::lround(radius * 0.5f * 1.15f)));
    Mask a = m, b(m.width(), m.height());
    // The masks swap roles, rows into b and columns back into a, so each round ends with the
    // result in a.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(a, b, r, true);
        boxPass(b, a, r, false);
    }
    return a;
}

Mask shifted(const Mask& m, int dx, int dy) {
    Mask out(m.width(), m.height());
    // Each cell pulls its value from (x - dx, y - dy), so positive offsets move right and down.
    // Vacated cells become 0 and whatever crosses the border is lost.
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x) out.at(x, y) = m.sample(x - dx, y - dy);
    return out;
}

Mask multiply(const Mask& a, const Mask& b) {
    Mask out = a;
    // Cells are paired by flat index, so both masks must have the same width and height; the same
    // holds for subtract.
    for (size_t i = 0; i < out.values().size(); ++i) out.values()[i] *= b.values()[i];
    return out;
}

Mask subtract(const Mask& a, const Mask& b) {
    Mask out = a;
    for (size_t i = 0; i < out.values().size(); ++i) out.values()[i] *= 1.0f - b.values()[i];
    return out;
}

namespace {

// Area-average weights of source cells for each destination cell along one axis.
struct Span {
    int first;
    std::vector<float> weights;
};

// When shrinking, a weight is the overlap with the source cell: 10 cells to 4 gives cell 1 the
// range 2.5..5, hence cells 2, 3 and 4 with 0.2, 0.4 and 0.4. When enlarging, the window is one
// cell wide and the weights interpolate linearly: 2 cells to 4 gives cell 1 weights 0.75 and 0.25.
// At the borders first may be -1, which resize clamps.
std::vector<Span> areaSpans(int srcLen, int dstLen) {
    std::vector<Span> spans(dstLen);
    const double scale = static_cast<double>(srcLen) / dstLen;
    for (int d = 0; d < dstLen; ++d) {
        double lo = d * scale, hi = (d + 1) * scale;
        if (scale < 1.0) {  // enlarging: a one-cell-wide tent around the centre
            double c = (d + 0.5) * scale - 0.5;
            lo = c;
            hi = c + 1.0;
        }
        int first = static_cast<int>(std::floor(lo));
        int last = static_cast<int>(std::ceil(hi)) - 1;
        Span s{first, {}};
        double total = 0;
        for (int i = first; i <= last; ++i) {
            double w = std::min(hi, i + 1.0) - std::max(lo, static_cast<double>(i));
            if (w < 0) w = 0;
            s.weights.push_back(static_cast<float>(w));
            total += w;
        }
        // Normalising makes the weights sum to 1, so flat areas keep their value.
        for (float& w : s.weights) w = static_cast<float>(w / total);
        spans[d] = std::move(s);
    }
    return spans;
}

}  // namespace

// Scales rows into tmp first, then columns, with the spans computed once per axis. The source must
// not be empty.
Image resize(const Image& src, int width, int height) {
    auto xs = areaSpans(src.width(), width);
    auto ys = areaSpans(src.height(), height);
    Image tmp(width, src.height());
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < width; ++x) {
            Pixel acc;
            const Span& s = xs[x];
            for (size_t i = 0; i < s.weights.size(); ++i) {
                // Indices past the border repeat the edge pixel, so the picture's edges do not
                // fade.
                int sx = std::clamp(s.first + static_cast<int>(i), 0, src.width() - 1);
                const Pixel& p = src.at(sx, y);
                float w = s.weights[i];
                acc.r += p.r * w, acc.g += p.g * w, acc.b += p.b * w, acc.a += p.a * w;
            }
            tmp.at(x, y) = acc;
        }
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        const Span& s = ys[y];
        for (int x = 0; x < width; ++x) {
            Pixel acc;
            for (size_t i = 0; i < s.weights.size(); ++i) {
                int sy = std::clamp(s.first + static_cast<int>(i), 0, src.height() - 1);
                const Pixel& p = tmp.at(x, sy);
                float w = s.weights[i];
                acc.r += p.r * w, acc.g += p.g * w, acc.b += p.b * w, acc.a += p.a * w;
            }
            out.at(x, y) = acc;
        }
    }
    return out;
}

}  // namespace assetgen
