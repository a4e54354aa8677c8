// Atlas frame lists (.plist) are files the program is given. Any text either adds frames that
// lie inside their texture and draw, or is refused with a log line; nothing outside the
// resource folder is opened, and removing the atlas takes back every frame it added.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/atlas_cache.h"
#include "engine/sprite.h"
#include "fuzz_screen.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    prepareFuzzScreen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    writeFuzzFile(fuzzFolder() + "/atlas.plist",
                  std::string(reinterpret_cast<const char*>(data), size));
    engine::AtlasCache& cache = engine::AtlasCache::shared();
    bool added = cache.addAtlas("atlas.plist");
    fuzzCheck(added == cache.hasAtlas("atlas.plist"), "an atlas is kept only when it was added");

    for (const std::string& name : cache.frameNames()) {
        auto frame = cache.getFrame(name);
        fuzzCheck(frame && frame->texture, "a listed frame has a picture");
        fuzzCheck(frame->x >= 0 && frame->y >= 0 && frame->width > 0 && frame->height > 0 &&
                      frame->x + frame->width <= frame->texture->getWidth() &&
                      frame->y + frame->height <= frame->texture->getHeight(),
                  "a frame lies inside its texture");
        engine::Sprite* sprite = engine::Sprite::createWithFrameName(name);
        sprite->setPosition(48, 64);
        drawOnce(sprite);
    }
    cache.removeAtlas("atlas.plist");
    fuzzCheck(cache.frameNames().empty(), "removing the atlas takes back its frames");
    forgetLoadedResources();
    return 0;
}
