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
    recompute();
}

void View::recompute() {
    if (!hasDesign_) {
        scale_ = 1;
        design_ = frame_;
        return;
    }
    scale_ = frame_.width / requested_.width;
    // The division can land a hair above a whole number; that must not add a unit.
    double height = static_cast<double>(frame_.height) / scale_;
    double rounded = std::round(height);
    design_ =
        Size(requested_.width,
             static_cast<float>(std::fabs(height - rounded) < 1e-4 ? rounded : std::ceil(height)));
}

Vec2 View::screenToDesign(Vec2 pixel) const {
    return Vec2(pixel.x / scale_, (frame_.height - pixel.y) / scale_);
}

Vec2 View::designToScreen(Vec2 point) const {
    return Vec2(point.x * scale_, frame_.height - point.y * scale_);
}

}  // namespace engine
