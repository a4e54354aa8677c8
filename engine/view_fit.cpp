/*
 * Picks the design height for a window's shape, then the scale and offset that show the canvas in
 * a window. fitCanvas tries the full width first and turns to the full height when the canvas
 * would be too tall.
 */
#include "engine/view_fit.h"

#include <algorithm>
#include <cmath>

namespace engine {

float fittedDesignHeight(Size pixels, Size requested) {
    if (pixels.width <= 0 || pixels.height <= 0 || requested.width <= 0 || requested.height <= 0)
        return requested.height;
    double height = static_cast<double>(pixels.height) * requested.width / pixels.width;
    double rounded = std::round(height);
    // A 1080 x 1920 window with 768 units requested gives 1365.33, so 1366.
    double whole = std::fabs(height - rounded) < 1e-4 ? rounded : std::ceil(height);
    // The float ratio lies just under 7/3; without the small addition, width 768 would give 1791
    // instead of 1792.
    double tallest = std::floor(static_cast<double>(kTallestAspect) * requested.width + 1e-3);
    whole = std::min(whole, std::max(tallest, static_cast<double>(requested.height)));
    return static_cast<float>(std::max(whole, static_cast<double>(requested.height)));
}

ViewFit fitCanvas(Size pixels, Size design) {
    ViewFit fit;
    if (pixels.width <= 0 || pixels.height <= 0 || design.width <= 0 || design.height <= 0)
        return fit;
    float byWidth = pixels.width / design.width;
    if (design.height * byWidth <= pixels.height + byWidth) {
        // The fixed-width canvas: it fills the width; a height rounded up to whole units loses
        // less than a unit at the top.
        fit.scale = byWidth;
        fit.width = pixels.width;
        fit.height = design.height * byWidth;
        fit.left = 0;
        fit.top = pixels.height - fit.height;
        // The rounded-up height can overhang: 1366 units at scale 1.40625 are 1920.94 pixels in
        // 1920, so top stays at -0.94 and the bottom edges still meet.
        if (fit.top < 0) return fit;
        fit.top = std::round(fit.top / 2);
        return fit;
    }
    fit.scale = pixels.height / design.height;
    fit.width = design.width * fit.scale;
    fit.height = pixels.height;
    fit.left = std::round((pixels.width - fit.width) / 2);
    fit.top = 0;
    return fit;
}

}  // namespace engine
