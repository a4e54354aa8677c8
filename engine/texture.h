// Pictures and the cache of pictures loaded from files. A texture knows its size in pixels; its
// pixels belong to the drawing backend of the platform (memory for SDL, the page for the browser).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/drawing_backend.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

enum class Coverage : std::uint8_t { Clear, Opaque, Mixed };

// Whether a picture's pixels are there to draw: a platform that fetches pictures (the browser)
// has them some time after the texture is made, or never when they cannot be fetched.
enum class PictureState : std::uint8_t { Ready, Pending, Failed };

// What a platform keeps of a picture.
class TexturePixels {
  public:
    virtual ~TexturePixels() = default;
    // Whether every pixel of the rectangle is opaque; false where the platform cannot tell.
    virtual bool opaqueIn(int /*x*/, int /*y*/, int /*w*/, int /*h*/) const { return false; }
    // Whether the rectangle's pixels are all transparent, all opaque or neither (Mixed where
    // the platform cannot tell).
    virtual Coverage coverageIn(int x, int y, int w, int h) const {
        return opaqueIn(x, y, w, h) ? Coverage::Opaque : Coverage::Mixed;
    }
    // Pixels loaded from a file are there at once, unless the platform says otherwise.
    virtual PictureState state() const { return PictureState::Ready; }
};

// A rectangle of a picture cut into parts (relative to the rectangle): parts that are opaque and
// parts partly see-through; wholly transparent parts are left out. Copied 1 : 1, the opaque parts
// need no blending and the transparent ones no work at all.
struct PictureParts {
    std::vector<PixelRect> opaque, seeThrough;
};

// The largest picture side loaded, in pixels; a file claiming more is refused from its header.
constexpr int kLargestPictureSide = 4096;

class Texture {
  public:
    Texture(int width, int height, std::unique_ptr<TexturePixels> pixels, std::string source = "");
    // SDL hosts: takes ownership of the surface (converted to ARGB8888, straight alpha). Unless
    // `drawnOneToOne`, transparent pixels take their neighbours' colours for filtering.
    explicit Texture(SDL_Surface* surface, std::string source = "", bool drawnOneToOne = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Loads a PNG; nullptr and one log line when it cannot (or when it is larger than
    // kLargestPictureSide on a side).
    static std::shared_ptr<Texture> load(const std::string& fullPath);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::string& getSource() const { return source_; }
    TexturePixels* getPixels() const { return pixels_.get(); }
    PictureState state() const { return pixels_ ? pixels_->state() : PictureState::Ready; }
    // A number no other texture of this run has.
    std::uint64_t getSerial() const { return serial_; }
    // Whether the pixels of `source` (clamped to the texture) are all opaque; remembered.
    bool isOpaque(const PixelRect& source);
    // The parts of `source` (clamped to the texture); one see-through part when cutting it would
    // not save drawing time. Remembered.
    const PictureParts& partsOf(const PixelRect& source);

    // SDL hosts: the pixels in memory (nullptr on other platforms), and the renderer's copy,
    // made on first use by that renderer.
    SDL_Surface* getSurface() const;
    SDL_Texture* textureFor(SDL_Renderer* renderer);

  private:
    std::string source_;
    int width_ = 0, height_ = 0;
    std::unique_ptr<TexturePixels> pixels_;
    std::uint64_t serial_;
    std::map<std::uint64_t, bool> opaque_;
    std::map<std::uint64_t, PictureParts> parts_;
};

// The serial of the next texture made (which counts as living until that texture goes).
std::uint64_t nextTextureSerial();
// Whether the texture of that serial still exists, and how many textures have gone so far (what
// keeps pictures by serial looks for the gone ones when that changes).
bool textureLives(std::uint64_t serial);
std::uint64_t texturesGone();

// Invalidates every renderer copy (called when a renderer is destroyed).
void forgetRendererTextures();

// Pictures loaded from files, by full path.
class TextureCache {
  public:
    static TextureCache& shared();
    // nullptr (after one log line per path) when the file is missing or unreadable.
    std::shared_ptr<Texture> get(const std::string& fullPath);
    // Lets go of the picture of that path: it goes with the last sprite or frame that holds it.
    // Asked for while something still holds it, it is the same picture; afterwards it is read
    // again.
    void release(const std::string& fullPath);
    void clear();

  private:
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, std::weak_ptr<Texture>> released_;
    std::map<std::string, bool> failed_;
};

}  // namespace engine
