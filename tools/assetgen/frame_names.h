// The atlas files the game loads and the frame names each must hold. Screens may include
// this header so that every name is spelled once.
#pragma once

namespace assets {

inline constexpr int kPieceAtlasCount = 7;  // "Chess_Theme_1.plist" .. "Chess_Theme_7.plist"
inline constexpr int kBoardAtlasCount = 7;  // "Table_Theme_1.plist" .. "Table_Theme_7.plist"
inline constexpr const char* kPieceAtlasFormat = "Chess_Theme_%i.plist";
inline constexpr const char* kBoardAtlasFormat = "Table_Theme_%i.plist";
inline constexpr const char* kMenuAtlas = "Menu.plist";
inline constexpr const char* kLogo = "images/logo_app.png";
inline constexpr const char* kFont = "font-export.fnt";

// Every piece atlas: the twelve pieces.
inline constexpr const char* kPieceFrames[] = {
    "item_chess_pawns_white.png",   "item_chess_pawns_black.png",   "item_chess_rooks_white.png",
    "item_chess_rooks_black.png",   "item_chess_knights_white.png", "item_chess_knights_black.png",
    "item_chess_bishops_white.png", "item_chess_bishops_black.png", "item_chess_queen_white.png",
    "item_chess_queen_black.png",   "item_chess_king_white.png",    "item_chess_king_black.png",
};

// Every board atlas: the play screen's pictures.
inline constexpr const char* kBoardFrames[] = {
    "play_bg.png",
    "chess_table.png",
    "coordinates.png",
    "item_chess_selected.png",
    "time_bg.png",
    "menu_button_normal.png",
    "menu_button_pressed.png",
    "hint_button_normal.png",
    "hint_button_pressed.png",
    "undo_button_normal.png",
    "undo_button_pressed.png",
    "settingsplaying_button_normal.png",
    "settingsplaying_button_pressed.png",
    "chesswin_bg.png",
    "historyboard_bg.png",
    "replay_button_normal.png",
    "replay_button_pressed.png",
};

// One theme of the theme table: its two atlases and its selector picture on the settings popup.
struct ThemeEntry {
    int pieceAtlas;
    int boardAtlas;
    const char* selector;
};

// Theme index 1 to 11, in order.
inline constexpr ThemeEntry kThemes[] = {
    {1, 1, "themes_selector_df.png"},       {2, 2, "themes_selector_blue.png"},
    {3, 1, "themes_selector_dfsimple.png"}, {3, 2, "themes_selector_bluesimple.png"},
    {3, 3, "themes_selector_green.png"},    {3, 4, "themes_selector_orange.png"},
    {7, 1, "themes_selector_gold.png"},     {4, 7, "themes_selector_gray.png"},
    {6, 5, "themes_selector_graypat.png"},  {5, 5, "themes_selector_graypat1.png"},
    {3, 6, "themes_selector_red.png"},
};
inline constexpr int kThemeCount = sizeof(kThemes) / sizeof(kThemes[0]);

// The shared Menu atlas: main menu, setup screen, popups, page buttons. The theme selector
// pictures of kThemes are in it too.
inline constexpr const char* kMenuFrames[] = {
    "chess_bg_setup.png",
    "chess_top_setup.png",
    "game_title.png",
    "1player_button_normal.png",
    "1player_button_pressed.png",
    "2player_button_normal.png",
    "2player_button_pressed.png",
    "moregames_button_normal.png",
    "moregames_button_pressed.png",
    "facebook_button_normal.png",
    "facebook_button_pressed.png",
    "ranking_button_normal.png",
    "ranking_button_pressed.png",
    "settings_button_normal.png",
    "settings_button_pressed.png",
    "back_button_normal.png",
    "back_button_pressed.png",
    "start_button_normal.png",
    "start_button_pressed.png",
    "radio_bar_short.png",
    "radio_bar_long.png",
    "radio_button.png",
    "radio_button_on.png",
    "radio_button_off.png",
    "popup_bg.png",
    "continue_button_normal.png",
    "continue_button_pressed.png",
    "newgame_button_normal.png",
    "newgame_button_pressed.png",
    "previous_button_normal.png",
    "previous_button_pressed.png",
    "next_button_normal.png",
    "next_button_pressed.png",
    "themes_selector_selected.png",
};

// Sizes in design units that the screens' layouts rely on.
inline constexpr int kSquareSize = 90;
inline constexpr int kBoardBorder = 12;  // frame around the 8 x 8 squares of "chess_table.png"
inline constexpr int kPageWidth = 650;   // "chesswin_bg.png", "historyboard_bg.png"
inline constexpr int kPageHeight = 150;
inline constexpr int kDesignWidth = 768;  // "play_bg.png", "chess_bg_setup.png"
inline constexpr int kDesignHeight = 1024;

// Sounds under "audios", in preload order.
inline constexpr const char* kSounds[] = {"button.mp3", "move.wav", "touch.wav", "Win.mp3",
                                          "Lose.mp3"};

}  // namespace assets
