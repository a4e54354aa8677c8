/*
 * Draws a node tree into a memory surface through SDL's software renderer and saves or samples the
 * result. Surface and renderer are made at the first paint and dropped together on a new size.
 * Each paint first records a display list and replays it only when it differs from the last one
 * drawn.
 */
#include "engine/canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/log.h"
#include "engine/painter.h"
#include "engine/scaled_pictures.h"
#include "engine/sdl_drawing.h"
#include "engine/texture.h"

namespace engine {

Canvas::Canvas(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}

Canvas::~Canvas() { release(); }

// The renderer draws into the surface, so it goes first. Clearing drawn_ makes the next paint fill
// the new surface even when the list is the same.
void Canvas::release() {
    drawn_ = false;
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
        forgetRendererTextures();
        renderer_ = nullptr;
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
}

void Canvas::resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_) return;
    release();
    width_ = width;
    height_ = height;
}

bool Canvas::ensure() {
    if (renderer_) return true;
    // A surface left from a call whose renderer failed is used again.
    if (!surface_)
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        log("engine: cannot make a %dx%d picture in memory (%s)", width_, height_, SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        log("engine: cannot make the software renderer (%s)", SDL_GetError());
        return false;
    }
    return true;
}

bool Canvas::paint(Node* root, const View& view) {
    if (!ensure()) return false;
    SdlDrawing drawing(renderer_);
    Painter painter(drawing, view);
    DisplayList list;
    painter.record(root, list);
    // Recording touches no pixels, so an unchanged scene costs only the comparison.
    if (drawn_ && list == last_) return false;
    painter.replay(list);
    SDL_RenderPresent(renderer_);
    ScaledPictures::shared().endFrame();
    last_.swap(list);
    drawn_ = true;
    return true;
}

bool Canvas::save(const std::string& path) const {
    if (!surface_) return false;
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto endsWith = [&lower](const char* suffix) {
        std::string s(suffix);
        // The name must be longer than the suffix: "a.JPG" is written as JPEG, a bare ".jpg" as
        // PNG.
        return lower.size() > s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0;
    };
    // The frame is opaque: written without alpha, so that every viewer shows what the screen shows.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return false;
    int rc = endsWith(".jpg") || endsWith(".jpeg") ? IMG_SaveJPG(rgb, path.c_str(), 90)
                                                   : IMG_SavePNG(rgb, path.c_str());
    SDL_FreeSurface(rgb);
    if (rc != 0) log("engine: cannot write the screenshot %s (%s)", path.c_str(), IMG_GetError());
    return rc == 0;
}

std::uint32_t Canvas::pixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Rows are `pitch` bytes apart, which may be more than width * 4. Points outside the picture,
    // or a canvas not yet painted, have given 0 above.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) +
                      static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    std::uint32_t p;
    std::memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return p;
}

}  // namespace engine
