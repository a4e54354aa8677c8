/*
 * Finds sound files by their resource path and leaves the playing to the page. Both volumes are
 * held here between 0 and 1, but the effects volume is multiplied into an effect as it starts,
 * while the music volume goes to the page at once.
 */
#include "engine/web/page_sound_player.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/web/page.h"

namespace engine {

namespace {
float unit(float v) { return std::max(0.0f, std::min(1.0f, v)); }
}  // namespace

void PageSoundPlayer::preloadEffect(const std::string& path) {
    std::string full = Resources::shared().fullPathFor(path);
    // An empty path never reaches the page; both failures give the same message.
    if (full.empty() || !passant_sound_preload(full.c_str()))
        log("engine: sound %s cannot be played (not found)", path.c_str());
}

unsigned PageSoundPlayer::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                     float gain) {
    std::string full = Resources::shared().fullPathFor(path);
    // A missing effect is silent here and returns 0.
    if (full.empty()) return 0;
    // Effects volume 0.5 with gain 0.5 plays at 0.25, and a gain of 3 counts as 1. Pitch and pan
    // go over as given.
    return passant_sound_play(full.c_str(), loop ? 1 : 0, pitch, pan, effectsVolume_ * unit(gain));
}

void PageSoundPlayer::stopAllEffects() { passant_sound_stop_all(); }

void PageSoundPlayer::setEffectsVolume(float volume) { effectsVolume_ = unit(volume); }

void PageSoundPlayer::playBackgroundMusic(const std::string& path, bool loop) {
    std::string full = Resources::shared().fullPathFor(path);
    if (full.empty()) {
        log("engine: music %s cannot be played (not found)", path.c_str());
        return;
    }
    passant_music_play(full.c_str(), loop ? 1 : 0);
}

void PageSoundPlayer::stopBackgroundMusic() { passant_music_stop(); }

void PageSoundPlayer::pauseBackgroundMusic() { passant_music_pause(); }

void PageSoundPlayer::resumeBackgroundMusic() { passant_music_resume(); }

void PageSoundPlayer::setMusicVolume(float volume) {
    musicVolume_ = unit(volume);
    passant_music_volume(musicVolume_);
}

}  // namespace engine
