#include "board_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/button_texts.h"
#include "assets/resources.h"
#include "font_paths.h"
#include "menu_art.h"
#include "noise.h"
#include "shapes.h"
#include "widgets.h"

namespace assetgen {

namespace {

constexpr int U = kPixelsPerUnit;

// Texture value about -1..1 for a surface kind at a pixel (sizes scale with `unit`).
float surfaceTexture(Surface s, float x, float y, float unit, uint32_t seed, bool alongY) {
    switch (s) {
        case Surface::Wood: {
            float g = alongY ? woodGrain(y, x, unit * 9, seed) : woodGrain(x, y, unit * 9, seed);
            return (g - 0.5f) * 2.0f;
        }
        case Surface::Pattern: {
            // Fine diagonal pinstripes over a faint cloudy base.
            const float period = unit * 6;
            const float diagonal = (x + y) * 0.70710678f;
            float d = std::fabs(diagonal - period * std::floor(diagonal / period) - period * 0.5f);
            float stripe = std::clamp(period * 0.2f - d + 0.5f, 0.0f, 1.0f);
            return stripe - 0.4f + fractalNoise(x / (unit * 60), y / (unit * 60), 2, seed) * 0.4f;
        }
        case Surface::Smooth:
            return fractalNoise(x / (unit * 40), y / (unit * 40), 2, seed) * 0.6f +
                   (hashUnit(static_cast<int>(x), static_cast<int>(y), seed) - 0.5f) * 0.35f;
    }
    return 0;
}

// A bright ring edged in a dark line on both sides, so that it stands out on light and dark
// squares alike, over a light wash of the same colour.
Image drawSelected(const BoardTheme& t, int s) {
    Image img(s, s);
    const float inset = s * 0.025f, line = s * 0.055f, r = s * 0.09f, edge = s * 0.014f;
    auto box = [&](float in, float radius) {
        return roundedRect(s, s, in, in, s - in, s - in, std::max(0.0f, radius));
    };
    Mask area = box(inset, r);
    Mask ringInner = box(inset + line, r - line);
    Colour fill = t.accent;
    fill.a = 0.3f;
    img.paint(ringInner, fill);
    Colour glow = t.accent;
    glow.a = 0.4f;
    img.paint(subtract(ringInner, blur(box(inset + line * 2.2f, r - line * 2.2f), line)), glow);
    Colour dark = shade(t.accent, 0.25f);
    dark.a = 0.9f;
    img.paint(subtract(area, ringInner), dark);
    Colour ring = shade(t.accent, 1.12f);
    ring.a = 1.0f;
    img.paint(subtract(box(inset + edge, r - edge), box(inset + line - edge, r - line + edge)),
              ring);
    return img;
}

// The dark line that edges the marks, so that they read on light and dark squares alike.
Colour edgeOf(const BoardTheme& t, float alpha) {
    Colour dark = shade(t.accent, 0.25f);
    dark.a = alpha;
    return dark;
}

Colour brightOf(const BoardTheme& t) {
    Colour c = shade(t.accent, 1.12f);
    c.a = 1.0f;
    return c;
}

// An empty square the selected piece may go to: a small round dot edged in dark, with a soft
// shadow and a glint, far smaller than the selection's ring.
Image drawMoveDot(const BoardTheme& t, int s) {
    Image img(s, s);
    const float c = s * 0.5f, r = s * 0.15f, edge = s * 0.03f;
    img.paint(blur(circle(s, s, c, c + edge, r + edge), edge), Colour{0, 0, 0, 0.4f});
    img.paint(circle(s, s, c, c, r + edge), edgeOf(t, 0.85f));
    img.paint(circle(s, s, c, c, r), brightOf(t));
    img.paint(circle(s, s, c - r * 0.3f, c - r * 0.3f, r * 0.35f), Colour{1, 1, 1, 0.4f});
    return img;
}

// A square where the selected piece would capture: a round ring around the piece standing
// there, in the highlight colour between two dark lines; the corners stay free.
Image drawCaptureRing(const BoardTheme& t, int s) {
    Image img(s, s);
    const float c = s * 0.5f, r = s * 0.425f, width = s * 0.06f, edge = s * 0.02f;
    img.paint(ring(s, s, c, c, r, width + 2 * edge), edgeOf(t, 0.85f));
    img.paint(ring(s, s, c, c, r, width), brightOf(t));
    return img;
}

// Both squares of the last move: an even wash of the highlight colour over the whole square,
// with a faint darker edge; the pieces stand on it.
Image drawLastMove(const BoardTheme& t, int s) {
    Image img(s, s);
    Colour wash = t.accent;
    wash.a = 0.45f;
    img.paint(Mask(s, s, 1.0f), wash);
    Mask inner = roundedRect(s, s, s * 0.035f, s * 0.035f, s * 0.965f, s * 0.965f, s * 0.02f);
    img.paint(subtract(Mask(s, s, 1.0f), inner), edgeOf(t, 0.35f));
    return img;
}

// A king in check: a red glow on its square, full under the piece and fading out toward the
// corners, so that a wide band of red shows around the king; a thin deep-red ring holds its
// shape on a red square too.
Image drawCheckGlow(int s) {
    Image img(s, s);
    const float c = s * 0.5f;
    img.paintWith(Mask(s, s, 1.0f), [&](int x, int y) {
        float dx = (x + 0.5f - c) / s, dy = (y + 0.5f - c) / s;
        float d = std::sqrt(dx * dx + dy * dy);
        float v = std::clamp((d - 0.22f) / (0.75f - 0.22f), 0.0f, 1.0f);
        float a = 1.0f - v * v * (3 - 2 * v);
        return Colour{1.0f - 0.35f * v, 0.08f * (1 - v), 0.04f * (1 - v), a};
    });
    img.paint(ring(s, s, c, c, s * 0.455f, s * 0.02f), Colour{0.5f, 0.0f, 0.02f, 0.75f});
    return img;
}

// The side to move on the clock panel: a glow in the highlight colour behind its king.
Image drawTurnMarker(const BoardTheme& t, int s) {
    Image img(s, s);
    const float c = s * 0.5f;
    Colour glow = brightOf(t);
    img.paintWith(Mask(s, s, 1.0f), [&](int x, int y) {
        float dx = (x + 0.5f - c) / s, dy = (y + 0.5f - c) / s;
        Colour g = glow;
        g.a = 0.85f * std::exp(-(dx * dx + dy * dy) / 0.07f);
        return g;
    });
    img.paint(ring(s, s, c, c, s * 0.44f, s * 0.05f), brightOf(t));
    return img;
}

// Paints one line of text with its left end at x and its baseline at y.
void paintText(Image& img, const FontFace& f, const std::string& text, float px, float x, float y,
               const Colour& c) {
    const int pad = 2;
    int w = static_cast<int>(f.textWidth(text, px)) + 2 * pad, h = static_cast<int>(px * 1.5f);
    int ox = static_cast<int>(std::floor(x)) - pad, oy = static_cast<int>(std::lround(y - px));
    Mask m(w, h);
    f.drawText(m, text, px, x - ox, y - oy);
    img.paint(m, c, ox, oy);
}

Image drawCoordinates(const BoardTheme& t, int sq) {
    const int n = sq * 8;
    Image img(n, n);
    // Small and deep in the corners, where the pieces' bases and crowns leave the square free.
    const float px = sq * 0.165f, pad = sq * 0.04f;
    const FontFace& f = faceFor(fonts::kDejaVuSansBold);
    Colour onDark = t.coordinatesOnDark.a > 0 ? t.coordinatesOnDark : t.light;
    Colour onLight = t.coordinatesOnLight.a > 0 ? t.coordinatesOnLight : t.dark;
    onDark.a = onLight.a = 0.95f;
    for (int i = 0; i < 8; ++i) {
        // Files a..h along the bottom row (Team 1's first row), in each square's lower right.
        std::string file(1, static_cast<char>('a' + i));
        float w = f.textWidth(file, px);
        bool fileOnDark = i % 2 == 0;  // row 0: column 0 is dark
        paintText(img, f, file, px, (i + 1) * sq - pad - w, n - pad, fileOnDark ? onDark : onLight);
        // Ranks 1..8 up the left column, in each square's upper left.
        std::string rank(1, static_cast<char>('1' + i));
        bool rankOnDark = i % 2 == 0;  // column 0: row 0 is dark
        paintText(img, f, rank, px, pad, n - (i + 1) * sq + pad + f.capHeight(px),
                  rankOnDark ? onDark : onLight);
    }
    return img;
}

// The screen centres each clock text 0.2 h above its king, so the upper time always rises
// about 7 units above the picture, whatever its height. The panel is drawn like a framed box
// with its upper time as the caption on the top edge: the edge breaks around that text and the
// body fades out toward the top, so nothing cuts across the digits. The divider runs between
// the two times, right of the kings.
Image drawTimePanel(const BoardTheme& t, int w, int h) {
    Image img(w, h);
    const float r = 12.0f * U, line = 1.5f * U;
    // The caption's gap in the top edge: the clock texts start at 0.4 w and "00:00" at the
    // screen's scale is about 77 units wide.
    const float gap0 = w * 0.4f - 5.0f * U, gap1 = w * 0.4f + 82.0f * U;
    Mask outer = roundedRect(w, h, 0.5f, 0.5f, w - 0.5f, h - 0.5f, r);
    Mask inner = roundedRect(w, h, line, line, w - line, h - line, r - line);
    Mask rim = subtract(outer, inner);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float open = std::clamp(std::min(x - gap0, gap1 - x) / (3.0f * U), 0.0f, 1.0f);
            float near = std::clamp(1.0f - y / (h * 0.25f), 0.0f, 1.0f);
            rim.at(x, y) *= 1.0f - open * near;
        }
    Colour body = t.panel;
    img.paintWith(inner, [&](int, int y) {
        Colour c = body;
        float v = std::clamp(y / (h * 0.35f), 0.0f, 1.0f);
        c.a *= 0.35f + 0.65f * v * v * (3 - 2 * v);
        return c;
    });
    img.paint(rim, t.panelLine);
    Colour divider = t.panelLine;
    divider.a *= 0.9f;
    img.paint(capsule(w, h, {w * 0.38f, h * 0.345f}, {w * 0.9f, h * 0.345f}, U * 0.5f), divider);
    return img;
}

// Opaque to every edge, so that the page list's own background colour never shows through.
// A dark rim holds mid-toned trays in the board's colours, on which white and black pieces and
// white texts all read. The captures page has one tray per captured row (75 units each), the
// history page one tray with a band per 37.5-unit line and a rule between the two sides.
Image drawPage(const BoardTheme& t, int w, int h, bool history, bool stripes) {
    Image img(w, h);
    Colour rim = shade(mix(t.frameBottom, t.bgBottom, 0.5f), 0.7f);
    img.paintWith(Mask(w, h, 1.0f), [&](int x, int y) {
        return textured(rim, fractalNoise(x / (30.0f * U), y / (30.0f * U), 2, t.seed + 3), 0.1f);
    });
    const float edge = 2.5f * U, gap = 1.0f * U, r = 5.0f * U;
    const Colour tray = mix(shade(t.dark, 0.62f), shade(t.frameTop, 0.8f), 0.35f);
    auto paintTray = [&](float y0, float y1) {
        Mask m = roundedRect(w, h, edge, y0, w - edge, y1, r);
        img.paintWith(m, [&](int x, int y) {
            Colour c = mix(shade(tray, 1.06f), shade(tray, 0.9f), (y - y0) / (y1 - y0));
            float v = surfaceTexture(t.squares, static_cast<float>(x), static_cast<float>(y), U,
                                     t.seed + 11, false);
            return textured(c, v, 0.06f);
        });
        // Sunk into the rim: a soft shadow under the top edge and a light lip along the bottom.
        img.paint(subtract(m, blur(shifted(m, 0, 3 * U), 2.0f * U)), Colour{0, 0, 0, 0.35f});
        img.paint(subtract(m, shifted(m, 0, -U)), Colour{1, 1, 1, 0.12f});
    };
    const float line = h / 4.0f;  // one history line
    if (history) {
        paintTray(edge, h - edge);
        for (int i = 1; stripes && i < 4; i += 2)
            img.paint(roundedRect(w, h, edge, i * line, w - edge, (i + 1) * line, 0),
                      Colour{1, 1, 1, 0.045f});
        Colour rule = t.panelLine;
        rule.a *= 0.6f;
        img.paint(capsule(w, h, {352.0f * U, 10.0f * U}, {352.0f * U, h - 10.0f * U}, U * 0.5f),
                  rule);
    } else {
        paintTray(edge, h * 0.5f - gap);
        paintTray(h * 0.5f + gap, h - edge);
    }
    // The outermost line, a little darker, closes the picture at its edges.
    Mask border = subtract(Mask(w, h, 1.0f), roundedRect(w, h, U, U, w - U, h - U, 0));
    img.paint(border, Colour{0, 0, 0, 0.45f});
    return img;
}

// The result page's call to action: a button in the theme's highlight colour with dark ink.
ButtonLook accentLook(const BoardTheme& t) {
    Colour a = t.accent;
    a.a = 1.0f;
    return {shade(a, 1.12f), shade(a, 0.68f), shade(a, 0.28f), shade(a, 0.2f), t.button.radius};
}

void paintInk(Image& img, const Mask& m, const Colour& ink, float shadowOpacity, float softness) {
    if (ink.r + ink.g + ink.b < 1.5f) {
        img.paint(shifted(m, 0, U), Colour{1, 1, 1, 0.35f});  // engraved look
        img.paint(m, ink);
    } else {
        paintWithShadow(img, m, ink, shadowOpacity, U, softness);
    }
}

Image drawLabelledButton(const ButtonLook& look, int w, int h, Icon icon, const char* label,
                         bool pressed, bool iconAbove, float besidePx = 24.0f * U) {
    int shift = 0;
    Image img = drawButtonBody(w, h, look, pressed, shift);
    const char* font = fonts::kDejaVuSansBold;
    if (iconAbove) {
        float s = h * 0.5f;
        Mask ic = iconMask(icon, w, h, (w - s) * 0.5f, h * 0.06f + shift, s);
        paintInk(img, ic, look.ink, 0.35f, U);
        Mask tx = textMask(w, h, label, font, 14.0f * U, w * 0.5f, h * 0.71f + shift);
        paintInk(img, tx, look.ink, 0.4f, U * 0.8f);
    } else {
        float px = besidePx, s = h * 0.62f;
        float tw = textWidth(label, font, px);
        float total = s * 0.95f + tw;
        float x0 = (w - total) * 0.5f;
        Mask ic = iconMask(icon, w, h, x0 - s * 0.1f, (h - s) * 0.5f - h * 0.03f + shift, s);
        paintInk(img, ic, look.ink, 0.35f, U);
        Mask tx = textMask(w, h, label, font, px, x0 + s * 0.95f + tw * 0.5f, h * 0.47f + shift);
        paintInk(img, tx, look.ink, 0.4f, U * 0.8f);
    }
    return img;
}

}  // namespace

Image drawBoard(const BoardTheme& t, int sq, int border) {
    const int n = sq * 8 + border * 2;
    const float unit = sq / 90.0f;  // pixels per design unit at this size
    const float r = border * 0.7f, bevelWidth = border * 0.45f;
    const float lx = -0.4472f, ly = -0.8944f;  // toward the light, upper left
    const float frameStrength = t.frame == Surface::Wood ? 0.35f : 0.12f;
    const float squareStrength[2] = {t.squares == Surface::Wood      ? 0.22f
                                     : t.squares == Surface::Pattern ? 0.16f
                                                                     : 0.05f,
                                     t.squares == Surface::Wood      ? 0.32f
                                     : t.squares == Surface::Pattern ? 0.2f
                                                                     : 0.05f};
    auto outer = [&](float x, float y) { return roundedRectDistance(x, y, 0, 0, n, n, r); };
    auto field = [&](float x, float y) {
        return roundedRectDistance(x, y, border, border, n - border, n - border, 0);
    };
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            Colour c;
            if (x >= border && y >= border && x < n - border && y < n - border) {
                // Squares; row 0 is at the bottom and (0, 0) is dark.
                int col = (x - border) / sq, row = 7 - (y - border) / sq;
                bool dark = (row + col) % 2 == 0;
                uint32_t seed = t.seed + static_cast<uint32_t>(row * 8 + col) * 31;
                float v =
                    surfaceTexture(t.squares, x + col * 977.0f, y + row * 613.0f, unit, seed, dark);
                c = textured(dark ? t.dark : t.light, v, squareStrength[dark]);
                // A soft light across the board, and the frame's shadow on its upper left.
                c = shade(c, 1.0f + 0.05f * (1.0f - (px + py) / n));
                float shadow = 0.32f * (std::exp(-(py - border) / (2.5f * unit)) +
                                        std::exp(-(px - border) / (1.6f * unit)));
                c = shade(c, 1.0f - std::min(0.45f, shadow));
                img.at(x, y) = Pixel{c.r, c.g, c.b, 1.0f};
                continue;
            }
            float dOuter = outer(px, py);
            float cover = std::clamp(0.5f - dOuter, 0.0f, 1.0f);
            if (cover <= 0) continue;
            bool vertical = std::min(x, n - x) < std::min(y, n - y);
            c = mix(t.frameTop, t.frameBottom, py / n);
            c = textured(c, surfaceTexture(t.frame, px, py, unit, t.seed + 5, vertical),
                         frameStrength);
            // Rounded relief: the outer slope faces away from the frame, the inner one toward
            // the squares.
            float light = 0;
            float depth = -dOuter;
            if (depth < bevelWidth) {
                float gx = outer(px + 1, py) - outer(px - 1, py);
                float gy = outer(px, py + 1) - outer(px, py - 1);
                float len = std::max(1e-4f, std::sqrt(gx * gx + gy * gy));
                light += (gx * lx + gy * ly) / len * (1.0f - depth / bevelWidth);
            }
            float dField = field(px, py);
            if (dField < bevelWidth) {
                float gx = field(px + 1, py) - field(px - 1, py);
                float gy = field(px, py + 1) - field(px, py - 1);
                float len = std::max(1e-4f, std::sqrt(gx * gx + gy * gy));
                light -= (gx * lx + gy * ly) / len * (1.0f - dField / bevelWidth) * 0.7f;
            }
            c = light > 0 ? mix(c, Colour{1, 1, 1, 1}, light * 0.35f)
                          : shade(c, 1.0f + light * 0.5f);
            if (dField < 1.2f * unit) c = shade(c, 0.45f);  // the joint around the squares
            img.at(x, y) = Pixel{c.r * cover, c.g * cover, c.b * cover, cover};
        }
    return img;
}

Image drawPlayBackground(const BoardTheme& t, int w, int h) {
    Image img(w, h);
    const float unit = static_cast<float>(w) / assets::kDesignWidth;
    const float plank = 128 * unit;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float fy = static_cast<float>(y) / h;
            Colour c = fy < 0.45f ? mix(t.bgTop, t.bgMiddle, fy / 0.45f)
                                  : mix(t.bgMiddle, t.bgBottom, (fy - 0.45f) / 0.55f);
            float v = 0;
            if (t.background == Surface::Wood) {
                // Vertical planks, each with its own tone and grain, with dark seams.
                int p = static_cast<int>(x / plank);
                float local = x - p * plank;
                v = surfaceTexture(Surface::Wood, x + p * 311.0f, y + p * 1777.0f, unit,
                                   t.seed + p * 13, true);
                c = shade(c, 0.9f + 0.2f * hashUnit(p, 0, t.seed));
                c = textured(c, v, 0.35f);
                float seam = std::min(local, plank - local) / unit;
                if (seam < 1.5f) c = shade(c, 0.55f + 0.3f * seam / 1.5f);
            } else {
                v = surfaceTexture(t.background, static_cast<float>(x), static_cast<float>(y),
                                   unit * 2, t.seed + 9, false);
                c = textured(c, v, t.background == Surface::Pattern ? 0.16f : 0.05f);
            }
            // A soft pool of light behind the board and darker edges.
            float dx = (x - 0.5f * w) / w, dy = (fy - 0.45f) * h / w;
            float glow = std::exp(-(dx * dx + dy * dy) * 3.0f);
            c = shade(c, 0.78f + 0.42f * glow);
            img.at(x, y) = Pixel{c.r, c.g, c.b, 1.0f};
        }
    return img;
}

void addBoardFrames(Atlas& atlas, int n) {
    const BoardTheme& t = boardTheme(n);
    // The background is soft, so it is drawn at half density and enlarged.
    atlas.add("play_bg.png",
              resize(drawPlayBackground(t, assets::kDesignWidth, assets::kDesignHeight),
                     assets::kDesignWidth * U, assets::kDesignHeight * U));
    atlas.add("chess_table.png", drawBoard(t, assets::kSquareSize * U, assets::kBoardBorder * U));
    atlas.add("coordinates.png", drawCoordinates(t, assets::kSquareSize * U));
    atlas.add(assets::frames::kSquareHighlight, drawSelected(t, assets::kSquareSize * U));
    atlas.add(assets::frames::kMoveDot, drawMoveDot(t, assets::kSquareSize * U));
    atlas.add(assets::frames::kCaptureRing, drawCaptureRing(t, assets::kSquareSize * U));
    atlas.add(assets::frames::kLastMove, drawLastMove(t, assets::kSquareSize * U));
    atlas.add(assets::frames::kCheckGlow, drawCheckGlow(assets::kSquareSize * U));
    atlas.add(assets::frames::kTurnMarker, drawTurnMarker(t, assets::kTurnMarkerSize * U));
    atlas.add("time_bg.png", drawTimePanel(t, 180 * U, 80 * U));
    struct Top {
        const char* name;
        Icon icon;
    };
    const Top tops[] = {{"menu", Icon::Menu},
                        {"hint", Icon::Hint},
                        {"undo", Icon::Undo},
                        {"settingsplaying", Icon::Gear}};
    for (const Top& b : tops)
        for (bool pressed : {false, true})
            atlas.add(
                std::string(b.name) + (pressed ? "_button_pressed.png" : "_button_normal.png"),
                drawLabelledButton(t.button, 96 * U, 68 * U, b.icon, assets::buttonText(b.name),
                                   pressed, true));
    // The pager's arrows in the top buttons' look; a wooden board keeps the Menu's own.
    for (bool pressed : {false, true})
        for (bool next : {false, true}) {
            const assets::ButtonFrames& frames =
                next ? assets::frames::kPageNextButton : assets::frames::kPagePreviousButton;
            atlas.add(pressed ? frames.pressed : frames.normal,
                      t.frame == Surface::Wood
                          ? drawMenuPageButton(34 * U, 100 * U, next, pressed)
                          : drawPageButton(34 * U, 100 * U, t.button, t.button.ink, next, pressed));
        }
    atlas.add("chesswin_bg.png",
              drawPage(t, assets::kPageWidth * U, assets::kPageHeight * U, false, false));
    atlas.add("historyboard_bg.png",
              drawPage(t, assets::kPageWidth * U, assets::kPageHeight * U, true, true));
    atlas.add(assets::frames::kHistoryPagePlain,
              drawPage(t, assets::kPageWidth * U, assets::kPageHeight * U, true, false));
    for (bool pressed : {false, true})
        atlas.add(pressed ? "replay_button_pressed.png" : "replay_button_normal.png",
                  drawLabelledButton(accentLook(t), 220 * U, 64 * U, Icon::Replay,
                                     assets::buttonText("replay"), pressed, false));
    // Beside the replay button on the result page, smaller and in the top buttons' look.
    const Top sides[] = {{"review", Icon::Review}, {"copygameplaying", Icon::Copy}};
    for (const Top& b : sides)
        for (bool pressed : {false, true})
            atlas.add(
                std::string(b.name) + (pressed ? "_button_pressed.png" : "_button_normal.png"),
                drawLabelledButton(t.button, 186 * U, 56 * U, b.icon, assets::buttonText(b.name),
                                   pressed, false, 21.0f * U));
    // The steps through a game under review, in the top row instead of hint, undo and settings.
    const Top steps[] = {{"firstmove", Icon::First},
                         {"previousmove", Icon::Previous},
                         {"nextmove", Icon::Next},
                         {"lastmove", Icon::Last}};
    for (const Top& b : steps)
        for (bool pressed : {false, true})
            atlas.add(
                std::string(b.name) + (pressed ? "_button_pressed.png" : "_button_normal.png"),
                drawLabelledButton(t.button, 88 * U, 68 * U, b.icon, assets::buttonText(b.name),
                                   pressed, true));
}

}  // namespace assetgen
