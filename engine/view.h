// The view: the screen in pixels and the design canvas laid over it.
// With the fixed-width policy the canvas is `design width` wide and as high as the screen's shape
// asks when the design resolution is set (see engine/view_fit.h): factor = screen width / design
// width; design height = ceil(screen height / factor), kept within a portrait range. A later
// screen size keeps that canvas and shows it whole and centred, with bands in the band colour.
#pragma once

#include <string>

#include "engine/geometry.h"
#include "engine/view_fit.h"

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
    // Picks the design height again for the current screen shape (screens built afterwards lay
    // out for it). Nothing without a design resolution.
    void refitDesignHeight();
    // True when the screen's shape now asks for another design height than the one laid out
    // (more than a unit apart): screens built now would lay out differently.
    bool shapeAsksForRefit() const;
    // Pixels per design unit.
    float getScale() const { return fit_.scale; }
    // Where the canvas lies on the screen, in pixels.
    const ViewFit& getFit() const { return fit_; }
    // The colour of the bands beside or above and below the canvas.
    void setBandColor(Color c) { band_ = Color(c.r, c.g, c.b); }
    Color getBandColor() const { return band_; }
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
    ViewFit fit_;
    Color band_{0, 0, 0};
};

}  // namespace engine
