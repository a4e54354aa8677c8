// What the services bridge's overlays are made of: labels in the game's font, the close control
// (the back button; Escape presses it) and the placing over the running screen.
#pragma once

#include <string>

#include "engine/label.h"
#include "engine/node.h"

namespace overlayParts {

inline constexpr int kTagClose = 1;

engine::Label* label(const std::string& text, float scale);
// A full-screen layer that takes every touch: a tap on nothing in particular closes it.
engine::Node* closingLayer();
// The back button, named "Close" for the accessible layer: at the panel's top left, inside it,
// or above that corner (`above`, a panel too small to share its top). It and Escape remove
// `overlay`.
void addCloseControl(engine::Node* overlay, engine::Node* panel, bool above = false);
// Shows `overlay` over the running screen in place of one of the same name.
void showOnRunningScene(engine::Node* overlay, const char* name);

}  // namespace overlayParts
