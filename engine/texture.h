// Pictures in memory (ARGB, straight alpha) and the cache of pictures loaded from files.
#pragma once

#include <map>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Texture {
public:
    // Takes ownership of the surface (converted to ARGB8888).
    explicit Texture(SDL_Surface* surface, std::string source = "");
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Loads a PNG (or other SDL_image format); nullptr and one log line when it cannot.
    static std::shared_ptr<Texture> load(const std::string& fullPath);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::string& getSource() const { return source_; }
    SDL_Surface* getSurface() const { return surface_; }
    // The renderer's copy, made on first use by that renderer.
    SDL_Texture* textureFor(SDL_Renderer* renderer);

private:
    SDL_Surface* surface_ = nullptr;
    std::string source_;
    int width_ = 0, height_ = 0;
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    unsigned long generation_ = 0;
};

// Invalidates every renderer copy (called when a renderer is destroyed).
void forgetRendererTextures();

// Pictures loaded from files, by full path.
class TextureCache {
public:
    static TextureCache& shared();
    // nullptr (after one log line per path) when the file is missing or unreadable.
    std::shared_ptr<Texture> get(const std::string& fullPath);
    void clear();

private:
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, bool> failed_;
};

}  // namespace engine
