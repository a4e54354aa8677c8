// The leaderboard service over a fresh store with a clock the test moves, and the steps of a
// player's ranked game: an account, a session, a submitted record.
#pragma once

#include <gtest/gtest.h>

#include <atomic>

#include "server/service.h"
#include "tests/server/game_maker.h"
#include "tests/server/store_fixture.h"

namespace servertest {

constexpr int64_t kStartMs = 1'799'000'000'000;  // Sunday 3 January 2027, 18:13 UTC

// The parameter names the kind of store: "postgresql" or, for anything else, a SQLite file.
class ServiceTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so service_ stays null, and the test body isn't run.
        if (!stores_.open(GetParam())) GTEST_SKIP() << "no PostgreSQL started for this run";
        makeService(server::ServiceLimits{});
    }

    // A test may call this again to go on with other limits over the same store. The limits are
    // kept so that tests can reckon with them, as the queue tests do with leaseMs.
    void makeService(server::ServiceLimits limits) {
        limits_ = limits;
        service_ = std::make_unique<server::LeaderboardService>(stores_.store(), limits,
                                                                [this]() { return now_.load(); });
    }

    server::Caller caller(const std::string& token = "") { return {"127.0.0.1", token}; }

    std::string newPlayer() {
        server::Answer answer = service_->createPlayer(caller());
        EXPECT_EQ(answer.status, 201) << answer.body.dump();
        return answer.body.value("token", "");
    }
    // The id is the part before the first dot, so "p1.secret" gives "p1"; a token without a dot
    // comes back whole.
    std::string playerIdOf(const std::string& token) { return token.substr(0, token.find('.')); }

    std::string startGame(const std::string& token, int level, bool white = true, int minutes = 0) {
        nlohmann::json terms = {{"level", level},
                                {"humanColor", white ? "white" : "black"},
                                {"timeLimitMinutes", minutes}};
        server::Answer answer = service_->startGame(caller(token), terms.dump());
        EXPECT_EQ(answer.status, 201) << answer.body.dump();
        return answer.body.value("session", "");
    }

    server::Answer submit(const std::string& token, const std::string& session,
                          const server::GameRecord& record) {
        return service_->submitRecord(caller(token), session, server::recordJson(record).dump());
    }

    // The player's counts at a level, all time: {played, won}; {0, 0} when never played.
    std::pair<int64_t, int64_t> counts(const std::string& token, int level,
                                       const std::string& period = "all") {
        // Any period but "all" means the week that now_ falls in, so moving the clock can change
        // which standing is read.
        std::string key = period == "all" ? "all" : server::weekOf(now_);
        auto entry = stores_.store().standingOf(playerIdOf(token), level, key, 1);
        return entry ? std::make_pair(entry->played, entry->won) : std::make_pair(0L, 0L);
    }

    int64_t rowsIn(const std::string& table) {
        // Opens a fresh connection for each count. The table name is joined into the statement as
        // it stands, so pass only fixed names.
        return std::stoll(stores_.sql()->run("SELECT COUNT(*) FROM " + table).at(0).at(0));
    }

    StoreFixture stores_;
    server::ServiceLimits limits_;
    // Atomic because the service may read the clock from several threads at once.
    std::atomic<int64_t> now_{kStartMs};
    // Declared last and so destroyed first, while the store and the clock it uses still exist.
    std::unique_ptr<server::LeaderboardService> service_;
};

}  // namespace servertest
