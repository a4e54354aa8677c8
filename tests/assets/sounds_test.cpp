// The sounds decode with SDL_mixer and start and end in silence (no click).
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "assets/resources.h"
#include "resource_files.h"

namespace {

class SoundsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // SDL picks its audio driver during SDL_Init, so this has to come first. The dummy driver
        // needs no sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The mixer is opened only if SDL started; the outcome is kept for the test to assert,
        // once for the whole suite.
        ready = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_Quit();
    }
    static bool ready;
};
bool SoundsTest::ready = false;

TEST_F(SoundsTest, EachDecodesAndFadesInAndOut) {
    ASSERT_TRUE(ready) << SDL_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    // Mix_LoadWAV converts sounds to the format of the opened device, so this check is what allows
    // the chunk's bytes to be read as Sint16 below.
    ASSERT_EQ(format, AUDIO_S16SYS);
    for (const char* name : assets::kSounds) {
        SCOPED_TRACE(name);
        const std::string path = assets_test::resourceDir() + "/audios/" + name;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* s = reinterpret_cast<const Sint16*>(chunk->abuf);
        const size_t n = chunk->alen / sizeof(Sint16);
        // n counts the samples of all channels together: 176400 bytes are 88200 samples, which in
        // stereo at 44100 Hz last 1 second.
        const double seconds = static_cast<double>(n) / channels / rate;
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 3.0);
        int peak = 0;
        // Widening to int first lets -32768 become 32768, which then fails the clipping check as
        // well.
        for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        EXPECT_GT(peak, 32768 / 4) << "too quiet";
        EXPECT_LT(peak, 32767) << "clipped";
        // The first and last samples are near silence, so nothing clicks when the sound starts
        // or is cut at its end.
        const size_t edge = 8 * static_cast<size_t>(channels);
        // Eight frames at either end, 16 samples in stereo, must stay within about 1% of full
        // scale. The test against n keeps both indices inside a very short sound.
        for (size_t i = 0; i < edge && i < n; ++i) {
            EXPECT_LT(std::abs(static_cast<int>(s[i])), 330) << "click at the start, sample " << i;
            EXPECT_LT(std::abs(static_cast<int>(s[n - 1 - i])), 330) << "click at the end";
        }
        Mix_FreeChunk(chunk);
    }
}

TEST(SoundFiles, WavFilesAre16BitPcmAt44100AndMp3FilesAreMpeg) {
    for (const char* name : assets::kSounds) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> b =
            assets_test::readBytes(assets_test::resourceDir() + "/audios/" + name);
        // Fatal, since the header checks below index up to byte 35.
        ASSERT_GT(b.size(), 44u);
        if (std::strstr(name, ".wav")) {
            EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
            EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
            // WAV fields are little-endian, so the low byte comes first: the rate 44100 is stored
            // as 44 AC 00 00 hex.
            EXPECT_EQ(b[20] | b[21] << 8, 1);                                  // PCM
            EXPECT_EQ(b[24] | b[25] << 8 | b[26] << 16 | b[27] << 24, 44100);  // rate
            EXPECT_EQ(b[34] | b[35] << 8, 16);                                 // bits
        } else {
            // An MPEG-1 layer III frame header at the start.
            EXPECT_EQ(b[0], 0xFF);
            // The lowest bit only tells whether a checksum follows, so it is masked off and both
            // FA and FB pass.
            EXPECT_EQ(b[1] & 0xFE, 0xFA);
        }
    }
}

}  // namespace
