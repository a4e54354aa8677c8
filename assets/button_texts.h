// The words each button picture shows (or, for a picture of an icon, what the icon stands for),
// by the picture's name before "_button". The asset generator draws them; the screens give them
// to keyboard focus and screen readers as the button's name.
#pragma once

#include <cstring>

namespace assets {

struct ButtonText {
    const char* picture;
    const char* text;
};

inline constexpr ButtonText kButtonTexts[] = {
    {"1player", "One Player"},
    {"2player", "Two Players"},
    {"moregames", "More Games"},
    {"facebook", "Share"},
    {"ranking", "Leaderboard"},
    {"settings", "Settings"},
    {"back", "Back"},
    {"start", "Start"},
    {"continue", "Continue"},
    {"newgame", "New Game"},
    {"previous", "Previous"},
    {"next", "Next"},
    {"menu", "Menu"},
    {"hint", "Hint"},
    {"undo", "Undo"},
    {"settingsplaying", "Settings"},
    {"replay", "Replay"},
    {"review", "Review"},
    {"copygameplaying", "Copy game"},
    {"copygame", "Copy game"},
    {"firstmove", "First"},
    {"previousmove", "Back"},
    {"nextmove", "Forward"},
    {"lastmove", "Last"},
    {"resign", "Resign"},
    {"offerdraw", "Offer draw"},
    {"yes", "Yes"},
    {"no", "No"},
    {"accept", "Accept"},
    {"decline", "Decline"},
    {"ok", "OK"},
};

// The text of a picture named "<name>", "<name>_button..." or "<name>_button_normal.png"; empty
// when the name is not a button's.
inline const char* buttonText(const char* picture) {
    for (const ButtonText& b : kButtonTexts) {
        std::size_t n = std::strlen(b.picture);
        if (std::strncmp(picture, b.picture, n) == 0 && (picture[n] == '\0' || picture[n] == '_'))
            return b.text;
    }
    return "";
}

}  // namespace assets
