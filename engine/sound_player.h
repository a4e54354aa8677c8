// The sound player: preloaded effects, background music and their volumes.
// Paths are resource paths ("audios/move.wav"), resolved through the search paths.
#pragma once

#include <algorithm>
#include <string>

namespace engine {

// A volume or gain held to 0..1.
inline float clampVolume(float v) { return std::max(0.0f, std::min(1.0f, v)); }

class SoundPlayer {
  public:
    // The process-wide player of the running host (silent and recording in headless runs).
    static SoundPlayer& shared();

    virtual ~SoundPlayer() = default;

    virtual void preloadEffect(const std::string& path) = 0;
    // Returns an id for the playing effect (0 when it cannot play).
    virtual unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;  // 0..1
    virtual float effectsVolume() const = 0;

    virtual void playBackgroundMusic(const std::string& path, bool loop = true) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0..1
    virtual float musicVolume() const = 0;
};

}  // namespace engine
