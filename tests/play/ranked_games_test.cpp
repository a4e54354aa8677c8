// Games against the computer sent to a real leaderboard service (passant-server on 127.0.0.1, a
// SQLite file in the test's folder): played by taps at "Easy", counted won and lost, a record
// kept through the service's outage and a restart of the game and counted once, and the boards
// drawn from the service.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/log.h"
#include "engine/persistent_store.h"
#include "game_fixture.h"
#include "services/bridge_overlays.h"
#include "services/host_services_bridge.h"
#include "services/internet.h"
#include "services/leaderboard_client.h"
#include "state/pending_records.h"
#include "tests/server/server_process.h"

namespace playtest {
namespace {

// The person's moves of a mate against "Easy" (it answers a7a5, f7f5, ... and is mated on b7),
// and of the fool's mate the computer gives.
const char* const kWinAtEasy =
    "B1C3 G1F3 E2E4 C3E4 E4C5 F1D3 C5B3 E1F1 F3E5 F1F2 D3G6 E5F7 F7H8 B3D4 D1H5 H5D5 D5D8 G6D3 "
    "D4B5 B5D6 D3B5 D8C7 C7B7";
const char* const kLossAtEasy = "F2F3 G2G4 A2A3 A3A4";

class RankedGameTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::setLogWatcher([this](const std::string& line) { lines_.push_back(line); });
        startService(0);
        bridge().useLeaderboardService(address());
        storeInt("KEY_GAMEDATA_DIFFICUTY", 1);
    }
    void TearDown() override {
        engine::setLogWatcher(nullptr);
        bridge().signOut();
        GameTest::TearDown();
        service_.reset();
    }

    static HostServicesBridge& bridge() {
        return static_cast<HostServicesBridge&>(ServicesBridge::shared());
    }
    LeaderboardClient& client() { return *bridge().leaderboardClient(); }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void startService(int port) {
        service_ = std::make_unique<servertest::ServerProcess>(
            std::vector<std::string>{"--port", std::to_string(port), "--database",
                                     data_.path() + "/leaderboard.sqlite", "--min-games", "1"},
            data_.path() + "/server.log");
        port_ = service_->port();
    }

    // Frames of virtual time until `done`, at most 30 s of the wall clock.
    bool waitFor(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            host_->advance(0.05);
        }
        return true;
    }

    // Opens a new game at "Easy" and waits for its ranked session.
    void openRankedGame() {
        openComputerScreen();
        ASSERT_TRUE(waitFor([this]() { return client().rankedSessionOpen(); }));
    }
    void playPersonMoves(const std::string& moves) {
        std::istringstream words(moves);
        std::string move;
        while (words >> move && screen()->getGameRunning()) {
            waitForPerson();
            play(move.substr(0, 2).c_str(), move.substr(2, 2).c_str());
        }
        waitForPerson();
    }
    bool nothingWaits() { return pendingRecords::all().empty(); }

    // The player's standing at "Easy" as the service tells it.
    nlohmann::json standing() {
        httplib::Client http("127.0.0.1", port_);
        const std::string token =
            engine::PersistentStore::shared().getString("LEADERBOARD_TOKEN", "");
        httplib::Result answer =
            http.Get("/v1/boards/1/around-me", {{"Authorization", "Bearer " + token}});
        if (!answer || answer->status != 200) return nlohmann::json();
        return nlohmann::json::parse(answer->body)["you"];
    }

    std::unique_ptr<servertest::ServerProcess> service_;
    int port_ = 0;
    std::vector<std::string> lines_;
};

TEST_F(RankedGameTest, AWinAndALossAtEasyAreCountedByTheService) {
    struct Game {
        const char* moves;
        bool personWins;
        int played, won;
    };
    const Game games[] = {{kWinAtEasy, true, 1, 1}, {kLossAtEasy, false, 2, 1}};
    for (const Game& g : games) {
        openRankedGame();
        playPersonMoves(g.moves);
        ASSERT_FALSE(screen()->getGameRunning()) << g.moves;
        EXPECT_EQ(game()->getTotalMatchsWon_AIMode(1), g.won);
        ASSERT_TRUE(waitFor([this]() { return nothingWaits(); })) << service_->log();
        const nlohmann::json you = standing();
        ASSERT_TRUE(you.is_object()) << service_->log();
        EXPECT_EQ(you["played"], g.played);
        EXPECT_EQ(you["won"], g.won);
        EXPECT_EQ(you["score"], g.won * 10000 / g.played);
        EXPECT_EQ(you["rank"], 1);
    }
    // The secret never reaches the log.
    const std::string token = engine::PersistentStore::shared().getString("LEADERBOARD_TOKEN", "");
    ASSERT_FALSE(token.empty());
    for (const std::string& line : lines_)
        EXPECT_EQ(line.find(token.substr(token.find('.') + 1)), std::string::npos) << line;
}

TEST_F(RankedGameTest, ARecordKeptThroughAnOutageAndARestartIsCountedOnce) {
    openRankedGame();
    // The service goes away before the game ends: the record waits in the store.
    service_->stop();
    playPersonMoves(kLossAtEasy);
    ASSERT_FALSE(screen()->getGameRunning());
    host_->advance(5);
    const std::vector<PendingRecord> kept = pendingRecords::all();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(kept[0].json.find("\"result\":\"0-1\""), std::string::npos) << kept[0].json;

    // The game closes and starts again, the service comes back on its address.
    const int port = port_;
    bridge().signOut();
    host_.reset();
    kFrameworks::deleteAllPointerData();
    engine::PersistentStore::reopenShared();
    ASSERT_EQ(pendingRecords::all().size(), 1u);
    startService(port);
    GameTest::SetUp();
    bridge().useLeaderboardService(address());
    ServicesBridge::shared().startServices();
    ASSERT_TRUE(waitFor([this]() { return nothingWaits(); })) << service_->log();
    nlohmann::json you = standing();
    ASSERT_TRUE(you.is_object()) << service_->log();
    EXPECT_EQ(you["played"], 1);
    EXPECT_EQ(you["won"], 0);

    // Another copy of the game that still held the record sends it too: it is not counted again,
    // and it leaves that copy's store.
    ASSERT_TRUE(pendingRecords::keep(kept[0]));
    client().retryNow();
    ASSERT_TRUE(waitFor([this]() { return nothingWaits(); })) << service_->log();
    you = standing();
    EXPECT_EQ(you["played"], 1);
    EXPECT_EQ(you["won"], 0);
}

}  // namespace
}  // namespace playtest
