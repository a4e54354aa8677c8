/*
 * Plays effects on SDL_mixer's channels and one piece of music beside them. The constructor sets
 * open_ as its last step, and without it the playing methods do nothing, so a machine without
 * sound needs no special care from callers. Effects are loaded on first use and kept by path until
 * the destructor; music is held one file at a time. Volumes are stored even when closed, so the
 * getters still report them.
 */
#include "engine/mixer_sound_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/resources.h"

namespace engine {

namespace {
int mixerVolume(float v) { return static_cast<int>(std::lround(clampVolume(v) * MIX_MAX_VOLUME)); }
}  // namespace

MixerSoundPlayer::MixerSoundPlayer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("engine: no sound (%s)", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3);
    // The destructor returns early when open_ is false, so a failed open has to shut the audio
    // subsystem down here.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("engine: no sound device (%s); playing silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(16);
    open_ = true;
}

// Playback stops before the chunks and the music it reads are freed, and the device closes after
// both.
MixerSoundPlayer::~MixerSoundPlayer() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& e : effects_) Mix_FreeChunk(e.second);
    if (music_) Mix_FreeMusic(music_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerSoundPlayer::effect(const std::string& path) {
    auto it = effects_.find(path);
    if (it != effects_.end()) return it->second;
    // A path that failed once is not tried or logged again by this player.
    if (missing_.count(path)) return nullptr;
    std::string full = Resources::shared().fullPathFor(path);
    Mix_Chunk* chunk = full.empty() ? nullptr : Mix_LoadWAV(full.c_str());
    if (!chunk) {
        log("engine: sound %s cannot be played (%s)", path.c_str(),
            full.empty() ? "not found" : Mix_GetError());
        missing_[path] = true;
        return nullptr;
    }
    effects_[path] = chunk;
    return chunk;
}

void MixerSoundPlayer::preloadEffect(const std::string& path) {
    if (open_) effect(path);
}

// The pitch is ignored. The result is the channel plus one, so that 0 can mean nothing was played,
// for instance because all 16 channels were busy.
unsigned MixerSoundPlayer::playEffect(const std::string& path, bool loop, float, float pan,
                                      float gain) {
    if (!open_) return 0;
    Mix_Chunk* chunk = effect(path);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0;
    Mix_Volume(channel, mixerVolume(effectsVolume_ * clampVolume(gain)));
    // Panning only lowers the far side: 0 gives 255 on both, 0.5 gives 128 left and 255 right.
    float p = std::max(-1.0f, std::min(1.0f, pan));
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - p))),
                   static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + p))));
    return static_cast<unsigned>(channel) + 1;
}

void MixerSoundPlayer::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void MixerSoundPlayer::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (open_) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

void MixerSoundPlayer::playBackgroundMusic(const std::string& path, bool loop) {
    if (!open_) return;
    // The same path restarts the music already loaded; a path that failed before is tried again,
    // as music_ is then null.
    if (path != musicPath_ || !music_) {
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_ = path;
        std::string full = Resources::shared().fullPathFor(path);
        music_ = full.empty() ? nullptr : Mix_LoadMUS(full.c_str());
        if (!music_) {
            log("engine: music %s cannot be played (%s)", path.c_str(),
                full.empty() ? "not found" : Mix_GetError());
            return;
        }
    }
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    // The count differs from that of effects: here 1 plays once, while Mix_PlayChannel takes 0 for
    // that.
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerSoundPlayer::stopBackgroundMusic() {
    if (open_) Mix_HaltMusic();
}
void MixerSoundPlayer::pauseBackgroundMusic() {
    if (open_) Mix_PauseMusic();
}
void MixerSoundPlayer::resumeBackgroundMusic() {
    if (open_) Mix_ResumeMusic();
}

void MixerSoundPlayer::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (open_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

}  // namespace engine
