/*
 * Keeps the design canvas fitted to the screen and converts points between the two. Size changes
 * end in recompute, which derives fit_ from frame_ and design_. Once a design resolution is set, a
 * new frame size changes only the fit; the design height waits for refitDesignHeight.
 */
#include "engine/view.h"

#include <cmath>

namespace engine {

View::View(const std::string& name, Size frame) : name_(name), frame_(frame) { recompute(); }

void View::setFrameSize(Size pixels) {
    if (pixels.width < 1) pixels.width = 1;
    if (pixels.height < 1) pixels.height = 1;
    frame_ = pixels;
    recompute();
}

void View::setDesignResolution(float width, float height, ResolutionPolicy) {
    if (width <= 0 || height <= 0) return;
    requested_ = Size(width, height);
    hasDesign_ = true;
    refitDesignHeight();
}

void View::refitDesignHeight() {
    if (!hasDesign_) return;
    design_ = Size(requested_.width, fittedDesignHeight(frame_, requested_));
    recompute();
}

bool View::shapeAsksForRefit() const {
    if (!hasDesign_) return false;
    return std::fabs(fittedDesignHeight(frame_, requested_) - design_.height) > 1.0f;
}

void View::recompute() {
    if (!hasDesign_) {
        design_ = frame_;
        fit_ = ViewFit{1, 0, 0, frame_.width, frame_.height};
        return;
    }
    fit_ = fitCanvas(frame_, design_);
}

// Flips y about the canvas's lower edge: with top 10, height 200 and scale 2, pixel y 210 gives 0
// and pixel y 10 gives 100.
Vec2 View::screenToDesign(Vec2 pixel) const {
    return Vec2((pixel.x - fit_.left) / fit_.scale,
                (fit_.top + fit_.height - pixel.y) / fit_.scale);
}

Vec2 View::designToScreen(Vec2 point) const {
    return Vec2(fit_.left + point.x * fit_.scale, fit_.top + fit_.height - point.y * fit_.scale);
}

}  // namespace engine
