/*
 * Packs named pictures into one texture and writes it together with a plist that tells where each
 * frame lies. Atlas::add collects the frames; Atlas::write has them laid out, copies each into the
 * texture with its edge pixels repeated around it, and then describes them in XML. The layout
 * tries several strip widths and keeps the one with the smallest area. Placements keep the order
 * in which frames were added, so one index serves for frame and place alike.
 */
#include "atlas.h"

#include <tinyxml2.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "png_writer.h"
#include "webp_writer.h"

namespace assetgen {

namespace {

// With smooth filtering, a sample at a frame's edge then mixes in the same colour instead of a
// transparent pixel.
constexpr int kExtrude = 1;  // copied edge pixels around each frame
constexpr int kGap = 2;      // transparent pixels between neighbouring frames
// Limits the height of the texture as well as its width.
constexpr int kMaxWidth = 4096;

struct Placement {
    int x = 0, y = 0;  // top-left of the frame itself (inside its extruded border)
};

struct Size {
    int w, h;  // with extrusion and gap
};

// Skyline bottom-left packing into a strip of the given width, tallest frames first (ties keep
// their order). Returns the height used, or a huge value when a frame does not fit.
int skylinePack(const std::vector<Size>& sizes, const std::vector<size_t>& order, int width,
                std::vector<Placement>& out) {
    struct Segment {
        int x, w, y;
    };
    // The segments run from left to right without holes, and y is the first free row below each.
    // Starting at kGap leaves a margin at the left and the top.
    std::vector<Segment> sky = {{kGap, width - kGap, kGap}};
    out.assign(sizes.size(), {});
    int used = 0;
    for (size_t i : order) {
        const int w = sizes[i].w, h = sizes[i].h;
        int bestX = -1, bestY = 1 << 30;
        for (size_t s = 0; s < sky.size(); ++s) {
            int x = sky[s].x, y = 0, covered = 0;
            // A frame starting at segment s rests on the lowest-reaching segment it spans, hence
            // the maximum of their y values.
            for (size_t t = s; t < sky.size() && covered < w; ++t) {
                y = std::max(y, sky[t].y);
                covered = sky[t].x + sky[t].w - x;
            }
            // Starting further right leaves even less room, so the search can end.
            if (covered < w) break;
            // The strict comparison keeps the leftmost of equally high places.
            if (y < bestY) bestY = y, bestX = x;
        }
        if (bestX < 0) return 1 << 30;
        // Raise the skyline under the new frame.
        std::vector<Segment> next;
        for (const Segment& g : sky) {
            int a = g.x, b = g.x + g.w;
            if (b <= bestX || a >= bestX + w) {
                next.push_back(g);
                continue;
            }
            if (a < bestX) next.push_back({a, bestX - a, g.y});
            // The new segment goes in once: after that the last one ends beyond bestX and the test
            // fails. In a strip 256 wide, a first frame of 34 by 44 turns {2, 254, 2} into {2, 34,
            // 46} and {36, 220, 2}.
            if (next.empty() || next.back().x + next.back().w <= bestX)
                next.push_back({bestX, w, bestY + h});
            if (b > bestX + w) next.push_back({bestX + w, b - bestX - w, g.y});
        }
        sky.swap(next);
        out[i] = {bestX + kExtrude, bestY + kExtrude};
        used = std::max(used, bestY + h);
    }
    return used;
}

std::vector<Placement> pack(const std::vector<const Image*>& pics, int& outW, int& outH) {
    std::vector<Size> sizes;
    long area = 0;
    int widest = 0;
    for (auto* p : pics) {
        // A picture of 30 by 40 takes 34 by 44: one copied pixel on each side, and the gap to the
        // right and below.
        sizes.push_back({p->width() + 2 * kExtrude + kGap, p->height() + 2 * kExtrude + kGap});
        area += static_cast<long>(sizes.back().w) * sizes.back().h;
        widest = std::max(widest, sizes.back().w + kGap);
    }
    std::vector<size_t> order(pics.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sizes[a].h > sizes[b].h; });
    // Try a range of strip widths and keep the smallest texture.
    std::vector<Placement> best, trial;
    long bestArea = -1;
    for (int width = std::max(widest, 256); width <= kMaxWidth; width += 64) {
        int height = skylinePack(sizes, order, width, trial);
        // This also drops the huge value returned for a frame that did not fit.
        if (height > kMaxWidth) continue;
        long a = static_cast<long>(width) * height;
        if (bestArea < 0 || a < bestArea) {
            bestArea = a;
            best = trial;
            outW = width;
            outH = height;
        }
        // Stops when the strip is over twice as wide as a square of the total area. For an area of
        // 40000 the last width tried is 448, the first above 400.
        if (static_cast<long>(width) * width > area * 4) break;
    }
    if (bestArea < 0) throw std::runtime_error("frames do not fit a 4096-pixel texture");
    int usedW = 0;
    for (size_t i = 0; i < best.size(); ++i)
        usedW = std::max(usedW, best[i].x - kExtrude + sizes[i].w);
    // Trims the unused right part, then rounds up to a multiple of 4: 37 becomes 40, and 40 stays.
    // As 4096 is such a multiple, the limit still holds.
    outW = (std::max(usedW, 1) + 3) & ~3;
    outH = (outH + 3) & ~3;
    return best;
}

void blit(Rgba8& dst, const Rgba8& src, int ox, int oy) {
    for (int y = -kExtrude; y < src.height + kExtrude; ++y)
        for (int x = -kExtrude; x < src.width + kExtrude; ++x) {
            // Positions outside the picture take the nearest edge pixel, corners included.
            // Clamping needs at least one pixel each way, which Atlas::add ensures.
            int sx = std::clamp(x, 0, src.width - 1), sy = std::clamp(y, 0, src.height - 1);
            std::copy_n(src.at(sx, sy), 4, dst.at(ox + x, oy + y));
        }
}

std::string rectText(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}

std::string sizeText(int w, int h) {
    return "{" + std::to_string(w) + "," + std::to_string(h) + "}";
}

// A plist dictionary is a flat run of keys each followed by its value, so the two are inserted
// together. An empty value leaves a bare element, as the boolean "false" needs.
void addKeyValue(tinyxml2::XMLElement* dict, const char* key, const char* type,
                 const std::string& value) {
    dict->InsertNewChildElement("key")->SetText(key);
    auto* v = dict->InsertNewChildElement(type);
    if (!value.empty()) v->SetText(value.c_str());
}

}  // namespace

void Atlas::add(const std::string& frameName, Image picture) {
    // Names are the keys of the plist, so they must be unique.
    if (find(frameName)) throw std::runtime_error("frame added twice: " + frameName);
    if (picture.width() <= 0 || picture.height() <= 0)
        throw std::runtime_error("empty frame: " + frameName);
    frames_.push_back({frameName, std::move(picture)});
}

const Image* Atlas::find(const std::string& frameName) const {
    for (const auto& f : frames_)
        if (f.name == frameName) return &f.picture;
    return nullptr;
}

void Atlas::write(const std::string& dir, const std::string& baseName) const {
    std::vector<const Image*> pics;
    for (const auto& f : frames_) pics.push_back(&f.picture);
    int w = 0, h = 0;
    std::vector<Placement> places = pack(pics, w, h);
    Rgba8 texture(w, h);
    for (size_t i = 0; i < frames_.size(); ++i)
        blit(texture, toRgba8(frames_[i].picture), places[i].x, places[i].y);
    writePngAndWebp(dir + "/" + baseName, texture);

    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    auto* plist = doc.NewElement("plist");
    plist->SetAttribute("version", "1.0");
    doc.InsertEndChild(plist);
    auto* root = plist->InsertNewChildElement("dict");
    root->InsertNewChildElement("key")->SetText("frames");
    auto* framesDict = root->InsertNewChildElement("dict");
    for (size_t i = 0; i < frames_.size(); ++i) {
        const Image& p = frames_[i].picture;
        framesDict->InsertNewChildElement("key")->SetText(frames_[i].name.c_str());
        auto* fd = framesDict->InsertNewChildElement("dict");
        // The rectangle excludes the copied border.
        addKeyValue(fd, "frame", "string",
                    rectText(places[i].x, places[i].y, p.width(), p.height()));
        addKeyValue(fd, "offset", "string", "{0,0}");
        addKeyValue(fd, "rotated", "false", "");
        addKeyValue(fd, "sourceSize", "string", sizeText(p.width(), p.height()));
    }
    root->InsertNewChildElement("key")->SetText("metadata");
    auto* meta = root->InsertNewChildElement("dict");
    addKeyValue(meta, "format", "integer", "2");
    addKeyValue(meta, "textureFileName", "string", baseName + ".png");
    addKeyValue(meta, "size", "string", sizeText(w, h));
    addKeyValue(meta, "scale", "real", std::to_string(kPixelsPerUnit));
    std::string path = dir + "/" + baseName + ".plist";
    // The texture has already been written by now, so a failure here leaves it behind.
    if (doc.SaveFile(path.c_str()) != tinyxml2::XML_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace assetgen
