#include "pieces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "font_face.h"
#include "font_paths.h"
#include "regions.h"
#include "shapes.h"

namespace assetgen {

namespace {

constexpr int kSuper = 3;  // supersampling factor for the glyph work

struct PieceStyle {
    const char* font;
    float embolden;  // extra outline thickness, fraction of the frame height
    Colour whiteTop, whiteBottom, whiteLine;
    Colour blackTop, blackBottom, blackLine, blackDetail;
    float relief;  // strength of the rounded-body lighting
};

const PieceStyle& styleFor(int style) {
    static const PieceStyle styles[] = {
        // 1: classic boxwood and ebony
        {fonts::kDejaVuSans, 0.004f, rgb(0xfff8e8), rgb(0xe2cda4), rgb(0x3a2818), rgb(0x54443a),
         rgb(0x1a120d), rgb(0x0d0906), rgb(0xf1e3c4), 0.55f},
        // 2: ice white and navy
        {fonts::kFreeSerif, 0.010f, rgb(0xffffff), rgb(0xd5e2f0), rgb(0x18253d), rgb(0x232f48),
         rgb(0x0b111f), rgb(0x04070e), rgb(0xd4e4ff), 0.5f},
        // 3: plain flat white and black
        {fonts::kNotoSansSymbols2, 0.004f, rgb(0xfafafa), rgb(0xeeeeee), rgb(0x151515),
         rgb(0x2b2b2b), rgb(0x222222), rgb(0x050505), rgb(0xf4f4f4), 0.0f},
        // 4: silver and graphite
        {fonts::kSymbola, 0.004f, rgb(0xf7f9fb), rgb(0xb4bcc6), rgb(0x262b31), rgb(0x383c42),
         rgb(0x101214), rgb(0x050607), rgb(0xd8dde4), 0.7f},
        // 5: cream and dark chocolate
        {fonts::kNotoSansSymbols2, 0.006f, rgb(0xfff7e6), rgb(0xecd3a8), rgb(0x4a2f18),
         rgb(0x3a2818), rgb(0x120b05), rgb(0x0a0603), rgb(0xf6e2bd), 0.45f},
        // 6: frost and midnight blue with bright blue lines
        {fonts::kSymbola, 0.006f, rgb(0xf4f9ff), rgb(0xb3cbe6), rgb(0x122640), rgb(0x15233a),
         rgb(0x070d17), rgb(0x03060b), rgb(0x8cc4ff), 0.55f},
        // 7: gold and ebony with gilt lines (the default theme)
        {fonts::kFreeSerif, 0.010f, rgb(0xfff6da), rgb(0xe6c16a), rgb(0x43290a), rgb(0x3e3122),
         rgb(0x0f0a05), rgb(0x070503), rgb(0xf3cd6b), 0.6f},
    };
    if (style < 1 || style > 7) throw std::runtime_error("piece style out of range");
    return styles[style - 1];
}

uint32_t codepointFor(PieceKind kind) {
    // The outlined ("white") chess symbols: king U+2654 .. pawn U+2659.
    switch (kind) {
        case PieceKind::King:
            return 0x2654;
        case PieceKind::Queen:
            return 0x2655;
        case PieceKind::Rook:
            return 0x2656;
        case PieceKind::Bishop:
            return 0x2657;
        case PieceKind::Knight:
            return 0x2658;
        case PieceKind::Pawn:
            return 0x2659;
    }
    return 0x2659;
}

struct InkBox {
    int x0, y0, x1, y1;  // relative to the pen origin, y up is negative (bitmap rows)
};

InkBox inkOf(const GlyphBitmap& g) {
    InkBox b{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (int y = 0; y < g.mask.height(); ++y)
        for (int x = 0; x < g.mask.width(); ++x)
            if (g.mask.at(x, y) > 0.02f) {
                b.x0 = std::min(b.x0, x + g.left);
                b.x1 = std::max(b.x1, x + g.left + 1);
                b.y0 = std::min(b.y0, y - g.top);
                b.y1 = std::max(b.y1, y - g.top + 1);
            }
    return b;
}

class PieceRenderer {
  public:
    PieceRenderer(int style, int heightPx)
        : style_(styleFor(style)), face_(style_.font), heightPx_(heightPx) {
        for (uint32_t cp = 0x2654; cp <= 0x2659; ++cp)
            if (!face_.hasGlyph(cp))
                throw std::runtime_error(std::string("font lacks chess glyphs: ") + style_.font);
        // One scale for all six glyphs, from their ink at a reference size.
        const float ref = 200.0f;
        float kingH = 0, widest = 0;
        for (uint32_t cp = 0x2654; cp <= 0x2659; ++cp) {
            InkBox b = inkOf(face_.render(cp, ref));
            widest = std::max(widest, static_cast<float>(b.x1 - b.x0));
            if (cp == 0x2654) {
                kingH = static_cast<float>(b.y1 - b.y0);
                kingBottom_ = b.y1 / ref;
            }
        }
        float hs = static_cast<float>(heightPx * kSuper);
        fontPx_ = std::min(0.89f * hs / kingH, 0.86f * hs / widest) * ref;
    }

    Image draw(PieceKind kind, bool white) const {
        const int S = kSuper;
        const float H = static_cast<float>(heightPx_);
        GlyphBitmap g = face_.render(codepointFor(kind), fontPx_);
        InkBox ink = inkOf(g);
        const int margin = static_cast<int>(std::ceil(H * 0.06f));
        const int outW = std::min(heightPx_, (ink.x1 - ink.x0) / S + 2 * margin + 2);
        const int W = outW * S, Hs = heightPx_ * S;
        // Shared baseline: the king's lowest ink sits a margin above the frame's bottom.
        const float baseline = Hs - H * 0.07f * S - kingBottom_ * fontPx_;
        const int ox = (W - (ink.x1 - ink.x0)) / 2 - ink.x0;

        Mask line(W, Hs);
        for (int y = 0; y < g.mask.height(); ++y)
            for (int x = 0; x < g.mask.width(); ++x) {
                int tx = ox + g.left + x, ty = static_cast<int>(baseline) - g.top + y;
                if (tx >= 0 && ty >= 0 && tx < W && ty < Hs) line.at(tx, ty) = g.mask.at(x, y);
            }
        // Thicken the strokes a little where the font's lines are thin.
        const float grow = style_.embolden * H * S;
        if (grow > 0.5f) {
            std::vector<float> d = distanceTo(threshold(line));
            for (size_t i = 0; i < d.size(); ++i)
                line.values()[i] =
                    std::max(line.values()[i], std::clamp(grow + 0.5f - d[i], 0.0f, 1.0f));
        }
        Grid walls = threshold(line);
        Grid outside = outsideOf(walls);
        Mask body(W, Hs), silhouette(W, Hs);
        for (size_t i = 0; i < walls.v.size(); ++i) {
            bool enclosed = !outside.v[i] && !walls.v[i];
            body.values()[i] = enclosed ? 1.0f : 0.0f;
            silhouette.values()[i] = outside.v[i] ? line.values()[i] : 1.0f;
        }
        // Lines near the outer contour are the rim; the others are inner details.
        std::vector<float> fromOutside = distanceTo(outside);
        // Dark pieces keep a wider dark edge, so that their light lines stay fine.
        const float rimDepth = H * S * (white ? 0.035f : 0.05f) + grow;

        int top = Hs, bottom = 0;
        for (int y = 0; y < Hs; ++y)
            for (int x = 0; x < W; ++x)
                if (silhouette.at(x, y) > 0.5f)
                    top = std::min(top, y), bottom = std::max(bottom, y);
        const float span = std::max(1, bottom - top);

        Mask relief = style_.relief > 0 ? bevel(body, H * S * 0.05f, -0.6f, -1.0f) : Mask(W, Hs);
        Colour c0 = white ? style_.whiteTop : style_.blackTop;
        Colour c1 = white ? style_.whiteBottom : style_.blackBottom;
        Image hi(W, Hs);
        hi.paintWith(body, [&](int x, int y) {
            float t = std::clamp((y - top) / span, 0.0f, 1.0f);
            Colour c = mix(c0, c1, std::pow(t, 1.3f));
            float l = relief.at(x, y) * style_.relief;
            return l > 0 ? mix(c, Colour{1, 1, 1, 1}, l * (white ? 0.35f : 0.14f))
                         : shade(c, 1.0f + l * 0.35f);
        });
        Colour rim = white ? style_.whiteLine : style_.blackLine;
        Colour detail = white ? style_.whiteLine : style_.blackDetail;
        // On dark pieces only the core of each inner line is light, with dark edges, so that
        // the lines stay fine at small sizes.
        std::vector<float> toEdge;
        if (!white) {
            Grid open(W, Hs);
            for (size_t i = 0; i < open.v.size(); ++i) open.v[i] = !walls.v[i];
            toEdge = distanceTo(open);
        }
        const float core = H * S * 0.007f;
        hi.paintWith(line, [&](int x, int y) {
            size_t i = static_cast<size_t>(y) * W + x;
            if (fromOutside[i] <= rimDepth) return rim;
            if (white) return detail;
            return mix(rim, detail, std::clamp((toEdge[i] - core) / (1.5f * S), 0.0f, 1.0f));
        });
        Image piece = resize(hi, outW, heightPx_);

        // Soft drop shadow below and right of the piece.
        Image out(outW, heightPx_);
        Mask shadow = blur(resize(hiAlpha(silhouette), outW, heightPx_).alpha(), H * 0.045f);
        shadow = shifted(shadow, static_cast<int>(std::lround(H * 0.012f)),
                         static_cast<int>(std::lround(H * 0.028f)));
        out.paint(shadow, Colour{0, 0, 0, 0.45f});
        // A light halo keeps dark pieces apart from dark squares.
        if (!white) {
            Mask halo = blur(piece.alpha(), H * 0.025f);
            out.paint(halo, Colour{1, 1, 1, 0.3f});
        }
        out.draw(piece, 0, 0);
        return out;
    }

  private:
    static Image hiAlpha(const Mask& m) {
        Image img(m.width(), m.height());
        img.paint(m, Colour{1, 1, 1, 1});
        return img;
    }

    const PieceStyle& style_;
    FontFace face_;
    int heightPx_;
    float fontPx_ = 0;
    float kingBottom_ = 0;
};

}  // namespace

std::string pieceFrameName(PieceKind kind, bool white) {
    static const char* names[] = {"item_chess_pawns",   "item_chess_rooks", "item_chess_knights",
                                  "item_chess_bishops", "item_chess_queen", "item_chess_king"};
    return std::string(names[static_cast<int>(kind)]) + (white ? "_white.png" : "_black.png");
}

Image drawPiece(int style, PieceKind kind, bool white, int heightPx) {
    return PieceRenderer(style, heightPx).draw(kind, white);
}

void addPieceFrames(Atlas& atlas, int style) {
    PieceRenderer r(style, kPieceFrameHeight * kPixelsPerUnit);
    for (int k = 0; k < 6; ++k)
        for (bool white : {true, false}) {
            auto kind = static_cast<PieceKind>(k);
            atlas.add(pieceFrameName(kind, white), r.draw(kind, white));
        }
}

}  // namespace assetgen
