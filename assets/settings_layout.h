// The rows of the settings popup: its toggles top to bottom and where the rows stand, as
// fractions of the visible height. The popup and the asset preview's mock of it both draw from
// here, so the mock shows what the popup shows.
#pragma once

#include "assets/resources.h"

namespace assets::settingsLayout {

inline constexpr const char* kToggleCaptions[] = {
    "Highlight legal moves",  "Highlight last move", "Show coordinates", "Sounds",
    "Choose promotion piece", "Standard notation",
};
inline constexpr int kToggleCount = sizeof(kToggleCaptions) / sizeof(kToggleCaptions[0]);
// The rows of kToggleCaptions.
inline constexpr int kRowLegalMoves = 0;
inline constexpr int kRowLastMove = 1;
inline constexpr int kRowCoordinates = 2;
inline constexpr int kRowSound = 3;
inline constexpr int kRowChoosePromotion = 4;
inline constexpr int kRowStandardNotation = 5;

inline constexpr float kCaptionX = 50;
inline constexpr float kToggleX = kDesignWidth - 50;
inline constexpr float kCaptionScale = 0.7f;
// A toggle sits 2 % lower than its caption.
inline constexpr float kToggleDrop = 0.98f;
// The toggle rows, evenly spaced from the first one down to the themes caption.
inline constexpr float kFirstRowY = 0.8f;
inline constexpr float kRowStep = 0.078f;
inline constexpr float rowY(int row) { return kFirstRowY - row * kRowStep; }
// Clear of the strip below it on every screen shape.
inline constexpr float kThemesCaptionY = 0.34f;
inline constexpr float kStripY = 0.23f;

}  // namespace assets::settingsLayout
