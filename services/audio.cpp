/*
 * Puts sound effects and music through the engine's shared player and keeps two switches for them,
 * read from the store when the object is made. Changing a switch updates the member, the store and
 * the player's volume in one call, so the three stay in step. Play, pause and stop calls don't
 * look at the switches: music started while its switch is off runs at volume 0 and is heard once
 * the switch goes on.
 */
#include "services/audio.h"

#include "engine/persistent_store.h"
#include "engine/sound_player.h"
#include "state/settings_toggles.h"

namespace {

const char* const kKeyAudio = settingsToggles::rowOf(settingsToggles::kSound).storeKey;
const char* const kKeyMusic = "___KEY_MUSIC";

float volumeFor(bool on) { return on ? 1.0f : 0.0f; }

// Flips a sound switch and writes it to storage at once; returns the new value.
bool flipAndStore(bool& on, const char* key) {
    // `on` refers to the caller's member, so the getters give the new value at once.
    on = !on;
    engine::PersistentStore& store = engine::PersistentStore::shared();
    store.setBool(key, on);
    store.flush();
    return on;
}

}  // namespace

Audio::Audio() : soundPlayer_(&engine::SoundPlayer::shared()) { prepareStatus(); }

Audio::~Audio() = default;

void Audio::prepareStatus() {
    engine::PersistentStore& store = engine::PersistentStore::shared();
    // With nothing stored yet, effects take the default of their settings row, while music starts
    // on.
    effectsOn_ =
        store.getBool(kKeyAudio, settingsToggles::rowOf(settingsToggles::kSound).defaultOn);
    soundPlayer_->setEffectsVolume(volumeFor(effectsOn_));
    musicOn_ = store.getBool(kKeyMusic, true);
    soundPlayer_->setMusicVolume(volumeFor(musicOn_));
}

void Audio::playEffect(const std::string& file) {
    soundPlayer_->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void Audio::playBG(const std::string& file, bool loop) {
    soundPlayer_->playBackgroundMusic(file, loop);
}

// Effects stop too, not just the music.
void Audio::stopMusic() {
    stopAllBackgroundMusic();
    stopAllEffectMucis();
}

void Audio::stopAllBackgroundMusic() { soundPlayer_->stopBackgroundMusic(); }

void Audio::stopAllEffectMucis() { soundPlayer_->stopAllEffects(); }

void Audio::pauseMusic() { soundPlayer_->pauseBackgroundMusic(); }

void Audio::resumeMusic() { soundPlayer_->resumeBackgroundMusic(); }

void Audio::changeAudioEffectStatus() {
    soundPlayer_->setEffectsVolume(volumeFor(flipAndStore(effectsOn_, kKeyAudio)));
}

bool Audio::getAudioEffectStatus() { return effectsOn_; }

void Audio::changeMusicStatus() {
    soundPlayer_->setMusicVolume(volumeFor(flipAndStore(musicOn_, kKeyMusic)));
}

bool Audio::getMucisStatus() { return musicOn_; }
