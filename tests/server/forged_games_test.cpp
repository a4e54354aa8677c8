// Records that are not what was played, or not the submitter's to send: each refused with its
// reason, and nothing counted.
#include <functional>

#include "tests/server/service_fixture.h"

namespace servertest {
namespace {

// A honest game of the person losing at level 2 (moves 1, 3, ... are the person's), and one at
// level 4 that the person wins.
GamePlan lostAtLevel2() {
    // The defaults of GamePlan do the rest: a random mover as White with no time limit, so
    // clockUsedMs stays 0. The forgeries below count on this seed ending 0-1 by checkmate after
    // more than nine plies.
    GamePlan p;
    p.level = 2;
    p.seed = 1;
    return p;
}
// The person moves at even plies, so an odd stopAfterPlies makes the computer's flag fall. With 11
// the person has made six moves at 2000 ms and the computer five at 500 ms; the computer's clock
// is then set to 0, so the clocks together used 12000 + 300000 = 312000 ms.
GamePlan timedAtLevel1(int stopAfterPlies) {
    GamePlan p;
    p.level = 1;
    p.seed = 2;
    p.timeLimitMinutes = 5;
    p.stopAfterPlies = stopAfterPlies;
    return p;
}
// Above level 3 playGame records a node count for a computer move instead of a generator state, so
// the forgeries about nodes need this game. The person's search begins at ply 6, after three
// random moves.
GamePlan wonAtLevel4() {
    GamePlan p;
    p.level = 4;
    p.person = Person::Deep;
    p.seed = 1;
    return p;
}

// Another legal move of the side to move before ply `ply` of the record.
std::string otherMoveAt(const server::GameRecord& record, std::size_t ply) {
    // The moves before ply are replayed from the record itself, so they must still be legal:
    // legalMove's result is dereferenced unchecked. ply must also be less than the number of
    // moves.
    server::ReplayedGame game;
    for (std::size_t i = 0; i < ply; ++i)
        game.play(*game.legalMove(record.moves[i].move, record.humanWhite));
    // Moves are compared as the record writes them, from the person's colour, and the first legal
    // one with another text is taken.
    for (const Move& m : game.legalMoves()) {
        std::string text = game.moveText(m, record.humanWhite);
        if (text != record.moves[ply].move) return text;
    }
    return "";
}

// One row of the table: a plan to play honestly, one change to its record, and the refusal
// expected. The change is made in place on a record played anew, so rows don't affect one another.
struct Forgery {
    const char* name;
    GamePlan game;
    std::function<void(server::GameRecord*)> change;
    int64_t waitMs;  // between the start and the submission, past the clocks' own time
    int status;
    const char* reason;  // a part of the answer's reason
};

// The code counts moves from 0 and the reasons from 1, so a change to moves[2] is refused as move
// 3. Even indexes are the person's moves, odd ones the computer's. For the clock that goes up,
// moves[4] is the person's third move: its honest reading is 294000 after 296000 at moves[2], and
// 299999 is above both.
const Forgery kForgeries[] = {
    {"an illegal move", lostAtLevel2(), [](server::GameRecord* r) { r->moves[2].move = "e2e5"; },
     1000, 422, "move 3 (e2e5) is not a legal move"},
    {"a move of the other side's piece", lostAtLevel2(),
     [](server::GameRecord* r) { r->moves[0].move = "e7e5"; }, 1000, 422, "not a legal move"},
    {"a wrong result", lostAtLevel2(), [](server::GameRecord* r) { r->result = "1-0"; }, 1000, 422,
     "the rules end this game 0-1 by checkmate"},
    {"a wrong reason", lostAtLevel2(), [](server::GameRecord* r) { r->reason = "stalemate"; }, 1000,
     422, "the rules end this game 0-1 by checkmate"},
    {"a game that is not over", lostAtLevel2(), [](server::GameRecord* r) { r->moves.resize(9); },
     1000, 422, "the game is not over by the rules"},
    {"a move after the mate", lostAtLevel2(),
     [](server::GameRecord* r) { r->moves.push_back(r->moves[0]); }, 1000, 422,
     "comes after the game was over"},
    {"a computer move it would not play", lostAtLevel2(),
     [](server::GameRecord* r) { r->moves[5].move = otherMoveAt(*r, 5); }, 1000, 422,
     "move 6 (" /* the rest names the move */},
    {"another computer move on the first reply", lostAtLevel2(),
     [](server::GameRecord* r) { r->moves[1].move = otherMoveAt(*r, 1); }, 1000, 422,
     "is not the move the computer plays"},
    {"a deep computer move it would not play", wonAtLevel4(),
     [](server::GameRecord* r) { r->moves[7].move = otherMoveAt(*r, 7); }, 1000, 422,
     "is not the move the computer plays"},
    {"a computer move without its generator state", lostAtLevel2(),
     [](server::GameRecord* r) { r->moves[3].rng.reset(); }, 1000, 422, "has no \"rng\""},
    {"a deep computer move without its node count", wonAtLevel4(),
     [](server::GameRecord* r) { r->moves[3].nodes.reset(); }, 1000, 422, "has no \"nodes\""},
    {"a deep search beyond any level's", wonAtLevel4(),
     [](server::GameRecord* r) { r->moves[3].nodes = 50'000'000; }, 1000, 422,
     "claims more nodes than the level searches"},
    {"a person's move with a search", lostAtLevel2(),
     [](server::GameRecord* r) { r->moves[2].rng = 5; }, 1000, 422, "carries a search"},
    {"another level than the session's", lostAtLevel2(),
     [](server::GameRecord* r) { r->level = 3; }, 1000, 422, "level is not the session's"},
    {"another colour than the session's", lostAtLevel2(),
     [](server::GameRecord* r) { r->humanWhite = false; }, 1000, 422,
     "colour is not the session's"},
    {"clocks faster than real time", timedAtLevel1(11), [](server::GameRecord*) {}, -60000, 422,
     "the clocks ran faster than the time since the game started"},
    {"a flag fall that did not happen", timedAtLevel1(11),
     [](server::GameRecord* r) {
         // The record still claims a fallen flag, which takes five minutes of one clock, while the
         // test lets only 312000 - 290000 = 22000 ms pass.
         for (auto& m : r->moves) m.clockMs = 299000;  // a second a move: the flag is far away
     },
     -290000, 422, "the clocks ran faster"},
    {"a clock that goes up", timedAtLevel1(11),
     [](server::GameRecord* r) { r->moves[4].clockMs = 299999; }, 1000, 422, "move 5 (" /* ... */},
    {"a move made after its flag fell", timedAtLevel1(11),
     [](server::GameRecord* r) { r->moves[4].clockMs = 0; }, 1000, 422, "after its flag fell"},
    {"a flag fall in an untimed game", lostAtLevel2(),
     [](server::GameRecord* r) {
         // Nine plies stop short of the mate, and the result stays 0-1. With no time limit there
         // is no flag to fall, so the answer is the one for an unfinished game.
         r->moves.resize(9);
         r->reason = "time";
     },
     1000, 422, "the game is not over by the rules"},
    {"clock readings in an untimed game", lostAtLevel2(),
     [](server::GameRecord* r) { r->moves[0].clockMs = 1000; }, 1000, 422,
     "has a clock in an untimed game"},
};

// Each forgery gets a new player and session, so the counts checked inside the loop belong to that
// forgery alone.
TEST_P(ServiceTest, ForgedRecordsAreRefusedWithTheirReasonAndCountNothing) {
    for (const Forgery& f : kForgeries) {
        SCOPED_TRACE(f.name);
        PlayedGame game = playGame(f.game);
        f.change(&game.record);
        std::string token = newPlayer();
        // The session is opened from the plan, not from the changed record; that is what makes a
        // forged level or colour disagree with it.
        std::string session =
            startGame(token, f.game.level, f.game.humanWhite, f.game.timeLimitMinutes);
        // Moves the test's clock on. An untimed game used 0 ms, so just the wait passes; for the
        // timed one a wait of -60000 still moves it forward, by 252000 ms.
        now_ += game.clockUsedMs + f.waitMs;

        server::Answer answer = submit(token, session, game.record);
        EXPECT_EQ(answer.status, f.status) << answer.body.dump();
        // A missing reason reads as empty text, in which the expected part isn't found, so the
        // check fails as it should.
        EXPECT_NE(answer.body.value("reason", "").find(f.reason), std::string::npos)
            << answer.body.dump();
        // The pair is games played and games won. The start has already counted the game as
        // played, and the refusal neither adds a win nor takes that back.
        EXPECT_EQ(counts(token, f.game.level), std::make_pair(1L, 0L));
    }
    // Checked once after the loop, so a row left by any of the forgeries shows up here.
    EXPECT_EQ(rowsIn("counted_games"), 0);
    EXPECT_EQ(rowsIn("verification_queue"), 0);
}

// The refused submissions come first, so the 200 that follows also shows that none of them used up
// the owner's session.
TEST_P(ServiceTest, ASessionCountsOnceAndOnlyForItsPlayer) {
    PlayedGame won = playGame(wonAtLevel4());
    std::string owner = newPlayer();
    std::string other = newPlayer();
    std::string session = startGame(owner, 4);
    now_ += 1000;

    server::Answer foreign = submit(other, session, won.record);
    EXPECT_EQ(foreign.status, 403) << foreign.body.dump();
    EXPECT_EQ(counts(other, 4), std::make_pair(0L, 0L));
    // The owner's one played game comes from startGame; the other player's attempt changed neither
    // player's counts.
    EXPECT_EQ(counts(owner, 4), std::make_pair(1L, 0L));

    EXPECT_EQ(submit(owner, "0123456789abcdef", won.record).status, 404);
    EXPECT_EQ(submit("", session, won.record).status, 401);
    // The secret's last digit changed (to another one, whatever it was).
    std::string forgedToken = owner;
    // A last digit of 0 becomes 1 and any other becomes 0, so the token always differs: one ending
    // in 7 now ends in 0.
    forgedToken.back() = forgedToken.back() == '0' ? '1' : '0';
    EXPECT_EQ(submit(forgedToken, session, won.record).status, 401);

    EXPECT_EQ(submit(owner, session, won.record).status, 200);
    // The same record once more: the session is spent, and the win below stays at one.
    server::Answer again = submit(owner, session, won.record);
    EXPECT_EQ(again.status, 409) << again.body.dump();
    EXPECT_EQ(counts(owner, 4), std::make_pair(1L, 1L));
}

TEST_P(ServiceTest, ARefusedRecordLeavesTheSessionOpenForTheTrueOne) {
    PlayedGame lost = playGame(lostAtLevel2());
    std::string token = newPlayer();
    std::string session = startGame(token, 2);
    // A copy, because the true record is submitted to the same session afterwards.
    server::GameRecord claimed = lost.record;
    claimed.result = "1-0";
    EXPECT_EQ(submit(token, session, claimed).status, 422);
    server::Answer answer = submit(token, session, lost.record);
    EXPECT_EQ(answer.status, 200) << answer.body.dump();
    // A loss leaves the counts as they were after the start, so it is the outcome that shows the
    // record was taken.
    EXPECT_EQ(answer.body["outcome"], "lost");
    EXPECT_EQ(counts(token, 2), std::make_pair(1L, 0L));
}

}  // namespace
}  // namespace servertest
