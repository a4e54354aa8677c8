#include "engine/texture.h"

#include <algorithm>

namespace engine {

std::uint64_t nextTextureSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

Texture::Texture(int width, int height, std::unique_ptr<TexturePixels> pixels, std::string source)
    : source_(std::move(source)),
      width_(width),
      height_(height),
      pixels_(std::move(pixels)),
      serial_(nextTextureSerial()) {}

bool Texture::isOpaque(const PixelRect& r) {
    if (!pixels_) return false;
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(width_, r.x + r.w), y1 = std::min(height_, r.y + r.h);
    if (x1 <= x0 || y1 <= y0) return false;
    std::uint64_t key = (static_cast<std::uint64_t>(x0) << 48) ^
                        (static_cast<std::uint64_t>(y0) << 32) ^
                        (static_cast<std::uint64_t>(x1) << 16) ^ static_cast<std::uint64_t>(y1);
    auto it = opaque_.find(key);
    if (it != opaque_.end()) return it->second;
    bool opaque = pixels_->opaqueIn(x0, y0, x1 - x0, y1 - y0);
    opaque_[key] = opaque;
    return opaque;
}

Texture::~Texture() = default;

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
