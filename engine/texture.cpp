#include "engine/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "engine/log.h"

namespace engine {

namespace {
unsigned long rendererGeneration = 1;

// Transparent pixels take the colour of an opaque neighbour, so that filtering at the edges
// of a shape does not pull in black.
void bleedColours(SDL_Surface* s) {
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    int w = s->w, h = s->h;
    auto* px = static_cast<Uint32*>(s->pixels);
    int pitch = s->pitch / 4;
    std::vector<Uint32> copy(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) std::memcpy(&copy[static_cast<std::size_t>(y) * w], px + y * pitch, static_cast<std::size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Uint32 p = copy[static_cast<std::size_t>(y) * w + x];
            if ((p >> 24) != 0) continue;
            unsigned r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    Uint32 q = copy[static_cast<std::size_t>(ny) * w + nx];
                    if ((q >> 24) == 0) continue;
                    r += (q >> 16) & 0xff;
                    g += (q >> 8) & 0xff;
                    b += q & 0xff;
                    ++n;
                }
            }
            if (n) px[y * pitch + x] = ((r / n) << 16) | ((g / n) << 8) | (b / n);
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}
}  // namespace

void forgetRendererTextures() { ++rendererGeneration; }

Texture::Texture(SDL_Surface* surface, std::string source) : source_(std::move(source)) {
    if (!surface) return;
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        surface_ = surface;
    } else {
        surface_ = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
    }
    if (!surface_) return;
    width_ = surface_->w;
    height_ = surface_->h;
    bleedColours(surface_);
}

Texture::~Texture() {
    if (texture_ && generation_ == rendererGeneration) SDL_DestroyTexture(texture_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::load(const std::string& fullPath) {
    SDL_Surface* s = IMG_Load(fullPath.c_str());
    if (!s) {
        log("engine: cannot read the picture %s (%s)", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    auto t = std::make_shared<Texture>(s, fullPath);
    if (!t->getSurface()) {
        log("engine: cannot convert the picture %s", fullPath.c_str());
        return nullptr;
    }
    return t;
}

SDL_Texture* Texture::textureFor(SDL_Renderer* renderer) {
    if (!surface_ || !renderer) return nullptr;
    if (texture_ && (renderer_ != renderer || generation_ != rendererGeneration)) {
        // A renderer copy from an earlier renderer generation was freed with its renderer.
        if (generation_ == rendererGeneration) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (!texture_) {
        texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
        if (!texture_) return nullptr;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
        renderer_ = renderer;
        generation_ = rendererGeneration;
    }
    return texture_;
}

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

std::shared_ptr<Texture> TextureCache::get(const std::string& fullPath) {
    auto it = textures_.find(fullPath);
    if (it != textures_.end()) return it->second;
    if (failed_.count(fullPath)) return nullptr;
    auto t = Texture::load(fullPath);
    if (!t) {
        failed_[fullPath] = true;
        return nullptr;
    }
    textures_[fullPath] = t;
    return t;
}

void TextureCache::clear() {
    textures_.clear();
    failed_.clear();
}

}  // namespace engine
