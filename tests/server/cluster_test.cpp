// Instances of passant-server sharing one PostgreSQL (started by with-postgres.sh): hundreds of
// parallel submissions of the same and of different games, each game counted exactly once; an
// instance killed mid-verification leaves nothing half-written, and another finishes its work.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/server/game_maker.h"
#include "tests/server/server_process.h"
#include "tests/server/store_fixture.h"

namespace servertest {
namespace {

// Real server processes over one database. The checks read that database directly, so they do not
// depend on what an instance says about itself.
class ClusterOnPostgres : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!postgresStarted()) GTEST_SKIP() << "no PostgreSQL started for this run";
        // The database outlives a test, and the counts below are of whole tables, so each test has
        // to start from empty ones.
        emptyPostgres();
    }
    // Starts one more server on the shared database, with rate limits too high to matter here. The
    // fixture owns it; the returned pointer stays valid when the vector grows, because the vector
    // holds unique_ptrs and only those move.
    ServerProcess* instance(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--database", postgresConnection(), "--address-rate",
                                         "1000000",    "--player-rate",      "1000000"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string log = folder_.path() + "/instance" + std::to_string(servers_.size()) + ".log";
        servers_.push_back(std::make_unique<ServerProcess>(args, log));
        return servers_.back().get();
    }
    static httplib::Headers bearer(const std::string& token) {
        return {{"Authorization", "Bearer " + token}};
    }
    std::string newPlayer(ServerProcess* s) {
        auto r = s->client().Post("/v1/players", "", "application/json");
        return nlohmann::json::parse(r->body)["token"];
    }
    std::string startGame(ServerProcess* s, const std::string& token, int level) {
        nlohmann::json terms = {{"level", level}, {"humanColor", "white"}, {"timeLimitMinutes", 0}};
        auto r = s->client().Post("/v1/games", bearer(token), terms.dump(), "application/json");
        return nlohmann::json::parse(r->body)["session"];
    }
    // Opens a connection of its own for each query and reads the first column of the first row.
    // The query has to give at least one row with a number in it, otherwise at() or stoll throws.
    int64_t count(const std::string& sql) {
        return std::stoll(server::openPostgres(postgresConnection())->run(sql).at(0).at(0));
    }

    // Declared before servers_ and therefore destroyed after them, so the processes go before the
    // folder that holds their logs.
    testsupport::TempFolder folder_{"passant-cluster"};
    std::vector<std::unique_ptr<ServerProcess>> servers_;
};

TEST_F(ClusterOnPostgres, ParallelSubmissionsOverTwoInstancesCountEachGameOnce) {
    std::vector<ServerProcess*> instances = {instance(), instance()};
    // Won and lost games at levels 1 and 2, each session sent four times, to both instances.
    std::vector<std::string> records;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        GamePlan plan;
        // Seeds 1 to 4 give levels 2, 1, 2, 1. The first two are played by the deep searcher, the
        // last two by a random mover.
        plan.level = 1 + seed % 2;
        plan.seed = seed;
        plan.person = seed <= 2 ? Person::Deep : Person::Random;
        records.push_back(server::recordJson(playGame(plan).record).dump());
    }
    struct Submission {
        int instance;
        std::string token, session, body;
    };
    std::vector<Submission> submissions;
    // 60 games sent four times each, 240 submissions in all, of which 60 must be counted and 180
    // refused.
    constexpr int kPlayers = 10, kGamesEach = 6, kCopies = 4;
    for (int p = 0; p < kPlayers; ++p) {
        std::string token = newPlayer(instances[p % 2]);
        for (int g = 0; g < kGamesEach; ++g) {
            int which = (p + g) % 4;
            // The session's level has to be that of the record sent for it: record 0 was made with
            // seed 1 at level 2, and 1 + (0 + 1) % 2 is 2 as well. A change to the levels above
            // must be made here too. The copies c of one game then alternate between the
            // instances, two to each.
            std::string session = startGame(instances[g % 2], token, 1 + (which + 1) % 2);
            for (int c = 0; c < kCopies; ++c)
                submissions.push_back({(p + g + c) % 2, token, session, records[which]});
        }
    }
    std::atomic<std::size_t> next{0};
    std::atomic<int> counted{0}, refusedAsRepeat{0}, other{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < 16; ++t) {
        // Capturing by reference works because all threads are joined before the variables go.
        // Each thread has its own pair of clients.
        senders.emplace_back([&]() {
            httplib::Client clients[2] = {instances[0]->client(), instances[1]->client()};
            // The atomic next++ gives each index to exactly one thread. Copies of a game stand
            // next to each other in the list, so they tend to be in flight at the same moment, on
            // both instances.
            for (std::size_t i; (i = next++) < submissions.size();) {
                const Submission& s = submissions[i];
                auto r = clients[s.instance].Post("/v1/games/" + s.session + "/record",
                                                  bearer(s.token), s.body, "application/json");
                // No answer at all becomes -1 and is counted under other, so a dropped connection
                // fails the test and is not taken for a repeat.
                int status = r ? r->status : -1;
                (status == 200 ? counted : status == 409 ? refusedAsRepeat : other)++;
            }
        });
    }
    for (std::thread& t : senders) t.join();
    const int games = kPlayers * kGamesEach;
    EXPECT_EQ(counted.load(), games);
    EXPECT_EQ(refusedAsRepeat.load(), games * (kCopies - 1));
    EXPECT_EQ(other.load(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM counted_games"), games);
    EXPECT_EQ(count("SELECT COUNT(*) FROM verification_queue"), 0);
    // The standings agree with the games counted: every session played, every win once.
    EXPECT_EQ(count("SELECT SUM(played) FROM standings WHERE period = 'all'"), games);
    EXPECT_EQ(count("SELECT SUM(won) FROM standings WHERE period = 'all'"),
              count("SELECT COUNT(*) FROM counted_games WHERE outcome = 'won'"));
    // The rows of other periods are the weekly ones. A win is added to both kinds, so each must
    // add up to the games won.
    EXPECT_EQ(count("SELECT SUM(won) FROM standings WHERE period <> 'all'"),
              count("SELECT COUNT(*) FROM counted_games WHERE outcome = 'won'"));
}

// The kill must fall between the queueing of the record and the end of its verification. If the
// replay finished first, the queue would already be empty and the checks after the kill would
// fail.
TEST_F(ClusterOnPostgres, AnInstanceKilledMidVerificationLeavesItsRecordToAnother) {
    // A long game at "Master" with deep searches, so that its verification takes a while.
    GamePlan plan;
    plan.level = 5;
    plan.person = Person::Deep;
    plan.computerNodes = 12000;
    plan.personNodes = 12000;
    std::string record = server::recordJson(playGame(plan).record).dump();

    ServerProcess* doomed = instance({"--lease-ms", "1500"});
    std::string token = newPlayer(doomed);
    std::string session = startGame(doomed, token, 5);
    // The request blocks until the server answers, so it runs in a thread of its own. Its result
    // is ignored, since the server is killed under it.
    std::thread sender([&]() {
        doomed->client().Post("/v1/games/" + session + "/record", bearer(token), record,
                              "application/json");
    });
    // Killed as soon as the record is queued, while it is being replayed.
    for (int i = 0; i < 400 && count("SELECT COUNT(*) FROM verification_queue") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // The kill comes before the join: the sender is waiting for an answer from this process, and
    // the end of the process releases it.
    doomed->killNow();
    sender.join();
    // The record outlived the process, and neither the counted game nor the win was written
    // without the other.
    EXPECT_EQ(count("SELECT COUNT(*) FROM verification_queue"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM counted_games"), 0);
    EXPECT_EQ(count("SELECT won FROM standings WHERE period = 'all'"), 0);

    // The new instance gets no request from the test. It has to find the queued record by itself
    // once the dead instance's lease is over, which the short times here keep brief.
    instance({"--lease-ms", "1500", "--worker-interval-ms", "100"});
    for (int i = 0; i < 1200 && count("SELECT COUNT(*) FROM counted_games") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(count("SELECT COUNT(*) FROM counted_games"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM verification_queue"), 0);
    // Still 1: the takeover adds the win but does not count the start of the game again.
    EXPECT_EQ(count("SELECT played FROM standings WHERE period = 'all'"), 1);
    EXPECT_EQ(count("SELECT won FROM standings WHERE period = 'all'"), 1);
}

}  // namespace
}  // namespace servertest
