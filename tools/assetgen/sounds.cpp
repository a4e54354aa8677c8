/*
 * Synthesises the game's sound effects as mono float samples and saves them as WAV or MP3. Each
 * synth function makes a buffer of fixed length, mixes partials, bells and noise into it, may add
 * echoes, and passes it to finish(), which sets the level and fades the ends. The add functions
 * mix onto what is there and stop at the buffer's end, so the length has to be set before they are
 * called.
 */
#include "sounds.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "noise.h"

namespace assetgen {

namespace {

constexpr float kTwoPi = 6.28318531f;

std::vector<float> silence(float seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kSampleRate), 0.0f);
}

float noiseAt(size_t i, uint32_t seed) {
    // The low 16 bits are mapped to -1 up to just below 1. The value comes from sample index and
    // seed, with no running state, so a burst repeats exactly and different seeds keep bursts from
    // sounding alike.
    return (hash32(static_cast<uint32_t>(i) * 2654435761U + seed) & 0xffff) / 32768.0f - 1.0f;
}

// A decaying sine partial starting at `start` seconds.
void addPartial(std::vector<float>& s, float start, float freq, float amp, float attack,
                float decay) {
    size_t first = static_cast<size_t>(start * kSampleRate);
    for (size_t i = first; i < s.size(); ++i) {
        float t = static_cast<float>(i - first) / kSampleRate;
        // The envelope is zero at t = 0, which avoids a click at the onset, then decays
        // exponentially.
        float env = (1.0f - std::exp(-t / attack)) * std::exp(-t / decay);
        // The envelope is also tiny at the very start, so the time condition keeps the loop from
        // ending on its first sample.
        if (env < 1e-5f && t > attack * 10) break;
        s[i] += amp * env * std::sin(kTwoPi * freq * t);
    }
}

// A bell-like FM note: modulator at ratio x the carrier, its depth fading with time.
void addBell(std::vector<float>& s, float start, float freq, float amp, float decay, float ratio,
             float depth) {
    size_t first = static_cast<size_t>(start * kSampleRate);
    for (size_t i = first; i < s.size(); ++i) {
        float t = static_cast<float>(i - first) / kSampleRate;
        float env = (1.0f - std::exp(-t / 0.004f)) * std::exp(-t / decay);
        // The modulation depth fades in 35 percent of the note's decay time, so the tone starts
        // bright and turns purer while it still sounds. For a decay of 0.12 s that is 0.042 s.
        float index = depth * std::exp(-t / (decay * 0.35f));
        s[i] +=
            amp * env * std::sin(kTwoPi * freq * t + index * std::sin(kTwoPi * freq * ratio * t));
    }
}

// Noise through a one-pole low-pass, in a short burst.
void addNoiseBurst(std::vector<float>& s, float start, float amp, float decay, float smoothing,
                   uint32_t seed) {
    size_t first = static_cast<size_t>(start * kSampleRate);
    float y = 0;
    for (size_t i = first; i < s.size(); ++i) {
        float t = static_cast<float>(i - first) / kSampleRate;
        float env = (1.0f - std::exp(-t / 0.0005f)) * std::exp(-t / decay);
        // After twelve decay times the level is about 6e-6 of the start, so the rest can be
        // dropped.
        if (t > decay * 12) break;
        // A smoothing of 1 would pass the noise unchanged; smaller values follow it more slowly
        // and sound duller.
        y += (noiseAt(i, seed) - y) * smoothing;
        s[i] += amp * env * y;
    }
}

// A few early echoes so that tones sit in a small room.
void addRoom(std::vector<float>& s, float wet) {
    const float taps[][2] = {{0.029f, 0.5f},  {0.043f, 0.38f}, {0.061f, 0.3f},
                             {0.083f, 0.22f}, {0.117f, 0.15f}, {0.151f, 0.1f}};
    // Echoes are read from an untouched copy; reading from s would make echoes of echoes. The
    // buffer is not extended, so callers leave room for the tail or lose it.
    std::vector<float> dry = s;
    for (const auto& tap : taps) {
        size_t d = static_cast<size_t>(tap[0] * kSampleRate);
        // At a wet level of 0.25 the first tap adds 0.5 * 0.25 = 0.125 of the dry signal, 29 ms
        // late.
        for (size_t i = d; i < s.size(); ++i) s[i] += dry[i - d] * tap[1] * wet;
    }
}

// Peak to `peak`, then raised-cosine fades so the first and last samples are silent.
std::vector<float> finish(std::vector<float> s, float peak, float fadeIn, float fadeOut) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    // A silent buffer has no peak to scale by and is left as it is.
    if (m > 0)
        for (float& v : s) v *= peak / m;
    size_t in = static_cast<size_t>(fadeIn * kSampleRate),
           out = static_cast<size_t>(fadeOut * kSampleRate);
    // The bound on s.size() covers clips shorter than the fade. Fading follows scaling, so a peak
    // that lies within a fade ends up below the requested level.
    for (size_t i = 0; i < in && i < s.size(); ++i)
        s[i] *= 0.5f - 0.5f * std::cos(3.14159265f * i / in);
    for (size_t i = 0; i < out && i < s.size(); ++i)
        s[s.size() - 1 - i] *= 0.5f - 0.5f * std::cos(3.14159265f * i / out);
    return s;
}

}  // namespace

// Three short partials and a click of noise. The highest partial dies first, after a decay of 4
// ms, which leaves the 680 Hz one to close the sound.
std::vector<float> synthButton() {
    std::vector<float> s = silence(0.09f);
    addPartial(s, 0, 1350, 0.6f, 0.0008f, 0.011f);
    addPartial(s, 0, 680, 0.45f, 0.001f, 0.018f);
    addPartial(s, 0, 2900, 0.12f, 0.0005f, 0.004f);
    addNoiseBurst(s, 0, 0.25f, 0.0025f, 0.35f, 11);
    return finish(s, 0.6f, 0.0015f, 0.02f);
}

std::vector<float> synthTouch() {
    std::vector<float> s = silence(0.06f);
    addPartial(s, 0, 2500, 0.5f, 0.0004f, 0.006f);
    addPartial(s, 0, 3750, 0.25f, 0.0004f, 0.004f);
    addPartial(s, 0, 1200, 0.2f, 0.0006f, 0.01f);
    addNoiseBurst(s, 0, 0.2f, 0.0015f, 0.6f, 23);
    return finish(s, 0.45f, 0.001f, 0.015f);
}

std::vector<float> synthMove() {
    std::vector<float> s = silence(0.26f);
    // The body's low thump, falling slightly in pitch.
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        // This phase is the integral of 150 + 60 * exp(-t / 0.02), so the pitch falls from 210 Hz
        // to 150 Hz. Putting the changing frequency straight into sin(f * t) would give a
        // different glide.
        float phase = kTwoPi * (150 * t + 60 * 0.02f * (1 - std::exp(-t / 0.02f)));
        s[i] += 0.8f * (1 - std::exp(-t / 0.0015f)) * std::exp(-t / 0.032f) * std::sin(phase);
    }
    // Resonances of the wooden board and piece.
    const float modes[][3] = {{610, 0.5f, 0.045f},
                              {1120, 0.34f, 0.028f},
                              {1790, 0.2f, 0.018f},
                              {2740, 0.12f, 0.01f},
                              {3900, 0.06f, 0.006f}};
    // Rows hold frequency, amplitude and decay. Higher modes are weaker and shorter, as the table
    // is ordered.
    for (const auto& m : modes) addPartial(s, 0, m[0], m[1], 0.0006f, m[2]);
    addNoiseBurst(s, 0, 0.45f, 0.004f, 0.25f, 37);
    // The piece settles a moment later.
    addPartial(s, 0.014f, 1240, 0.12f, 0.0005f, 0.012f);
    addNoiseBurst(s, 0.014f, 0.12f, 0.002f, 0.3f, 41);
    addRoom(s, 0.25f);
    return finish(s, 0.75f, 0.001f, 0.03f);
}

// A capture: the move's knock, then the taken piece knocked aside a moment later, brighter.
std::vector<float> synthCapture() {
    // synthMove() returns a finished sound, already levelled and faded, so its end runs smoothly
    // into the silence appended by resize(). Changing the move sound therefore changes the capture
    // and check sounds as well.
    std::vector<float> s = synthMove();
    s.resize(static_cast<size_t>(0.32f * kSampleRate), 0.0f);
    const float modes[][3] = {{880, 0.42f, 0.03f}, {1560, 0.3f, 0.02f}, {2480, 0.16f, 0.012f}};
    for (const auto& m : modes) addPartial(s, 0.055f, m[0], m[1], 0.0005f, m[2]);
    addNoiseBurst(s, 0.055f, 0.5f, 0.003f, 0.35f, 53);
    addPartial(s, 0.09f, 1320, 0.1f, 0.0005f, 0.01f);
    addNoiseBurst(s, 0.09f, 0.14f, 0.002f, 0.4f, 59);
    // The second finish() scales the mix again, since the added hits may have raised the peak
    // beyond the move's 0.75.
    return finish(s, 0.8f, 0.001f, 0.03f);
}

// Check: the move's knock under a short rising two-note alert.
std::vector<float> synthCheck() {
    std::vector<float> s = synthMove();
    s.resize(static_cast<size_t>(0.55f * kSampleRate), 0.0f);
    addBell(s, 0.02f, 880.0f, 0.32f, 0.12f, 2.0f, 1.2f);
    addBell(s, 0.13f, 1174.66f, 0.36f, 0.18f, 2.0f, 1.2f);
    // The move already carries its own echoes, so here they are echoed once more along with the
    // bells.
    addRoom(s, 0.3f);
    return finish(s, 0.75f, 0.001f, 0.06f);
}

std::vector<float> synthWin() {
    std::vector<float> s = silence(1.9f);
    const float notes[] = {523.25f, 659.26f, 783.99f, 1046.5f};
    // Notes start 0.11 s apart, and the last, at 0.33 s, is louder and rings about twice as long.
    // The chord below starts at the same 0.33 s.
    for (int i = 0; i < 4; ++i)
        addBell(s, 0.11f * i, notes[i], i == 3 ? 0.5f : 0.38f, i == 3 ? 0.55f : 0.28f, 2.0f, 1.6f);
    // A soft major chord under the last note and a sparkle on top.
    for (float f : {523.25f, 659.26f, 783.99f}) addBell(s, 0.33f, f, 0.16f, 0.7f, 1.0f, 0.6f);
    addBell(s, 0.46f, 1567.98f, 0.12f, 0.35f, 3.5f, 0.8f);
    addBell(s, 0.55f, 2093.0f, 0.08f, 0.3f, 3.5f, 0.8f);
    addRoom(s, 0.5f);
    return finish(s, 0.7f, 0.003f, 0.25f);
}

std::vector<float> synthLose() {
    std::vector<float> s = silence(2.0f);
    // A gentle falling minor phrase: G4, F4, E-flat 4, then a long D4 that sags a little.
    const float notes[] = {392.0f, 349.23f, 311.13f, 293.66f};
    for (int n = 0; n < 4; ++n) {
        // The first three notes last 0.34 s but start 0.3 s apart, so they overlap slightly. The
        // last starts at 0.9 s and lasts 1.1 s, which reaches the end of the 2 s buffer; the fade
        // in finish() closes it in place of a release.
        const float start = 0.3f * n, len = n == 3 ? 1.1f : 0.34f;
        size_t first = static_cast<size_t>(start * kSampleRate);
        float phase = 0;
        for (size_t i = first; i < s.size(); ++i) {
            float t = static_cast<float>(i - first) / kSampleRate;
            // 0.4 s is five release times of 0.08 s, by which point the release factor is below 1
            // percent.
            if (t > len + 0.4f) break;
            // The last note drops by 3 percent over 0.9 s, from 293.66 Hz to about 284.9 Hz, and
            // then holds.
            float bend = n == 3 ? 1.0f - 0.03f * std::min(1.0f, t / 0.9f) : 1.0f;
            float vibrato =
                n == 3 ? 1.0f + 0.006f * std::sin(kTwoPi * 5.0f * t) * std::min(1.0f, t / 0.3f)
                       : 1.0f;
            // Phase is summed sample by sample because the frequency varies; computing it as
            // frequency times t would make the phase jump with each change of bend or vibrato.
            phase += kTwoPi * notes[n] * bend * vibrato / kSampleRate;
            float env = (1 - std::exp(-t / 0.02f)) *
                        (t < len ? 1.0f : std::exp(-(t - len) / 0.08f)) *
                        std::exp(-t / (n == 3 ? 0.9f : 0.5f));
            float tone =
                std::sin(phase) + 0.35f * std::sin(2 * phase) + 0.12f * std::sin(3 * phase);
            s[i] += 0.45f * env * tone;
        }
    }
    addRoom(s, 0.45f);
    return finish(s, 0.65f, 0.004f, 0.2f);
}

void writeWav(const std::string& path, const std::vector<float>& samples) {
    std::ofstream f(path, std::ios::binary);
    // Writes the low byte first, as WAV requires, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        f.put(static_cast<char>(v & 0xff));
        f.put(static_cast<char>(v >> 8));
    };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: the 44 header bytes less 8 make 36. The
    // sizes are 32-bit and are known before any sample is written, so there is no need to seek
    // back.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    // Bytes per second, followed by bytes per sample frame and bits per sample. These three and
    // the data size must change together if the sample format does.
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (float v : samples) {
        // Clamping comes first because a value beyond 1 would not fit 16 bits and would wrap to
        // the other sign. 1 becomes 32767 and -1 becomes -32767.
        auto q = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        u16(static_cast<uint16_t>(q));
    }
    // A stream stays in its failed state, so this one test covers a failed open as well as failed
    // writes before it.
    if (!f) throw std::runtime_error("cannot write " + path);
}

void writeMp3(const std::string& path, const std::vector<float>& samples) {
    // The handle is released by hand, so each path after this point has to reach lame_close()
    // before it throws or returns.
    lame_global_flags* lame = lame_init();
    if (!lame) throw std::runtime_error("LAME could not start");
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 128);
    lame_set_quality(lame, 2);
    // The Info tag frame tells decoders the encoder's delay and padding, so playback starts
    // at the first sample instead of after some silence.
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw std::runtime_error("LAME rejected its settings");
    }
    // Room for LAME's documented worst case of 1.25 bytes per sample plus 7200, and another 7200
    // for the flush. For 1000 samples this is 1250 + 14400 = 15650 bytes.
    std::vector<unsigned char> out(samples.size() * 5 / 4 + 7200 + 7200);
    // The same samples are passed for left and right, as the call takes two channel pointers. It
    // expects floats in the range -1 to 1, which finish() provides for peaks up to 1.
    int n = lame_encode_buffer_ieee_float(lame, samples.data(), samples.data(),
                                          static_cast<int>(samples.size()), out.data(),
                                          static_cast<int>(out.size()));
    // The flush writes the frames still held in the encoder straight after the first n bytes. It
    // is skipped if encoding failed, since a negative n would give a bad offset.
    int tail =
        n >= 0 ? lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n) : -1;
    std::vector<unsigned char> tag(4096);
    // The tag describes the whole stream, so it is fetched after the flush, and before the close
    // that frees the encoder.
    size_t tagSize = n >= 0 && tail >= 0 ? lame_get_lametag_frame(lame, tag.data(), tag.size()) : 0;
    lame_close(lame);
    if (n < 0 || tail < 0) throw std::runtime_error("LAME failed to encode " + path);
    // The stream begins with a placeholder of the tag's size; the tag replaces it.
    if (tagSize > 0 && tagSize <= static_cast<size_t>(n + tail))
        std::copy(tag.begin(), tag.begin() + static_cast<long>(tagSize), out.begin());
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), n + tail);
    if (!f) throw std::runtime_error("cannot write " + path);
}

// Button, win and lose are stored as MP3 and the board sounds as WAV. A failure throws and ends
// the run, leaving the files already written in place.
void writeSounds(const std::string& dir) {
    writeMp3(dir + "/button.mp3", synthButton());
    writeWav(dir + "/move.wav", synthMove());
    writeWav(dir + "/touch.wav", synthTouch());
    writeWav(dir + "/capture.wav", synthCapture());
    writeWav(dir + "/check.wav", synthCheck());
    writeMp3(dir + "/Win.mp3", synthWin());
    writeMp3(dir + "/Lose.mp3", synthLose());
}

}  // namespace assetgen
