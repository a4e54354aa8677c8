// The leaderboard client's queue of records over a scripted transport: what each answer of the
// service does to a waiting record, the pause before the next try, and records in the store that
// are damaged or too many.
#include "services/leaderboard_client.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/persistent_store.h"
#include "services/leaderboard_address.h"
#include "state/pending_records.h"
#include "tests/support/data_folder.h"

namespace {

// Answers each request with the next status of a script once the test lets it through.
class ScriptedTransport : public ServiceTransport {
  public:
    struct Sent {
        ServiceRequest request;
        Done done;
    };
    void send(const ServiceRequest& request, Done done) override {
        sent.push_back({request, std::move(done)});
        paths.push_back(request.method + " " + request.path);
    }
    bool poll() override { return !sent.empty(); }
    // The oldest request gets its answer.
    void answer(int status, const std::string& body = "{}") {
        ASSERT_FALSE(sent.empty());
        Sent first = std::move(sent.front());
        sent.pop_front();
        first.done({status, body});
    }
    std::deque<Sent> sent;
    std::vector<std::string> paths;
};

class LeaderboardClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::PersistentStore::reopenShared();
        store().setString("LEADERBOARD_TOKEN", "p1.secret");
        auto scripted = std::make_unique<ScriptedTransport>();
        transport_ = scripted.get();
        client_ = std::make_unique<LeaderboardClient>(std::move(scripted));
        engine::setLogWatcher([this](const std::string& line) { lines_.push_back(line); });
    }
    void TearDown() override { engine::setLogWatcher(nullptr); }
    static engine::PersistentStore& store() { return engine::PersistentStore::shared(); }
    static std::vector<std::string> sessions() {
        std::vector<std::string> out;
        for (const PendingRecord& r : pendingRecords::all()) out.push_back(r.session);
        return out;
    }

    testsupport::DataFolder folder_{"passant-leaderboard-client-test"};
    ScriptedTransport* transport_ = nullptr;
    std::unique_ptr<LeaderboardClient> client_;
    std::vector<std::string> lines_;
};

TEST_F(LeaderboardClientTest, EachAnswerKeepsOrDropsTheRecordAsItSays) {
    struct Case {
        int status;
        bool kept;
        const char* logged;  // the line it writes, empty for none
    };
    const Case cases[] = {
        {200, false, "leaderboard: game counted (won)"},
        // Another copy sent it first.
        {409, false, ""},
        {422, false,
         "leaderboard: record dropped, the service refused it (422 record refused: "
         "half-move 3: not legal)"},
        {404, false, "leaderboard: record dropped, the service refused it (404)"},
        {0, true, ""},
        {500, true, ""},
        {503, true, ""},
        {429, true, ""},
        {408, true, ""},
    };
    double now = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(pendingRecords::keep({"s1", "{\"level\":1}"}));
        client_->retryNow();
        client_->step(now += 1);
        ASSERT_EQ(transport_->paths.back(), "POST /v1/games/s1/record") << c.status;
        lines_.clear();
        const std::string body = c.status == 200   ? "{\"counted\":true,\"outcome\":\"won\"}"
                                 : c.status == 422 ? "{\"error\":\"record refused\",\"reason\":"
                                                     "\"half-move 3: not legal\"}"
                                                   : "{}";
        transport_->answer(c.status, body);
        EXPECT_EQ(sessions(), c.kept ? std::vector<std::string>{"s1"} : std::vector<std::string>{})
            << c.status;
        EXPECT_EQ(lines_,
                  c.logged[0] ? std::vector<std::string>{c.logged} : std::vector<std::string>{})
            << c.status;
        pendingRecords::drop("s1");
    }
    // The token never reaches the log; the requests carry it.
    for (const std::string& line : lines_) EXPECT_EQ(line.find("secret"), std::string::npos);
}

TEST_F(LeaderboardClientTest, FailedSendsWaitLongerEachTimeAndTheReturnOfTheNetworkCutsTheWait) {
    const std::vector<double> delays = {2, 4, 8, 16, 32, 64, 128, 256, 300, 300};
    for (std::size_t failures = 1; failures <= delays.size(); ++failures)
        EXPECT_EQ(LeaderboardClient::retryDelay(static_cast<int>(failures)), delays[failures - 1]);

    ASSERT_TRUE(pendingRecords::keep({"s1", "{}"}));
    double now = 10;
    client_->step(now);
    ASSERT_EQ(transport_->sent.size(), 1u);
    transport_->answer(0);  // no answer: 2 s
    client_->step(now + 1.9);
    EXPECT_TRUE(transport_->sent.empty());
    client_->step(now + 2.1);
    ASSERT_EQ(transport_->sent.size(), 1u);
    transport_->answer(503);  // again: 4 s
    now += 2.1;
    client_->step(now + 3.9);
    EXPECT_TRUE(transport_->sent.empty());
    client_->retryNow();
    client_->step(now + 4);
    ASSERT_EQ(transport_->sent.size(), 1u);
    transport_->answer(200);
    EXPECT_TRUE(pendingRecords::all().empty());
}

TEST_F(LeaderboardClientTest, DamagedOrForeignSlotsAreSkippedAndAFullStoreKeepsWhatItHas) {
    // Values no copy of the game writes: skipped, and left as they are.
    const std::vector<std::string> damaged = {"", " ", "nospace", "s9 ", " {}"};
    for (std::size_t slot = 0; slot < damaged.size(); ++slot)
        store().setString("LEADERBOARD_RECORD_" + std::to_string(slot), damaged[slot]);
    store().setString("LEADERBOARD_RECORD_7", "s7 {\"level\":2}");
    EXPECT_EQ(sessions(), std::vector<std::string>{"s7"});

    // Keeping the same session again replaces its record; a session with a space is refused.
    ASSERT_TRUE(pendingRecords::keep({"s7", "{\"level\":3}"}));
    EXPECT_EQ(pendingRecords::all().at(0).json, "{\"level\":3}");
    EXPECT_FALSE(pendingRecords::keep({"a b", "{}"}));
    EXPECT_FALSE(pendingRecords::keep({"", "{}"}));

    // Every slot taken: the new record is refused and none of the others is overwritten.
    for (int slot = 0; slot < pendingRecords::kSlots; ++slot)
        store().setString("LEADERBOARD_RECORD_" + std::to_string(slot),
                          "f" + std::to_string(slot) + " {}");
    EXPECT_FALSE(pendingRecords::keep({"late", "{}"}));
    EXPECT_EQ(pendingRecords::all().size(), static_cast<std::size_t>(pendingRecords::kSlots));
    pendingRecords::drop("f5");
    EXPECT_TRUE(pendingRecords::keep({"late", "{}"}));
    EXPECT_EQ(store().getString("LEADERBOARD_RECORD_5", ""), "late {}");
}

TEST_F(LeaderboardClientTest, AGameEndedBeforeItsSessionOpenedIsKeptOnceTheSessionComes) {
    MatchSetup setup;
    setup.level = 2;
    client_->gameStarted(setup);
    ASSERT_EQ(transport_->paths.back(), "POST /v1/games");
    MatchRecord record;
    record.setup = setup;
    record.result.over = true;
    record.result.winner = 0;
    record.result.reason = EndReason::Checkmate;
    client_->gameEnded(record);
    EXPECT_TRUE(pendingRecords::all().empty());
    transport_->answer(201, "{\"session\":\"s42\"}");
    EXPECT_EQ(sessions(), std::vector<std::string>{"s42"});
    EXPECT_EQ(transport_->paths.back(), "POST /v1/games/s42/record");

    // An abandoned game's late session is not the next game's.
    client_->gameStarted(setup);
    client_->gameAbandoned();
    transport_->answer(201, "{\"session\":\"s43\"}");
    EXPECT_FALSE(client_->rankedSessionOpen());
    // A session that could not stand in a path is not taken.
    client_->gameStarted(setup);
    transport_->answer(201, "{\"session\":\"../players\"}");
    EXPECT_FALSE(client_->rankedSessionOpen());
    // A game with an increment is not ranked: no session is asked for.
    const std::size_t asked = transport_->paths.size();
    setup.incrementMs = 2000;
    client_->gameStarted(setup);
    EXPECT_EQ(transport_->paths.size(), asked);
}

TEST_F(LeaderboardClientTest, AnAccountTheServiceDoesNotKnowIsReplacedOnce) {
    MatchSetup setup;
    setup.level = 1;
    client_->gameStarted(setup);
    transport_->answer(401);
    // The old token is gone; a new account is made and the session asked for again with it.
    EXPECT_FALSE(client_->signedIn());
    ASSERT_EQ(transport_->paths.back(), "POST /v1/players");
    transport_->answer(201, "{\"player\":\"p2\",\"token\":\"p2.fresh\",\"name\":\"New Pawn\"}");
    ASSERT_EQ(transport_->paths.back(), "POST /v1/games");
    EXPECT_EQ(transport_->sent.back().request.token, "p2.fresh");
    EXPECT_EQ(client_->playerName(), "New Pawn");
    // Refused again: no second new account, the game is not ranked.
    transport_->answer(401);
    EXPECT_TRUE(transport_->sent.empty());
    EXPECT_FALSE(client_->rankedSessionOpen());
    EXPECT_TRUE(client_->signedIn());
}

TEST(LeaderboardAddress, OnlyAnHttpAddressOfAHostIsUsed) {
    struct Case {
        const char* address;
        bool usable;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8787", true}, {"https://leaderboard.example.org", true},
        {"http://[::1]:8787", true},     {"127.0.0.1:8787", false},
        {"ftp://host", false},           {"http://", false},
        {"http://host/v1", false},       {"http://host:8787?x=1", false},
        {"http://:8787", false},         {"javascript:alert(1)", false},
        {"http://user@host", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(leaderboardAddress::usable(c.address), c.usable) << c.address;
}

}  // namespace
