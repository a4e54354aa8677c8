/*
 * Composes mock game screens and contact sheets from the generated art and writes them as PNG
 * files. writePreviews runs it all: playScreen, historyPreview and menuScreens fill local atlases,
 * place frames by name on a Screen, then halve the result, while pieceSheet calls drawPiece
 * directly. Screen turns design units with y up into pixel rows that run down. Nothing is layered
 * automatically, so the order of the draw calls decides what covers what.
 */
#include "preview.h"

#include <cmath>
#include <string>
#include <tuple>

#include "assets/resources.h"
#include "assets/settings_layout.h"
#include "atlas.h"
#include "board_art.h"
#include "font_paths.h"
#include "menu_art.h"
#include "pieces.h"
#include "png_writer.h"
#include "shapes.h"
#include "state/difficulty_names.h"
#include "state/settings_toggles.h"
#include "widgets.h"

namespace assetgen {

namespace {

constexpr int U = kPixelsPerUnit;

// A canvas in design units with y up, drawn at two pixels per unit.
struct Screen {
    Image img;
    float H;
    explicit Screen(float height) : img(768 * U, static_cast<int>(height * U)), H(height) {}
    // Draws a frame with its anchor point (ax, ay) at (x, y) in design units.
    void put(const Image& f, float x, float y, float ax = 0.5f, float ay = 0.5f, float scale = 1) {
        // src points at either the caller's frame or the local copy, so scaled must be declared
        // outside the if to outlive it.
        const Image* src = &f;
        Image scaled;
        if (scale != 1) {
            // The lower bound of 1 keeps a strongly reduced frame from truncating to a zero-sized
            // picture.
            scaled = resize(f, std::max(1, static_cast<int>(f.width() * scale)),
                            std::max(1, static_cast<int>(f.height() * scale)));
            src = &scaled;
        }
        int px = static_cast<int>(std::lround(x * U - ax * src->width()));
        // Pixel rows run down, hence the subtraction from the image height and the 1 - ay: ay 0
        // puts the frame's bottom edge on y, ay 1 its top edge. On a canvas 2730 pixels high at
        // two pixels per unit, a frame 180 pixels high at y 100 with ay 0.5 starts at row 2730 -
        // 200 - 90 = 2440.
        int py = static_cast<int>(std::lround(img.height() - y * U - (1 - ay) * src->height()));
        img.draw(*src, px, py);
    }
    // Scale 1 means 40 design units of font size. The x given to textMask is shifted by (0.5 - ax)
    // * w, so ax 0 starts the text at x, 0.5 centres it and 1 ends it there. The mask covers the
    // whole canvas on each call, however short the string.
    void text(const std::string& s, float x, float y, float ax, float scale) {
        float px = 40.0f * U * scale;
        float w = textWidth(s, fonts::kDejaVuSansBold, px);
        Mask m = textMask(img.width(), img.height(), s, fonts::kDejaVuSansBold, px,
                          x * U + (0.5f - ax) * w, img.height() - y * U);
        paintWithShadow(img, m, Colour{1, 1, 1, 1}, 0.5f, U, U);
    }
};

// Each name given to find must be a frame that addPieceFrames or addBoardFrames has put in,
// because the result is dereferenced directly. Both atlases are rebuilt on each call, which makes
// this costly to repeat.
Image playScreen(int pieceAtlas, int boardAtlas, float H) {
    Atlas chess, table;
    addPieceFrames(chess, pieceAtlas);
    addBoardFrames(table, boardAtlas);
    Screen s(H);
    const Image& bg = *table.find("play_bg.png");
    // Only the height is stretched, from a 1024-unit design to H; the width stays. At H 1365 the
    // factor is about 1.33.
    s.put(resize(bg, bg.width(), static_cast<int>(bg.height() * H / 1024)), 0, 0, 0, 0);
    s.put(*table.find("chess_table.png"), 384, 0.55f * H);
    s.put(*table.find("coordinates.png"), 384, 0.55f * H);
    // Row 0 is White's back rank at the bottom and column 0 is the a-file. Squares are 90 units
    // wide around (384, 0.55 * H), so at H 1365 centre(3, 4) is (429, 705.75).
    auto centre = [&](int row, int col) {
        return Vec{384 + (col - 3.5f) * 90, 0.55f * H + (row - 3.5f) * 90};
    };
    // These words are spliced into frame names and must match pieceFrameName, where queen and king
    // are singular and the others plural.
    const char* back[] = {"rooks", "knights", "bishops", "queen",
                          "king",  "bishops", "knights", "rooks"};
    Vec e4 = centre(3, 4), e2 = centre(1, 4);
    // After 1. e4: both squares of the last move, and Black to move on the clock panel.
    s.put(*table.find(assets::frames::kLastMove), e4.x, e4.y);
    s.put(*table.find(assets::frames::kLastMove), e2.x, e2.y);
    // Pieces are drawn after the last-move markers, so the pawn on e4 lies over its marker.
    for (int c = 0; c < 8; ++c) {
        struct Place {
            int row;
            bool white;
            const char* kind;
        };
        for (Place pl : {Place{0, true, back[c]}, Place{1, true, "pawns"}, Place{6, false, "pawns"},
                         Place{7, false, back[c]}}) {
            int row = pl.row;
            bool white = pl.white;
            const char* kind = pl.kind;
            // Moves White's e-pawn from e2 to e4. Black's pawns have row 6, so the test can't
            // catch them.
            if (row == 1 && c == 4) row = 3;
            Vec p = centre(row, c);
            std::string name =
                std::string("item_chess_") + kind + (white ? "_white.png" : "_black.png");
            s.put(*chess.find(name), p.x, p.y);
        }
    }
    const Image& menu = *table.find("menu_button_normal.png");
    float bw = menu.width() / static_cast<float>(U);
    float y = 0.95f * H;
    // All four buttons are spaced by the menu button's width, with a 25-unit margin and 22.5-unit
    // gaps. For a width of 100 the centres would be 75, 197.5, 320 and 442.5.
    float mx = 25 + bw / 2, hx = mx + bw + 22.5f, ux = hx + bw + 22.5f, sx = ux + bw + 22.5f;
    s.put(menu, mx, y);
    s.put(*table.find("hint_button_pressed.png"), hx, y);
    s.put(*table.find("undo_button_normal.png"), ux, y);
    s.put(*table.find("settingsplaying_button_normal.png"), sx, y);
    const Image& tb = *table.find("time_bg.png");
    float tw = tb.width() / static_cast<float>(U), th = tb.height() / static_cast<float>(U);
    // The panel's bottom left corner, from which the kings, clocks and marker are placed as
    // fractions of its size. A panel 300 wide has its centre at 593 and its left edge at 443.
    float tx0 = 768 - tw / 2 - 25 - tw / 2, ty0 = y - th / 2;
    s.put(tb, 768 - tw / 2 - 25, y);
    s.put(*chess.find("item_chess_king_white.png"), tx0 + 0.2f * tw, ty0 + 0.75f * th, 0.5f, 0.5f,
          0.4f);
    // Drawn before the black king, which shares its centre, so that the king stays visible on top.
    s.put(*table.find(assets::frames::kTurnMarker), tx0 + 0.2f * tw, ty0 + 0.25f * th);
    s.put(*chess.find("item_chess_king_black.png"), tx0 + 0.2f * tw, ty0 + 0.25f * th, 0.5f, 0.5f,
          0.4f);
    s.text("04:59", tx0 + 0.4f * tw, ty0 + 0.95f * th, 0, 0.6f);
    s.text("05:00", tx0 + 0.4f * tw, ty0 + 0.45f * th, 0, 0.6f);
    float ly = 0.03f * H;
    s.put(*table.find("chesswin_bg.png"), 59, ly, 0, 0);
    // Captured pieces at 0.7, each at the top of its 75-unit row, as the list views place them.
    float x = 59;
    for (const char* k : {"pawns", "knights", "bishops"}) {
        const Image& p = *chess.find(std::string("item_chess_") + k + "_black.png");
        s.put(p, x, ly + 150, 0, 1, 0.7f);
        // Advances by the width as drawn, in design units. Piece frames differ in width, so a
        // fixed step would leave uneven gaps.
        x += p.width() / static_cast<float>(U) * 0.7f;
    }
    x = 59;
    const Image& wp = *chess.find("item_chess_pawns_white.png");
    s.put(wp, x, ly + 75, 0, 1, 0.7f);
    return resize(s.img, s.img.width() / 2, s.img.height() / 2);
}

// Shows the end of a game: four numbered moves above a result panel, on a canvas only 330 units
// high. The background is not stretched here; its bottom left corner sits on the canvas corner.
void historyPreview(const std::string& path, int pieceAtlas, int boardAtlas) {
    Atlas chess, table;
    addPieceFrames(chess, pieceAtlas);
    addBoardFrames(table, boardAtlas);
    Screen s(330);
    s.put(*table.find("play_bg.png"), 0, 0, 0, 0);
    s.put(*table.find("historyboard_bg.png"), 59, 170, 0, 0);
    s.put(*table.find("chesswin_bg.png"), 59, 10, 0, 0);
    s.text("Black wins", 59 + 325, 10 + 125, 0.5f, 0.7f);
    s.put(*table.find("replay_button_normal.png"), 59 + 325, 10 + 50);
    const char* moves[][2] = {
        {"E2xE4", "E7xE5"}, {"G1xF3", "B8xC6"}, {"F1xB5", "A7xA6"}, {"B5xC6", ""}};
    const char* pieces[][2] = {
        {"pawns", "pawns"}, {"knights", "knights"}, {"bishops", "pawns"}, {"bishops", ""}};
    for (int i = 0; i < 4; ++i) {
        // The bottom of row i, counted down from the top of a 150-unit area that starts at y 170:
        // 282.5 for the first row and 170 for the fourth. At scale 0.4 a 90-unit piece is 36 high
        // and fits the 37.5-unit row.
        float ly = 170 + 150 - 37.5f * (i + 1);
        s.text(std::to_string(i + 1) + ".", 59 + 50, ly + 4, 0, 0.55f);
        for (int side = 0; side < 2; ++side) {
            // Skipping here also keeps the matching pieces entry from being built into a frame
            // name.
            if (!*moves[i][side]) continue;
            float x = 59 + (side ? 370 : 92.5f);
            s.put(*chess.find(std::string("item_chess_") + pieces[i][side] +
                              (side ? "_black.png" : "_white.png")),
                  x, ly, 0, 0, 0.4f);
            s.text(moves[i][side], x + 120, ly + 4, 0.5f, 0.5f);
        }
    }
    writePng(path, resize(s.img, s.img.width() / 2, s.img.height() / 2));
}

void menuScreens(const std::string& dir, float H) {
    Atlas menu, chess;
    addMenuFrames(menu);
    addPieceFrames(chess, 7);
    auto bg = [&](Screen& s) {
        const Image& b = *menu.find("chess_bg_setup.png");
        s.put(resize(b, b.width(), static_cast<int>(b.height() * H / 1024)), 0, 0, 0, 0);
    };
    // The explicit return type matters: without it the lambda would return a copy of the picture
    // on each call.
    auto f = [&](const char* n) -> const Image& { return *menu.find(n); };
    {
        Screen s(H);
        bg(s);
        s.put(f("game_title.png"), 0, 0.9f * H, 0, 1);
        s.put(f("1player_button_normal.png"), 384, 0.5f * H);
        s.put(f("2player_button_pressed.png"), 384, 0.375f * H);
        s.put(f("moregames_button_normal.png"), 384, 0.25f * H);
        float W = f("facebook_button_normal.png").width() / static_cast<float>(U);
        s.put(f("facebook_button_normal.png"), 384, 0.125f * H);
        s.put(f("ranking_button_pressed.png"), 384 - (W + 22), 0.125f * H);
        s.put(f("settings_button_normal.png"), 384 + (W + 22), 0.125f * H);
        writePng(dir + "/menu.png", resize(s.img, s.img.width() / 2, s.img.height() / 2));
    }
    {
        Screen s(H);
        bg(s);
        const Image& top = f("chess_top_setup.png");
        s.put(resize(top, top.width(), static_cast<int>(top.height() * H / 1024)), 0, H, 0, 1);
        // Centres the title in the stretched top bar, so half the bar's height needs the same H /
        // 1024 factor. A bar 120 units high at H 1365 puts the title at about 1285.
        s.text("Game Setup", 384, H - top.height() / 2.0f / U * H / 1024, 0.5f, 1);
        s.text("Player color", 384, 0.8f * H, 0.5f, 1);
        float S = f("radio_bar_short.png").width() / static_cast<float>(U);
        s.put(f("radio_bar_short.png"), 384, 0.7f * H);
        s.put(f("radio_button.png"), 384 - S / 2, 0.7f * H);
        s.put(*chess.find("item_chess_queen_white.png"), 384 - S / 2 - 100, 0.7f * H);
        s.put(*chess.find("item_chess_queen_black.png"), 384 + S / 2 + 100, 0.7f * H);
        s.text("Time Limit", 384, 0.6f * H, 0.5f, 1);
        float L = f("radio_bar_long.png").width() / static_cast<float>(U);
        s.put(f("radio_bar_long.png"), 384, 0.5f * H);
        // The marks stand at quarters of the bar, so -L / 4 selects the second one, 5'. Below, +L
        // / 2 selects the fifth position.
        s.put(f("radio_button.png"), 384 - L / 4, 0.5f * H);
        const char* marks[] = {"No", "5'", "15'", "30'", "60'"};
        for (int i = 0; i < 5; ++i)
            s.text(marks[i], 384 - L / 2 + i * L / 4, 0.45f * H, 0.5f, 0.5f);
        s.text("Difficuty", 384, 0.35f * H, 0.5f, 1);
        s.put(f("radio_bar_long.png"), 384, 0.25f * H);
        s.put(f("radio_button.png"), 384 + L / 2, 0.25f * H);
        for (int i = 0; i < difficultyNames::kLevels; ++i)
            s.text(difficultyNames::kNames[i], 384 - L / 2 + i * L / 4, 0.2f * H, 0.5f, 0.5f);
        s.put(f("back_button_normal.png"), 20, 0.02f * H, 0, 0);
        s.put(f("start_button_normal.png"), 384, 0.02f * H, 0.5f, 0);
        writePng(dir + "/setup.png", resize(s.img, s.img.width() / 2, s.img.height() / 2));
    }
    {
        Screen s(H);
        bg(s);
        const Image& top = f("chess_top_setup.png");
        s.put(resize(top, top.width(), static_cast<int>(top.height() * H / 1024)), 0, H, 0, 1);
        s.text("Settings", 384, H - top.height() / 2.0f / U * H / 1024, 0.5f, 1);
        s.put(f("back_button_pressed.png"), 20, 0.98f * H, 0, 1);
        // The popup as the menu opens it, at the default settings.
        namespace rows = assets::settingsLayout;
        for (const settingsToggles::Row& row : settingsToggles::kRows) {
            // rowY gives a fraction of the screen height. The switch multiplies the caption's y by
            // kToggleDrop instead of subtracting a distance, so any offset between the two shrinks
            // for lower rows.
            float y = rows::rowY(row.toggle, settingsToggles::kCount) * H;
            s.text(row.caption, rows::kCaptionX, y, 0, rows::kCaptionScale);
            s.put(f(row.defaultOn ? assets::frames::kSwitchOn : assets::frames::kSwitchOff),
                  rows::kToggleX, rows::kToggleDrop * y, 1, 0.5f);
        }
        s.text("Themes", rows::kCaptionX, rows::kThemesCaptionY * H, 0, rows::kCaptionScale);
        const Image& first = f(assets::kThemes[0].selector);
        float B = first.width() / static_cast<float>(U);
        float sy = rows::kStripY * H;
        // The strip scrolled to the default theme, 7, in the middle.
        for (int i = 0; i < 3; ++i) {
            // B is the selector's width but also serves for its height in sy - B / 2, which
            // centres only square selectors on sy. With B 180, x runs 100, 305, 510.
            float x = 100 + i * (B + 25);
            // The highlight goes on first, so that the selector is drawn over it.
            if (i == 1) s.put(f("themes_selector_selected.png"), x, sy - B / 2, 0, 0);
            s.put(f(assets::kThemes[i + 5].selector), x, sy - B / 2, 0, 0);
        }
        s.put(f("previous_button_normal.png"), 25, sy, 0, 0.5f);
        s.put(f("next_button_normal.png"), 743, sy, 1, 0.5f);
        writePng(dir + "/settings.png", resize(s.img, s.img.width() / 2, s.img.height() / 2));
    }
    {
        Screen s(H);
        bg(s);
        // Dims the whole background to about 41% brightness. It must come before the popup, which
        // would otherwise be darkened too.
        s.img.paint(Mask(s.img.width(), s.img.height(), 1.0f), Colour{0, 0, 0, 150 / 255.0f});
        const Image& p = f("popup_bg.png");
        float pw = p.width() / static_cast<float>(U), ph = p.height() / static_cast<float>(U);
        float x0 = 384 - pw / 2, y0 = H / 2 - ph / 2;
        s.put(p, 384, H / 2);
        s.text("Do you want to continue", x0 + 281.5f, y0 + 235, 0.5f, 0.7f);
        s.text("your previous game?", x0 + 281.5f, y0 + 175, 0.5f, 0.7f);
        s.put(f("continue_button_normal.png"), x0 + 152.5f, y0 + 75);
        s.put(f("newgame_button_pressed.png"), x0 + 410, y0 + 75);
        writePng(dir + "/continue.png", resize(s.img, s.img.width() / 2, s.img.height() / 2));
    }
    // Cells are exactly 180 units, without gaps, so a wider selector would run into its neighbour.
    // kThemes must hold at least 11 entries.
    Image strip(11 * 180 * U, 180 * U);
    for (int i = 0; i < 11; ++i) strip.draw(f(assets::kThemes[i].selector), i * 180 * U, 0);
    writePng(dir + "/selectors.png", resize(strip, strip.width() / 2, strip.height() / 2));
}

// Every piece style on light and dark squares.
Image pieceSheet() {
    const int sq = 180;
    Image sheet(sq * 12, sq * 7);
    for (int style = 1; style <= 7; ++style)
        for (int i = 0; i < 12; ++i) {
            // Even columns are white pieces, so within one style each side stands on a single
            // square colour: in style 1 White is on dark squares, in style 2 on light ones.
            bool dark = (i + style) % 2;
            sheet.paint(roundedRect(sq, sq, 0, 0, sq, sq, 0), dark ? rgb(0xb58863) : rgb(0xf0d9b5),
                        i * sq, (style - 1) * sq);
            // A 176-pixel frame leaves 2 pixels above and below in the 180-pixel square. Each
            // drawPiece call opens the font and measures all six glyphs again, unlike
            // addPieceFrames, which shares one renderer.
            Image p = drawPiece(style, static_cast<PieceKind>(i / 2), i % 2 == 0, 176);
            sheet.draw(p, i * sq + (sq - p.width()) / 2, (style - 1) * sq + 2);
        }
    return sheet;
}

}  // namespace

// No directory is created here, and writePng throws on failure, so an error leaves the earlier
// pictures on disk and skips the rest.
void writePreviews(const std::string& dir) {
    writePng(dir + "/pieces.png", pieceSheet());
    writePng(dir + "/play_7.png", playScreen(7, 1, 1365));
    writePng(dir + "/play_9.png", playScreen(6, 5, 1365));
    writePng(dir + "/play_2.png", playScreen(2, 2, 1365));
    // Four columns by three rows give room for twelve themes; more would need a taller sheet.
    // Index 6 lands in column 2, row 1, at pixel (768, 683).
    Image sheet(4 * 384, 3 * 683);
    for (int i = 0; i < assets::kThemeCount; ++i) {
        Image p = playScreen(assets::kThemes[i].pieceAtlas, assets::kThemes[i].boardAtlas, 1365);
        sheet.draw(resize(p, 384, 683), (i % 4) * 384, (i / 4) * 683);
    }
    writePng(dir + "/themes.png", sheet);
    historyPreview(dir + "/history_7.png", 7, 1);
    menuScreens(dir, 1365);
}

}  // namespace assetgen
