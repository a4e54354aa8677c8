// Pictures and the cache of pictures loaded from files. A texture knows its size in pixels; its
// pixels belong to the drawing backend of the platform (memory for SDL, the page for the browser).
#pragma once

#include <map>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

// What a platform keeps of a picture.
class TexturePixels {
  public:
    virtual ~TexturePixels() = default;
};

class Texture {
  public:
    Texture(int width, int height, std::unique_ptr<TexturePixels> pixels, std::string source = "");
    // SDL hosts: takes ownership of the surface (converted to ARGB8888, straight alpha).
    explicit Texture(SDL_Surface* surface, std::string source = "");
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Loads a PNG; nullptr and one log line when it cannot.
    static std::shared_ptr<Texture> load(const std::string& fullPath);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::string& getSource() const { return source_; }
    TexturePixels* getPixels() const { return pixels_.get(); }

    // SDL hosts: the pixels in memory (nullptr on other platforms), and the renderer's copy,
    // made on first use by that renderer.
    SDL_Surface* getSurface() const;
    SDL_Texture* textureFor(SDL_Renderer* renderer);

  private:
    std::string source_;
    int width_ = 0, height_ = 0;
    std::unique_ptr<TexturePixels> pixels_;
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
