// Easing curves: each maps progress 0..1 to 0..1, with f(0) = 0 and f(1) = 1.
#pragma once

namespace engine {

enum class Easing {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    SineIn,
    SineOut,
    SineInOut,
    BackOut
};

float applyEasing(Easing easing, float t);

}  // namespace engine
