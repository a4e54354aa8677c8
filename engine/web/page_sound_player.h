// Sound in the browser: WebAudio, which the page unlocks on the first touch (browsers play
// nothing before). Effects asked for before that, or before their file is decoded, are skipped.
#pragma once

#include <string>

#include "engine/sound_player.h"

namespace engine {

class PageSoundPlayer : public SoundPlayer {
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

  private:
    float effectsVolume_ = 1, musicVolume_ = 1;
};

}  // namespace engine
