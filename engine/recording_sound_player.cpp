/*
 * Appends sound commands to a single list in call order and produces no sound. The shared player
 * is this recorder until a host installs another through one global pointer. Volumes are kept as
 * well as recorded, so the getters answer as a real player would.
 */
#include "engine/recording_sound_player.h"

#include <algorithm>

namespace engine {

namespace {
// Not owned, so a host must uninstall its player before destroying it.
SoundPlayer* installed = nullptr;
}  // namespace

RecordingSoundPlayer& soundRecorder() {
    static RecordingSoundPlayer recorder;
    return recorder;
}

void installSoundPlayer(SoundPlayer* player) { installed = player; }

SoundPlayer& SoundPlayer::shared() { return installed ? *installed : soundRecorder(); }

void RecordingSoundPlayer::preloadEffect(const std::string& path) {
    calls_.push_back({"preloadEffect", path, false, 0});
}

// Pitch and pan are accepted but not recorded.
unsigned RecordingSoundPlayer::playEffect(const std::string& path, bool loop, float, float,
                                          float gain) {
    calls_.push_back({"playEffect", path, loop, gain});
    return nextId_++;
}

void RecordingSoundPlayer::stopAllEffects() { calls_.push_back({"stopAllEffects", "", false, 0}); }

void RecordingSoundPlayer::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    // Records the clamped volume, not the one asked for.
    calls_.push_back({"setEffectsVolume", "", false, effectsVolume_});
}

void RecordingSoundPlayer::playBackgroundMusic(const std::string& path, bool loop) {
    calls_.push_back({"playBackgroundMusic", path, loop, 0});
}

void RecordingSoundPlayer::stopBackgroundMusic() {
    calls_.push_back({"stopBackgroundMusic", "", false, 0});
}
void RecordingSoundPlayer::pauseBackgroundMusic() {
    calls_.push_back({"pauseBackgroundMusic", "", false, 0});
}
void RecordingSoundPlayer::resumeBackgroundMusic() {
    calls_.push_back({"resumeBackgroundMusic", "", false, 0});
}

void RecordingSoundPlayer::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    calls_.push_back({"setMusicVolume", "", false, musicVolume_});
}

std::vector<std::string> RecordingSoundPlayer::playedEffects() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.operation == "playEffect") out.push_back(c.path);
    return out;
}

void RecordingSoundPlayer::clear() {
    calls_.clear();
    // Set directly, since the setters would add entries to the list just emptied. Ids restart at
    // 1, so ones handed out earlier come up again.
    effectsVolume_ = musicVolume_ = 1;
    nextId_ = 1;
}

}  // namespace engine
