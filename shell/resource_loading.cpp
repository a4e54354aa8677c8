/*
 * Fills the engine's shared resource objects before the first real screen. preLoadImage loads the
 * current theme through preLoadTheme and then adds the shared atlases. Theme atlases can be
 * swapped on their own with preLoadTheme and unLoadTheme, which both find the file names by theme
 * index and leave the shared atlases alone.
 */
#include "shell/resource_loading.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/atlas_cache.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/sound_player.h"
#include "services/k_frameworks.h"
#include "shell/texture_key.h"
#include "shell/theme_table.h"
#include "state/game_data.h"

namespace {

const char* const kSearchPaths[] = {"images", "fonts", "audios"};
const char* const kSharedAtlases[] = {"Menu"};

}  // namespace

void addSearchPath() {
    std::vector<std::string> paths;
    if (kFrameworks::isAndroid() || kFrameworks::isIos() || kFrameworks::isPassantHost()) {
        paths.assign(std::begin(kSearchPaths), std::end(kSearchPaths));
    }
    engine::Resources::shared().setSearchPaths(paths);
}

void preLoadAudio() {
    engine::SoundPlayer& player = engine::SoundPlayer::shared();
    for (const char* sound : assets::kSounds) player.preloadEffect(sound);
}

void preLoadImage() {
    preLoadTheme(GameData::getInstance()->getThemeIndex());
    for (const char* atlas : kSharedAtlases) {
        // The buffer has to hold the name, the six characters of the extension and the terminator,
        // so an atlas name may have at most 57 characters; snprintf would cut a longer one.
        char file[64];
        std::snprintf(file, sizeof(file), "%s.plist", atlas);
        engine::AtlasCache::shared().addAtlas(file);
    }
}

void preLoadTheme(const int& themeIndex) {
    engine::AtlasCache& cache = engine::AtlasCache::shared();
    cache.addAtlas(themes::pieceAtlasOf(themeIndex));
    cache.addAtlas(themes::boardAtlasOf(themeIndex));
    // The band colour follows the theme loaded last; unLoadTheme does not set it back.
    engine::runtime().getView().setBandColor(themes::backgroundColourOf(themeIndex));
}

void unLoadTheme(const int& themeIndex) {
    engine::AtlasCache& cache = engine::AtlasCache::shared();
    // The index is not compared with the current theme, so the caller has to be finished with
    // these atlases before unloading them.
    cache.removeAtlas(themes::pieceAtlasOf(themeIndex));
    cache.removeAtlas(themes::boardAtlasOf(themeIndex));
}

void setKeyForUnzipImages() {
    engine::Resources& resources = engine::Resources::shared();
    // The key is handed over in pieces numbered 0 to 3, so kParts needs at least four entries.
    for (int part = 0; part < 4; ++part)
        resources.setTextureKeyPart(part, textureKey::kParts[part]);
}
