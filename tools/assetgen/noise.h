// Deterministic procedural noise (no global state): gradient noise, fractal sums, wood grain.
#pragma once

#include <cstdint>

namespace assetgen {

uint32_t hash32(uint32_t x);
float hashUnit(int x, int y, uint32_t seed);  // 0..1

// Smooth gradient noise, about -1..1, with unit cell size.
float gradientNoise(float x, float y, uint32_t seed);
// Sum of octaves, each twice the frequency and half the amplitude; about -1..1.
float fractalNoise(float x, float y, int octaves, uint32_t seed);

// Wood grain intensity 0..1 at a point; the grain runs along x (rotate coordinates for other
// directions). scale is the typical spacing of growth rings in the same units as x, y.
float woodGrain(float x, float y, float scale, uint32_t seed);

}  // namespace assetgen
