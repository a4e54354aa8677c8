/*
 * Turns linear progress into eased progress with one closed formula per curve, after clamping, so
 * both ends come out exact, free of rounding.
 */
#include "engine/easing.h"

#include <cmath>

namespace engine {

float applyEasing(Easing easing, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float pi = 3.14159265358979f;
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::QuadIn:
            return t * t;
        case Easing::QuadOut:
            return t * (2 - t);
        case Easing::QuadInOut:
            // The halves meet at t = 0.5, where both formulas give 0.5.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Easing::CubicIn:
            return t * t * t;
        case Easing::CubicOut: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Easing::CubicInOut:
            return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Easing::SineIn:
            return 1 - std::cos(t * pi / 2);
        case Easing::SineOut:
            return std::sin(t * pi / 2);
        case Easing::SineInOut:
            return -0.5f * (std::cos(pi * t) - 1);
        case Easing::BackOut: {
            const float s = 1.70158f;
            float u = t - 1;
            // Overshoots before settling: t = 0.5 gives about 1.088, so callers must accept values
            // above 1.
            return u * u * ((s + 1) * u + s) + 1;
        }
    }
    // Reached only by a value outside the enumerators, which then moves linearly.
    return t;
}

}  // namespace engine
