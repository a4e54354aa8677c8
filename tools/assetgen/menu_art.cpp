/*
 * Draws the menu atlas's pictures and adds them under the frame names the game looks up. Control
 * starts in addMenuFrames, which calls one helper for each kind of picture and passes sizes in
 * design units times U. Apart from the background, which is computed pixel by pixel, the helpers
 * build coverage masks as large as the picture and paint them back to front: shadow, edge, fill,
 * then ink. The order of the paint calls therefore decides what stays visible. The functions keep
 * no state of their own and share just the constant colours and the two button looks.
 */
#include "menu_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/button_texts.h"
#include "assets/resources.h"
#include "board_art.h"
#include "board_themes.h"
#include "font_paths.h"
#include "noise.h"
#include "pieces.h"
#include "shapes.h"
#include "widgets.h"

namespace assetgen {

namespace {

// An int, so sizes such as 110 * U stay whole pixels; write 2.0f * U where a fraction must
// survive.
constexpr int U = kPixelsPerUnit;
const char* const kBold = fonts::kDejaVuSansBold;

// rgb() is not constexpr, so these colours and the looks below may be set at start-up; no static
// initialiser in another source may rely on them.
const Colour kGold = rgb(0xe0ac48);
const Colour kGoldLight = rgb(0xfbe3a0);
const Colour kEspresso = rgb(0x2a1a10);

// The ink decides how a label is drawn: the red, green and blue of this dark ink add up to less
// than 1.5, so it looks engraved, while the wood look's light ink gets a shadow.
const ButtonLook kGoldLook{rgb(0xf7cf6c), rgb(0xbf7d22), rgb(0x4a2a0a), rgb(0x3b2006), 22.0f * U};
const ButtonLook kWoodLook{rgb(0x7a5032), rgb(0x4a2c18), rgb(0xd9a441), rgb(0xfcecc8), 22.0f * U};

Image drawBackground(int w, int h) {
    Image img(w, h);
    // Pattern sizes follow the width, so a picture of another size shows the same design: at w =
    // 768 unit is 1 and a diamond is 64 pixels wide and high.
    const float unit = static_cast<float>(w) / assets::kDesignWidth;
    const float cell = 64 * unit;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float fx = static_cast<float>(x) / w, fy = static_cast<float>(y) / h;
            Colour c = mix(rgb(0x3b2617), rgb(0x160d07), fy);
            // A faint board of diamonds rising from the bottom.
            float u = (x + y) / cell, v = (x - y) / cell;
            // v is negative where y > x, so floor is needed: a plain cast would merge the cells on
            // both sides of zero. At w = 768, x = 0, y = 70 gives floors 1 and -2, whose sum -1 is
            // odd.
            bool odd = (static_cast<int>(std::floor(u)) + static_cast<int>(std::floor(v))) & 1;
            // Zero down to 35 % of the height, then rising to 1 at the bottom; at fy = 0.675 it is
            // 0.5, so odd cells are shaded by 1.05 and even ones by 0.98.
            float fadeIn = std::clamp((fy - 0.35f) / 0.65f, 0.0f, 1.0f);
            c = shade(c, 1.0f + (odd ? 0.10f : -0.04f) * fadeIn);
            c = shade(c, 1.0f + fractalNoise(x / (unit * 90), y / (unit * 90), 2, 41) * 0.06f);
            // dy is rescaled by h / w so that both distances are in picture widths; without it the
            // glow would be an ellipse in a tall picture.
            float dx = fx - 0.5f, dy = (fy - 0.32f) * h / w;
            float glow = std::exp(-(dx * dx + dy * dy) * 3.5f);
            // The factor runs from 1.27 at the glow's centre, which lightens, down to 0.72 far
            // from it, which darkens the corners.
            c = shade(c, 0.72f + 0.55f * glow);
            // With alpha 1 the straight and premultiplied colours are equal, so the pixel can be
            // stored without a blend.
            img.at(x, y) = Pixel{c.r, c.g, c.b, 1};
        }
    return img;
}

Image drawTopBar(int w, int h) {
    Image img(w, h);
    const float line = 2.0f * U;
    // The rectangle starts 10 pixels outside the picture so that its left, right and top edges are
    // cut off and just the bottom edge shows. The 6 units left below it are for the shadow, which
    // reaches 3 units further down than the bar.
    Mask bar = roundedRect(w, h, -10, -10, w + 10, h - 6.0f * U, 0);
    Mask shadow = blur(roundedRect(w, h, -10, -10, w + 10, h - 3.0f * U, 0), 3.0f * U);
    img.paint(shadow, Colour{0, 0, 0, 0.5f});
    paintGradient(img, bar, rgb(0x4a3020), rgb(0x24150b), 0, h - 6.0f * U);
    Mask rule = roundedRect(w, h, -10, h - 6.0f * U - line, w + 10, h - 6.0f * U, 0);
    img.paint(rule, kGold);
    // A white film over the top 45 % that fades from 10 % to nothing, so it ends without a visible
    // line.
    Mask sheen = roundedRect(w, h, -10, -10, w + 10, (h - 6.0f * U) * 0.45f, 0);
    paintGradient(img, multiply(bar, sheen), Colour{1, 1, 1, 0.10f}, Colour{1, 1, 1, 0.0f}, 0,
                  (h - 6.0f * U) * 0.45f);
    return img;
}

// Large text filled with a vertical gold gradient, a dark outline and a shadow.
void paintTitleText(Image& img, const std::string& text, const char* font, float px, float cx,
                    float cy, float outline) {
    const int w = img.width(), h = img.height();
    Mask m = textMask(w, h, text, font, px, cx, cy);
    // Blurring spreads the letters by about the outline's width, and the threefold gain makes the
    // soft rim solid: coverage 0.2 becomes 0.6, and a third or more becomes full.
    Mask grown = blur(m, outline);
    for (float& v : grown.values()) v = std::min(1.0f, v * 3.0f);
    // The shadow is cast by the grown letters, outline included; cast by the plain ones it would
    // be mostly hidden under the outline.
    img.paint(blur(shifted(grown, 0, static_cast<int>(outline * 1.5f)), outline * 2),
              Colour{0, 0, 0, 0.6f});
    img.paint(grown, rgb(0x2a1604));
    const FontFace& f = faceFor(font);
    // The gradient spans the height of the capitals rather than the picture, so it fits the text
    // at any size; the clamp below covers strokes that reach past it.
    float top = cy - f.capHeight(px) * 0.5f, bottom = cy + f.capHeight(px) * 0.5f;
    img.paintWith(m, [&](int, int y) {
        float t = std::clamp((y - top) / (bottom - top), 0.0f, 1.0f);
        // The colour jumps at half height from 0xf0c05a to the darker 0xd9a03a on purpose of the
        // formula: the two halves do not meet, which gives a hard reflection line as on metal.
        return t < 0.5f ? mix(rgb(0xfff1c2), rgb(0xf0c05a), t * 2)
                        : mix(rgb(0xd9a03a), rgb(0xf6d27a), (t - 0.5f) * 2);
    });
}

Image drawTitle(int w, int h) {
    Image img(w, h);
    // A knight beside the name, the pair centred.
    const float px = 104.0f * U, cy = h * 0.42f;
    Image knight = drawPiece(7, PieceKind::Knight, true, static_cast<int>(h * 0.52f));
    // Must use the same font and size as the paintTitleText call below, or the pair is no longer
    // centred.
    float nameW = textWidth("Passant", fonts::kDejaVuSerifBold, px);
    float gap = 6.0f * U, total = knight.width() + gap + nameW;
    float x0 = (w - total) * 0.5f;
    // The factor 0.56 instead of 0.5 lifts the knight by 6 % of its height above the name's middle
    // line.
    img.draw(knight, static_cast<int>(x0), static_cast<int>(cy - knight.height() * 0.56f));
    paintTitleText(img, "Passant", fonts::kDejaVuSerifBold, px,
                   x0 + knight.width() + gap + nameW * 0.5f, cy, 3.0f * U);
    // The subtitle between two thin rules.
    float sy = h * 0.8f;
    Mask sub = textMask(w, h, "C H E S S", kBold, 26.0f * U, w * 0.5f, sy);
    paintWithShadow(img, sub, kGoldLight, 0.6f, U, U);
    float sw = textWidth("C H E S S", kBold, 26.0f * U);
    // The two rules mirror each other, from 16 to 120 units beyond the ends of the subtitle.
    for (int side : {-1, 1}) {
        float x0 = w * 0.5f + side * (sw * 0.5f + 16 * U),
              x1 = w * 0.5f + side * (sw * 0.5f + 120 * U);
        img.paint(capsule(w, h, {x0, sy}, {x1, sy}, 1.2f * U), kGold);
    }
    return img;
}

Image drawTextButton(int w, int h, const ButtonLook& look, const std::string& label, float px,
                     bool pressed, const Image* icon = nullptr) {
    int shift = 0;
    // The body comes first: shift goes through drawButtonBody before the icon and label add it to
    // their height, and as both use the same value they move together.
    Image img = drawButtonBody(w, h, look, pressed, shift);
    float tw = textWidth(label, kBold, px);
    float iconW = icon ? icon->width() + 12.0f * U : 0;
    // Icon, 12 unit gap and label are centred as one group. Nothing shrinks a long label: if the
    // group is wider than w, x0 turns negative, so the caller must choose px to fit.
    float x0 = (w - tw - iconW) * 0.5f;
    const float cy = h * 0.46f + shift;
    if (icon) img.draw(*icon, static_cast<int>(x0), static_cast<int>(cy - icon->height() * 0.55f));
    Mask m = textMask(w, h, label, kBold, px, x0 + iconW + tw * 0.5f, cy);
    bool darkInk = look.ink.r + look.ink.g + look.ink.b < 1.5f;
    if (darkInk) {
        // A light copy U pixels lower shows under the dark ink as a lit lower edge; it has to be
        // painted before the ink.
        img.paint(shifted(m, 0, U), Colour{1, 1, 1, 0.35f});  // engraved look
        img.paint(m, look.ink);
    } else {
        paintWithShadow(img, m, look.ink, 0.55f, U, U);
    }
    return img;
}

Image drawIconButton(int w, int h, const ButtonLook& look, Icon icon, bool pressed,
                     const std::string& label = "") {
    int shift = 0;
    Image img = drawButtonBody(w, h, look, pressed, shift);
    bool darkInk = look.ink.r + look.ink.g + look.ink.b < 1.5f;
    float s = label.empty() ? h * 0.56f : h * 0.6f;
    float iconX = label.empty() ? (w - s) * 0.5f : 10.0f * U;
    Mask m = iconMask(icon, w, h, iconX, (h - s) * 0.5f - h * 0.03f + shift, s);
    if (!label.empty()) {
        float tw = textWidth(label, kBold, 26.0f * U);
        float x0 = (w - tw - s * 0.7f) * 0.5f;
        // The icon's box is s wide but takes up just 0.7 s of the row, as if its sides were blank.
        // Moving the box left by 0.15 s centres it on that slot: the slot's middle is x0 + 0.35 s,
        // and so is the box's.
        m = iconMask(icon, w, h, x0 - s * 0.15f, (h - s) * 0.5f - h * 0.03f + shift, s);
        // Joining icon and label into one mask lets the code below give both the same engraving or
        // shadow in a single pass.
        m = unite(m, textMask(w, h, label, kBold, 26.0f * U, x0 + s * 0.7f + tw * 0.5f,
                              h * 0.46f + shift));
    }
    if (darkInk) {
        img.paint(shifted(m, 0, U), Colour{1, 1, 1, 0.35f});
        img.paint(m, look.ink);
    } else {
        paintWithShadow(img, m, look.ink, 0.55f, U, U);
    }
    return img;
}

Image drawRoundButton(int s, Icon icon, bool pressed) {
    ButtonLook look = kGoldLook;
    // A radius of half the side turns the square body into a circle; the look is a copy, so the
    // shared one keeps its own radius.
    look.radius = s * 0.5f;
    return drawIconButton(s, s, look, icon, pressed);
}

// A recessed groove for a slider.
Image drawSliderBar(int w, int h) {
    Image img(w, h);
    const float r = h * 0.5f;
    Mask groove = roundedRect(w, h, 0.5f, 0.5f, w - 0.5f, h - 0.5f, r);
    img.paint(groove, rgb(0x120a05));
    // The radius shrinks by the same 2 units as the inset, which keeps the rim equally wide around
    // the rounded ends.
    Mask inner = roundedRect(w, h, 2.0f * U, 2.0f * U, w - 2.0f * U, h - 2.0f * U, r - 2.0f * U);
    paintGradient(img, inner, rgb(0x2a1a0e), rgb(0x5a3d24), 0, h);
    // Subtracting a blurred copy moved down leaves coverage mainly along the upper inside edge, so
    // the track looks sunk in. The toggle and popup use the same method.
    Mask topShadow = subtract(inner, blur(shifted(inner, 0, 3 * U), 2.0f * U));
    img.paint(topShadow, Colour{0, 0, 0, 0.5f});
    // Here the copy moves up, so what remains is a thin strip along the lower edge, painted as
    // caught light.
    Mask lip = subtract(groove, shifted(groove, 0, -U));
    img.paint(lip, Colour{1, 0.9f, 0.7f, 0.35f});
    // A gold line along the middle of the track.
    img.paint(capsule(w, h, {r, h * 0.5f}, {w - r, h * 0.5f}, 1.5f * U),
              Colour{0.88f, 0.67f, 0.28f, 0.7f});
    return img;
}

Image drawKnob(int s) {
    Image img(s, s);
    // The ball's radius is under half of s to make room for the shadow: moved down by 0.05 s, its
    // circle ends at 0.97 s before the blur.
    const float c = s * 0.5f, r = s * 0.42f;
    img.paint(blur(circle(s, s, c, c + s * 0.05f, r), s * 0.05f), Colour{0, 0, 0, 0.55f});
    Mask ball = circle(s, s, c, c, r);
    img.paint(ball, rgb(0x5a3208));
    Mask inner = circle(s, s, c, c, r - 1.5f * U);
    img.paintWith(inner, [&](int x, int y) {
        // Distance from a highlight up and left of the centre, in radii. The far rim lies about
        // 1.57 radii away, so dividing by 1.6 brings the darkest gold almost exactly there.
        float dx = (x - c + r * 0.35f) / r, dy = (y - c + r * 0.45f) / r;
        float t = std::clamp(std::sqrt(dx * dx + dy * dy) / 1.6f, 0.0f, 1.0f);
        return mix(rgb(0xfff0b8), rgb(0xb8761c), t);
    });
    img.paint(ring(s, s, c, c, r * 0.45f, 1.2f * U), Colour{0.45f, 0.25f, 0.05f, 0.5f});
    return img;
}

Image drawToggle(int w, int h, bool on) {
    Image img(w, h);
    // The padding holds the shadow, and r makes the track's ends half circles: at 120 by 60 units
    // r is 26.
    const float pad = 4.0f * U, r = (h - 2 * pad) * 0.5f;
    Mask shadow = roundedRect(w, h, pad, pad + 2 * U, w - pad, h - pad + 2 * U, r);
    img.paint(blur(shadow, 2.0f * U), Colour{0, 0, 0, 0.5f});
    Mask track = roundedRect(w, h, pad, pad, w - pad, h - pad, r);
    img.paint(track, on ? rgb(0x3a2206) : rgb(0x161616));
    Mask inner =
        roundedRect(w, h, pad + 2 * U, pad + 2 * U, w - pad - 2 * U, h - pad - 2 * U, r - 2 * U);
    if (on)
        paintGradient(img, inner, rgb(0xc88a2a), rgb(0xf2c660), pad, h - pad);
    else
        paintGradient(img, inner, rgb(0x3a3a3a), rgb(0x5a5a5a), pad, h - pad);
    img.paint(subtract(inner, blur(shifted(inner, 0, 3 * U), 2.0f * U)), Colour{0, 0, 0, 0.35f});
    // ON / OFF text on the free side.
    float knobX = on ? w - pad - r : pad + r;
    // The middle of the track part the knob leaves free, moved 2 units toward the picture's
    // centre. At 120 by 60 units the knob sits at 90 and ON at 36; when off, the knob is at 30 and
    // OFF at 84.
    float textX = on ? pad + (w - 2 * pad - 2 * r) * 0.5f + 2 * U
                     : w - pad - (w - 2 * pad - 2 * r) * 0.5f - 2 * U;
    Mask label = textMask(w, h, on ? "ON" : "OFF", kBold, 17.0f * U, textX, h * 0.5f);
    img.paint(label, on ? rgb(0x3b2006) : rgb(0xb8b8b8));
    // The knob.
    float kr = r - 3.0f * U;
    img.paint(blur(circle(w, h, knobX, h * 0.5f + 2 * U, kr), 2.0f * U), Colour{0, 0, 0, 0.5f});
    Mask knob = circle(w, h, knobX, h * 0.5f, kr);
    img.paintWith(knob, [&](int, int y) {
        float t = std::clamp((y - (h * 0.5f - kr)) / (2 * kr), 0.0f, 1.0f);
        return mix(rgb(0xffffff), rgb(0xcfcfcf), t);
    });
    img.paint(ring(w, h, knobX, h * 0.5f, kr - 0.5f, 1.0f * U), Colour{0, 0, 0, 0.25f});
    return img;
}

Image drawPopup(int w, int h) {
    Image img(w, h);
    // The margin of 10 units matches the shadow's 4 units of offset plus its blur radius of 6, so
    // the shadow is not visibly cut at the bottom.
    const float pad = 10.0f * U, r = 24.0f * U;
    Mask shadow = roundedRect(w, h, pad, pad + 4 * U, w - pad, h - pad + 4 * U, r);
    img.paint(blur(shadow, 6.0f * U), Colour{0, 0, 0, 0.6f});
    Mask outer = roundedRect(w, h, pad, pad, w - pad, h - pad, r);
    img.paint(outer, rgb(0x1a0e06));
    // Edge, gold and wood are nested at insets 0, 2 and 6 with radii 24, 22 and 18, so the corners
    // stay concentric and a gold band 4 units wide remains.
    Mask gold =
        roundedRect(w, h, pad + 2 * U, pad + 2 * U, w - pad - 2 * U, h - pad - 2 * U, r - 2 * U);
    paintGradient(img, gold, kGoldLight, rgb(0xa8701e), pad, h - pad);
    Mask body =
        roundedRect(w, h, pad + 6 * U, pad + 6 * U, w - pad - 6 * U, h - pad - 6 * U, r - 6 * U);
    img.paintWith(body, [&](int x, int y) {
        Colour c = mix(rgb(0x4a3020), rgb(0x23150b), static_cast<float>(y) / h);
        float g = woodGrain(x, y, 9.0f * U, 77);
        // (g - 0.5) * 2 maps 0..1 to -1..1, so the grain can both darken and lighten the gradient.
        return textured(c, (g - 0.5f) * 2, 0.15f);
    });
    img.paint(subtract(body, blur(shifted(body, 0, 4 * U), 3.0f * U)), Colour{0, 0, 0, 0.4f});
    return img;
}

}  // namespace

// Outside the unnamed namespace, so other sources can link to it and pass their own look. The look
// is taken by value, so setting the radius leaves the caller's alone. The arrow's box follows the
// width, which suits narrow, tall buttons: 34 units wide gives 32.3. The arrow's colour is a
// separate argument, and look.ink is not consulted here.
Image drawPageButton(int w, int h, ButtonLook look, Colour arrow, bool next, bool pressed) {
    look.radius = 12.0f * U;
    int shift = 0;
    Image img = drawButtonBody(w, h, look, pressed, shift);
    float s = w * 0.95f;
    Mask m = iconMask(next ? Icon::Next : Icon::Previous, w, h, (w - s) * 0.5f,
                      (h - s) * 0.5f - h * 0.03f + shift, s);
    paintWithShadow(img, m, arrow, 0.5f, U, U);
    return img;
}

Image drawMenuPageButton(int w, int h, bool next, bool pressed) {
    return drawPageButton(w, h, kWoodLook, kGoldLight, next, pressed);
}

namespace {

Image drawSelector(const assets::ThemeEntry& theme, int s) {
    Image img(s, s);
    const float margin = 9.0f * U, r = 16.0f * U;
    Mask tile = roundedRect(s, s, margin, margin, s - margin, s - margin, r);
    img.paint(blur(shifted(tile, 0, 2 * U), 2.0f * U), Colour{0, 0, 0, 0.6f});
    const BoardTheme& bt = boardTheme(theme.boardAtlas);
    // The tile is the theme's play background with its board and two pieces.
    Image bg = drawPlayBackground(bt, s, s);
    img.paintWith(tile, [&](int x, int y) {
        const Pixel& p = bg.at(x, y);
        // The premultiplied values are used as a straight colour, which holds as long as the
        // background is opaque; the tile mask then rounds its corners.
        return Colour{p.r, p.g, p.b, 1};
    });
    // At s = 170 units, 130 remain for eight squares. The cast rounds down to whole pixels, so the
    // board with its two borders takes at most 138 of the tile's 152 units.
    const int sq = static_cast<int>((s - 2 * margin - 22 * U) / 8), border = 4 * U;
    Image board = drawBoard(bt, sq, border);
    int bx = (s - board.width()) / 2, by = (s - board.height()) / 2 + 4 * U;
    img.draw(board, bx, by);
    Image white = drawPiece(theme.pieceAtlas, PieceKind::King, true, static_cast<int>(sq * 4.2f));
    Image black = drawPiece(theme.pieceAtlas, PieceKind::Queen, false, static_cast<int>(sq * 3.6f));
    // The queen goes first so that the king stands in front. Her foot is one square above the
    // board's lower edge, his 2 units above it, and their pictures overlap by 4 units in the
    // middle.
    img.draw(black, s / 2 + 2 * U, by + board.height() - black.height() - sq);
    img.draw(white, s / 2 - white.width() + 6 * U, by + board.height() - white.height() - 2 * U);
    // The tile minus a copy 2 units smaller on each side leaves a thin outline, painted last so
    // that nothing covers it.
    Mask edge = subtract(tile, roundedRect(s, s, margin + 2 * U, margin + 2 * U, s - margin - 2 * U,
                                           s - margin - 2 * U, r - 2 * U));
    img.paint(edge, Colour{0, 0, 0, 0.7f});
    return img;
}

Image drawSelectedMarker(int s) {
    Image img(s, s);
    const float r = 22.0f * U;
    // A filled plate, not a ring. It starts 1 unit from the edge and a selector's tile 9 units, so
    // behind a selector of equal size it shows as a gold rim about 8 units wide.
    Mask outer = roundedRect(s, s, 1.0f * U, 1.0f * U, s - 1.0f * U, s - 1.0f * U, r);
    img.paint(blur(outer, 2.0f * U), Colour{1.0f, 0.85f, 0.4f, 0.7f});
    paintGradient(img, outer, kGoldLight, rgb(0xc28a2c), 0, s);
    return img;
}

}  // namespace

void addMenuFrames(Atlas& atlas) {
    using assets::kDesignHeight;
    using assets::kDesignWidth;
    // Soft full-screen art at half density, enlarged.
    atlas.add("chess_bg_setup.png", resize(drawBackground(kDesignWidth, kDesignHeight),
                                           kDesignWidth * U, kDesignHeight * U));
    atlas.add("chess_top_setup.png", drawTopBar(kDesignWidth * U, 110 * U));
    atlas.add("game_title.png", drawTitle(kDesignWidth * U, 250 * U));

    // Both pawn pictures must outlive the loop over mains, which holds pointers to them.
    Image onePawn = drawPiece(7, PieceKind::Pawn, false, 56 * U);
    // Two pawns less an overlap of 8 units; the second one, drawn 8 units early, ends exactly at
    // the right edge and covers part of the first.
    Image twoPawns(onePawn.width() * 2 - 8 * U, onePawn.height());
    twoPawns.draw(drawPiece(7, PieceKind::Pawn, true, 56 * U), 0, 0);
    twoPawns.draw(onePawn, onePawn.width() - 8 * U, 0);
    struct Main {
        const char* name;
        const Image* icon;
    };
    // The name is both the start of the frame name and the key of the button's text. The icon also
    // picks the look: a null one means a wood button without a picture.
    const Main mains[] = {{"1player", &onePawn}, {"2player", &twoPawns}, {"moregames", nullptr}};
    for (const Main& m : mains)
        for (bool pressed : {false, true})
            atlas.add(
                std::string(m.name) + (pressed ? "_button_pressed.png" : "_button_normal.png"),
                drawTextButton(420 * U, 96 * U, m.icon ? kGoldLook : kWoodLook,
                               assets::buttonText(m.name), 36.0f * U, pressed, m.icon));
    struct Round {
        const char* name;
        Icon icon;
    };
    for (const Round& b : {Round{"facebook", Icon::Share}, Round{"ranking", Icon::Trophy},
                           Round{"settings", Icon::Gear}})
        for (bool pressed : {false, true})
            atlas.add(
                std::string(b.name) + (pressed ? "_button_pressed.png" : "_button_normal.png"),
                drawRoundButton(110 * U, b.icon, pressed));
    for (bool pressed : {false, true}) {
        // Both states of a button are drawn at the same size, so swapping the frames does not
        // change its bounds.
        const char* state = pressed ? "_button_pressed.png" : "_button_normal.png";
        atlas.add(std::string("back") + state,
                  drawIconButton(150 * U, 76 * U, kWoodLook, Icon::Back, pressed,
                                 assets::buttonText("back")));
        atlas.add(std::string("start") + state,
                  drawTextButton(300 * U, 90 * U, kGoldLook, assets::buttonText("start"), 40.0f * U,
                                 pressed));
        atlas.add(std::string("continue") + state,
                  drawTextButton(230 * U, 80 * U, kGoldLook, assets::buttonText("continue"),
                                 30.0f * U, pressed));
        atlas.add(std::string("newgame") + state,
                  drawTextButton(230 * U, 80 * U, kWoodLook, assets::buttonText("newgame"),
                                 30.0f * U, pressed));
        atlas.add(std::string("copygame") + state,
                  drawIconButton(230 * U, 76 * U, kWoodLook, Icon::Copy, pressed,
                                 assets::buttonText("copygame")));
        atlas.add(std::string("previous") + state,
                  drawMenuPageButton(34 * U, 100 * U, false, pressed));
        atlas.add(std::string("next") + state, drawMenuPageButton(34 * U, 100 * U, true, pressed));
    }
    atlas.add("radio_bar_short.png", drawSliderBar(300 * U, 28 * U));
    atlas.add("radio_bar_long.png", drawSliderBar(560 * U, 28 * U));
    atlas.add("radio_button.png", drawKnob(60 * U));
    // On and off share one size, so either frame can replace the other in place.
    atlas.add("radio_button_on.png", drawToggle(120 * U, 60 * U, true));
    atlas.add("radio_button_off.png", drawToggle(120 * U, 60 * U, false));
    atlas.add("popup_bg.png", drawPopup(563 * U, 300 * U));
    for (const assets::ThemeEntry& t : assets::kThemes)
        atlas.add(t.selector, drawSelector(t, 170 * U));
    // Has to keep the selectors' size of 170 units, or its rim no longer lines up with their
    // tiles.
    atlas.add("themes_selector_selected.png", drawSelectedMarker(170 * U));
}

}  // namespace assetgen
