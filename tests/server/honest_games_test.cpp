// Honest games at every level, each way a game ends, counted as the game counts them: played when
// the game starts, won when the person won.
#include "tests/server/service_fixture.h"

namespace servertest {
namespace {

// Plays seeded games to a known ending and checks that the service accepts their records and
// counts them. Each row of the table pairs a plan with the ending it must reach and the outcome
// the person gets; the small functions before it build those plans by changing a copy and
// returning it, so they nest. The main test plays a plan, opens a session with the same settings,
// moves the test's clock past the time used, submits the record and compares answer and counts. A
// second test cuts a finished game short to make a flag fall that is only a draw.
struct HonestCase {
    const char* name;
    GamePlan plan;
    const char* ending;   // what the game must have come to, so the table stays honest
    const char* outcome;  // "won", "lost", "drawn"
};

// Leaves the other defaults in place: the person has White, no time limit, and 3000 nodes if it
// searches.
GamePlan plan(int level, Person person, uint32_t seed) {
    GamePlan p;
    p.level = level;
    p.person = person;
    p.seed = seed;
    return p;
}

// stopAfterPlies decides whose flag falls. playGame sets up its board without the colour, so the
// person moves at even plies even as Black: 10 stops on the person's turn, 11 and 21 on the
// computer's.
GamePlan timed(GamePlan p, int stopAfterPlies, bool white = true) {
    p.timeLimitMinutes = 5;
    p.stopAfterPlies = stopAfterPlies;
    p.humanWhite = white;
    return p;
}

// A weaker searching person: games that end in other ways.
GamePlan searching(GamePlan p, uint64_t nodes) {
    // Matters only for Person::Deep, as the other two persons pick a move without searching.
    p.personNodes = nodes;
    return p;
}

// playGame uses the colour only for the record's colour, move texts and result, so a seed gives
// the same moves on the board as it does with White.
GamePlan asBlack(GamePlan p) {
    p.humanWhite = false;
    return p;
}

// The untimed rows' seeds can be looked up with server_find_games, given the same level, person
// and node count: arguments 1 1 2000 try seeds 1 to 2000 at level 1 with the greedy person, which
// takes in 604 and 1480. A seed holds only while both sides choose their moves as they do now; a
// change to the search, the node counts or the order of random draws can end its game another way.
const HonestCase kHonestGames[] = {
    {"level 1 won", plan(1, Person::Deep, 1), "checkmate", "won"},
    {"level 1 lost", plan(1, Person::Random, 1), "checkmate", "lost"},
    {"level 1 stalemate", plan(1, Person::Greedy, 604), "stalemate", "drawn"},
    {"level 1 repetition", plan(1, Person::Greedy, 1), "threefold repetition", "drawn"},
    {"level 1 fifty-move rule", plan(1, Person::Greedy, 1480), "fifty-move rule", "drawn"},
    {"level 1 insufficient material", plan(1, Person::Greedy, 95), "insufficient material",
     "drawn"},
    {"level 1 the person's flag falls", timed(plan(1, Person::Random, 2), 10), "time", "lost"},
    {"level 1 the computer's flag falls", timed(plan(1, Person::Random, 2), 11), "time", "won"},
    {"level 2 won", plan(2, Person::Deep, 1), "checkmate", "won"},
    {"level 2 lost as black", asBlack(plan(2, Person::Random, 1)), "checkmate", "lost"},
    {"level 2 stalemate", plan(2, Person::Greedy, 1057), "stalemate", "drawn"},
    {"level 2 repetition", plan(2, Person::Random, 15), "threefold repetition", "drawn"},
    {"level 2 insufficient material", plan(2, Person::Greedy, 162), "insufficient material",
     "drawn"},
    {"level 2 fifty-move rule", plan(2, Person::Random, 163), "fifty-move rule", "drawn"},
    {"level 2 the computer's flag falls as black", timed(plan(2, Person::Random, 3), 21, false),
     "time", "won"},
    {"level 3 won as black", asBlack(plan(3, Person::Deep, 1)), "checkmate", "won"},
    {"level 3 lost", plan(3, Person::Random, 1), "checkmate", "lost"},
    {"level 3 stalemate", searching(plan(3, Person::Deep, 6), 100), "stalemate", "drawn"},
    {"level 3 repetition", plan(3, Person::Deep, 2), "threefold repetition", "drawn"},
    {"level 3 fifty-move rule", searching(plan(3, Person::Deep, 175), 100), "fifty-move rule",
     "drawn"},
    {"level 3 insufficient material", searching(plan(3, Person::Deep, 19), 100),
     "insufficient material", "drawn"},
    {"level 3 the person's flag falls", timed(plan(3, Person::Random, 4), 14), "time", "lost"},
    {"level 4 won", plan(4, Person::Deep, 1), "checkmate", "won"},
    {"level 4 lost", plan(4, Person::Random, 1), "checkmate", "lost"},
    {"level 4 stalemate", searching(plan(4, Person::Deep, 127), 400), "stalemate", "drawn"},
    {"level 4 repetition", searching(plan(4, Person::Deep, 3), 400), "threefold repetition",
     "drawn"},
    {"level 4 fifty-move rule", searching(plan(4, Person::Deep, 128), 400), "fifty-move rule",
     "drawn"},
    {"level 4 insufficient material", searching(plan(4, Person::Deep, 1), 400),
     "insufficient material", "drawn"},
    {"level 4 the computer's flag falls", timed(plan(4, Person::Random, 5), 15), "time", "won"},
    {"level 5 won as black", asBlack(plan(5, Person::Deep, 1)), "checkmate", "won"},
    {"level 5 lost", searching(plan(5, Person::Deep, 7), 1000), "checkmate", "lost"},
    {"level 5 stalemate", searching(plan(5, Person::Deep, 770), 1000), "stalemate", "drawn"},
    {"level 5 repetition", searching(plan(5, Person::Deep, 23), 1000), "threefold repetition",
     "drawn"},
    {"level 5 fifty-move rule", searching(plan(5, Person::Deep, 33), 1000), "fifty-move rule",
     "drawn"},
    {"level 5 insufficient material", searching(plan(5, Person::Deep, 196), 1000),
     "insufficient material", "drawn"},
    {"level 5 the person's flag falls", timed(plan(5, Person::Random, 6), 12), "time", "lost"},
};

TEST_P(ServiceTest, HonestGamesCountAsTheGameCountsThem) {
    for (const HonestCase& c : kHonestGames) {
        SCOPED_TRACE(c.name);
        PlayedGame game = playGame(c.plan);
        EXPECT_EQ(game.ending, c.ending);
        // A game that ended otherwise would fail the later checks too and say nothing more, so the
        // loop goes on to the next row.
        if (game.ending != c.ending) continue;
        std::string token = newPlayer();
        std::string session =
            startGame(token, c.plan.level, c.plan.humanWhite, c.plan.timeLimitMinutes);
        // Counted as played from the start alone, before any record arrives.
        EXPECT_EQ(counts(token, c.plan.level), std::make_pair(1L, 0L));
        // The service refuses clocks that ran faster than real time. When the person's flag falls
        // after 10 plies, the clocks used 300000 + 5 * 500 = 302500 ms, and 303500 ms pass here.
        now_ += game.clockUsedMs + 1000;

        server::Answer answer = submit(token, session, game.record);
        ASSERT_EQ(answer.status, 200) << answer.body.dump();
        EXPECT_EQ(answer.body["outcome"], c.outcome);
        // A draw counts like a loss here: one game played, none won.
        int64_t won = std::string(c.outcome) == "won" ? 1 : 0;
        EXPECT_EQ(counts(token, c.plan.level), std::make_pair(1L, won));
        EXPECT_EQ(counts(token, c.plan.level, "week"), std::make_pair(1L, won));
        // Other levels stay untouched.
        EXPECT_EQ(counts(token, c.plan.level % 5 + 1), std::make_pair(0L, 0L));
    }
    EXPECT_EQ(rowsIn("verification_queue"), 0);
}

TEST_P(ServiceTest, AFlagFallAgainstASideThatCannotMateIsADraw) {
    // A timed game in which the person is left with a bare king; cut where the computer is to
    // move against it, and its flag falls there.
    GamePlan p = timed(plan(1, Person::Greedy, 604), 100000);
    // The limit of 100000 plies is there only to get clock readings into the record; the game ends
    // by the rules long before it.
    PlayedGame game = playGame(p);
    // The seed is that of the level 1 stalemate row. The clocks draw no random numbers, so the
    // moves are the same as in the untimed game.
    ASSERT_EQ(game.ending, "stalemate");
    server::ReplayedGame replay;
    std::size_t cut = 0;
    // Stops before the last move, since after it the game is over by stalemate and no flag can
    // fall. Later matches overwrite earlier ones, so cut ends as the number of moves up to the
    // latest fitting position.
    for (std::size_t ply = 0; ply + 1 < game.record.moves.size(); ++ply) {
        replay.play(*replay.legalMove(game.record.moves[ply].move, true));
        // The side that just moved is the one that would win on time, so it is its material that
        // counts.
        if (!replay.canMate(opponentOf(replay.teamToMove()))) cut = ply + 1;
    }
    // Zero means that no position fitted, and the rest would test an empty record.
    ASSERT_GT(cut, 0u);
    game.record.moves.resize(cut);
    game.record.reason = "time";
    std::string token = newPlayer();
    std::string session = startGame(token, 1, true, 5);
    // Both five-minute clocks in full and a second more, which is enough wherever the cut falls.
    now_ += 10 * 60000 + 1000;

    // After an even number of moves the person is to move and loses on time, so the false claim is
    // 0-1; after an odd number, say 41, it is the computer's flag and the claim is 1-0.
    game.record.result = cut % 2 == 0 ? "0-1" : "1-0";  // the other side's win is not what happened
    EXPECT_EQ(submit(token, session, game.record).status, 422);
    game.record.result = "1/2-1/2";
    // The same session again: the refusal above left it open.
    server::Answer answer = submit(token, session, game.record);
    ASSERT_EQ(answer.status, 200) << answer.body.dump();
    EXPECT_EQ(answer.body["outcome"], "drawn");
}

// Runs the suite's TEST_P tests once for each store. GoogleTest applies this to all of the suite's
// tests in the program, so a second instantiation elsewhere would run them again.
INSTANTIATE_TEST_SUITE_P(Stores, ServiceTest, ::testing::Values("sqlite", "postgresql"),
                         storeKindName);

}  // namespace
}  // namespace servertest
