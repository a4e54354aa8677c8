// What the player asks of every program, where the platform tells it: less motion and more
// contrast. The browser answers from its media queries (prefers-reduced-motion: reduce;
// prefers-contrast: more or forced-colors: active), read anew at each question. SDL has no such
// query: the window and the headless host read the environment, PASSANT_REDUCED_MOTION=1 and
// PASSANT_HIGH_CONTRAST=1 (any value but empty and 0).
#pragma once

namespace engine {

bool prefersReducedMotion();
bool prefersHighContrast();

}  // namespace engine
