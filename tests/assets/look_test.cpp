// The pictures read on the screens that show them: pages cover their whole rectangle, black
// pieces are dark and white ones light, the square marks stand out on both square colours and
// differ from each other, a king in check glows red, the pieces fill their squares and rows, and
// the clock texts and the turn mark fit their panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/resources.h"
#include "resource_files.h"
#include "shell/theme_table.h"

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

// The squares a mark may lie on: the board's own dark square (row 0, column 0) and its light
// neighbour, sampled mid-square, and the flat pair that the high-contrast board lays under the
// marks of any theme.
struct Square {
    std::string name;
    Rgba colour;
};

Rgba colourOf(engine::Color c) { return {c.r / 255.0, c.g / 255.0, c.b / 255.0, 1}; }

std::vector<Square> squaresUnder(const Loaded& a) {
    const int U = 2;  // pixels per unit
    Rect board = frame(a, "chess_table.png");
    const int sq = assets::kSquareSize * U, border = assets::kBoardBorder * U;
    int cy = board.y + board.h - border - sq / 2;
    themes::SquareColours flat = themes::highestContrastSquares();
    return {{"dark", pixel(a.texture, board.x + border + sq / 2, cy)},
            {"light", pixel(a.texture, board.x + border + sq + sq / 2, cy)},
            {"high-contrast dark", colourOf(flat.dark)},
            {"high-contrast light", colourOf(flat.light)}};
}

// A mark's pixel laid over a square's colour.
Rgba over(const Rgba& p, const Rgba& square) {
    return {p.r * p.a + square.r * (1 - p.a), p.g * p.a + square.g * (1 - p.a),
            p.b * p.a + square.b * (1 - p.a), 1};
}

double distance(const Rgba& a, const Rgba& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

// The selection ring, a destination's dot and a capture's ring each stand out on both square
// colours: the spread of brightness across the mark over the square, the square included.
TEST(Look, HighlightStandsOutOnBothSquareColours) {
    for (int n = 1; n <= assets::kBoardAtlasCount; ++n) {
        Loaded a = load(assets::kBoardAtlasFormat, n);
        const std::vector<Square> squares = squaresUnder(a);
        for (const char* name : {assets::frames::kSquareHighlight, assets::frames::kMoveDot,
                                 assets::frames::kCaptureRing}) {
            Rect mark = frame(a, name);
            ASSERT_EQ(mark.w, assets::kSquareSize * 2);
            for (const Square& under : squares) {
                const Rgba& square = under.colour;
                double base = luma(square.r, square.g, square.b), lightest = base, darkest = base;
                for (int y = mark.y; y < mark.y + mark.h; ++y)
                    for (int x = mark.x; x < mark.x + mark.w; ++x) {
                        Rgba p = over(pixel(a.texture, x, y), square);
                        lightest = std::max(lightest, luma(p.r, p.g, p.b));
                        darkest = std::min(darkest, luma(p.r, p.g, p.b));
                    }
                EXPECT_GT(lightest - darkest, 0.4)
                    << "board atlas " << n << ", " << name << ", " << under.name << " square";
            }
        }
    }
}

// How much of a mark covers the middle of its square, a corner, and the ring where a
// capture's mark runs around the piece standing there.
struct Cover {
    double middle, corner, around;
};

Cover coverOf(const Loaded& a, const Rect& r) {
    auto mean = [&](int x0, int y0, int size) {
        double sum = 0;
        for (int y = y0; y < y0 + size; ++y)
            for (int x = x0; x < x0 + size; ++x) sum += pixel(a.texture, x, y).a;
        return sum / (size * size);
    };
    int part = r.w / 10;
    // Left of the middle, about 0.42 of the square out.
    return {mean(r.x + r.w / 2 - part / 2, r.y + r.h / 2 - part / 2, part),
            mean(r.x + r.w / 40, r.y + r.h / 40, part),
            mean(r.x + r.w / 12 - part / 4, r.y + r.h / 2 - part / 4, part / 2)};
}

// Told apart at a glance: the selection rings the whole square, corners included; an empty
// destination is a dot in the middle; a capture rings the piece and leaves middle and corners
// free; the last move washes the whole square evenly.
TEST(Look, SelectionDestinationsCapturesAndTheLastMoveDiffer) {
    for (int n = 1; n <= assets::kBoardAtlasCount; ++n) {
        SCOPED_TRACE("board atlas " + std::to_string(n));
        Loaded a = load(assets::kBoardAtlasFormat, n);
        Cover selection = coverOf(a, frame(a, assets::frames::kSquareHighlight));
        Cover dot = coverOf(a, frame(a, assets::frames::kMoveDot));
        Cover capture = coverOf(a, frame(a, assets::frames::kCaptureRing));
        Cover last = coverOf(a, frame(a, assets::frames::kLastMove));
        EXPECT_GT(selection.corner, 0.5);
        EXPECT_GT(dot.middle, 0.9);
        EXPECT_LT(dot.corner, 0.01);
        EXPECT_LT(dot.around, 0.01);
        EXPECT_LT(capture.middle, 0.01);
        EXPECT_LT(capture.corner, 0.01);
        EXPECT_GT(capture.around, 0.9);
        EXPECT_NEAR(last.middle, last.corner, 0.25);
        EXPECT_GT(last.middle, 0.3);
        EXPECT_LT(last.middle, 0.7);  // the piece and the square still show through
    }
}

// The last move's wash tints both square colours visibly, in the middle where the piece stands.
TEST(Look, LastMoveTintsBothSquareColours) {
    for (int n = 1; n <= assets::kBoardAtlasCount; ++n) {
        Loaded a = load(assets::kBoardAtlasFormat, n);
        const std::vector<Square> squares = squaresUnder(a);
        Rect r = frame(a, assets::frames::kLastMove);
        Rgba middle = pixel(a.texture, r.x + r.w / 2, r.y + r.h / 2);
        for (const Square& under : squares) {
            const Rgba& square = under.colour;
            EXPECT_GT(distance(over(middle, square), square), 0.12)
                << "board atlas " << n << ", " << under.name << " square";
        }
    }
}

// A king in check glows red on both square colours (on the red board's red squares too) in the
// band around the piece, and the glow fades out before the corners.
TEST(Look, CheckGlowIsRedOnBothSquareColours) {
    for (int n = 1; n <= assets::kBoardAtlasCount; ++n) {
        Loaded a = load(assets::kBoardAtlasFormat, n);
        const std::vector<Square> squares = squaresUnder(a);
        Rect r = frame(a, assets::frames::kCheckGlow);
        const double pi = std::acos(-1.0);
        for (const Square& under : squares) {
            const Rgba& square = under.colour;
            // Eight points 0.38 of the square from its middle, just outside a piece's outline.
            for (int k = 0; k < 8; ++k) {
                double angle = k * pi / 4;
                int x = r.x + r.w / 2 + static_cast<int>(0.38 * r.w * std::cos(angle));
                int y = r.y + r.h / 2 + static_cast<int>(0.38 * r.h * std::sin(angle));
                Rgba p = over(pixel(a.texture, x, y), square);
                EXPECT_GT(p.r - std::max(p.g, p.b), 0.45)
                    << "board atlas " << n << ", " << under.name << " square";
                EXPECT_GT(distance(p, square), 0.25)
                    << "board atlas " << n << ", " << under.name << " square";
            }
        }
        EXPECT_LT(pixel(a.texture, r.x + 2, r.y + 2).a, 0.1) << "board atlas " << n;
    }
}

// The mark of the side to move is a bright ring in the highlight colour around a glow that lets
// the king in front of it show.
TEST(Look, TurnMarkIsABrightRingAroundAGlow) {
    for (int n = 1; n <= assets::kBoardAtlasCount; ++n) {
        Loaded a = load(assets::kBoardAtlasFormat, n);
        Rect r = frame(a, assets::frames::kTurnMarker);
        double brightestRing = 0;
        for (int x = r.x; x < r.x + r.w / 4; ++x) {
            Rgba p = pixel(a.texture, x, r.y + r.h / 2);
            brightestRing = std::max(brightestRing, p.a * luma(p.r, p.g, p.b));
        }
        EXPECT_GT(brightestRing, 0.6) << "board atlas " << n;
        Rgba middle = pixel(a.texture, r.x + r.w / 2, r.y + r.h / 2);
        EXPECT_GT(middle.a, 0.4) << "board atlas " << n;
        EXPECT_LT(middle.a, 0.95) << "board atlas " << n;
        EXPECT_LT(pixel(a.texture, r.x + 1, r.y + 1).a, 0.05) << "board atlas " << n;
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
