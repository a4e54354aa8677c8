// The theme table: theme index 1..11 -> piece atlas, board atlas and the selector picture of the
// settings popup. The table itself is the one the asset generator makes the atlases from.
#pragma once

#include <string>

#include "assets/resources.h"
#include "engine/geometry.h"

namespace themes {

inline constexpr int kFirstTheme = 1;
inline constexpr int kLastTheme = assets::kThemeCount;
inline constexpr int kDefaultTheme = 7;

// The entry of a theme index; an index outside the table gives the default theme's entry.
const assets::ThemeEntry& themeOf(int themeIndex);
// "Chess_Theme_%i.plist" and "Table_Theme_%i.plist" of the theme.
std::string pieceAtlasOf(int themeIndex);
std::string boardAtlasOf(int themeIndex);
// Frame name of the theme's button in the settings popup.
std::string selectorOf(int themeIndex);
// The deepest colour of the theme's play background, for the bands beside the game.
engine::Color backgroundColourOf(int themeIndex);

// The light and dark squares of the board atlas whose pair has the highest contrast ratio (by
// relative luminance), for a player who asks for more contrast; the stored theme stays.
struct SquareColours {
    engine::Color light, dark;
};
SquareColours highestContrastSquares();

}  // namespace themes
