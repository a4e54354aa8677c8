// What the painter draws with: pictures and filled rectangles in screen pixels (origin top left),
// under one clip rectangle. `toScreen` maps a node's content units to screen pixels.
// The SDL software renderer (every native host) and the browser page's canvas implement it.
#pragma once

#include "engine/geometry.h"

namespace engine {

class Texture;

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class DrawingBackend {
  public:
    virtual ~DrawingBackend() = default;
    // Opaque black everywhere, no clip.
    virtual void clear() = 0;
    // nullptr: no clip.
    virtual void setClip(const PixelRect* clip) = 0;
    // The texture pixels `source` (origin top left) shown on `local` (content units, y up).
    virtual void drawPicture(Texture& texture, const PixelRect& source, const Rect& local,
                             const Affine& toScreen, float alpha, Color tint) = 0;
    virtual void fillRect(const Rect& local, const Affine& toScreen, Color color, float alpha) = 0;
    // Whether the backend draws with the processor (SDL's software renderer), so that every pixel
    // left out is time saved, and upright pictures and fills land on whole pixels: the painter
    // then leaves out the clear under a picture or fill covering the canvas, and what a later
    // opaque picture or fill hides (either way each pixel of the frame is still drawn).
    virtual bool drawsOnProcessor() const { return false; }
};

}  // namespace engine
