// 8-bit straight-alpha RGBA pictures and their PNG files, written with fixed settings so that
// equal pictures give equal files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace assetgen {

struct Rgba8 {
    int width = 0, height = 0;
    std::vector<uint8_t> data;  // rows of R, G, B, A
    Rgba8() = default;
    Rgba8(int w, int h) : width(w), height(h), data(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* at(int x, int y) { return &data[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* at(int x, int y) const {
        return &data[(static_cast<size_t>(y) * width + x) * 4];
    }
};

// Converts to straight alpha; fully transparent pixels next to visible ones take their colour,
// so that linear filtering does not darken edges.
Rgba8 toRgba8(const Image& image);
// Throws std::runtime_error on failure.
void writePng(const std::string& path, const Rgba8& picture);
void writePng(const std::string& path, const Image& image);

}  // namespace assetgen
