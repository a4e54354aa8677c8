/*
 * Checks what the game sends out for scores, sharing and rating, mostly by reading back the lines
 * that the host's services bridge logs. Match counts are written to the persistent store, the call
 * under test turns them into scores, and the log watcher gathers the resulting lines in order.
 * Each fixture test starts signed out and with no screenshot path kept, and the singletons are
 * deleted afterwards so that no state passes to the next. The score formula is tested by itself,
 * without a host.
 */
#include "services/internet.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless_host.h"
#include "engine/log.h"
#include "engine/persistent_store.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "services/host_services_bridge.h"
#include "services/internet_config.h"
#include "state/game_data.h"
#include "state/leaderboard_score.h"
#include "tests/support/data_folder.h"

namespace {

// The share is cut, not rounded: 2 of 3 is 6666.67 and gives 6666. Results are held within the
// range, so 9 of 3, which would be 30000, gives 10000, and no games played gives 0 instead of a
// division by zero.
TEST(LeaderboardScore, IsTheWonShareOfTenThousandInSinglePrecision) {
    struct Case {
        int won, played;
        long score;
    };
    const Case cases[] = {
        {1, 3, 3333},
        {2, 3, 6666},
        {4, 4, 10000},
        {0, 7, 0},
        // Single precision: 39 / 50 * 10000 gives 7799.9995 in float, 7800 in double.
        {39, 50, 7799},
        // Counts from a damaged store stay within 0..10000.
        {9, 3, 10000},
        {-2, 3, 0},
        {3, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(leaderboardScore(c.won, c.played), c.score) << c.won << "/" << c.played;
    }
}

class InternetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host_ = std::make_unique<engine::HeadlessHost>(1080, 1920);
        host_->runScene(engine::Scene::create());
        bridge().signOut();
        Internet::_captureFilename.clear();
        // Set last, so that lines logged while the host starts and signs out don't get into
        // lines_.
        engine::setLogWatcher([this](const std::string& line) { lines_.push_back(line); });
    }
    void TearDown() override {
        // The watcher holds a pointer to this fixture, so it must be gone before the fixture is.
        engine::setLogWatcher(nullptr);
        host_.reset();
        Internet::DeleteThis();
        GameData::DeleteThis();
    }
    HostServicesBridge& bridge() {
        // The cast isn't checked at run time: it holds only while the shared bridge is the host's
        // own kind.
        return static_cast<HostServicesBridge&>(ServicesBridge::shared());
    }
    // The key names, with their spelling, must match the ones the game reads; level 3 is stored
    // under TOTAL_MATCHS_PLAYED_3.
    void played(int level, int games, int wins) {
        engine::PersistentStore& store = engine::PersistentStore::shared();
        store.setInt("TOTAL_MATCHS_PLAYED_" + std::to_string(level), games);
        store.setInt("TOTAL_MATCHS_WINS_" + std::to_string(level), wins);
    }
    std::vector<std::string> lines(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : lines_) {
            // rfind from position 0 can match only at the start of the line, which makes it a
            // prefix test.
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        }
        return found;
    }

    // Declared first, so it is set up before the host and destroyed after it.
    testsupport::DataFolder folder_{"passant-internet-test"};
    std::unique_ptr<engine::HeadlessHost> host_;
    std::vector<std::string> lines_;
};

// Level 3 is stored before level 2, yet the scores must go out by level. Level 1 has no games and
// sends nothing.
TEST_F(InternetTest, SubmitScoreSendsEachPlayedLevelInOrderAndSkipsTheOthers) {
    played(3, 4, 4);
    played(2, 3, 1);
    Internet::getInstance()->submitScore();
    const std::vector<std::string> expected = {
        "bridge submitScore(\"passant_leaderboard_normal\", 3333)",
        "bridge submitScore(\"passant_leaderboard_hard\", 10000)",
    };
    EXPECT_EQ(lines("bridge "), expected);
}

// The first press, while signed out, only asks to sign in and sends no score. The second finds the
// player signed in, sends 2 of 3 as 6666 and then opens the leaderboards.
TEST_F(InternetTest, LeaderboardButtonSignsInThenSubmitsAndShows) {
    played(1, 3, 2);
    Internet* internet = Internet::getInstance();
    internet->submitScoreAndShowLeaderbroads();
    EXPECT_EQ(lines("bridge "),
              (std::vector<std::string>{"bridge isSignedIn() -> false", "bridge signIn()"}));
    EXPECT_TRUE(bridge().scores().empty());

    // Cleared so that the next comparison sees the second press alone.
    lines_.clear();
    internet->submitScoreAndShowLeaderbroads();
    EXPECT_EQ(lines("bridge "), (std::vector<std::string>{
                                    "bridge isSignedIn() -> true",
                                    "bridge submitScore(\"passant_leaderboard_easy\", 6666)",
                                    "bridge showAllLeaderboards()",
                                }));
    // Levels count from 1 and the ids from 0, so level 1 has index 0.
    EXPECT_EQ(bridge().scores().at(internetConfig::kLeaderboardIds[0]), 6666);
}

TEST_F(InternetTest, ShareLinkPutsTheStoreLinkOnTheClipboard) {
    Internet::getInstance()->shareLinkFacebook();
    EXPECT_EQ(lines("bridge "), (std::vector<std::string>{std::string("bridge share(\"\", \"") +
                                                          internetConfig::kStoreLinkAndroid +
                                                          "\", \"\", \"\", \"\")"}));
    EXPECT_EQ(engine::runtime().getClipboardText(), internetConfig::kStoreLinkAndroid);
}

TEST_F(InternetTest, AScreenshotIsSharedByItsFullPath) {
    Internet::getInstance()->onCaptureScreen();
    // The capture isn't finished when onCaptureScreen returns; the host has to run on a little
    // before the path is set and shared.
    host_->advance(0.1);
    const std::string path = Internet::_captureFilename;
    EXPECT_EQ(std::filesystem::path(path).filename(), "screen.jpg");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(lines("##FB "), (std::vector<std::string>{"##FB onCaptureScreen",
                                                        "##FB afterCaptureScreen: " + path}));
    EXPECT_EQ(lines("bridge "),
              (std::vector<std::string>{"bridge share(\"\", \"\", \"\", \"\", \"" + path + "\")"}));
}

// Calls the callback directly with a failure: the path is logged, but the one kept earlier stays
// and nothing reaches the bridge.
TEST_F(InternetTest, AFailedScreenshotSharesNothing) {
    Internet::_captureFilename = "/kept/screen.jpg";
    Internet::getInstance()->afterCaptureScreen(false, "/tmp/nothing.jpg");
    EXPECT_EQ(Internet::_captureFilename, "/kept/screen.jpg");
    EXPECT_TRUE(lines("bridge ").empty());
    EXPECT_EQ(lines("##FB "),
              (std::vector<std::string>{"##FB afterCaptureScreen: /tmp/nothing.jpg"}));
}

TEST_F(InternetTest, RateOpensTheRatingPageAndTwitterPostsEmptyTexts) {
    Internet* internet = Internet::getInstance();
    EXPECT_FALSE(internet->getInternetStatus());
    internet->rate();
    ASSERT_EQ(host_->openedUrls().size(), 1u);
    EXPECT_EQ(host_->openedUrls()[0], internetConfig::kRateUrl);
    internet->shareTwitter();
    // The rating page was opened through the host, not the bridge, so the post is the only bridge
    // line.
    EXPECT_EQ(lines("bridge "), (std::vector<std::string>{"bridge postMessage(\"\", \"\", \"\")"}));
}

}  // namespace
