// How a portrait design canvas is laid over a window (or page box) of any shape. Pure functions,
// shared by every host.
//
// The canvas is `designWidth` units wide. Its height is picked once, when the screens are laid
// out: the fixed-width height of the window's shape, kept between the requested height (a wider
// window still gets a portrait layout) and `kTallestAspect` times the width. Afterwards a window of
// any size shows that canvas whole, with one scale for both axes, centred; what is left over is
// bands on two sides.
#pragma once

#include "engine/geometry.h"

namespace engine {

// The tallest layout a window can ask for: height / width.
inline constexpr float kTallestAspect = 21.0f / 9.0f;

// The design height that a window of `pixels` gets under the fixed-width policy, given the
// requested design size: ceil(pixels.height × designWidth / pixels.width) (a hair above a whole
// number does not add a unit), kept within [requested height, kTallestAspect × width].
float fittedDesignHeight(Size pixels, Size requested);

struct ViewFit {
    float scale = 1;  // pixels per design unit
    // The canvas in window pixels, origin top left: where it starts and how big it is.
    float left = 0, top = 0, width = 0, height = 0;
};

// The canvas of `design` units shown whole and centred in a window of `pixels`.
ViewFit fitCanvas(Size pixels, Size design);

}  // namespace engine
