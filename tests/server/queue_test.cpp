// The verification queue: a record arriving many times at once counts once; a record left by a
// verifier that went away is taken up by another once its lease runs out.
#include <thread>

#include "server/migrations.h"
#include "tests/server/service_fixture.h"

namespace servertest {
namespace {

// The plan shared by the four record tests below; they expect a game played to it to count as a
// win at level 1.
GamePlan wonAtLevel1() {
    GamePlan p;
    p.level = 1;
    p.person = Person::Deep;
    return p;
}

// Twelve threads send one body for one session. Exactly one must be answered 200 and the other
// eleven 409, and the tables must show one game, whichever thread comes first.
TEST_P(ServiceTest, TheSameRecordSentManyTimesAtOnceCountsOnce) {
    PlayedGame won = playGame(wonAtLevel1());
    std::string token = newPlayer();
    std::string session = startGame(token, 1);
    std::string body = server::recordJson(won.record).dump();
    constexpr int kSenders = 12;
    // Sized before the threads start, so each thread writes its own element and the vector never
    // moves. The lambda takes i by value because the loop goes on changing it.
    std::vector<int> statuses(kSenders);
    std::vector<std::thread> senders;
    for (int i = 0; i < kSenders; ++i) {
        senders.emplace_back([&, i]() {
            statuses[i] = service_->submitRecord(caller(token), session, body).status;
        });
    }
    for (std::thread& t : senders) t.join();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 409), kSenders - 1);
    EXPECT_EQ(counts(token, 1), std::make_pair(1L, 1L));
    EXPECT_EQ(rowsIn("counted_games"), 1);
}

TEST_P(ServiceTest, ARecordWhoseVerifierWentAwayIsVerifiedOnceItsLeaseEnds) {
    PlayedGame won = playGame(wonAtLevel1());
    std::string token = newPlayer();
    std::string session = startGame(token, 1);
    // Queued as submitRecord queues it, by an instance that stopped before it verified.
    std::string record = server::recordJson(won.record).dump();
    // Going straight to the store puts the row in the queue without any verification, with a lease
    // that ends leaseMs from now.
    ASSERT_EQ(stores_.store().enqueue(session, record, now_, now_ + limits_.leaseMs),
              server::Enqueued::Queued);
    EXPECT_EQ(submit(token, session, won.record).status, 409);  // still leased
    EXPECT_FALSE(service_->verifyAbandoned());

    // One millisecond past the end of the lease. The service reads now_ through its clock, so no
    // real waiting is needed.
    now_ += limits_.leaseMs + 1;
    EXPECT_TRUE(service_->verifyAbandoned());
    // The first call took the only row, so a second finds nothing and the win stays counted once.
    EXPECT_FALSE(service_->verifyAbandoned());
    EXPECT_EQ(counts(token, 1), std::make_pair(1L, 1L));
    EXPECT_EQ(rowsIn("verification_queue"), 0);
    // The queue row is gone by now, yet the session still refuses another copy of its record.
    EXPECT_EQ(submit(token, session, won.record).status, 409);
}

TEST_P(ServiceTest, AnAbandonedForgeryIsDroppedAndCountsNothing) {
    PlayedGame won = playGame(wonAtLevel1());
    won.record.moves.pop_back();  // the mate taken back: the game is not over
    std::string token = newPlayer();
    std::string session = startGame(token, 1);
    // The lease ends at the current time, so moving the clock by 1 is enough to make the record
    // abandoned.
    stores_.store().enqueue(session, server::recordJson(won.record).dump(), now_, now_);
    now_ += 1;
    // True says that a record was taken up, not that it counted: the counts below show one game
    // played and no win.
    EXPECT_TRUE(service_->verifyAbandoned());
    EXPECT_EQ(rowsIn("verification_queue"), 0);
    EXPECT_EQ(counts(token, 1), std::make_pair(1L, 0L));
}

TEST_P(ServiceTest, WorkersNeverTakeTheSameRecord) {
    PlayedGame won = playGame(wonAtLevel1());
    std::string token = newPlayer();
    constexpr int kRecords = 6;
    for (int i = 0; i < kRecords; ++i) {
        // Each record gets its own session, so the same moves may count six times for one player.
        std::string session = startGame(token, 1);
        stores_.store().enqueue(session, server::recordJson(won.record).dump(), now_, now_);
    }
    now_ += 1;
    std::atomic<int> taken{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        // Each worker goes on until nothing is left to take. A total of 6 over the four shows that
        // no record was taken twice and none was left behind.
        workers.emplace_back([&]() {
            while (service_->verifyAbandoned()) ++taken;
        });
    }
    for (std::thread& t : workers) t.join();
    EXPECT_EQ(taken.load(), kRecords);
    EXPECT_EQ(counts(token, 1), std::make_pair(int64_t{kRecords}, int64_t{kRecords}));
}

TEST_P(ServiceTest, MigrationsApplyOnceWhenInstancesStartTogether) {
    std::vector<std::thread> starts;
    for (int i = 0; i < 4; ++i) {
        // Each thread opens a store of its own on the same database, as separate instances would.
        starts.emplace_back([&]() { server::openStore(stores_.database())->migrate(); });
    }
    for (std::thread& t : starts) t.join();
    EXPECT_EQ(rowsIn("schema_migrations"), static_cast<int64_t>(server::migrations().size()));
}

}  // namespace
}  // namespace servertest
