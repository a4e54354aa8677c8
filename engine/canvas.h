// A picture in memory that a scene is drawn into with SDL's software renderer; both hosts draw
// through it, so the window shows the same pixels as headless screenshots.
#pragma once

#include <cstdint>
#include <string>

#include "engine/painter.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class Node;
class View;

class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // A new size drops the renderer (its texture copies are made again on the next draw).
    void resize(int width, int height);
    // Draws the tree; false when its display list is the last one drawn, whose pixels stay.
    bool paint(Node* root, const View& view);
    // The next paint draws whatever the list.
    void invalidate() { drawn_ = false; }
    // PNG, or JPEG for .jpg/.jpeg; one log line when it cannot be written.
    bool save(const std::string& path) const;
    std::uint32_t pixelAt(int x, int y) const;  // 0xAARRGGBB
    SDL_Surface* getSurface() const { return surface_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

  private:
    void release();
    bool ensure();
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    DisplayList last_;
    bool drawn_ = false;
};

}  // namespace engine
