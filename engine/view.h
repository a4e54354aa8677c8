// The view: the screen in pixels and the design canvas laid over it.
// With the fixed-width policy the canvas is `design width` wide and as high as the screen allows:
// factor = screen width / design width; design height = ceil(screen height / factor).
#pragma once

#include <string>

#include "engine/geometry.h"

namespace engine {

enum class ResolutionPolicy { FixedWidth };

class View {
  public:
    explicit View(const std::string& name = "Game", Size frame = Size(768, 1024));

    const std::string& getName() const { return name_; }
    // The screen (or window) in pixels.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frame_; }
    // Until a design resolution is set, one design unit is one pixel.
    void setDesignResolution(float width, float height, ResolutionPolicy policy);
    Size getDesignResolution() const { return design_; }
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return Vec2(0, 0); }
    // Pixels per design unit.
    float getScale() const { return scale_; }
    // Pixel (origin top left, y down) to design point (origin lower left, y up), and back.
    Vec2 screenToDesign(Vec2 pixel) const;
    Vec2 designToScreen(Vec2 point) const;

  private:
    void recompute();
    std::string name_;
    Size frame_;
    Size requested_;
    bool hasDesign_ = false;
    Size design_;
    float scale_ = 1;
};

}  // namespace engine
