// Every frame a screen asks for is in every atlas that must hold it, at a size that fits the
// screens' geometry, and is actually drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "assets/resources.h"
#include "resource_files.h"

namespace {

using assets_test::AtlasList;
using assets_test::Rect;

std::string atlasPath(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return assets_test::resourceDir() + "/images/" + name;
}

AtlasList load(const std::string& path) {
    AtlasList a;
    assets_test::readAtlas(path, a);
    return a;
}

// Size in design units (the atlas holds pixels at its density).
double units(const AtlasList& a, int pixels) { return pixels / a.scale; }

Rect frame(const AtlasList& a, const std::string& name) {
    auto it = a.frames.find(name);
    return it == a.frames.end() ? Rect{} : it->second;
}

void expectSize(const AtlasList& a, const std::string& name, double w, double h) {
    Rect r = frame(a, name);
    EXPECT_DOUBLE_EQ(units(a, r.w), w) << name;
    EXPECT_DOUBLE_EQ(units(a, r.h), h) << name;
}

template <size_t N>
void expectNames(const AtlasList& a, const char* const (&names)[N], const std::string& atlas) {
    for (const char* name : names)
        EXPECT_EQ(a.frames.count(name), 1u) << name << " missing in " << atlas;
}

TEST(AtlasFrames, PieceAtlasesHoldTwelvePiecesThatFitASquare) {
    for (int n = 1; n <= assets::kPieceAtlasCount; ++n) {
        AtlasList a = load(atlasPath(assets::kPieceAtlasFormat, n));
        EXPECT_EQ(a.scale, 2.0);
        expectNames(a, assets::kPieceFrames, "piece atlas " + std::to_string(n));
        for (const char* name : assets::kPieceFrames) {
            Rect r = frame(a, name);
            EXPECT_GT(r.w, 0) << name;
            EXPECT_LE(units(a, r.w), assets::kSquareSize) << name << " in atlas " << n;
            EXPECT_LE(units(a, r.h), assets::kSquareSize) << name << " in atlas " << n;
        }
    }
}

TEST(AtlasFrames, BoardAtlasesMatchThePlayScreenGeometry) {
    const double board = 8 * assets::kSquareSize + 2 * assets::kBoardBorder;
    for (int n = 1; n <= assets::kBoardAtlasCount; ++n) {
        SCOPED_TRACE("board atlas " + std::to_string(n));
        AtlasList a = load(atlasPath(assets::kBoardAtlasFormat, n));
        EXPECT_EQ(a.scale, 2.0);
        expectNames(a, assets::kBoardFrames, "board atlas " + std::to_string(n));
        expectSize(a, "play_bg.png", assets::kDesignWidth, assets::kDesignHeight);
        // The board spans x 24 to 744 on the 768-unit canvas; its frame must stay on screen.
        expectSize(a, "chess_table.png", board, board);
        EXPECT_LE(board, assets::kDesignWidth);
        expectSize(a, "coordinates.png", 8 * assets::kSquareSize, 8 * assets::kSquareSize);
        for (const char* mark :
             {assets::frames::kSquareHighlight, assets::frames::kMoveDot,
              assets::frames::kCaptureRing, assets::frames::kLastMove, assets::frames::kCheckGlow})
            expectSize(a, mark, assets::kSquareSize, assets::kSquareSize);
        // The turn mark lies behind one king of the clock panel, within its half of the panel.
        expectSize(a, assets::frames::kTurnMarker, assets::kTurnMarkerSize,
                   assets::kTurnMarkerSize);
        EXPECT_LE(2 * assets::kTurnMarkerSize, units(a, frame(a, "time_bg.png").h));
        expectSize(a, "chesswin_bg.png", assets::kPageWidth, assets::kPageHeight);
        expectSize(a, "historyboard_bg.png", assets::kPageWidth, assets::kPageHeight);
        // The top row spaces hint and undo by the menu button's width.
        int menuW = frame(a, "menu_button_normal.png").w;
        for (const char* b :
             {"menu_button_pressed.png", "hint_button_normal.png", "hint_button_pressed.png",
              "undo_button_normal.png", "undo_button_pressed.png"})
            EXPECT_EQ(frame(a, b).w, menuW) << b;
        // The four buttons, their gaps and the clock fit across the top with 25-unit margins.
        double row = 25 + 3 * units(a, menuW) + 3 * 22.5 +
                     units(a, frame(a, "settingsplaying_button_normal.png").w) +
                     units(a, frame(a, "time_bg.png").w) + 25;
        EXPECT_LE(row, assets::kDesignWidth);
        // The result page's replay button (centred at 50) and message (at 125) fit the page.
        EXPECT_LE(units(a, frame(a, "replay_button_normal.png").h), 100);
        EXPECT_LE(units(a, frame(a, "replay_button_normal.png").w), assets::kPageWidth);
    }
}

TEST(AtlasFrames, MenuAtlasHoldsEveryMenuFrameAndThemeSelector) {
    AtlasList a = load(assets_test::resourceDir() + "/images/" + assets::kMenuAtlas);
    EXPECT_EQ(a.scale, 2.0);
    expectNames(a, assets::kMenuFrames, "Menu");
    ASSERT_EQ(assets::kThemeCount, 11);
    // The strip places the buttons by the first one's size; the marker sits behind the button.
    Rect first = frame(a, assets::kThemes[0].selector);
    for (const assets::ThemeEntry& t : assets::kThemes) {
        ASSERT_EQ(a.frames.count(t.selector), 1u) << t.selector;
        EXPECT_EQ(frame(a, t.selector).w, first.w) << t.selector;
        EXPECT_EQ(frame(a, t.selector).h, first.h) << t.selector;
    }
    EXPECT_EQ(frame(a, "themes_selector_selected.png").w, first.w);
    EXPECT_EQ(frame(a, "themes_selector_selected.png").h, first.h);
    expectSize(a, "chess_bg_setup.png", assets::kDesignWidth, assets::kDesignHeight);
    EXPECT_EQ(units(a, frame(a, "chess_top_setup.png").w), assets::kDesignWidth);
    EXPECT_EQ(units(a, frame(a, "game_title.png").w), assets::kDesignWidth);
    // The continue popup's children sit at x 152.5 to 410 and y 75 to 235 of the dialog.
    Rect popup = frame(a, "popup_bg.png");
    EXPECT_NEAR(units(a, popup.w), 563, 20);
    EXPECT_GT(units(a, popup.h), 260);
    // The page buttons fit beside the 650-unit page list (x 59 to 709) without hiding under it.
    EXPECT_LE(units(a, frame(a, "previous_button_normal.png").w), 59 - 25);
    EXPECT_LE(units(a, frame(a, "next_button_normal.png").w), 768 - 25 - 709);
}

TEST(AtlasFrames, AtlasesLoadedTogetherShareNoFrameName) {
    AtlasList menu = load(assets_test::resourceDir() + "/images/" + assets::kMenuAtlas);
    for (const assets::ThemeEntry& t : assets::kThemes) {
        AtlasList pieces = load(atlasPath(assets::kPieceAtlasFormat, t.pieceAtlas));
        AtlasList board = load(atlasPath(assets::kBoardAtlasFormat, t.boardAtlas));
        std::set<std::string> seen;
        for (const AtlasList* a : {&menu, &pieces, &board})
            for (const auto& f : a->frames)
                EXPECT_TRUE(seen.insert(f.first).second) << f.first << " twice";
    }
}

// Each frame lies inside its texture, the texture matches the list, and no frame is empty.
void expectTextureHoldsFrames(const std::string& listPath) {
    SCOPED_TRACE(listPath);
    AtlasList a = load(listPath);
    assets_test::Picture tex;
    ASSERT_TRUE(assets_test::readPng(assets_test::resourceDir() + "/images/" + a.texture, tex));
    EXPECT_EQ(tex.width, a.width);
    EXPECT_EQ(tex.height, a.height);
    std::vector<Rect> seen;
    for (const auto& [name, r] : a.frames) {
        ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= tex.width && r.y + r.h <= tex.height)
            << name;
        for (const Rect& o : seen)
            EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h)
                << name << " overlaps another frame";
        seen.push_back(r);
        int visible = 0;
        for (int y = r.y; y < r.y + r.h; y += 2)
            for (int x = r.x; x < r.x + r.w; x += 2) visible += tex.alpha(x, y) > 128;
        EXPECT_GT(visible, 0) << name << " is empty";
    }
}

TEST(AtlasFrames, TexturesHoldEveryFrameWithoutOverlap) {
    for (int n = 1; n <= assets::kPieceAtlasCount; ++n)
        expectTextureHoldsFrames(atlasPath(assets::kPieceAtlasFormat, n));
    for (int n = 1; n <= assets::kBoardAtlasCount; ++n)
        expectTextureHoldsFrames(atlasPath(assets::kBoardAtlasFormat, n));
    expectTextureHoldsFrames(assets_test::resourceDir() + "/images/" + assets::kMenuAtlas);
}

TEST(AtlasFrames, LogoIsAPicture) {
    assets_test::Picture logo;
    ASSERT_TRUE(assets_test::readPng(assets_test::resourceDir() + "/" + assets::kLogo, logo));
    EXPECT_GT(logo.width, logo.height);  // the loading screen scales it to 60 % of the width
    size_t visible = 0;
    for (int y = 0; y < logo.height; ++y)
        for (int x = 0; x < logo.width; ++x) visible += logo.alpha(x, y) > 128;
    EXPECT_GT(visible, static_cast<size_t>(logo.width) * logo.height / 10);
}

}  // namespace
