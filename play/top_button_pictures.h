// The pictures of the four top buttons, read when they are made and again on a theme change.
#pragma once

namespace topButtons {

struct Pictures {
    const char* normal;
    const char* pressed;
};

inline constexpr Pictures kMenu{"menu_button_normal.png", "menu_button_pressed.png"};
inline constexpr Pictures kHint{"hint_button_normal.png", "hint_button_pressed.png"};
inline constexpr Pictures kUndo{"undo_button_normal.png", "undo_button_pressed.png"};
inline constexpr Pictures kSettings{"settingsplaying_button_normal.png",
                                    "settingsplaying_button_pressed.png"};

}  // namespace topButtons
