// What the menu screens and popups share: the design canvas, the popup z-order, the font,
// and the way their buttons and labels are made.
#pragma once

#include <string>

#include "assets/resources.h"
#include "engine/label.h"
#include "engine/widgets.h"

namespace menuLayout {

inline constexpr float kDesignWidth = assets::kDesignWidth;
inline constexpr float kDesignHeight = assets::kDesignHeight;
// Horizontal centre of the design canvas, a fixed number whatever the screen.
inline constexpr float kCentreX = kDesignWidth / 2;
// Popups are layers on top of the screen that opens them.
inline constexpr int kPopupZ = 6;
inline constexpr const char* kFont = assets::kFont;
inline constexpr const char* kButtonSound = assets::sounds::kButton;

// The two-line question dialog on "popup_bg.png" (563 x 300): the screen behind it dimmed,
// its lines and its two buttons.
namespace dialog {
inline constexpr int kDimmerOpacity = 150;
inline constexpr float kCentreX = 281.5f;
inline constexpr float kFirstLineY = 235;
inline constexpr float kSecondLineY = 175;
inline constexpr float kLineScale = 0.7f;
inline constexpr float kButtonsY = 75;
inline constexpr float kFirstButtonX = 152.5f;
inline constexpr float kSecondButtonX = 410;
}  // namespace dialog

// Visible height / design height: full-screen pictures are stretched by it vertically.
float verticalScale();

// A push button from its two frames.
engine::Button* pushButton(const assets::ButtonFrames& frames);

// A bitmap-font label.
engine::Label* label(const std::string& text);

// The full-screen background "chess_bg_setup.png" at the origin, stretched vertically only.
void addBackground(engine::Node* screen, float verticalScale);

// The top bar "chess_top_setup.png" along the top edge, stretched vertically like the
// background, with the screen's title centred on it.
void addTopBar(engine::Node* screen, const std::string& title, float verticalScale);

// Removes a popup from its parent with clean-up. Its destruction waits for the end of the
// frame, so the button handler that closes it may still return through it.
void closePopup(engine::Node* popup);

}  // namespace menuLayout
