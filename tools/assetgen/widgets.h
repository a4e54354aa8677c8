// Shared drawing of panels, buttons, labels and icons for the board and menu atlases.
#pragma once

#include <string>

#include "font_face.h"
#include "image.h"
#include "shapes.h"

namespace assetgen {

// The face for a font file, opened once per thread.
const FontFace& faceFor(const char* path);

struct ButtonLook {
    Colour top, bottom;  // body gradient
    Colour border;       // thin outer line
    Colour ink;          // label and icon colour
    float radius;        // corner radius in pixels (half the height makes a pill)
};

// A raised button body; pressed darkens it, sinks the relief and moves it down.
// Returns the picture and, through contentShift, how far content should move when pressed.
Image drawButtonBody(int w, int h, const ButtonLook& look, bool pressed, int& contentShift);

// Centres a single line of text on (cx, cy) (cap height centred) and returns its coverage.
Mask textMask(int w, int h, const std::string& text, const char* font, float px, float cx,
              float cy);
// Text width in pixels.
float textWidth(const std::string& text, const char* font, float px);

// Paints coverage in a colour with a soft dark shadow below it.
void paintWithShadow(Image& img, const Mask& m, const Colour& c, float shadowOpacity, float offset,
                     float softness);

// Vertical gradient fill of a mask from the top colour at y0 to the bottom colour at y1.
void paintGradient(Image& img, const Mask& m, const Colour& top, const Colour& bottom, float y0,
                   float y1);

// A colour lightened (v > 0) or darkened (v < 0) by a texture value v in -1..1.
Colour textured(const Colour& c, float v, float strength);

// Adds relief lighting to an already painted shape: highlights toward the upper left.
void paintRelief(Image& img, const Mask& shape, float radius, float strength);

// Icons drawn into a square box of side s whose top-left is at (x, y) on a w x h canvas.
enum class Icon {
    Menu,
    Hint,
    Undo,
    Gear,
    Replay,
    Share,
    Trophy,
    Back,
    Previous,
    Next,
    First,
    Last,
    Review,
    Copy
};
Mask iconMask(Icon icon, int w, int h, float x, float y, float s);

}  // namespace assetgen
