// Keyboard focus and assistive technology: the named widgets a player can reach on the running
// screen, and taps made for them, exactly as a finger would.
#pragma once

#include <vector>

#include "engine/geometry.h"

namespace engine {

class Node;
class Widget;
class Slider;

// Widgets of the running scene with an accessible name that a tap at their centre reaches (not
// covered by a popup, not clipped away), in reading order: top of the screen first, then left to
// right.
std::vector<Widget*> reachableControls();
bool isReachable(const Widget* widget);
// The centre of a widget's content on the design canvas.
Vec2 centreOf(const Node* node);
// The widget's rectangle on the design canvas.
Rect worldBoxOf(const Node* node);
// A touch down and up at `point` (design coordinates), as a finger's tap.
void tapAt(Vec2 point);
// A tap at the widget's centre.
void press(Widget* widget);
// A tap on the slider's bar where its ball stands at `percent`.
void slideTo(Slider* slider, int percent);

}  // namespace engine
