// The silent sound player of headless runs: it plays nothing and records every call.
#pragma once

#include <string>
#include <vector>

#include "engine/sound_player.h"

namespace engine {

struct SoundCall {
    std::string
        operation;  // "preloadEffect", "playEffect", "stopAllEffects", "setEffectsVolume", ...
    std::string path;
    bool loop = false;
    float value = 0;  // the volume for the volume setters, the gain for playEffect
};

class RecordingSoundPlayer : public SoundPlayer {
  public:
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }

    const std::vector<SoundCall>& calls() const { return calls_; }
    // Paths of the effects played, in order.
    std::vector<std::string> playedEffects() const;
    void clear();

  private:
    std::vector<SoundCall> calls_;
    float effectsVolume_ = 1, musicVolume_ = 1;
    unsigned nextId_ = 1;
};

// The recorder that SoundPlayer::shared() returns unless a host installs another player.
RecordingSoundPlayer& soundRecorder();
// Makes `player` the shared one (nullptr: back to the recorder). The caller keeps ownership.
void installSoundPlayer(SoundPlayer* player);

}  // namespace engine
