#include "engine/texture.h"

namespace engine {

Texture::Texture(int width, int height, std::unique_ptr<TexturePixels> pixels, std::string source)
    : source_(std::move(source)), width_(width), height_(height), pixels_(std::move(pixels)) {}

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
