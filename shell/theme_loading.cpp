/*
 * Holds a theme's two pictures while they load. The constructor asks the atlas cache for both,
 * progress() works out the combined state anew at each call, and the destructor releases those
 * that no atlas uses by then.
 */
#include "shell/theme_loading.h"

#include <string>

#include "engine/atlas_cache.h"
#include "engine/texture.h"
#include "shell/theme_table.h"

ThemeLoading::ThemeLoading(int themeIndex) : theme_(themeIndex) {
    engine::AtlasCache& cache = engine::AtlasCache::shared();
    for (const std::string& atlas :
         {themes::pieceAtlasOf(themeIndex), themes::boardAtlasOf(themeIndex)}) {
        // A null picture makes the whole theme fail, though the loop still asks for the other one.
        std::shared_ptr<engine::Texture> picture = cache.loadTexture(atlas);
        if (picture)
            pictures_.push_back(std::move(picture));
        else
            unreadable_ = true;
    }
}

ThemeLoading::~ThemeLoading() {
    for (const auto& picture : pictures_)
        if (!engine::AtlasCache::shared().usesTexture(picture->getSource()))
            engine::TextureCache::shared().release(picture->getSource());
}

ThemeLoading::Progress ThemeLoading::progress() const {
    if (unreadable_) return Progress::Failed;
    // Failure outweighs waiting, and waiting outweighs ready: Pending with Failed gives Failed,
    // Ready with Pending gives Waiting.
    Progress progress = Progress::Ready;
    for (const auto& picture : pictures_) {
        engine::PictureState state = picture->state();
        if (state == engine::PictureState::Failed) return Progress::Failed;
        if (state == engine::PictureState::Pending) progress = Progress::Waiting;
    }
    return progress;
}
