// The boards: the score from verified wins over games played, the minimum number of games before
// a player is ranked, the entries around a player, all time and this week.
#include "state/leaderboard_score.h"
#include "tests/server/service_fixture.h"

namespace servertest {
namespace {

// The fraction is cut off, never rounded: 2/3 gives 6666 and not 6667, 1/7 gives 1428, and 999999
// of 1000000 stays at 9999, so a full 10000 is not reached with a game lost. Zero games played
// gives 0 instead of a division by zero.
TEST(ServerScore, IsWonOverPlayedTimesTenThousandTruncatedInSinglePrecision) {
    struct Case {
        int64_t won, played;
        int32_t score;
    } cases[] = {{1, 3, 3333},    {2, 3, 6666},    {4, 4, 10000},
                 {0, 5, 0},       {0, 0, 0},       {1, 7, 1428},
                 {29, 100, 2900}, {1, 1000000, 0}, {999999, 1000000, 9999}};
    for (const Case& c : cases) {
        EXPECT_EQ(leaderboardScore(c.won, c.played), c.score) << c.won << "/" << c.played;
    }
}

// The argument is milliseconds since 1970. Time 0 is a Thursday, so its week starts three days
// earlier, before the epoch.
TEST(WeekOf, IsTheMondayThatStartsTheWeekInUtc) {
    EXPECT_EQ(server::weekOf(0), "1969-12-29");                  // a Thursday
    EXPECT_EQ(server::weekOf(1799020800000), "2027-01-04");      // Monday 00:00
    EXPECT_EQ(server::weekOf(1799020800000 - 1), "2026-12-28");  // Sunday 23:59:59.999
    // Six days after Monday 00:00 is Sunday 00:00, still in the same week.
    EXPECT_EQ(server::weekOf(1799020800000 + 6 * 86400000), "2027-01-04");
}

class BoardsTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the code
        // below would run with no store behind it.
        if (IsSkipped()) return;
        server::ServiceLimits limits;
        limits.minRankedGames = 3;
        makeService(limits);
        // Played once per test and sent for many sessions and players, which spares a deep search
        // for each win. The service accepts the same moves again as long as the session is a
        // different one.
        won_ = playGame(wonGame()).record;
    }
    static GamePlan wonGame() {
        GamePlan p;
        p.level = 1;
        p.person = Person::Deep;
        return p;
    }
    // A player who starts `played` games at level 1 and wins `won` of them.
    std::string playerWith(const std::string& name, int played, int won) {
        std::string token = newPlayer();
        EXPECT_EQ(service_->rename(caller(token), nlohmann::json({{"name", name}}).dump()).status,
                  200);
        // Every start counts as played, but only the first `won` sessions get a record. The others
        // stay open, so 3 and 1 gives one win in three games, a score of 3333.
        for (int i = 0; i < played; ++i) {
            std::string session = startGame(token, 1);
            if (i < won) {
                EXPECT_EQ(submit(token, session, won_).status, 200);
            }
        }
        return token;
    }
    std::vector<std::string> names(const server::Answer& answer) {
        std::vector<std::string> all;
        for (const auto& e : answer.body["entries"]) all.push_back(e["name"]);
        return all;
    }
    server::GameRecord won_;
};

// The players are created out of score order, so the board's order cannot come from the order of
// insertion. "Two of two" would score 10000 but has fewer than three games and must not appear.
TEST_P(BoardsTest, RanksVerifiedScoresOfPlayersWithEnoughGames) {
    playerWith("Two of three", 3, 2);
    std::string third = playerWith("One of three", 3, 1);
    playerWith("All four", 4, 4);
    std::string newcomer = playerWith("Two of two", 2, 2);

    server::Answer top = service_->board(caller(), "1", "all", "10");
    ASSERT_EQ(top.status, 200) << top.body.dump();
    EXPECT_EQ(names(top), (std::vector<std::string>{"All four", "Two of three", "One of three"}));
    EXPECT_EQ(top.body["entries"][1]["score"], 6666);
    EXPECT_EQ(top.body["entries"][2]["rank"], 3);
    EXPECT_EQ(top.body["minimumGames"], 3);
    EXPECT_EQ(names(service_->board(caller(), "1", "all", "2")),
              (std::vector<std::string>{"All four", "Two of three"}));
    EXPECT_TRUE(service_->board(caller(), "2", "all", "").body["entries"].empty());

    // A reach of 1 asks for one neighbour on each side. This player is last, so only the one above
    // is there.
    server::Answer around = service_->around(caller(third), "1", "all", "1");
    ASSERT_EQ(around.status, 200) << around.body.dump();
    EXPECT_EQ(names(around), (std::vector<std::string>{"Two of three", "One of three"}));
    EXPECT_EQ(around.body["you"]["rank"], 3);
    EXPECT_EQ(around.body["you"]["score"], 3333);

    // Not ranked yet: the player sees their counts, without a rank or neighbours.
    server::Answer unranked = service_->around(caller(newcomer), "1", "all", "");
    EXPECT_TRUE(unranked.body["you"]["rank"].is_null());
    EXPECT_EQ(unranked.body["you"]["won"], 2);
    EXPECT_TRUE(unranked.body["entries"].empty());
    // Never played at that level.
    EXPECT_TRUE(service_->around(caller(newcomer), "5", "all", "").body["you"].is_null());
}

TEST_P(BoardsTest, TheWeeksBoardStartsEmptyEachMonday) {
    playerWith("Last week", 3, 3);
    EXPECT_EQ(names(service_->board(caller(), "1", "week", "")),
              (std::vector<std::string>{"Last week"}));
    // Moves the clock into the next week without touching the stored rows; the board is empty
    // because it looks up another period.
    now_ += 7 * 86400000L;
    EXPECT_TRUE(service_->board(caller(), "1", "week", "").body["entries"].empty());
    std::string token = playerWith("This week", 3, 1);
    EXPECT_EQ(names(service_->board(caller(), "1", "week", "")),
              (std::vector<std::string>{"This week"}));
    EXPECT_EQ(names(service_->board(caller(), "1", "all", "")),
              (std::vector<std::string>{"Last week", "This week"}));
    // First in the week's board while second in the all-time one, since each period ranks by
    // itself.
    EXPECT_EQ(service_->around(caller(token), "1", "week", "").body["you"]["rank"], 1);
}

// The week is fixed when the session starts, not when its record arrives, so a late win lands
// beside the played game it belongs to.
TEST_P(BoardsTest, AGameStartedLastWeekCountsInThatWeek) {
    std::string token = playerWith("Late", 0, 0);
    std::string session = startGame(token, 1);
    now_ += 7 * 86400000L;
    ASSERT_EQ(submit(token, session, won_).status, 200);
    EXPECT_EQ(counts(token, 1, "week"), std::make_pair(0L, 0L));
    // "week" means the week of the test's clock, so it is set back to look at the week of the
    // start.
    now_ -= 7 * 86400000L;
    EXPECT_EQ(counts(token, 1, "week"), std::make_pair(1L, 1L));
}

// An instantiation covers one suite only, so BoardsTest needs its own to run on both stores.
INSTANTIATE_TEST_SUITE_P(Stores, BoardsTest, ::testing::Values("sqlite", "postgresql"),
                         storeKindName);

}  // namespace
}  // namespace servertest
