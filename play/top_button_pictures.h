// The pictures of the four top buttons, read when they are made and again on a theme change.
#pragma once

#include "assets/resources.h"

namespace topButtons {

using Pictures = assets::ButtonFrames;

inline constexpr Pictures kMenu = assets::frames::kMenuButton;
inline constexpr Pictures kHint = assets::frames::kHintButton;
inline constexpr Pictures kUndo = assets::frames::kUndoButton;
inline constexpr Pictures kSettings = assets::frames::kSettingsPlayingButton;

}  // namespace topButtons
