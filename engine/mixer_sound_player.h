// The desktop sound player: effects and music through SDL_mixer, with the player's volumes.
#pragma once

#include <map>
#include <string>

#include "engine/sound_player.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class MixerSoundPlayer : public SoundPlayer {
  public:
    // Opens the audio device; isOpen() is false (and one log line written) when there is none.
    MixerSoundPlayer();
    ~MixerSoundPlayer() override;
    bool isOpen() const { return open_; }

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
    Mix_Chunk* effect(const std::string& path);
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> effects_;
    std::map<std::string, bool> missing_;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    float effectsVolume_ = 1, musicVolume_ = 1;
};

}  // namespace engine
