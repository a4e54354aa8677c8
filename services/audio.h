// Sound effects and music over the engine's sound player, with the two stored on/off switches.
// A switch that is off sets its kind's volume to 0; calls still reach the player.
#pragma once

#include <string>

#include "state/singleton_with_reference_counting.h"

namespace engine {
class SoundPlayer;
}

class Audio : public SingletonWithReferenceCounting<Audio> {
  public:
    Audio();
    ~Audio() override;

    void prepareStatus();

    void playEffect(const std::string& file);
    void playBG(const std::string& file, bool loop);
    void stopMusic();
    void stopAllBackgroundMusic();
    void stopAllEffectMucis();
    void pauseMusic();
    void resumeMusic();

    void changeAudioEffectStatus();
    bool getAudioEffectStatus();
    void changeMusicStatus();
    bool getMucisStatus();

  private:
    engine::SoundPlayer* soundPlayer_;
    bool effectsOn_ = true;
    bool musicOn_ = true;
};
