// Atlas frames: named rectangles of a texture, read from XML property lists (.plist).
// The optional `scale` of the metadata is the pixel density: w x h pixels are w/scale x h/scale
// units.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/texture.h"

namespace engine {

struct Frame {
    std::string name;
    std::shared_ptr<Texture> texture;
    // Pixels of the texture, origin top left.
    int x = 0, y = 0, width = 0, height = 0;
    // Trimmed frames: the untrimmed size and the centre offset, in pixels (offset y up).
    int sourceWidth = 0, sourceHeight = 0;
    float offsetX = 0, offsetY = 0;
    float scale = 1;
    // Size in design units.
    Size contentSize() const { return Size(sourceWidth / scale, sourceHeight / scale); }
};

class AtlasCache {
  public:
    static AtlasCache& shared();

    // Adds every frame of the frame list (found through the search paths); a frame of the same
    // name from an earlier atlas is replaced. Adding an atlas twice does nothing. False, after one
    // log line, when the list or its texture is missing or damaged.
    bool addAtlas(const std::string& plistFile);
    // The texture of the atlas, loaded through the texture cache without adding a frame, for a
    // caller that waits for its pixels before it adds the atlas; nullptr after one log line when
    // the list or its texture is missing or damaged.
    std::shared_ptr<Texture> loadTexture(const std::string& plistFile);
    // Whether an atlas in the cache draws from the texture of that full path.
    bool usesTexture(const std::string& texturePath) const;
    // Adds one frame made in memory (pictures that a program draws itself); `owner` names it for
    // removeAtlas.
    void addFrame(const Frame& frame, const std::string& owner = "");
    // Removes the frames that this atlas added, and lets go of its texture (which goes when no
    // sprite holds one of its frames any more).
    void removeAtlas(const std::string& plistFile);
    bool hasAtlas(const std::string& plistFile) const { return atlases_.count(plistFile) > 0; }
    std::shared_ptr<const Frame> getFrame(const std::string& name) const;
    std::vector<std::string> frameNames() const;
    void clear();

  private:
    struct AtlasFile;
    static bool readAtlasFile(const std::string& plistFile, AtlasFile& atlas);

    std::map<std::string, std::shared_ptr<const Frame>> frames_;
    std::map<std::string, std::set<std::string>> atlases_;  // file -> frame names it added
    std::map<std::string, std::string> owner_;              // frame name -> file
    std::map<std::string, std::string> texturePaths_;       // file -> its texture's full path
};

}  // namespace engine
