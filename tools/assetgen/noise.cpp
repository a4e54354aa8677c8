/*
 * Provides repeatable noise computed purely from coordinates and a seed, so equal arguments give
 * equal pictures in any drawing order. An integer hash picks a gradient for each grid corner,
 * gradientNoise blends the four corners around a point, fractalNoise sums several scales of that,
 * and woodGrain bends and streaks it into rings and fibres.
 */
#include "noise.h"

#include <cmath>

namespace assetgen {

uint32_t hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

namespace {

uint32_t cellHash(int x, int y, uint32_t seed) {
    // y is hashed before it is combined with x, so swapping the coordinates does not simply repeat
    // a value. Negative coordinates wrap to unsigned, which is well defined.
    return hash32(static_cast<uint32_t>(x) * 0x9E3779B1U ^ hash32(static_cast<uint32_t>(y) + seed));
}

float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Sixteen evenly spread unit gradients.
constexpr float kGrad[16][2] = {
    {1.0f, 0.0f},  {0.92388f, 0.38268f},   {0.70711f, 0.70711f},   {0.38268f, 0.92388f},
    {0.0f, 1.0f},  {-0.38268f, 0.92388f},  {-0.70711f, 0.70711f},  {-0.92388f, 0.38268f},
    {-1.0f, 0.0f}, {-0.92388f, -0.38268f}, {-0.70711f, -0.70711f}, {-0.38268f, -0.92388f},
    {0.0f, -1.0f}, {0.38268f, -0.92388f},  {0.70711f, -0.70711f},  {0.92388f, -0.38268f},
};

float gradDot(int ix, int iy, float dx, float dy, uint32_t seed) {
    // The top four bits give 0 to 15, exactly the range of kGrad.
    const float* g = kGrad[cellHash(ix, iy, seed) >> 28];
    return g[0] * dx + g[1] * dy;
}

}  // namespace

float hashUnit(int x, int y, uint32_t seed) {
    // 24 bits fit a float exactly, so the result stays below 1.
    return (cellHash(x, y, seed) & 0xffffff) / 16777216.0f;
}

float gradientNoise(float x, float y, uint32_t seed) {
    // floor keeps fx in range for negatives: x = -0.3 gives cell -1 and fx = 0.7.
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    float u = fade(fx), v = fade(fy);
    float a = gradDot(ix, iy, fx, fy, seed);
    float b = gradDot(ix + 1, iy, fx - 1, fy, seed);
    float c = gradDot(ix, iy + 1, fx, fy - 1, seed);
    float d = gradDot(ix + 1, iy + 1, fx - 1, fy - 1, seed);
    float ab = a + (b - a) * u, cd = c + (d - c) * u;
    return (ab + (cd - ab) * v) * 1.41f;
}

// octaves must be at least 1, otherwise norm is 0. Two octaves divide by 1 + 0.5 = 1.5.
float fractalNoise(float x, float y, int octaves, uint32_t seed) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += gradientNoise(x, y, seed + o * 1013) * amp;
        norm += amp;
        amp *= 0.5f;
        x *= 2.03f;
        y *= 2.03f;
    }
    return sum / norm;
}

float woodGrain(float x, float y, float scale, uint32_t seed) {
    // Rings across y, bent by low-frequency noise; fine fibres along x.
    float warp = fractalNoise(x / (scale * 25), y / (scale * 2.5f), 2, seed) * 1.1f +
                 gradientNoise(x / (scale * 60), y / (scale * 8), seed + 5) * 1.5f;
    float rings = y / scale + warp;
    float ring = rings - std::floor(rings);
    float c = 0.5f + 0.5f * std::cos(ring * 6.2831853f);
    // Cubing narrows the bright bands: 0.5 drops to 0.125 while 1 stays 1.
    float band = c * c * c;
    float fibre = fractalNoise(x / (scale * 6), y / (scale * 0.08f), 2, seed + 77) * 0.5f + 0.5f;
    float v = band * 0.65f + fibre * 0.35f;
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace assetgen
