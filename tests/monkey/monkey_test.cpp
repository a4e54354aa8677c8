// The whole game on the headless host under thousands of random events per seed: taps on any
// button or square, piece moves, drags, waits, background and foreground, popups and theme
// changes. After every event the game must still hold together (game_invariants.h); the
// sanitizers and LeakSanitizer watch the rest.
//   PASSANT_MONKEY_EVENTS  events per seed (default 4000)
//   PASSANT_MONKEY_SEEDS   seeds 1 to N are played (default 6)
//   PASSANT_MONKEY_TRACE   from this event on, each event and the game state after it is printed
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/passant_application.h"
#include "engine/headless_host.h"
#include "engine/log.h"
#include "engine/persistent_store.h"
#include "engine/runtime.h"
#include "game_invariants.h"
#include "monkey_player.h"
#include "play/playing_scene.h"
#include "shell/game_lifecycle.h"
#include "state/game_data.h"
#include "tests/support/data_folder.h"

namespace {

// Unset gives -1, which the event loop's trace >= 0 test takes as no tracing. Text that is not a
// number becomes 0 through atoi, so tracing starts at the first event.
int traceFrom() {
    const char* text = std::getenv("PASSANT_MONKEY_TRACE");
    return text != nullptr ? std::atoi(text) : -1;
}

// The theme is read both from the live game and from the store, so a trace shows when the two
// differ. The last part appears only while a play screen is running, since runningPlayScreen gives
// null elsewhere.
std::string stateLine(engine::HeadlessHost& host) {
    GameData* game = GameData::getInstance();
    PlayingScene* screen = runningPlayScreen(host);
    std::string line = screenNamesOf(host.getRunningScene()) + ", theme " +
                       std::to_string(game->getThemeIndex()) + " (stored " +
                       std::to_string(engine::PersistentStore::shared().getInt("KEY_THEME", 0)) +
                       ")" + ", mode " + std::to_string(game->getGameMode()) + ", " +
                       std::to_string(game->getVectorMoveUndo().size()) + " records, Team " +
                       (game->getTurn() ? "2" : "1") + " to move";
    if (screen != nullptr) {
        line += std::string(", may act ") + (screen->getPlayerMayAct() ? "yes" : "no") +
                ", running " + (screen->getGameRunning() ? "yes" : "no");
    }
    return line;
}

// Unset, non-numeric, zero and negative values all end in the default, because atoi turns
// unreadable text into 0.
int eventsPerSeed() {
    const char* text = std::getenv("PASSANT_MONKEY_EVENTS");
    int events = text != nullptr ? std::atoi(text) : 0;
    return events > 0 ? events : 4000;
}

// Log lines that mean something the game asked for is missing or broken.
bool isFaultLine(const std::string& line) {
    // The match is case-sensitive and may fall anywhere in the line, so "warning" counts and
    // "Warning" does not.
    return line.find("not found") != std::string::npos ||
           line.find("damaged") != std::string::npos || line.find("warning") != std::string::npos;
}

class MonkeyTest : public ::testing::TestWithParam<unsigned> {
  protected:
    void SetUp() override {
        // Set before the host and application exist, so that faults logged during launch are
        // collected too; they surface at the check after event 0. The lambda holds this, so it
        // must be removed before the fixture is destroyed.
        engine::setLogWatcher([this](const std::string& line) {
            if (isFaultLine(line)) faultLines_.push_back(line);
        });
        host_ = std::make_unique<engine::HeadlessHost>(1080, 1920);
        application_ = std::make_unique<PassantApplication>();
        host_->setDelegate(application_.get());
        ASSERT_TRUE(application_->onLaunch());
        host_->advance(1.2);  // the loading screen
    }
    // The order matters: the host drops its raw pointer to the application and is destroyed before
    // it. Left to the destructors, application_ would go first, being declared last.
    void TearDown() override {
        engine::setLogWatcher(nullptr);
        host_->setDelegate(nullptr);
        host_.reset();
        application_.reset();
        kFrameworks::deleteAllPointerData();
    }

    // Declared first, so it is constructed before SetUp launches the game and destroyed after the
    // other members.
    testsupport::DataFolder folder_{"passant-monkey"};
    std::vector<std::string> faultLines_;
    std::unique_ptr<engine::HeadlessHost> host_;
    std::unique_ptr<PassantApplication> application_;
};

TEST_P(MonkeyTest, TheGameHoldsTogetherUnderRandomEvents) {
    MonkeyPlayer player(*host_, GetParam());
    GameInvariants invariants(*host_);
    int events = eventsPerSeed();
    std::vector<std::string> recent;
    int trace = traceFrom();
    for (int event = 0; event < events; ++event) {
        recent.push_back(player.playOne());
        // Printed before the check, so the state left by a failing event is in the trace as well.
        if (trace >= 0 && event >= trace)
            std::cout << event << ": " << recent.back() << " -> " << stateLine(*host_) << "\n";
        // Keeps the last twelve descriptions: after event 20 the list holds events 9 to 20, the
        // newest last.
        if (recent.size() > 12) recent.erase(recent.begin());
        std::vector<std::string> faults = invariants.check();
        // Added after the invariant faults, and only the front one is reported, so a log fault
        // shows only when the invariants hold.
        if (!faultLines_.empty()) faults.push_back("log: " + faultLines_.front());
        if (!faults.empty()) {
            std::string story;
            for (const std::string& line : recent) story += "  " + line + "\n";
            ADD_FAILURE() << "after event " << event << " of seed " << GetParam() << ": "
                          << faults.front() << "\nthe last events:\n"
                          << story;
            return;
        }
    }
    std::string screens;
    for (const std::string& name : invariants.screensSeen()) screens += " " + name;
    std::cout << "seed " << GetParam() << ": " << events << " events, " << invariants.idleChecks()
              << " idle board checks, longest game " << invariants.movesSeen() << " half-moves, "
              << invariants.gamesEnded() << " games ended, " << invariants.themeChanges()
              << " theme changes; screens:" << screens << "\n";
    // Guards against a run that passes without ever having reached a board.
    EXPECT_TRUE(invariants.screensSeen().count("PlayingScene") ||
                invariants.screensSeen().count("AIPlayingScene"));
}

std::vector<unsigned> seeds() {
    const char* text = std::getenv("PASSANT_MONKEY_SEEDS");
    int count = text != nullptr ? std::atoi(text) : 0;
    std::vector<unsigned> list;
    for (int seed = 1; seed <= (count > 0 ? count : 6); ++seed)
        list.push_back(static_cast<unsigned>(seed));
    return list;
}

// Test names end in an index from 0, so the one ending in /4 plays seed 5.
INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::ValuesIn(seeds()));

}  // namespace
