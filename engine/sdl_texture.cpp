// Textures of the SDL hosts: pixels in an SDL surface, loaded with SDL_image.
#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/log.h"
#include "engine/texture.h"

namespace engine {

namespace {
// Raising this number makes all SDL textures created so far stale at once, without visiting them.
// It starts at 1, so the 0 in a new SurfacePixels never matches.
unsigned long rendererGeneration = 1;

// Owns the surface and at most one SDL texture made from it. The renderer and generation fields
// say whom that texture belongs to, and textureFor checks both before using it again.
struct SurfacePixels : TexturePixels {
    explicit SurfacePixels(SDL_Surface* s) : surface(s) {}
    ~SurfacePixels() override {
        // A texture of an older generation went with its renderer; destroying it again would touch
        // freed memory.
        if (texture && generation == rendererGeneration) SDL_DestroyTexture(texture);
        if (surface) SDL_FreeSurface(surface);
    }
    // Reads pixels as 32-bit words with alpha in the top byte, which holds because the Texture
    // constructor converts to ARGB8888. The rectangle must lie inside the surface. Rows are
    // stepped by the pitch in bytes, as they may be padded. An empty rectangle counts as opaque.
    bool opaqueIn(int x, int y, int w, int h) const override {
        if (!surface) return false;
        for (int row = y; row < y + h; ++row) {
            const auto* p =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                static_cast<std::ptrdiff_t>(row) * surface->pitch);
            for (int col = x; col < x + w; ++col)
                if ((p[col] >> 24) != 0xff) return false;
        }
        return true;
    }
    // Tells whether an area is wholly opaque, wholly clear or neither, and stops as soon as that
    // is settled. Without a surface the answer is Mixed, which promises nothing; an empty
    // rectangle gives Clear.
    Coverage coverageIn(int x, int y, int w, int h) const override {
        if (!surface) return Coverage::Mixed;
        bool clear = false, opaque = false;
        for (int row = y; row < y + h; ++row) {
            const auto* p =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                static_cast<std::ptrdiff_t>(row) * surface->pitch);
            for (int col = x; col < x + w; ++col) {
                Uint32 a = p[col] >> 24;
                if (a == 0)
                    clear = true;
                else if (a == 0xff)
                    opaque = true;
                else
                    return Coverage::Mixed;
            }
            // Checked once a row rather than at each pixel: a row with alphas 0, 0, 255 ends the
            // search here.
            if (clear && opaque) return Coverage::Mixed;
        }
        return opaque ? Coverage::Opaque : Coverage::Clear;
    }
    SDL_Surface* surface;
    SDL_Texture* texture = nullptr;
    SDL_Renderer* renderer = nullptr;
    unsigned long generation = 0;
};

// Transparent pixels take the colour of an opaque neighbour, so that filtering at the edges
// of a shape does not pull in black.
void bleedColours(SDL_Surface* s) {
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    int w = s->w, h = s->h;
    auto* px = static_cast<Uint32*>(s->pixels);
    // The pitch is in bytes and a pixel takes 4, so this is the row step in pixels. The copy below
    // is packed, with w pixels a row.
    int pitch = s->pitch / 4;
    std::vector<Uint32> copy(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&copy[static_cast<std::size_t>(y) * w], px + y * pitch,
                    static_cast<std::size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Uint32 p = copy[static_cast<std::size_t>(y) * w + x];
            // Only pixels with alpha 0 are changed, so what can be seen of the picture stays as it
            // was.
            if ((p >> 24) != 0) continue;
            unsigned r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    Uint32 q = copy[static_cast<std::size_t>(ny) * w + nx];
                    // Clear neighbours carry no useful colour and are left out of the mean; partly
                    // transparent ones count in full.
                    if ((q >> 24) == 0) continue;
                    r += (q >> 16) & 0xff;
                    g += (q >> 8) & 0xff;
                    b += q & 0xff;
                    ++n;
                }
            }
            // The mean of the visible neighbours, with the alpha byte left at 0: reds of 200 and
            // 100 give 150. A pixel with no visible neighbour keeps its value, so colour spreads
            // by one pixel.
            if (n) px[y * pitch + x] = ((r / n) << 16) | ((g / n) << 8) | (b / n);
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}
}  // namespace

// To be called when the renderer has gone. From then on the SDL textures made earlier are neither
// drawn nor destroyed, and textureFor makes new ones from the surfaces.
void forgetRendererTextures() { ++rendererGeneration; }

// Takes over the surface: it is kept, or freed once converted. A null surface or a failed
// conversion leaves the texture without pixels, which load detects through getSurface.
Texture::Texture(SDL_Surface* surface, std::string source, bool drawnOneToOne)
    : source_(std::move(source)), serial_(nextTextureSerial()) {
    if (!surface) return;
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
    }
    if (!argb) return;
    width_ = argb->w;
    height_ = argb->h;
    // A picture drawn 1 : 1 is not filtered, so its hidden colours do not matter.
    if (!drawnOneToOne) bleedColours(argb);
    pixels_ = std::make_unique<SurfacePixels>(argb);
}

SDL_Surface* Texture::getSurface() const {
    auto* p = dynamic_cast<SurfacePixels*>(pixels_.get());
    return p ? p->surface : nullptr;
}

namespace {

// libpng requires that an error handler does not return. The reason is stored first, in the string
// given to png_create_read_struct, and the jump then lands at the setjmp in readPngHeader.
void headerError(png_structp png, png_const_charp message) {
    auto* why = static_cast<std::string*>(png_get_error_ptr(png));
    *why = std::string("a damaged PNG header: ") + message;
    png_longjmp(png, 1);
}

// Without a handler of its own libpng would print warnings to stderr.
void headerWarning(png_structp, png_const_charp) {}

// The size that a PNG claims in its header, read by libpng before a pixel is decoded. False, with
// the reason, for a file that is not a PNG or whose header does not read.
bool readPngHeader(std::FILE* file, png_uint_32& width, png_uint_32& height, std::string& why) {
    unsigned char signature[8];
    if (std::fread(signature, 1, sizeof signature, file) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        why = "not a PNG picture";
        return false;
    }
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, headerError, headerWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        // The signature has already been read from the file, so libpng must be told to skip it.
        png_set_sig_bytes(png, sizeof signature);
        png_read_info(png, info);
        width = png_get_image_width(png, info);
        height = png_get_image_height(png, info);
        // Set last, so a jump back from an error finds ok still false, and both ways reach the
        // clean-up below.
        ok = true;
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return ok;
}

}  // namespace

std::shared_ptr<Texture> Texture::load(const std::string& fullPath) {
    // The header first: a small file may claim a picture that would take gigabytes to decode.
    std::FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file) {
        log("engine: cannot read the picture %s (%s)", fullPath.c_str(), std::strerror(errno));
        return nullptr;
    }
    png_uint_32 width = 0, height = 0;
    std::string why;
    bool read = readPngHeader(file, width, height, why);
    std::fclose(file);
    if (!read) {
        log("engine: cannot read the picture %s (%s)", fullPath.c_str(), why.c_str());
        return nullptr;
    }
    // Each side is checked by itself; a side of exactly kLargestPictureSide still passes.
    if (width > kLargestPictureSide || height > kLargestPictureSide) {
        log("engine: the picture %s claims %u x %u pixels, more than %d x %d; it is not loaded",
            fullPath.c_str(), static_cast<unsigned>(width), static_cast<unsigned>(height),
            kLargestPictureSide, kLargestPictureSide);
        return nullptr;
    }
    SDL_Surface* s = IMG_Load(fullPath.c_str());
    if (!s) {
        log("engine: cannot read the picture %s (%s)", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    auto t = std::make_shared<Texture>(s, fullPath);
    // The Texture object exists even when its conversion failed, so the surface has to be checked
    // here.
    if (!t->getSurface()) {
        log("engine: cannot convert the picture %s", fullPath.c_str());
        return nullptr;
    }
    return t;
}

// Makes the SDL texture on first use and keeps it for one renderer; asking with another renderer
// replaces it. The picture still owns the result, so callers must not destroy it. After a failure
// nothing is kept, and the next call tries again.
SDL_Texture* Texture::textureFor(SDL_Renderer* renderer) {
    auto* p = dynamic_cast<SurfacePixels*>(pixels_.get());
    if (!p || !p->surface || !renderer) return nullptr;
    if (p->texture && (p->renderer != renderer || p->generation != rendererGeneration)) {
        // A renderer copy from an earlier renderer generation was freed with its renderer.
        if (p->generation == rendererGeneration) SDL_DestroyTexture(p->texture);
        p->texture = nullptr;
    }
    if (!p->texture) {
        p->texture = SDL_CreateTextureFromSurface(renderer, p->surface);
        if (!p->texture) return nullptr;
        SDL_SetTextureBlendMode(p->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(p->texture, SDL_ScaleModeLinear);
        p->renderer = renderer;
        p->generation = rendererGeneration;
    }
    return p->texture;
}

}  // namespace engine
