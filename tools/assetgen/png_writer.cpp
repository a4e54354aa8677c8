/*
 * Converts a float image with premultiplied alpha to 8-bit straight alpha and writes it as a PNG
 * through libpng. The Image overload of writePng converts first and then calls the Rgba8 one, so
 * the file is opened only once the pixels are ready. Failures to open or encode are thrown as
 * std::runtime_error with the path.
 */
#include "png_writer.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace assetgen {

namespace {

// Adding 0.5 rounds to the nearest step: 0.5 becomes 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

Rgba8 toRgba8(const Image& image) {
    const int w = image.width(), h = image.height();
    Rgba8 out(w, h);
    bool anyClear = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Pixel& p = image.at(x, y);
            uint8_t* o = out.at(x, y);
            o[3] = toByte(p.a);
            // Testing the rounded alpha also keeps the division below away from zero and from tiny
            // alphas that would show as 0 anyway.
            if (o[3] == 0) {
                anyClear = true;
                continue;
            }
            // Undoes the premultiplication: red 0.25 at alpha 0.5 is stored as 0.5, or 128.
            float k = 1.0f / p.a;
            o[0] = toByte(p.r * k);
            o[1] = toByte(p.g * k);
            o[2] = toByte(p.b * k);
        }
    if (!anyClear) return out;
    // Two rounds of colour bleeding into transparent neighbours.
    std::vector<uint8_t> known(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < known.size(); ++i) known[i] = out.data[i * 4 + 3] != 0;
    // Texture filtering mixes in the colour of transparent neighbours, so they get the average of
    // the known pixels around them while their alpha stays 0. Each round reaches one pixel
    // further.
    for (int round = 0; round < 2; ++round) {
        // New pixels are marked in a copy, so that they cannot feed others until the next round.
        std::vector<uint8_t> next = known;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (known[static_cast<size_t>(y) * w + x]) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                    for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                        if (!known[static_cast<size_t>(ny) * w + nx]) continue;
                        const uint8_t* q = out.at(nx, ny);
                        sum[0] += q[0], sum[1] += q[1], sum[2] += q[2];
                        ++n;
                    }
                if (n == 0) continue;
                uint8_t* o = out.at(x, y);
                for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(sum[c] / n);
                next[static_cast<size_t>(y) * w + x] = 1;
            }
        known.swap(next);
    }
    return out;
}

void writePng(const std::string& path, const Rgba8& pic) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not start for " + path);
    }
    // libpng reports errors by jumping back here. Create no objects with destructors below this
    // point, since the jump would skip them; file exists already and is closed by the throw.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed to write " + path);
    }
    png_init_io(png, file.get());
    // Level 1 and a single fixed filter favour speed over file size.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, pic.width, pic.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pic.height; ++y) png_write_row(png, pic.at(0, y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

void writePng(const std::string& path, const Image& image) { writePng(path, toRgba8(image)); }

}  // namespace assetgen
