// Float RGBA pictures (premultiplied alpha) and single-channel coverage masks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

struct Colour {
    float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied), 0..1
};

// Colour from 0xRRGGBB with an optional alpha.
Colour rgb(uint32_t hex, float alpha = 1.0f);
Colour mix(const Colour& a, const Colour& b, float t);
Colour shade(const Colour& c, float factor);  // factor > 1 lightens toward white, < 1 darkens

struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

class Mask {
  public:
    Mask() = default;
    Mask(int width, int height, float value = 0.0f);
    int width() const { return w_; }
    int height() const { return h_; }
    float& at(int x, int y) { return v_[static_cast<size_t>(y) * w_ + x]; }
    float at(int x, int y) const { return v_[static_cast<size_t>(y) * w_ + x]; }
    float sample(int x, int y) const;  // 0 outside
    std::vector<float>& values() { return v_; }
    const std::vector<float>& values() const { return v_; }

  private:
    int w_ = 0, h_ = 0;
    std::vector<float> v_;
};

class Image {
  public:
    Image() = default;
    Image(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }
    Pixel& at(int x, int y) { return p_[static_cast<size_t>(y) * w_ + x]; }
    const Pixel& at(int x, int y) const { return p_[static_cast<size_t>(y) * w_ + x]; }
    const std::vector<Pixel>& pixels() const { return p_; }

    // Source-over blend of a straight colour with the given coverage.
    void blend(int x, int y, const Colour& c, float coverage);
    void blendPixel(int x, int y, const Pixel& src);
    // Paints colour through a mask placed with its top-left at (ox, oy).
    void paint(const Mask& m, const Colour& c, int ox = 0, int oy = 0);
    template <class ColourAt>
    void paintWith(const Mask& m, ColourAt colourAt, int ox = 0, int oy = 0) {
        for (int y = 0; y < m.height(); ++y)
            for (int x = 0; x < m.width(); ++x) {
                float cov = m.at(x, y);
                int tx = x + ox, ty = y + oy;
                if (cov <= 0 || tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
                blend(tx, ty, colourAt(x, y), cov);
            }
    }
    // Draws another picture over this one with its top-left at (ox, oy).
    void draw(const Image& src, int ox, int oy, float opacity = 1.0f);
    Mask alpha() const;

  private:
    int w_ = 0, h_ = 0;
    std::vector<Pixel> p_;
};

// Box-filter reduction by an integer factor (for supersampled drawing).
Mask downsample(const Mask& m, int factor);
// Approximate Gaussian blur (three box passes) with the given radius in pixels.
Mask blur(const Mask& m, float radius);
Mask shifted(const Mask& m, int dx, int dy);
Mask multiply(const Mask& a, const Mask& b);
Mask subtract(const Mask& a, const Mask& b);  // a * (1 - b)
// Nearest-neighbour-free bilinear scaling of a picture to a new size.
Image resize(const Image& src, int width, int height);

}  // namespace assetgen
