/*
 * Turns the frame lists of texture atlases into named frames for lookup. addAtlas() has
 * readAtlasFile() parse the list and fetch its texture, checks the rectangles against that texture
 * and files the good frames. The maps must change together: a name in frames_ has one owner in
 * owner_, and that owner's set in atlases_ holds the name. texturePaths_ has entries only for
 * atlases read from a list, and removeAtlas() consults it before releasing a texture. Frames are
 * handed out as shared pointers, so one in use outlives its removal.
 */
#include "engine/atlas_cache.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/frame_list.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace engine {

namespace {

// Reads the numbers out of "{{x,y},{w,h}}", "{x,y}" and the like.
std::vector<double> numbersIn(const char* text) {
    // "{{2,3},{40,50}}" gives 2, 3, 40, 50; braces, commas and a lone sign are skipped. Null text
    // or a number that overflows to infinity gives an empty list, which callers notice by its
    // count.
    std::vector<double> out;
    if (!text) return out;
    const char* p = text;
    while (*p && out.size() < 8) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            double v = std::strtod(p, &end);
            if (end == p) {
                ++p;
                continue;
            }
            if (!std::isfinite(v)) return {};
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// Keeps the slash, so a file name can be appended directly: "art/ui.plist" gives "art/", and a
// bare "ui.plist" gives "".
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

AtlasCache& AtlasCache::shared() {
    static AtlasCache cache;
    return cache;
}

// What one reading of a list yields. After a failed reading it may be half filled, so callers use
// it only when readAtlasFile() returned true.
struct AtlasCache::AtlasFile {
    FrameList list;
    float scale = 1;
    std::string texturePath;
    std::shared_ptr<Texture> texture;
};

bool AtlasCache::readAtlasFile(const std::string& plistFile, AtlasFile& atlas) {
    std::string path = Resources::shared().fullPathFor(plistFile);
    if (path.empty()) {
        log("engine: atlas frame list %s not found", plistFile.c_str());
        return false;
    }
    FrameList& list = atlas.list;
    std::string error;
    if (!readFrameList(path, list, error)) {
        log("engine: atlas frame list %s is damaged (%s)", path.c_str(), error.c_str());
        return false;
    }
    if (!list.hasFrames) {
        log("engine: atlas frame list %s has no frames", path.c_str());
        return false;
    }
    std::string textureName = list.textureName;
    // A scale that is unreadable, not positive or above 16 leaves the default of 1. With scale 2,
    // a frame 80 pixels wide measures 40 units.
    if (!list.scale.empty()) {
        double v = std::strtod(list.scale.c_str(), nullptr);
        if (std::isfinite(v) && v > 0 && v <= 16) atlas.scale = static_cast<float>(v);
    }
    if (textureName.empty()) {
        // Without metadata, the texture has the list's name with .png.
        std::string base = path.substr(path.find_last_of('/') + 1);
        // "ui.plist" gives "ui.png"; a name without a dot is kept whole, as substr then takes
        // everything.
        textureName = base.substr(0, base.find_last_of('.')) + ".png";
    }
    // The name is joined to the list's own folder, so an absolute name is refused. So is any "..",
    // even within a file name such as "a..b.png".
    if (textureName.find("..") != std::string::npos || textureName[0] == '/') {
        log("engine: atlas frame list %s names an unsafe texture path", path.c_str());
        return false;
    }
    atlas.texturePath = folderOf(path) + textureName;
    atlas.texture = TextureCache::shared().get(atlas.texturePath);
    if (!atlas.texture) {
        log("engine: texture %s of atlas %s not found", textureName.c_str(), plistFile.c_str());
        return false;
    }
    return true;
}

// Leaves the maps alone: hasAtlas() stays false, and a later addAtlas() reads the list again and
// asks the texture cache for the same path.
std::shared_ptr<Texture> AtlasCache::loadTexture(const std::string& plistFile) {
    AtlasFile atlas;
    return readAtlasFile(plistFile, atlas) ? atlas.texture : nullptr;
}

// Compares whole path strings and knows only atlases read from lists; textures of frames given to
// addFrame() are not counted.
bool AtlasCache::usesTexture(const std::string& texturePath) const {
    for (const auto& file : texturePaths_)
        if (file.second == texturePath) return true;
    return false;
}

bool AtlasCache::addAtlas(const std::string& plistFile) {
    // An owner name already used with addFrame() counts as present too, since both methods file
    // under atlases_.
    if (atlases_.count(plistFile)) return true;
    AtlasFile atlas;
    if (!readAtlasFile(plistFile, atlas)) return false;
    const FrameList& list = atlas.list;
    const float scale = atlas.scale;
    const std::string& texturePath = atlas.texturePath;
    const std::shared_ptr<Texture>& texture = atlas.texture;
    // Entered only after a successful reading, so a failed atlas can be tried again. The reference
    // stays valid while the loop touches other entries, because std::map does not move its
    // elements.
    std::set<std::string>& added = atlases_[plistFile];
    texturePaths_[plistFile] = texturePath;
    for (const FrameListEntry& entry : list.frames) {
        const std::string& name = entry.name;
        auto rect = numbersIn(entry.frame.c_str());
        if (rect.size() != 4) {
            log("engine: frame %s of %s has no readable rectangle", name.c_str(),
                plistFile.c_str());
            continue;
        }
        // Checked before the numbers become ints, which a huge number would overflow.
        if (rect[0] < 0 || rect[1] < 0 || rect[2] < 0 || rect[3] < 0 ||
            rect[0] + rect[2] > texture->getWidth() || rect[1] + rect[3] > texture->getHeight()) {
            log("engine: frame %s of %s lies outside its texture", name.c_str(), plistFile.c_str());
            continue;
        }
        auto frame = std::make_shared<Frame>();
        frame->name = name;
        frame->texture = texture;
        frame->x = static_cast<int>(rect[0]);
        frame->y = static_cast<int>(rect[1]);
        frame->width = static_cast<int>(rect[2]);
        frame->height = static_cast<int>(rect[3]);
        frame->scale = scale;
        if (entry.rotated) {
            log("engine: frame %s of %s is rotated, which is not supported", name.c_str(),
                plistFile.c_str());
            continue;
        }
        // Needed again after the cut to whole pixels: a width of 0.5 passes the first check but
        // becomes 0 here and is refused.
        if (frame->x < 0 || frame->y < 0 || frame->width <= 0 || frame->height <= 0 ||
            frame->x + frame->width > texture->getWidth() ||
            frame->y + frame->height > texture->getHeight()) {
            log("engine: frame %s of %s lies outside its texture", name.c_str(), plistFile.c_str());
            continue;
        }
        auto offset = numbersIn(entry.offset.c_str());
        if (offset.size() == 2) {
            frame->offsetX = static_cast<float>(offset[0]);
            frame->offsetY = static_cast<float>(offset[1]);
        }
        auto source = numbersIn(entry.sourceSize.c_str());
        frame->sourceWidth = frame->width;
        frame->sourceHeight = frame->height;
        // An untrimmed size smaller than the packed one is ignored: for a 40x50 frame, {60,50} is
        // taken, while {30,50} leaves 40x50.
        if (source.size() == 2 && source[0] >= frame->width && source[1] >= frame->height &&
            source[0] < 1e5 && source[1] < 1e5) {
            frame->sourceWidth = static_cast<int>(source[0]);
            frame->sourceHeight = static_cast<int>(source[1]);
        }
        frames_[name] = frame;
        // The newer atlas takes the name over. If A and then B add "coin", it leaves A's set, and
        // removing A later does not take B's frame away.
        auto previous = owner_.find(name);
        if (previous != owner_.end() && previous->second != plistFile)
            atlases_[previous->second].erase(name);
        owner_[name] = plistFile;
        added.insert(name);
    }
    return true;
}

void AtlasCache::addFrame(const Frame& frame, const std::string& owner) {
    if (frame.name.empty() || !frame.texture) return;
    auto copy = std::make_shared<Frame>(frame);
    // Fills in what a hand-made frame may leave at 0; contentSize() divides by the scale, so that
    // must be positive.
    if (copy->sourceWidth < copy->width) copy->sourceWidth = copy->width;
    if (copy->sourceHeight < copy->height) copy->sourceHeight = copy->height;
    if (copy->scale <= 0) copy->scale = 1;
    auto previous = owner_.find(frame.name);
    if (previous != owner_.end() && previous->second != owner)
        atlases_[previous->second].erase(frame.name);
    frames_[frame.name] = copy;
    owner_[frame.name] = owner;
    atlases_[owner].insert(frame.name);
}

void AtlasCache::removeAtlas(const std::string& plistFile) {
    auto it = atlases_.find(plistFile);
    if (it == atlases_.end()) return;
    for (const auto& name : it->second) {
        auto o = owner_.find(name);
        if (o != owner_.end() && o->second == plistFile) {
            owner_.erase(o);
            frames_.erase(name);
        }
    }
    // Only now, because the loop above walks the set stored in this entry.
    atlases_.erase(it);
    // The texture goes with the last frame that holds it, unless another atlas uses it.
    auto texture = texturePaths_.find(plistFile);
    // An owner known only through addFrame() has no path here, so no texture is released for it.
    if (texture == texturePaths_.end()) return;
    std::string texturePath = texture->second;
    texturePaths_.erase(texture);
    // This atlas's own entry is already gone, so a match means another atlas still needs the
    // texture.
    for (const auto& other : texturePaths_)
        if (other.second == texturePath) return;
    TextureCache::shared().release(texturePath);
}

std::shared_ptr<const Frame> AtlasCache::getFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

std::vector<std::string> AtlasCache::frameNames() const {
    std::vector<std::string> names;
    for (auto& f : frames_) names.push_back(f.first);
    return names;
}

// Empties only these maps; unlike removeAtlas(), it does not ask the texture cache to release
// anything.
void AtlasCache::clear() {
    texturePaths_.clear();
    frames_.clear();
    atlases_.clear();
    owner_.clear();
}

}  // namespace engine
