/*
 * Builds the pieces of the user interface out of coverage masks: a shape is computed as a Mask,
 * combined with others by union, subtraction or multiplication, and then painted into an Image in
 * a colour or gradient. The order of painting matters, since later layers cover earlier ones. Text
 * goes through a per-thread font cache, while icons are returned as bare masks, so the caller
 * picks the colour and shadow.
 */
#include "widgets.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

// Ring between angles a0 and a1 (radians, clockwise from +x with y down), with round ends.
Mask arc(int w, int h, float cx, float cy, float r, float thick, float a0, float a1) {
    Mask m(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            // atan2 gives -pi to pi, so the loop below lifts the angle by full turns until it
            // reaches a0. With a0 = -0.5 pi and a1 = 0.85 pi, a pixel at -0.75 pi becomes 1.25 pi,
            // lies past a1 and is skipped.
            float a = std::atan2(dy, dx);
            while (a < a0) a += 2 * kPi;
            if (a > a1) continue;
            // Signed distance to the edge of the band, negative inside it. Coverage is 0.5 exactly
            // on the edge and runs from 1 to 0 over one pixel, which smooths the outline.
            float d = std::fabs(std::sqrt(dx * dx + dy * dy) - r) - thick * 0.5f;
            m.at(x, y) = std::clamp(0.5f - d, 0.0f, 1.0f);
        }
    Vec e0{cx + r * std::cos(a0), cy + r * std::sin(a0)};
    Mask cap = circle(w, h, e0.x, e0.y, thick * 0.5f);
    return unite(m, cap);
}

// Turns p about c. As y points down, a positive angle turns clockwise on the screen.
Vec rotate(Vec p, Vec c, float angle) {
    float s = std::sin(angle), co = std::cos(angle);
    float dx = p.x - c.x, dy = p.y - c.y;
    return {c.x + dx * co - dy * s, c.y + dx * s + dy * co};
}

}  // namespace

const FontFace& faceFor(const char* path) {
    // Threads share no face, so no lock is needed. Each face has its own heap allocation, so the
    // returned reference survives later insertions, but it ends with the thread and must not
    // outlive it.
    thread_local std::map<std::string, std::unique_ptr<FontFace>> faces;
    auto& slot = faces[path];
    if (!slot) slot = std::make_unique<FontFace>(path);
    return *slot;
}

// Paints back to front: the shadow, the whole body in the border colour, then the gradient on a
// smaller shape so that a rim of border stays visible, and last the light or dark relief.
Image drawButtonBody(int w, int h, const ButtonLook& look, bool pressed, int& contentShift) {
    Image img(w, h);
    const float pad = std::max(2.0f, h * 0.06f);  // room for the drop shadow
    const float sink = pressed ? pad * 0.6f : 0.0f;
    contentShift = static_cast<int>(std::lround(sink));
    // At h = 100 pad is 6: a raised body runs from y = 1.5 to 94, a pressed one is sunk by 3.6 to
    // 5.1 and 97.6, and contentShift is rounded to 4.
    float x0 = pad * 0.5f, x1 = w - pad * 0.5f, y0 = pad * 0.25f + sink, y1 = h - pad + sink;
    // Half the body height is the limit, so an oversized radius ends as a pill.
    float r = std::min(look.radius, (y1 - y0) * 0.5f);
    // Drop shadow (smaller when pressed).
    Mask shadow = roundedRect(w, h, x0, y0 + (pressed ? pad * 0.3f : pad * 0.8f), x1,
                              y1 + (pressed ? pad * 0.3f : pad * 0.8f), r);
    img.paint(blur(shadow, pad * 0.8f), Colour{0, 0, 0, pressed ? 0.25f : 0.4f});
    Mask outer = roundedRect(w, h, x0, y0, x1, y1, r);
    img.paint(outer, look.border);
    const float line = std::max(1.5f, h * 0.025f);
    // Taking the line width off the radius as well keeps the border equally thick round the
    // corners.
    Mask inner = roundedRect(w, h, x0 + line, y0 + line, x1 - line, y1 - line, r - line);
    Colour top = pressed ? shade(look.top, 0.82f) : look.top;
    Colour bottom = pressed ? shade(look.bottom, 0.85f) : look.bottom;
    // Pressing also turns the gradient upside down, after each end has been darkened by its own
    // factor.
    if (pressed) std::swap(top, bottom);
    paintGradient(img, inner, top, bottom, y0, y1);
    // Glossy upper half and a light top edge; a pressed button shows an inner shadow instead.
    if (!pressed) {
        // This rectangle starts far above the body and is wider by r on both sides, so its rounded
        // corners fall outside and only its straight lower edge, at mid-height, cuts the gloss.
        Mask gloss =
            multiply(inner, roundedRect(w, h, x0 - r, y0 - h, x1 + r, (y0 + y1) * 0.5f, r));
        paintGradient(img, gloss, Colour{1, 1, 1, 0.28f}, Colour{1, 1, 1, 0.04f}, y0,
                      (y0 + y1) * 0.5f);
        // The body minus a copy of itself moved down leaves a strip along the top. The cast drops
        // fractions: a line of 2.5 gives a shift of 3 pixels.
        Mask edge = subtract(inner, shifted(inner, 0, static_cast<int>(line * 1.5f)));
        img.paint(edge, Colour{1, 1, 1, 0.45f});
    } else {
        // The same subtraction with a larger shift and a blurred copy, so the darkness fades out
        // downwards instead of ending in a line.
        Mask inset = subtract(inner, blur(shifted(inner, 0, static_cast<int>(line * 3)), line * 3));
        img.paint(inset, Colour{0, 0, 0, 0.35f});
    }
    return img;
}

float textWidth(const std::string& text, const char* font, float px) {
    return faceFor(font).textWidth(text, px);
}

Mask textMask(int w, int h, const std::string& text, const char* font, float px, float cx,
              float cy) {
    const FontFace& f = faceFor(font);
    Mask m(w, h);
    float width = f.textWidth(text, px);
    // Text starts half its width left of cx, and its baseline lies half a cap height below cy.
    // Descenders play no part, so labels with and without them share one baseline.
    f.drawText(m, text, px, cx - width * 0.5f, cy + f.capHeight(px) * 0.5f);
    return m;
}

void paintWithShadow(Image& img, const Mask& m, const Colour& c, float shadowOpacity, float offset,
                     float softness) {
    if (shadowOpacity > 0) {
        // The shift is in whole pixels, so an offset of 0.4 moves nothing. The shadow is painted
        // before the mask itself, which then covers it.
        Mask s = blur(shifted(m, 0, static_cast<int>(std::lround(offset))), softness);
        img.paint(s, Colour{0, 0, 0, shadowOpacity});
    }
    img.paint(m, c);
}

void paintGradient(Image& img, const Mask& m, const Colour& top, const Colour& bottom, float y0,
                   float y1) {
    // At least 1, so that equal y0 and y1 cannot divide by zero. Rows outside the range take the
    // nearer end colour through the clamp.
    float span = std::max(1.0f, y1 - y0);
    img.paintWith(
        m, [&](int, int y) { return mix(top, bottom, std::clamp((y - y0) / span, 0.0f, 1.0f)); });
}

Colour textured(const Colour& c, float v, float strength) {
    return v >= 0 ? mix(c, shade(c, 1.25f), v * strength) : shade(c, 1.0f + v * strength * 0.5f);
}

void paintRelief(Image& img, const Mask& shape, float radius, float strength) {
    // The values are signed, positive where the slope faces the light and negative where it faces
    // away. They are split into two non-negative masks because white and black are painted
    // separately.
    Mask light = bevel(shape, radius, -0.5f, -1.0f);
    Mask hi(shape.width(), shape.height()), lo(shape.width(), shape.height());
    for (size_t i = 0; i < light.values().size(); ++i) {
        float v = light.values()[i] * strength;
        hi.values()[i] = std::max(0.0f, v);
        lo.values()[i] = std::max(0.0f, -v);
    }
    img.paint(hi, Colour{1, 1, 1, 0.5f});
    img.paint(lo, Colour{0, 0, 0, 0.5f});
}

Mask iconMask(Icon icon, int w, int h, float x, float y, float s) {
    // Maps the unit box to the canvas, so the icon shapes below are given in fractions of s and
    // scale with it.
    auto P = [&](float u, float v) { return Vec{x + u * s, y + v * s}; };
    const float t = s * 0.11f;  // stroke width
    switch (icon) {
        case Icon::Menu: {
            Mask m = capsule(w, h, P(0.2f, 0.25f), P(0.8f, 0.25f), t * 0.5f);
            m = unite(m, capsule(w, h, P(0.2f, 0.5f), P(0.8f, 0.5f), t * 0.5f));
            return unite(m, capsule(w, h, P(0.2f, 0.75f), P(0.8f, 0.75f), t * 0.5f));
        }
        case Icon::Hint: {
            Vec c = P(0.5f, 0.4f);
            Mask m = circle(w, h, c.x, c.y, s * 0.27f);
            m = unite(
                m, polygon(w, h,
                           {P(0.36f, 0.55f), P(0.64f, 0.55f), P(0.61f, 0.72f), P(0.39f, 0.72f)}));
            // The filament is cut once bulb and neck are joined, so its stem runs through both.
            // The two bars of the base are added after the cuts.
            m = subtract(m, capsule(w, h, P(0.42f, 0.4f), P(0.5f, 0.5f), t * 0.22f));
            m = subtract(m, capsule(w, h, P(0.58f, 0.4f), P(0.5f, 0.5f), t * 0.22f));
            m = subtract(m, capsule(w, h, P(0.5f, 0.5f), P(0.5f, 0.7f), t * 0.22f));
            m = unite(m, capsule(w, h, P(0.4f, 0.79f), P(0.6f, 0.79f), t * 0.4f));
            return unite(m, capsule(w, h, P(0.44f, 0.88f), P(0.56f, 0.88f), t * 0.4f));
        }
        case Icon::Undo:
        case Icon::Replay: {
            Vec c = P(0.52f, 0.54f);
            float r = s * 0.28f;
            bool undo = icon == Icon::Undo;
            // Undo starts at the top and runs 243 degrees clockwise; Replay runs 306 degrees from
            // -27, which leaves a small gap at the upper right.
            float a0 = undo ? -kPi * 0.5f : -kPi * 0.15f, a1 = undo ? kPi * 0.85f : kPi * 1.55f;
            Mask m = arc(w, h, c.x, c.y, r, t, a0, a1);
            // Arrowhead at the start of the arc, pointing along it backwards.
            Vec tip{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
            float dir = a0 - kPi * 0.5f;  // tangent pointing against the arc's direction
            Vec ahead{tip.x + std::cos(dir) * t * 1.6f, tip.y + std::sin(dir) * t * 1.6f};
            // The base of the arrowhead lies along the radius, three stroke widths across, so it
            // sticks out on both sides of the arc.
            Vec side1{tip.x + std::cos(a0) * t * 1.5f, tip.y + std::sin(a0) * t * 1.5f};
            Vec side2{tip.x - std::cos(a0) * t * 1.5f, tip.y - std::sin(a0) * t * 1.5f};
            return unite(m, polygon(w, h, {ahead, side1, side2}));
        }
        case Icon::Gear: {
            Vec c = P(0.5f, 0.5f);
            Mask m = circle(w, h, c.x, c.y, s * 0.29f);
            for (int i = 0; i < 8; ++i) {
                float a = i * kPi / 4;
                // The tooth at the top, turned in steps of 45 degrees. Its foot lies 0.2 s from
                // the centre, inside the disc of radius 0.29 s, so no gap opens between them.
                std::vector<Vec> tooth = {P(0.43f, 0.1f), P(0.57f, 0.1f), P(0.6f, 0.3f),
                                          P(0.4f, 0.3f)};
                for (Vec& v : tooth) v = rotate(v, c, a);
                m = unite(m, polygon(w, h, tooth));
            }
            return subtract(m, circle(w, h, c.x, c.y, s * 0.12f));
        }
        case Icon::Share: {
            Vec a = P(0.28f, 0.5f), b = P(0.72f, 0.27f), d = P(0.72f, 0.73f);
            Mask m = capsule(w, h, a, b, t * 0.35f);
            m = unite(m, capsule(w, h, a, d, t * 0.35f));
            for (Vec v : {a, b, d}) m = unite(m, circle(w, h, v.x, v.y, s * 0.12f));
            return m;
        }
        case Icon::Trophy: {
            Mask m = polygon(w, h,
                             {P(0.27f, 0.18f), P(0.73f, 0.18f), P(0.7f, 0.42f), P(0.6f, 0.56f),
                              P(0.4f, 0.56f), P(0.3f, 0.42f)});
            m = unite(m, circle(w, h, x + 0.5f * s, y + 0.42f * s, s * 0.2f));
            // The handles are half circles that bulge outwards: the left one spans 90 to 270
            // degrees, the right one -90 to 90.
            m = unite(m, arc(w, h, x + 0.27f * s, y + 0.33f * s, s * 0.11f, t * 0.55f, kPi * 0.5f,
                             kPi * 1.5f));
            m = unite(m, arc(w, h, x + 0.73f * s, y + 0.33f * s, s * 0.11f, t * 0.55f, -kPi * 0.5f,
                             kPi * 0.5f));
            m = unite(m, roundedRect(w, h, x + 0.45f * s, y + 0.55f * s, x + 0.55f * s,
                                     y + 0.72f * s, 0));
            m = unite(m, roundedRect(w, h, x + 0.3f * s, y + 0.72f * s, x + 0.7f * s, y + 0.84f * s,
                                     s * 0.03f));
            return m;
        }
        case Icon::Back:
        case Icon::Previous: {
            Mask m = capsule(w, h, P(0.62f, 0.2f), P(0.32f, 0.5f), t * 0.6f);
            return unite(m, capsule(w, h, P(0.32f, 0.5f), P(0.62f, 0.8f), t * 0.6f));
        }
        case Icon::Next: {
            Mask m = capsule(w, h, P(0.38f, 0.2f), P(0.68f, 0.5f), t * 0.6f);
            return unite(m, capsule(w, h, P(0.68f, 0.5f), P(0.38f, 0.8f), t * 0.6f));
        }
        case Icon::First:
        case Icon::Last: {
            // A chevron against a bar: to the first or the last move.
            bool first = icon == Icon::First;
            // Last is First mirrored left to right: the bar at 0.24 moves to 0.76.
            auto Q = [&](float u, float v) { return first ? P(u, v) : P(1 - u, v); };
            Mask m = capsule(w, h, Q(0.68f, 0.2f), Q(0.4f, 0.5f), t * 0.6f);
            m = unite(m, capsule(w, h, Q(0.4f, 0.5f), Q(0.68f, 0.8f), t * 0.6f));
            return unite(m, capsule(w, h, Q(0.24f, 0.2f), Q(0.24f, 0.8f), t * 0.6f));
        }
        case Icon::Review: {
            // A magnifying glass over the game.
            Vec c = P(0.44f, 0.44f);
            float r = s * 0.22f;
            Mask m = ring(w, h, c.x, c.y, r, t);
            // The handle starts on the rim: along the diagonal the ring's middle line lies at 0.44
            // + 0.22 * 0.707, about 0.6.
            return unite(m, capsule(w, h, P(0.6f, 0.6f), P(0.8f, 0.8f), t * 0.75f));
        }
        case Icon::Copy: {
            // Two sheets, the front one over the back one.
            auto sheet = [&](float u0, float v0, float u1, float v1) {
                return roundedRect(w, h, x + u0 * s, y + v0 * s, x + u1 * s, y + v1 * s, s * 0.06f);
            };
            // The sheet's inside, one stroke width in from each edge; subtracting it leaves an
            // outline.
            auto hole = [&](float u0, float v0, float u1, float v1) {
                return roundedRect(w, h, x + u0 * s + t, y + v0 * s + t, x + u1 * s - t,
                                   y + v1 * s - t, s * 0.02f);
            };
            // Kept solid, because the whole front sheet has to be removed from the back one. With
            // its outline alone, lines of the back sheet would show through the middle.
            Mask front = sheet(0.32f, 0.3f, 0.7f, 0.86f);
            Mask back = subtract(sheet(0.12f, 0.12f, 0.5f, 0.68f), hole(0.12f, 0.12f, 0.5f, 0.68f));
            // The back sheet hides behind the front one.
            Mask m = unite(subtract(back, front), subtract(front, hole(0.32f, 0.3f, 0.7f, 0.86f)));
            for (float v : {0.46f, 0.58f, 0.7f})
                m = unite(m, capsule(w, h, P(0.42f, v), P(0.6f, v), t * 0.3f));
            return m;
        }
    }
    // Reached only by a value outside the enumeration, which gives an empty mask.
    return Mask(w, h);
}

}  // namespace assetgen
