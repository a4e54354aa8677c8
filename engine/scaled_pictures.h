// Pictures resampled once to the pixel size they are drawn at, so that drawing copies them 1 : 1
// instead of scaling and filtering every frame. The SDL hosts keep one cache; an entry not drawn
// for a while goes when the cache is over its budget (a new window scale leaves the old sizes).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/drawing_backend.h"

namespace engine {

class Texture;

class ScaledPictures {
  public:
    static ScaledPictures& shared();

    // The `source` pixels of `texture` resampled to `width` x `height` pixels, mirrored as asked
    // (both: turned half a turn). The same texture when nothing changes; nullptr when it cannot
    // be made.
    Texture* get(Texture& texture, const PixelRect& source, int width, int height, bool flipX,
                 bool flipY);
    // After each drawn frame: drops the pictures of textures that have gone, and the least
    // recently drawn entries beyond the budget.
    void endFrame();
    void clear();
    // Off: get() gives nullptr for every size change, and pictures are scaled as they are drawn
    // (to measure the difference).
    void setEnabled(bool on) { enabled_ = on; }
    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }
    // The file each picture was resampled from, one per entry.
    std::vector<std::string> sources() const;

  private:
    using Key = std::tuple<std::uint64_t, int, int, int, int, int, int, int>;
    struct Entry {
        std::shared_ptr<Texture> picture;
        std::uint64_t lastFrame = 0;
        std::size_t bytes = 0;
    };
    std::map<Key, Entry> entries_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 1;
    std::uint64_t gone_ = 0;  // texturesGone() when last looked
    bool enabled_ = true;
};

// Resamples straight-alpha ARGB pixels (area average when shrinking, bilinear when growing, in
// premultiplied alpha so that transparent pixels do not darken the edges).
void resamplePixels(const std::uint32_t* source, int sourcePitch, int sourceWidth, int sourceHeight,
                    std::uint32_t* out, int outPitch, int width, int height, bool flipX,
                    bool flipY);

}  // namespace engine
