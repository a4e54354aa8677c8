// Where the rows of the settings popup's toggles stand, as fractions of the visible height. The
// popup and the asset preview's mock of it both draw from here, so the mock shows what the popup
// shows.
#pragma once

#include "assets/resources.h"

namespace assets::settingsLayout {

inline constexpr float kCaptionX = 50;
inline constexpr float kToggleX = kDesignWidth - 50;
inline constexpr float kCaptionScale = 0.7f;
// A toggle sits 2 % lower than its caption.
inline constexpr float kToggleDrop = 0.98f;
// The toggle rows, evenly spaced from the first one down, kRowStep apart while the lowest stays
// at kLowestRowY or above; more rows close up to fit between the two.
inline constexpr float kFirstRowY = 0.8f;
inline constexpr float kRowStep = 0.078f;
inline constexpr float kLowestRowY = 0.41f;
inline constexpr float rowStep(int rows) {
    const float slack = 0.001f;  // six rows at kRowStep end on kLowestRowY, give or take a bit
    return rows > 1 && kFirstRowY - (rows - 1) * kRowStep < kLowestRowY - slack
               ? (kFirstRowY - kLowestRowY) / (rows - 1)
               : kRowStep;
}
inline constexpr float rowY(int row, int rows) { return kFirstRowY - row * rowStep(rows); }
// Clear of the strip below it on every screen shape.
inline constexpr float kThemesCaptionY = 0.34f;
inline constexpr float kStripY = 0.23f;

}  // namespace assets::settingsLayout
