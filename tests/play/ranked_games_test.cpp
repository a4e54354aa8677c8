// Games against the computer sent to a real leaderboard service (passant-server on 127.0.0.1, a
// SQLite file in the test's folder): played by taps at "Easy", counted won and lost, a record
// kept through the service's outage and a restart of the game and counted once, and the boards
// drawn from the service.
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/access.h"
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
    void keepShot(const std::string& name) {
        ASSERT_TRUE(host_->saveScreenshot(data_.path() + "/" + name));
        if (const char* keep = std::getenv("PASSANT_KEEP_SHOTS"))
            host_->saveScreenshot(std::string(keep) + "/" + name);
    }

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

TEST_F(RankedGameTest, ThePlayersNameIsChangedFromTheBoardsAndARefusalSaysWhy) {
    // The third is never asked for: it keeps the host one with text input to the end.
    host_->setTextAnswers({"ab", "Gambit Queen", "unused"});
    SceneHandler::getInstance()->runSceneWithID(1);
    host_->advance(0.5);
    ServicesBridge::shared().signIn();
    ASSERT_TRUE(waitFor([this]() { return client().signedIn(); }));
    Internet::getInstance()->submitScoreAndShowLeaderbroads();
    auto texts = []() {
        engine::Node* panel = bridgeOverlays::openBoards();
        return panel ? textsOf(panel) : std::vector<std::string>();
    };
    auto shows = [&](const std::string& text) {
        std::vector<std::string> all = texts();
        return std::find(all.begin(), all.end(), text) != all.end();
    };
    ASSERT_TRUE(waitFor([&]() { return !shows("Updating..."); }));
    struct Answer {
        const char* status;
        std::string player;
    };
    const Answer answers[] = {
        {"Name refused: a name needs at least 3 characters", "Playing as " + client().playerName()},
        {"Name changed", "Playing as Gambit Queen"},
    };
    for (const Answer& a : answers) {
        engine::Widget* control = nullptr;
        for (engine::Widget* w : engine::reachableControls())
            if (w->accessible().name == "Change name") control = w;
        ASSERT_NE(control, nullptr) << a.status;
        engine::press(control);
        EXPECT_TRUE(waitFor([&]() { return shows(a.status); })) << a.status;
        EXPECT_TRUE(shows(a.player)) << a.status;
    }
    EXPECT_EQ(client().playerName(), "Gambit Queen");
    keepShot("boards_name_changed.png");
}

// The boards as the service gives them, with other players ranked beside the person, at the
// phone's and the tablet's size; then with the service gone, the same boards marked as old.
struct ScreenSize {
    const char* name;
    int width, height;
};

class BoardsPanelTest : public RankedGameTest, public ::testing::WithParamInterface<ScreenSize> {
  protected:
    BoardsPanelTest() {
        width_ = GetParam().width;
        height_ = GetParam().height;
    }

    // A player of its own who sends the records of `results` ('w' a win, 'l' a loss) at "Easy".
    void otherPlayer(const std::string& name, const std::string& results) {
        httplib::Client http("127.0.0.1", port_);
        httplib::Result made = http.Post("/v1/players", "", "application/json");
        ASSERT_TRUE(made && made->status == 201);
        const std::string token = nlohmann::json::parse(made->body)["token"];
        const httplib::Headers auth = {{"Authorization", "Bearer " + token}};
        ASSERT_EQ(
            http.Put("/v1/me/name", auth, nlohmann::json{{"name", name}}.dump(), "application/json")
                ->status,
            200);
        for (char result : results) {
            httplib::Result opened = http.Post(
                "/v1/games", auth, R"({"level":1,"humanColor":"white","timeLimitMinutes":0})",
                "application/json");
            ASSERT_TRUE(opened && opened->status == 201);
            const std::string session = nlohmann::json::parse(opened->body)["session"];
            httplib::Result sent =
                http.Post(("/v1/games/" + session + "/record").c_str(), auth,
                          recordOf(result == 'w' ? kWinAtEasy : kLossAtEasy), "application/json");
            ASSERT_TRUE(sent && sent->status == 200) << (sent ? sent->body : "no answer");
        }
    }

    static std::string recordOf(const std::string& moves) {
        MatchSetup setup;
        setup.level = 1;
        Match match(setup);
        std::istringstream words(moves);
        for (std::string move; words >> move && !match.result().over;) {
            match.play(square(move.substr(0, 2).c_str()), square(move.substr(2, 2).c_str()));
            if (!match.result().over) match.playComputerMove();
        }
        return recordJson(match.record());
    }

    std::vector<std::string> panelTexts() {
        std::vector<std::string> texts;
        if (engine::Node* panel = bridgeOverlays::openBoards()) collectTexts(panel, texts);
        return texts;
    }
    static bool has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    std::string readingOf(const std::string& start) {
        for (engine::Widget* w : engine::reachableControls())
            if (w->accessible().name.rfind(start, 0) == 0) return w->accessible().name;
        return "";
    }
};

TEST_P(BoardsPanelTest, ShowsTheTopEntriesThePlayersStandingAndWhenTheyAreOld) {
    otherPlayer("Ada L", "www");
    otherPlayer("Bobby F", "wl");
    otherPlayer("Capablanca Fan Club No.1", "lww");
    openRankedGame();
    playPersonMoves(kLossAtEasy);
    ASSERT_TRUE(waitFor([this]() { return nothingWaits(); })) << service_->log();

    SceneHandler::getInstance()->runSceneWithID(1);
    host_->advance(0.5);
    Internet::getInstance()->submitScoreAndShowLeaderbroads();
    ASSERT_NE(bridgeOverlays::openBoards(), nullptr);
    ASSERT_TRUE(waitFor([this]() { return !has(panelTexts(), "Updating..."); }));
    std::vector<std::string> texts = panelTexts();
    const std::string name = client().playerName();
    for (const std::string& text :
         {std::string("Leaderboards"), "Playing as " + name, std::string("Ada L"),
          std::string("10000"), std::string("Bobby F"), std::string("5000"),
          std::string("You: rank 4, score 0"), std::string("Score"), std::string("Played")})
        EXPECT_TRUE(has(texts, text)) << text;
    // The longest name is cut to fit its column.
    EXPECT_TRUE(has(texts, "Capablanca Fan Cl...")) << "the long name";
    EXPECT_FALSE(has(texts, "The leaderboard cannot be reached: these are older boards"));
    // The accessible layer reads a level whole, and offers the close control.
    EXPECT_EQ(readingOf("Easy."),
              "Easy. You: rank 4, score 0. 1. Ada L, score 10000, played 3. 2. "
              "Capablanca Fan Club No.1, score 6666, played 3. 3. Bobby F, score 5000, "
              "played 2.");
    EXPECT_EQ(readingOf("Normal."), "Normal. You: no ranked game yet. No one is ranked yet.");
    EXPECT_EQ(readingOf("Close"), "Close");
    keepShot(std::string("boards_") + GetParam().name + ".png");

    // The service goes away: the boards fetched last stay, marked as such.
    service_->stop();
    engine::Widget* close = nullptr;
    for (engine::Widget* w : engine::reachableControls())
        if (w->accessible().name == "Close") close = w;
    ASSERT_NE(close, nullptr);
    engine::press(close);
    host_->advance(0.1);
    EXPECT_EQ(bridgeOverlays::openBoards(), nullptr);
    Internet::getInstance()->submitScoreAndShowLeaderbroads();
    ASSERT_TRUE(waitFor([this]() { return !has(panelTexts(), "Updating..."); }));
    texts = panelTexts();
    EXPECT_TRUE(has(texts, "The leaderboard cannot be reached: these are older boards"));
    EXPECT_TRUE(has(texts, "Ada L"));
    EXPECT_TRUE(has(texts, "You: rank 4, score 0"));
    keepShot(std::string("boards_unreachable_") + GetParam().name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardsPanelTest,
                         ::testing::Values(ScreenSize{"1080x1920", 1080, 1920},
                                           ScreenSize{"1536x2048", 1536, 2048},
                                           ScreenSize{"1080x2400", 1080, 2400}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::string(info.param.name).replace(4, 1, "_");
                         });

}  // namespace
}  // namespace playtest
