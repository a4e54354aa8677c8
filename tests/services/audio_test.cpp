/*
 * Checks the sound switches and playback calls against a player that records instead of making
 * sound. The Audio singleton keeps two switches, one for effects and one for music, saves them in
 * the persistent store and turns them into player volumes of 0 or 1. The store lives in a test
 * data folder, and a restart is imitated by dropping the singleton and reopening the store. Since
 * the recorder is shared, earlier calls are cleared before the recorded ones are examined.
 */
#include "services/audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/persistent_store.h"
#include "engine/recording_sound_player.h"
#include "tests/support/data_folder.h"

namespace {

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::soundRecorder().clear(); }
    // Runs before the data folder member is destroyed, and makes the next test build its Audio
    // from its own store.
    void TearDown() override { Audio::DeleteThis(); }

    // What a new run of the program does: the store is read again, the Audio built anew.
    Audio* restart() {
        // The old Audio goes first; getInstance would otherwise return it with its switches still
        // in memory, and nothing would be proved about the saved values.
        Audio::DeleteThis();
        sandbox.restart();
        return Audio::getInstance();
    }
    engine::RecordingSoundPlayer& player() { return engine::soundRecorder(); }

    testsupport::DataFolder sandbox{"passant-store"};
};

TEST_F(AudioTest, FreshInstallHasBothSwitchesOn) {
    Audio* audio = Audio::getInstance();
    EXPECT_TRUE(audio->getAudioEffectStatus());
    EXPECT_TRUE(audio->getMucisStatus());
    EXPECT_FLOAT_EQ(1.0f, player().effectsVolume());
    EXPECT_FLOAT_EQ(1.0f, player().musicVolume());
}

TEST_F(AudioTest, SwitchesSurviveARestart) {
    Audio* audio = Audio::getInstance();
    audio->changeAudioEffectStatus();
    // Switching off sets the volume to 0, and each switch has its own volume, so the music stays
    // at 1.
    EXPECT_FLOAT_EQ(0.0f, player().effectsVolume());
    EXPECT_FLOAT_EQ(1.0f, player().musicVolume());

    audio = restart();
    EXPECT_FALSE(audio->getAudioEffectStatus());
    EXPECT_TRUE(audio->getMucisStatus());
    EXPECT_FLOAT_EQ(0.0f, player().effectsVolume());
    EXPECT_FLOAT_EQ(1.0f, player().musicVolume());

    audio->changeMusicStatus();
    EXPECT_FLOAT_EQ(0.0f, player().musicVolume());
    EXPECT_FLOAT_EQ(0.0f, player().effectsVolume());
    audio = restart();
    EXPECT_FALSE(audio->getMucisStatus());
    // The default is true, so false can only come from a saved value; a missing key would fail
    // here.
    EXPECT_FALSE(engine::PersistentStore::shared().getBool("___KEY_MUSIC", true));
    EXPECT_FLOAT_EQ(0.0f, player().musicVolume());
}

TEST_F(AudioTest, TogglingTwiceLeavesEverythingAsItWas) {
    Audio* audio = Audio::getInstance();
    audio->changeAudioEffectStatus();
    audio->changeAudioEffectStatus();
    EXPECT_TRUE(audio->getAudioEffectStatus());
    EXPECT_FLOAT_EQ(1.0f, player().effectsVolume());
    audio = restart();
    // The default is the opposite of the expected value again, which proves that the second toggle
    // was saved too.
    EXPECT_TRUE(engine::PersistentStore::shared().getBool("___KEY_AUDIO", false));
    EXPECT_TRUE(audio->getAudioEffectStatus());
}

TEST_F(AudioTest, EffectsPlayOnceAtFullGainEvenWhenSilenced) {
    Audio* audio = Audio::getInstance();
    audio->changeAudioEffectStatus();
    // Drops what start-up and the toggle recorded, so the effect is the first and only call.
    player().clear();
    audio->playEffect("move.wav");
    ASSERT_EQ(1u, player().calls().size());
    const engine::SoundCall& call = player().calls()[0];
    EXPECT_EQ("playEffect", call.operation);
    EXPECT_EQ("move.wav", call.path);
    EXPECT_FALSE(call.loop);
    // The call keeps its full gain with the switch off; the silence comes from the effects volume,
    // not from skipping the call.
    EXPECT_FLOAT_EQ(1.0f, call.value);
}

TEST_F(AudioTest, MusicOperationsReachThePlayer) {
    Audio* audio = Audio::getInstance();
    player().clear();
    audio->playBG("theme.mp3", true);
    audio->pauseMusic();
    audio->resumeMusic();
    audio->stopMusic();
    std::vector<std::string> operations;
    for (const engine::SoundCall& call : player().calls()) operations.push_back(call.operation);
    // Four requests make five calls, because stopping the music also stops all effects.
    EXPECT_EQ((std::vector<std::string>{"playBackgroundMusic", "pauseBackgroundMusic",
                                        "resumeBackgroundMusic", "stopBackgroundMusic",
                                        "stopAllEffects"}),
              operations);
    EXPECT_TRUE(player().calls()[0].loop);
}

}  // namespace
