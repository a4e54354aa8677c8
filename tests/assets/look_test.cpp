// The pictures read on the screens that show them: pages cover their whole rectangle, black
// pieces are dark and white ones light, the highlight stands out on both square colours, the
// pieces fill their squares and rows, and the clock texts fit their panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/resources.h"
#include "resource_files.h"

namespace {

using assets_test::AtlasList;
using assets_test::Picture;
using assets_test::Rect;

struct Loaded {
    AtlasList list;
    Picture texture;
};

Loaded load(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    Loaded a;
    const std::string dir = assets_test::resourceDir() + "/images/";
    if (assets_test::readAtlas(dir + name, a.list))
        assets_test::readPng(dir + a.list.texture, a.texture);
    return a;
}

Rect frame(const Loaded& a, const std::string& name) {
    auto it = a.list.frames.find(name);
    if (it == a.list.frames.end()) ADD_FAILURE() << name << " missing";
    return it == a.list.frames.end() ? Rect{} : it->second;
}

struct Rgba {
    double r, g, b, a;  // 0..1, straight alpha
};

Rgba pixel(const Picture& p, int x, int y) {
    const uint8_t* v = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    return {v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v[3] / 255.0};
}

double luma(double r, double g, double b) { return 0.299 * r + 0.587 * g + 0.114 * b; }

TEST(Look, PagesCoverTheirWholeRectangle) {
    // The page list's white background lies under both pages; no pixel may let it through.
    for (int n = 1; n <= assets::kBoardAtlasCount; ++n) {
        Loaded a = load(assets::kBoardAtlasFormat, n);
        for (const char* name : {"chesswin_bg.png", "historyboard_bg.png"}) {
            Rect r = frame(a, name);
            int seeThrough = 0;
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) seeThrough += a.texture.alpha(x, y) < 255;
            EXPECT_EQ(seeThrough, 0) << name << " of board atlas " << n;
        }
    }
}

TEST(Look, BlackPiecesAreDarkAndWhitePiecesLight) {
    for (int n = 1; n <= assets::kPieceAtlasCount; ++n) {
        Loaded a = load(assets::kPieceAtlasFormat, n);
        for (const char* name : assets::kPieceFrames) {
            Rect r = frame(a, name);
            // The solid piece only: its soft shadow and halo are left out. A black piece is dark
            // over most of its area; a white piece has dark outlines (most of a thin queen) around
            // a light body.
            std::vector<double> lumas;
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) {
                    Rgba p = pixel(a.texture, x, y);
                    if (p.a >= 0.95) lumas.push_back(luma(p.r, p.g, p.b));
                }
            ASSERT_FALSE(lumas.empty()) << name;
            std::sort(lumas.begin(), lumas.end());
            double median = lumas[lumas.size() / 2], light = lumas[lumas.size() * 9 / 10];
            if (std::string(name).find("_black") != std::string::npos)
                EXPECT_LT(median, 0.2) << name << " of piece atlas " << n << " is not black enough";
            else
                EXPECT_GT(light, 0.75) << name << " of piece atlas " << n << " is not white enough";
        }
    }
}

TEST(Look, HighlightStandsOutOnBothSquareColours) {
    const int U = 2;  // pixels per unit
    for (int n = 1; n <= assets::kBoardAtlasCount; ++n) {
        Loaded a = load(assets::kBoardAtlasFormat, n);
        Rect board = frame(a, "chess_table.png"), mark = frame(a, "item_chess_selected.png");
        ASSERT_EQ(mark.w, assets::kSquareSize * U);
        // Square (row 0, column 0) is dark, its right neighbour light; both sampled mid-square.
        const int sq = assets::kSquareSize * U, border = assets::kBoardBorder * U;
        for (int column : {0, 1}) {
            int cx = board.x + border + column * sq + sq / 2,
                cy = board.y + board.h - border - sq / 2;
            Rgba square = pixel(a.texture, cx, cy);
            // The spread of brightness across the mark over the square, the square included.
            double base = luma(square.r, square.g, square.b), lightest = base, darkest = base;
            for (int y = mark.y; y < mark.y + mark.h; ++y)
                for (int x = mark.x; x < mark.x + mark.w; ++x) {
                    Rgba p = pixel(a.texture, x, y);
                    double over =
                        luma(p.r * p.a + square.r * (1 - p.a), p.g * p.a + square.g * (1 - p.a),
                             p.b * p.a + square.b * (1 - p.a));
                    lightest = std::max(lightest, over);
                    darkest = std::min(darkest, over);
                }
            EXPECT_GT(lightest - darkest, 0.4)
                << "board atlas " << n << (column ? ", light" : ", dark") << " square";
        }
    }
}

TEST(Look, PiecesFillTheirSquareAndTheirCapturedRow) {
    for (int n = 1; n <= assets::kPieceAtlasCount; ++n) {
        Loaded a = load(assets::kPieceAtlasFormat, n);
        int tallest = 0, frameHeight = 0;
        for (const char* name : assets::kPieceFrames) {
            Rect r = frame(a, name);
            frameHeight = std::max(frameHeight, r.h);
            int top = r.h, bottom = -1;
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x)
                    if (a.texture.alpha(x, y) > 200) {
                        top = std::min(top, y - r.y);
                        bottom = std::max(bottom, y - r.y);
                    }
            tallest = std::max(tallest, bottom - top + 1);
        }
        double frameUnits = frameHeight / a.list.scale;
        // Captured pieces are shown at 0.7 in rows of 75 units.
        EXPECT_LE(0.7 * frameUnits, 75) << "piece atlas " << n;
        EXPECT_GE(frameUnits, 0.95 * assets::kSquareSize) << "piece atlas " << n;
        // The tallest piece stands at least 76 units high on its 90-unit square (53 in its row).
        EXPECT_GE(tallest / a.list.scale, 0.84 * assets::kSquareSize)
            << "the tallest piece of atlas " << n << " uses too little of its frame";
    }
}

// The clock panel is centred at 0.95 H; its texts are centred (anchor middle) at 0.95 h and
// 0.45 h at scale 0.6, the king icons at 0.75 h and 0.25 h at scale 0.4.
TEST(Look, ClockTextsAndKingsFitTheClockPanel) {
    assets_test::BitmapFont font;
    ASSERT_TRUE(
        assets_test::readFont(assets_test::resourceDir() + "/fonts/" + assets::kFont, font));
    const double fontScale = std::stod(font.common.at("scale"));
    const double line = std::stod(font.common.at("lineHeight")) / fontScale;
    double inkTop = line, inkBottom = 0;  // of "00:00", from the top of the line, in units
    for (uint32_t c : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':'}) {
        const assets_test::FontChar& ch = font.chars.at(c);
        inkTop = std::min(inkTop, ch.yoffset / fontScale);
        inkBottom = std::max(inkBottom, (ch.yoffset + ch.height) / fontScale);
    }
    const double above = (line / 2 - inkTop) * 0.6, below = (inkBottom - line / 2) * 0.6;
    Loaded pieces = load(assets::kPieceAtlasFormat, 1);
    const double king = frame(pieces, "item_chess_king_white.png").h / pieces.list.scale * 0.4;
    for (int n = 1; n <= assets::kBoardAtlasCount; ++n) {
        SCOPED_TRACE("board atlas " + std::to_string(n));
        Loaded a = load(assets::kBoardAtlasFormat, n);
        const double h = frame(a, "time_bg.png").h / a.list.scale;
        // The lower time and both kings lie inside the panel.
        EXPECT_GE(0.45 * h - below, 0);
        EXPECT_LE(0.45 * h + above, h);
        EXPECT_GE(0.25 * h - king / 2, 0);
        EXPECT_LE(0.75 * h + king / 2, h);
        // On a 3:4 screen (1024 units high) the upper time stays on screen.
        EXPECT_LE(0.95 * 1024 - h / 2 + 0.95 * h + above, 1024);
    }
}

}  // namespace
