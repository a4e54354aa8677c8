/*
 * Keeps a cache of pictures already resampled to the size and mirroring they are drawn with. get()
 * looks an entry up by texture serial, clipped source rectangle, size and flips, and fills a miss
 * through resamplePixels(), which filters across and then down with weights from tapsFor().
 * endFrame() must follow each drawn frame: it moves the frame counter that dates the entries, and
 * removes those whose texture is gone or that are oldest when memory runs over the budget.
 */
#include "engine/scaled_pictures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/texture.h"

namespace engine {

namespace {

// Enough for every picture of two screens at 1440 x 2560.
constexpr std::size_t kBudgetBytes = 160u << 20;

// For each output pixel i along one axis: the first source pixel it reads, how many it reads, and
// where its weights start in the shared `weight` array.
struct Taps {
    std::vector<int> first, count;
    std::vector<float> weight;  // count[i] weights from offset[i]
    std::vector<int> offset;
};

// Works out one axis; the weights of each output pixel add up to 1, so brightness is kept. Both
// sizes must be above zero.
Taps tapsFor(int from, int to) {
    Taps t;
    t.first.resize(to);
    t.count.resize(to);
    t.offset.resize(to);
    double scale = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        t.offset[i] = static_cast<int>(t.weight.size());
        if (scale >= 1) {
            // Shrinking: output pixel i covers the source span lo to hi, and each source pixel
            // weighs as much as it overlaps that span. From 3 to 2 the scale is 1.5: pixel 0
            // covers 0 to 1.5 and takes 1/1.5 = 0.67 of source 0 and 0.5/1.5 = 0.33 of source 1.
            double lo = i * scale, hi = (i + 1) * scale;
            int s0 = static_cast<int>(std::floor(lo));
            // Held to `from`, because rounding in `hi` could otherwise push ceil() one pixel past
            // the end.
            int s1 = std::min(from, static_cast<int>(std::ceil(hi)));
            t.first[i] = s0;
            for (int s = s0; s < s1; ++s) {
                double w = std::min(hi, s + 1.0) - std::max(lo, static_cast<double>(s));
                t.weight.push_back(static_cast<float>(w / scale));
            }
            t.count[i] = s1 - s0;
        } else {
            // Growing: pixel centres are lined up, hence the two halves. From 2 to 4, output 1 has
            // its centre at 1.5 * 0.5 - 0.5 = 0.25 and mixes 0.75 of source 0 with 0.25 of source
            // 1.
            double centre = (i + 0.5) * scale - 0.5;
            int s0 = static_cast<int>(std::floor(centre));
            float f = static_cast<float>(centre - s0);
            int a = std::clamp(s0, 0, from - 1), b = std::clamp(s0 + 1, 0, from - 1);
            // At the borders both neighbours clamp to the same pixel, which then counts in full.
            // In the 2 to 4 case, output 0 has its centre at -0.25 and reads source 0 alone.
            if (a == b) {
                t.first[i] = a;
                t.count[i] = 1;
                t.weight.push_back(1);
            } else {
                t.first[i] = a;
                t.count[i] = 2;
                t.weight.push_back(1 - f);
                t.weight.push_back(f);
            }
        }
    }
    return t;
}

}  // namespace

void resamplePixels(const std::uint32_t* source, int sourcePitch, int sw, int sh,
                    std::uint32_t* out, int outPitch, int dw, int dh, bool flipX, bool flipY) {
    // Pitches are counted in pixels, not bytes. Empty sizes leave `out` untouched, and tapsFor()
    // is never asked to divide by zero.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    Taps across = tapsFor(sw, dw), down = tapsFor(sh, dh);
    // Rows of the source, shrunk or grown across, premultiplied: r, g, b, a per pixel.
    std::vector<float> rows(static_cast<std::size_t>(sh) * dw * 4);
    for (int y = 0; y < sh; ++y) {
        const std::uint32_t* in = source + static_cast<std::ptrdiff_t>(y) * sourcePitch;
        float* o = &rows[static_cast<std::size_t>(y) * dw * 4];
        for (int x = 0; x < dw; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            const float* w = &across.weight[across.offset[x]];
            const std::uint32_t* p = in + across.first[x];
            for (int k = 0; k < across.count[x]; ++k) {
                std::uint32_t v = p[k];
                // Colour is weighted by alpha as well as by area, so the hidden colour of a
                // transparent pixel adds nothing.
                float pa = static_cast<float>(v >> 24) * w[k];
                r += static_cast<float>((v >> 16) & 0xff) * pa;
                g += static_cast<float>((v >> 8) & 0xff) * pa;
                b += static_cast<float>(v & 0xff) * pa;
                a += pa;
            }
            o[x * 4] = r;
            o[x * 4 + 1] = g;
            o[x * 4 + 2] = b;
            o[x * 4 + 3] = a;
        }
    }
    std::vector<float> sum(static_cast<std::size_t>(dw) * 4);
    for (int y = 0; y < dh; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const float* w = &down.weight[down.offset[y]];
        for (int k = 0; k < down.count[y]; ++k) {
            const float* row = &rows[static_cast<std::size_t>(down.first[y] + k) * dw * 4];
            float wk = w[k];
            for (int i = 0; i < dw * 4; ++i) sum[i] += row[i] * wk;
        }
        // Mirroring only changes where a finished row or pixel is stored; the filtering is the
        // same either way.
        std::uint32_t* o = out + static_cast<std::ptrdiff_t>(flipY ? dh - 1 - y : y) * outPitch;
        for (int x = 0; x < dw; ++x) {
            float a = sum[x * 4 + 3];
            std::uint32_t pixel = 0;
            // Dividing by the alpha sum turns the colour back to straight alpha; a sum close to
            // zero leaves the pixel fully clear instead. Opaque red averaged with a clear pixel
            // has a = 127.5 and r = 255 * 127.5, which gives red 255 at alpha 128, not a darker
            // red.
            if (a > 0.5f / 255) {
                auto channel = [a](float v) {
                    return static_cast<std::uint32_t>(std::clamp(v / a + 0.5f, 0.0f, 255.0f));
                };
                auto alpha = static_cast<std::uint32_t>(std::clamp(a + 0.5f, 0.0f, 255.0f));
                pixel = (alpha << 24) | (channel(sum[x * 4]) << 16) |
                        (channel(sum[x * 4 + 1]) << 8) | channel(sum[x * 4 + 2]);
            }
            o[flipX ? dw - 1 - x : x] = pixel;
        }
    }
}

ScaledPictures& ScaledPictures::shared() {
    static ScaledPictures cache;
    return cache;
}

Texture* ScaledPictures::get(Texture& texture, const PixelRect& source, int width, int height,
                             bool flipX, bool flipY) {
    // This hands back the whole texture, not a copy cut to `source`, whereas a cached picture
    // holds only the source part. It applies even when the cache is switched off.
    if (width == source.w && height == source.h && !flipX && !flipY) return &texture;
    SDL_Surface* from = texture.getSurface();
    if (!enabled_ || !from || width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return nullptr;
    // Clipped to the surface, so that no pixel outside it is read; a rectangle that misses it
    // altogether gives nullptr. The key holds the clipped values.
    int x0 = std::max(0, source.x), y0 = std::max(0, source.y);
    int x1 = std::min(from->w, source.x + source.w), y1 = std::min(from->h, source.y + source.h);
    if (x1 <= x0 || y1 <= y0) return nullptr;
    Key key{texture.getSerial(),
            x0,
            y0,
            x1 - x0,
            y1 - y0,
            width,
            height,
            (flipX ? 1 : 0) | (flipY ? 2 : 0)};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        // Marks the entry as used in this frame, which protects it from the next endFrame().
        it->second.lastFrame = frame_;
        return it->second.picture.get();
    }
    SDL_Surface* to =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!to) return nullptr;
    if (SDL_MUSTLOCK(from)) SDL_LockSurface(from);
    // The surface pitch is in bytes, so the row offset is added to a byte pointer before the cast;
    // resamplePixels() gets the pitch divided by 4, for four-byte pixels.
    const auto* in =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(from->pixels) +
                                               static_cast<std::ptrdiff_t>(y0) * from->pitch);
    resamplePixels(in + x0, from->pitch / 4, x1 - x0, y1 - y0,
                   static_cast<std::uint32_t*>(to->pixels), to->pitch / 4, width, height, flipX,
                   flipY);
    if (SDL_MUSTLOCK(from)) SDL_UnlockSurface(from);
    Entry e;
    e.picture = std::make_shared<Texture>(to, texture.getSource(), true);
    e.lastFrame = frame_;
    e.bytes = static_cast<std::size_t>(width) * height * 4;
    bytes_ += e.bytes;
    // The entry owns the picture, so the pointer holds only until endFrame() or clear() drops it.
    // Callers should ask again for each frame.
    Texture* made = e.picture.get();
    entries_.emplace(key, std::move(e));
    return made;
}

void ScaledPictures::endFrame() {
    ++frame_;
    // A theme's atlas let go: its pictures go with it (dropping them lets more textures go).
    while (gone_ != texturesGone()) {
        // Stored before the sweep, so that textures that go during it change the count again and
        // cause another pass.
        gone_ = texturesGone();
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (textureLives(std::get<0>(it->first))) {
                ++it;
                continue;
            }
            bytes_ -= it->second.bytes;
            it = entries_.erase(it);
        }
    }
    if (bytes_ <= kBudgetBytes) return;
    std::vector<std::pair<std::uint64_t, Key>> byAge;
    for (auto& kv : entries_) byAge.emplace_back(kv.second.lastFrame, kv.first);
    std::sort(byAge.begin(), byAge.end());
    for (auto& old : byAge) {
        // Trims to three quarters of the budget, 120 of 160 MiB, rather than just below it, so
        // that the next few new pictures do not set off another sort.
        if (bytes_ <= kBudgetBytes * 3 / 4) break;
        auto it = entries_.find(old.second);
        // What the frame just drawn uses stays.
        if (it->second.lastFrame + 1 >= frame_) break;
        // bytes_ has to follow each removal, as the budget test reads it and not the entries.
        bytes_ -= it->second.bytes;
        entries_.erase(it);
    }
}

std::vector<std::string> ScaledPictures::sources() const {
    std::vector<std::string> files;
    for (const auto& kv : entries_) files.push_back(kv.second.picture->getSource());
    return files;
}

void ScaledPictures::clear() {
    entries_.clear();
    bytes_ = 0;
}

}  // namespace engine
