/*
 * Splits pictures into parts that can be copied and parts that must be blended, and shares loaded
 * pictures by path. A texture answers isOpaque and partsOf by clamping the rectangle, looking its
 * key up in a map and asking the platform's pixels only the first time, so the pixels must not
 * change after that. Serials of living textures sit in one set for the whole program, filled by
 * nextTextureSerial and emptied by the destructor.
 */
#include "engine/texture.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace engine {

namespace {

// Pictures are cut into squares of this many pixels a side, then the squares into rectangles.
constexpr int kTile = 16;
// What one copy costs to set up, and one opaque pixel to copy, in pixels blended.
constexpr double kCopyCost = 500, kOpaqueCost = 0.25;

// Sixteen bits for each corner value, so keys are distinct while all four lie in 0 to 65535:
// corners 1, 2, 3, 4 give 0x0001000200030004.
std::uint64_t rectKey(int x0, int y0, int x1, int y1) {
    return (static_cast<std::uint64_t>(x0) << 48) ^ (static_cast<std::uint64_t>(y0) << 32) ^
           (static_cast<std::uint64_t>(x1) << 16) ^ static_cast<std::uint64_t>(y1);
}

struct Run {
    PixelRect rect;
    Coverage kind;
};

void keep(const Run& run, PictureParts& parts) {
    if (run.kind == Coverage::Opaque)
        parts.opaque.push_back(run.rect);
    else if (run.kind == Coverage::Mixed)
        parts.seeThrough.push_back(run.rect);
}

// Works row by row: equal neighbouring tiles join into runs, and `open` holds the runs that may
// still grow downwards. A 40 x 16 rectangle has tiles 16, 16 and 8 wide; if they are opaque,
// opaque and mixed, the result is one opaque part 32 wide and a see-through one 8 wide at x 32.
PictureParts cut(const TexturePixels& pixels, int x0, int y0, int w, int h) {
    PictureParts parts;
    std::vector<Run> open, next, row;
    for (int y = 0; y < h; y += kTile) {
        int th = std::min(kTile, h - y);
        row.clear();
        for (int x = 0; x < w; x += kTile) {
            int tw = std::min(kTile, w - x);
            Coverage kind = pixels.coverageIn(x0 + x, y0 + y, tw, th);
            if (!row.empty() && row.back().kind == kind)
                row.back().rect.w += tw;
            else
                row.push_back(Run{PixelRect{x, y, tw, th}, kind});
        }
        // A run that repeats one of the row above lengthens it downwards.
        next.clear();
        for (const Run& run : row) {
            if (run.kind == Coverage::Clear) continue;
            auto above = std::find_if(open.begin(), open.end(), [&run](const Run& o) {
                return o.kind == run.kind && o.rect.x == run.rect.x && o.rect.w == run.rect.w;
            });
            if (above == open.end()) {
                next.push_back(run);
            } else {
                above->rect.h += th;
                next.push_back(*above);
                // The longer copy now lives in `next`. keep passes over Clear, so the old one is
                // not stored a second time.
                above->kind = Coverage::Clear;  // taken
            }
        }
        for (const Run& o : open) keep(o, parts);
        open.swap(next);
    }
    // The last row has no row below it to close its runs.
    for (const Run& o : open) keep(o, parts);
    return parts;
}

std::unordered_set<std::uint64_t>& living() {
    static std::unordered_set<std::uint64_t> serials;
    return serials;
}

std::uint64_t gone = 0;

}  // namespace

// Counts from 1, so 0 is never the serial of a texture.
std::uint64_t nextTextureSerial() {
    static std::uint64_t serial = 0;
    living().insert(++serial);
    return serial;
}

bool textureLives(std::uint64_t serial) { return living().count(serial) > 0; }

std::uint64_t texturesGone() { return gone; }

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
    std::uint64_t key = rectKey(x0, y0, x1, y1);
    auto it = opaque_.find(key);
    if (it != opaque_.end()) return it->second;
    bool opaque = pixels_->opaqueIn(x0, y0, x1 - x0, y1 - y0);
    opaque_[key] = opaque;
    return opaque;
}

// The reference points into a std::map, so later calls leave it valid for as long as the texture
// lives.
const PictureParts& Texture::partsOf(const PixelRect& r) {
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(width_, r.x + r.w), y1 = std::min(height_, r.y + r.h);
    // Outside the texture x1 or y1 can be negative, which would spill into the key's other fields.
    std::uint64_t key = rectKey(x0, y0, std::max(x0, x1), std::max(y0, y1));
    auto it = parts_.find(key);
    if (it != parts_.end()) return it->second;
    PictureParts& parts = parts_[key];
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return parts;
    PictureParts whole;
    whole.seeThrough.push_back(PixelRect{0, 0, w, h});
    if (!pixels_) return parts = whole;
    parts = cut(*pixels_, x0, y0, w, h);
    double cost = 0;
    for (const PixelRect& p : parts.opaque)
        cost += kCopyCost + kOpaqueCost * static_cast<double>(p.w) * p.h;
    for (const PixelRect& p : parts.seeThrough) cost += kCopyCost + static_cast<double>(p.w) * p.h;
    bool oneOpaque = parts.seeThrough.empty() && parts.opaque.size() == 1;
    // Cutting must save a fifth. For 64 x 64, whole costs 500 + 4096 = 4596, so the limit is about
    // 3677; an opaque half (1012) and a see-through half (2548) make 3560, and the cut stays. A
    // single opaque part stays at any cost, since it needs no blending.
    if (!oneOpaque && cost > 0.8 * (kCopyCost + static_cast<double>(w) * h)) parts = whole;
    return parts;
}

Texture::~Texture() {
    living().erase(serial_);
    ++gone;
}

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

// A path that failed is not tried again until clear. A released picture still held elsewhere comes
// back as the same object; otherwise the file is read again.
std::shared_ptr<Texture> TextureCache::get(const std::string& fullPath) {
    auto it = textures_.find(fullPath);
    if (it != textures_.end()) return it->second;
    if (failed_.count(fullPath)) return nullptr;
    auto held = released_.find(fullPath);
    if (held != released_.end()) {
        std::shared_ptr<Texture> t = held->second.lock();
        released_.erase(held);
        if (t) return textures_[fullPath] = t;
    }
    auto t = Texture::load(fullPath);
    if (!t) {
        failed_[fullPath] = true;
        return nullptr;
    }
    textures_[fullPath] = t;
    return t;
}

void TextureCache::release(const std::string& fullPath) {
    // Drops entries whose picture has gone, so released paths do not pile up.
    for (auto it = released_.begin(); it != released_.end();)
        it = it->second.expired() ? released_.erase(it) : std::next(it);
    auto it = textures_.find(fullPath);
    if (it == textures_.end()) return;
    released_[fullPath] = it->second;
    textures_.erase(it);
}

void TextureCache::clear() {
    textures_.clear();
    released_.clear();
    failed_.clear();
}

}  // namespace engine
