// The contract between the screens and the asset generator: the files the game loads, the frame
// names each atlas holds, the design sizes the pictures are drawn for, the font and the sounds.
// Screens, the shell and tools/assetgen include this header, so every name is spelled once.
#pragma once

namespace assets {

inline constexpr int kPieceAtlasCount = 7;  // "Chess_Theme_1.plist" .. "Chess_Theme_7.plist"
inline constexpr int kBoardAtlasCount = 7;  // "Table_Theme_1.plist" .. "Table_Theme_7.plist"
inline constexpr const char* kPieceAtlasFormat = "Chess_Theme_%i.plist";
inline constexpr const char* kBoardAtlasFormat = "Table_Theme_%i.plist";
inline constexpr const char* kMenuAtlas = "Menu.plist";
inline constexpr const char* kLogo = "images/logo_app.png";
inline constexpr const char* kFont = "font-export.fnt";

// A push button's two pictures.
struct ButtonFrames {
    const char* normal;
    const char* pressed;
};

namespace frames {

// Board atlas (one per board theme).
inline constexpr const char* kPlayBackground = "play_bg.png";
inline constexpr const char* kBoard = "chess_table.png";
inline constexpr const char* kCoordinates = "coordinates.png";
inline constexpr const char* kSquareHighlight = "item_chess_selected.png";  // the selected piece
inline constexpr const char* kMoveDot = "item_chess_move_dot.png";          // an empty destination
inline constexpr const char* kCaptureRing = "item_chess_capture.png";       // a destination to take
inline constexpr const char* kLastMove = "item_chess_last_move.png";        // both squares of it
inline constexpr const char* kCheckGlow = "item_chess_check.png";           // a king in check
inline constexpr const char* kTurnMarker = "time_turn.png";  // behind the king of the side to move
inline constexpr const char* kClockBackground = "time_bg.png";
inline constexpr ButtonFrames kMenuButton{"menu_button_normal.png", "menu_button_pressed.png"};
inline constexpr ButtonFrames kHintButton{"hint_button_normal.png", "hint_button_pressed.png"};
inline constexpr ButtonFrames kUndoButton{"undo_button_normal.png", "undo_button_pressed.png"};
inline constexpr ButtonFrames kSettingsPlayingButton{"settingsplaying_button_normal.png",
                                                     "settingsplaying_button_pressed.png"};
inline constexpr const char* kCapturesPage = "chesswin_bg.png";
inline constexpr const char* kHistoryPage = "historyboard_bg.png";
// The history page without its line stripes, for a pager taller than the picture: the screen
// draws a stripe on every other line itself.
inline constexpr const char* kHistoryPagePlain = "historyboard_plain_bg.png";
inline constexpr ButtonFrames kReplayButton{"replay_button_normal.png",
                                            "replay_button_pressed.png"};
// The result page's other two buttons, and the steps through a game under review.
inline constexpr ButtonFrames kReviewButton{"review_button_normal.png",
                                            "review_button_pressed.png"};
inline constexpr ButtonFrames kCopyGamePlayingButton{"copygameplaying_button_normal.png",
                                                     "copygameplaying_button_pressed.png"};
inline constexpr ButtonFrames kFirstMoveButton{"firstmove_button_normal.png",
                                               "firstmove_button_pressed.png"};
inline constexpr ButtonFrames kPreviousMoveButton{"previousmove_button_normal.png",
                                                  "previousmove_button_pressed.png"};
inline constexpr ButtonFrames kNextMoveButton{"nextmove_button_normal.png",
                                              "nextmove_button_pressed.png"};
inline constexpr ButtonFrames kLastMoveButton{"lastmove_button_normal.png",
                                              "lastmove_button_pressed.png"};

// Menu atlas (shared by every theme).
inline constexpr const char* kMenuBackground = "chess_bg_setup.png";
inline constexpr const char* kMenuTopBar = "chess_top_setup.png";
inline constexpr const char* kGameTitle = "game_title.png";
inline constexpr ButtonFrames kOnePlayerButton{"1player_button_normal.png",
                                               "1player_button_pressed.png"};
inline constexpr ButtonFrames kTwoPlayersButton{"2player_button_normal.png",
                                                "2player_button_pressed.png"};
inline constexpr ButtonFrames kMoreGamesButton{"moregames_button_normal.png",
                                               "moregames_button_pressed.png"};
inline constexpr ButtonFrames kFacebookButton{"facebook_button_normal.png",
                                              "facebook_button_pressed.png"};
inline constexpr ButtonFrames kRankingButton{"ranking_button_normal.png",
                                             "ranking_button_pressed.png"};
inline constexpr ButtonFrames kSettingsButton{"settings_button_normal.png",
                                              "settings_button_pressed.png"};
inline constexpr ButtonFrames kBackButton{"back_button_normal.png", "back_button_pressed.png"};
inline constexpr ButtonFrames kStartButton{"start_button_normal.png", "start_button_pressed.png"};
inline constexpr const char* kSliderBarShort = "radio_bar_short.png";
inline constexpr const char* kSliderBarLong = "radio_bar_long.png";
inline constexpr const char* kSliderThumb = "radio_button.png";
inline constexpr const char* kSwitchOn = "radio_button_on.png";
inline constexpr const char* kSwitchOff = "radio_button_off.png";
inline constexpr const char* kPopupBackground = "popup_bg.png";
inline constexpr ButtonFrames kContinueButton{"continue_button_normal.png",
                                              "continue_button_pressed.png"};
inline constexpr ButtonFrames kNewGameButton{"newgame_button_normal.png",
                                             "newgame_button_pressed.png"};
inline constexpr ButtonFrames kPreviousButton{"previous_button_normal.png",
                                              "previous_button_pressed.png"};
inline constexpr ButtonFrames kNextButton{"next_button_normal.png", "next_button_pressed.png"};
// The pager's arrows under the board, in each board atlas's look.
inline constexpr ButtonFrames kPagePreviousButton{"page_previous_normal.png",
                                                  "page_previous_pressed.png"};
inline constexpr ButtonFrames kPageNextButton{"page_next_normal.png", "page_next_pressed.png"};
inline constexpr const char* kThemeSelected = "themes_selector_selected.png";
inline constexpr ButtonFrames kCopyGameButton{"copygame_button_normal.png",
                                              "copygame_button_pressed.png"};

}  // namespace frames

// Every piece atlas: the twelve pieces, white then black of each kind in PAWN..KING order.
inline constexpr const char* kPieceFrames[] = {
    "item_chess_pawns_white.png",   "item_chess_pawns_black.png",   "item_chess_rooks_white.png",
    "item_chess_rooks_black.png",   "item_chess_knights_white.png", "item_chess_knights_black.png",
    "item_chess_bishops_white.png", "item_chess_bishops_black.png", "item_chess_queen_white.png",
    "item_chess_queen_black.png",   "item_chess_king_white.png",    "item_chess_king_black.png",
};
// The frame of a piece kind 1..6 (pawn..king) in white or black.
constexpr const char* pieceFrame(int kind, bool white) {
    return kPieceFrames[(kind - 1) * 2 + (white ? 0 : 1)];
}

// Every board atlas: the play screen's pictures.
inline constexpr const char* kBoardFrames[] = {
    frames::kPlayBackground,
    frames::kBoard,
    frames::kCoordinates,
    frames::kSquareHighlight,
    frames::kMoveDot,
    frames::kCaptureRing,
    frames::kLastMove,
    frames::kCheckGlow,
    frames::kTurnMarker,
    frames::kClockBackground,
    frames::kMenuButton.normal,
    frames::kMenuButton.pressed,
    frames::kHintButton.normal,
    frames::kHintButton.pressed,
    frames::kUndoButton.normal,
    frames::kUndoButton.pressed,
    frames::kSettingsPlayingButton.normal,
    frames::kSettingsPlayingButton.pressed,
    frames::kCapturesPage,
    frames::kHistoryPage,
    frames::kHistoryPagePlain,
    frames::kReplayButton.normal,
    frames::kReplayButton.pressed,
    frames::kReviewButton.normal,
    frames::kReviewButton.pressed,
    frames::kCopyGamePlayingButton.normal,
    frames::kCopyGamePlayingButton.pressed,
    frames::kFirstMoveButton.normal,
    frames::kFirstMoveButton.pressed,
    frames::kPreviousMoveButton.normal,
    frames::kPreviousMoveButton.pressed,
    frames::kNextMoveButton.normal,
    frames::kNextMoveButton.pressed,
    frames::kLastMoveButton.normal,
    frames::kLastMoveButton.pressed,
    frames::kPagePreviousButton.normal,
    frames::kPagePreviousButton.pressed,
    frames::kPageNextButton.normal,
    frames::kPageNextButton.pressed,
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

// The deepest colour of each board atlas's play background (0xRRGGBB, atlases 1 to 7): the
// background is drawn down to it, and a window wider or taller than the game shows it in the
// bands beside the game.
inline constexpr unsigned kBoardBackgroundColours[] = {0x26150b, 0x0d1c38, 0x172a13, 0x4a1e08,
                                                       0x222428, 0x2e070a, 0x2f3134};

// The light and dark squares of each board atlas (0xRRGGBB, atlases 1 to 7). A player who asks
// for more contrast sees the pair that differs most, drawn flat over the board of any theme.
inline constexpr unsigned kBoardSquareColours[][2] = {
    {0xeccb9a, 0xa86e3f}, {0xe3ecf6, 0x7196c4}, {0xeeeed2, 0x769656}, {0xfde8cc, 0xe08a45},
    {0xdadada, 0x8a8c90}, {0xf5e1dc, 0xb8484c}, {0xe6e6e6, 0xa2a4a7}};

// The shared Menu atlas: main menu, setup screen, popups, page buttons. The theme selector
// pictures of kThemes are in it too.
inline constexpr const char* kMenuFrames[] = {
    frames::kMenuBackground,
    frames::kMenuTopBar,
    frames::kGameTitle,
    frames::kOnePlayerButton.normal,
    frames::kOnePlayerButton.pressed,
    frames::kTwoPlayersButton.normal,
    frames::kTwoPlayersButton.pressed,
    frames::kMoreGamesButton.normal,
    frames::kMoreGamesButton.pressed,
    frames::kFacebookButton.normal,
    frames::kFacebookButton.pressed,
    frames::kRankingButton.normal,
    frames::kRankingButton.pressed,
    frames::kSettingsButton.normal,
    frames::kSettingsButton.pressed,
    frames::kBackButton.normal,
    frames::kBackButton.pressed,
    frames::kStartButton.normal,
    frames::kStartButton.pressed,
    frames::kSliderBarShort,
    frames::kSliderBarLong,
    frames::kSliderThumb,
    frames::kSwitchOn,
    frames::kSwitchOff,
    frames::kPopupBackground,
    frames::kContinueButton.normal,
    frames::kContinueButton.pressed,
    frames::kNewGameButton.normal,
    frames::kNewGameButton.pressed,
    frames::kPreviousButton.normal,
    frames::kPreviousButton.pressed,
    frames::kNextButton.normal,
    frames::kNextButton.pressed,
    frames::kThemeSelected,
    frames::kCopyGameButton.normal,
    frames::kCopyGameButton.pressed,
};

// Sizes in design units that the screens' layouts rely on.
inline constexpr int kSquareSize = 90;
inline constexpr int kBoardBorder = 12;  // frame around the 8 x 8 squares of "chess_table.png"
inline constexpr int kPageWidth = 650;   // "chesswin_bg.png", "historyboard_bg.png"
inline constexpr int kPageHeight = 150;
inline constexpr int kTurnMarkerSize = 40;  // "time_turn.png", one row of the 80-unit clock panel
inline constexpr int kDesignWidth = 768;    // "play_bg.png", "chess_bg_setup.png"
inline constexpr int kDesignHeight = 1024;

// Sounds under "audios".
namespace sounds {
inline constexpr const char* kButton = "button.mp3";
inline constexpr const char* kMove = "move.wav";
inline constexpr const char* kTouch = "touch.wav";
inline constexpr const char* kWin = "Win.mp3";
inline constexpr const char* kLose = "Lose.mp3";
inline constexpr const char* kCapture = "capture.wav";
inline constexpr const char* kCheck = "check.wav";
}  // namespace sounds
// In preload order.
inline constexpr const char* kSounds[] = {sounds::kButton, sounds::kMove, sounds::kTouch,
                                          sounds::kWin,    sounds::kLose, sounds::kCapture,
                                          sounds::kCheck};

}  // namespace assets
