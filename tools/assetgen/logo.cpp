#include "logo.h"

#include <algorithm>
#include <cmath>

#include "font_paths.h"
#include "pieces.h"
#include "shapes.h"
#include "widgets.h"

namespace assetgen {

namespace {

// The emblem, a gilt ring around an ebony disc with the knight, centred on (cx, cy); the logo's
// is of radius 228 and every length follows the radius.
void paintEmblem(Image& img, float cx, float cy, float r, bool shadow) {
    const int w = img.width(), h = img.height();
    const float u = r / 228;
    if (shadow) img.paint(blur(circle(w, h, cx, cy + 10 * u, r), 14 * u), Colour{0, 0, 0, 0.35f});
    Mask outer = circle(w, h, cx, cy, r);
    img.paint(outer, rgb(0x5a3408));
    Mask gold = circle(w, h, cx, cy, r - 5 * u);
    img.paintWith(gold, [&](int x, int y) {
        float t = std::clamp((y - (cy - r)) / (2 * r), 0.0f, 1.0f);
        float a = std::atan2(y - cy, x - cx);
        float sheen = 0.5f + 0.5f * std::cos(a * 2 + 0.8f);
        return mix(mix(rgb(0xfff0b8), rgb(0xb8761c), t), rgb(0xfff6d8), sheen * 0.25f);
    });
    Mask groove = ring(w, h, cx, cy, r - 30 * u, 4 * u);
    img.paint(groove, Colour{0.35f, 0.2f, 0.03f, 0.6f});
    Mask disc = circle(w, h, cx, cy, r - 44 * u);
    img.paintWith(disc, [&](int x, int y) {
        float dx = (x - cx + 60 * u) / r, dy = (y - cy + 80 * u) / r;
        float t = std::clamp(std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        return mix(rgb(0x5a3a24), rgb(0x140a04), t);
    });
    int depth = std::max(1, static_cast<int>(std::lround(8 * u)));
    img.paint(subtract(disc, blur(shifted(disc, 0, depth), 8 * u)), Colour{0, 0, 0, 0.5f});
    Image knight = drawPiece(7, PieceKind::Knight, true, static_cast<int>(std::lround(330 * u)));
    img.draw(knight, static_cast<int>(cx - knight.width() * 0.5f),
             static_cast<int>(cy - knight.height() * 0.52f));
}

}  // namespace

Image drawLogo() {
    const int w = 1200, h = 820;
    Image img(w, h);
    const float cx = w * 0.5f, cy = 250;
    paintEmblem(img, cx, cy, 228, true);
    // The name and a small line under it.
    const char* serif = fonts::kDejaVuSerifBold;
    Mask name = textMask(w, h, "Passant", serif, 200, cx, 618);
    img.paint(blur(shifted(name, 0, 5), 5), Colour{0, 0, 0, 0.25f});
    img.paintWith(name, [&](int, int y) {
        float t = std::clamp((y - 545.0f) / 140.0f, 0.0f, 1.0f);
        return mix(rgb(0x4a2c12), rgb(0x24130a), t);
    });
    Mask sub = textMask(w, h, "C H E S S", fonts::kDejaVuSansBold, 44, cx, 752);
    img.paint(sub, rgb(0xb07a24));
    float sw = textWidth("C H E S S", fonts::kDejaVuSansBold, 44);
    for (int side : {-1, 1}) {
        float x0 = cx + side * (sw * 0.5f + 26), x1 = cx + side * (sw * 0.5f + 190);
        img.paint(capsule(w, h, {x0, 752}, {x1, 752}, 2.5f), rgb(0xc8923a));
    }
    return img;
}

Image drawIcon(int size, bool fullBleed) {
    Image img(size, size);
    const float c = size * 0.5f;
    if (!fullBleed) {
        // The emblem alone, edge to edge; the corners stay clear.
        paintEmblem(img, c, c, size * 0.49f, false);
        return img;
    }
    // Platforms cut these to their own shape (a circle at the smallest): a dark ground to the
    // edges, and the emblem inside the central 80 %.
    Mask all(size, size, 1.0f);
    img.paintWith(all, [&](int x, int y) {
        float dx = (x - c) / size, dy = (y - c * 0.8f) / size;
        float t = std::clamp(std::sqrt(dx * dx + dy * dy) * 1.6f, 0.0f, 1.0f);
        return mix(rgb(0x3a2414), rgb(0x0c0603), t);
    });
    paintEmblem(img, c, c, size * 0.38f, true);
    return img;
}

}  // namespace assetgen
