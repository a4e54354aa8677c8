// Keyboard play in the window: Tab and Shift+Tab walk the running screen's buttons (and the
// board of a game) with a visible focus ring; on the board the arrow keys move a square cursor;
// Enter or Space acts as a tap at the focus; Escape puts a picked-up piece down; Left and Right
// step a slider, and leave a game under review to the play screen, whose steps they press.
// Nothing shows until a key is used.
#pragma once

#include <string>

namespace keyboardPlay {

// One key by its name ("Tab", "Left", "Right", "Up", "Down", "Return", "Space", "Escape") and
// whether Shift is held; true when the key was used.
bool press(const std::string& key, bool shift = false);
// The board square under the cursor (board index).
int cursorSquare();
// What has the focus: "board", a control's name, or empty.
std::string focusName();
// Forgets the focus and the cursor (a new game session, tests).
void reset();
// Keyboard play takes the window's key presses before the screens do (their own keys, such as
// Escape for the in-game settings, come after: Escape first puts a picked-up piece down).
// Presses with Ctrl, Alt or Meta held pass by.
void install();
// Hands the keys back to the screens alone and forgets the focus (before the window closes).
void remove();

}  // namespace keyboardPlay
