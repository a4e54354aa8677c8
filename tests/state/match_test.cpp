// The game model on its own: legal targets, what each kind of move did, undo to the start,
// clocks, results with their reasons, and replaying a record.
#include "state/match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "rules/search.h"
#include "state/computer_player.h"
#include "tests/support/squares.h"

namespace {

using testsupport::sq;

// Takes names in either case, as the lines of moves use "e2" and the tables "E2".
int square(const std::string& name) { return sq(name).index(); }

// Gives the bare kind, without a team's offset. Any letter other than r, n or b, q included, means
// a queen.
int8_t kindOfLetter(char letter) {
    switch (letter) {
        case 'r':
            return ROOK;
        case 'n':
            return KNIGHT;
        case 'b':
            return BISHOP;
        default:
            return QUEEN;
    }
}

// Plays "e2e4 e7e5 ..." (a fifth letter names a promotion); the outcome of the last move.
PlayedMove playLine(Match& match, const std::string& line) {
    std::istringstream in(line);
    std::string move;
    PlayedMove last;
    while (in >> move) {
        // "b7a8n" has five letters and passes KNIGHT; "e2e4" has four and passes 0, no choice of
        // piece.
        int8_t promotion = move.size() == 5 ? kindOfLetter(move[4]) : 0;
        last = match.play(square(move.substr(0, 2)), square(move.substr(2, 2)), promotion);
        // An ASSERT cannot be used in a function that returns a value, so a refused move is
        // reported here and the loop stops, leaving the refused outcome as the result.
        EXPECT_TRUE(last.played) << move << " in " << line;
        if (!last.played) break;
    }
    return last;
}

// The moves of a line as the chess core names them, each legal in turn.
std::vector<Move> movesOfLine(const std::string& line) {
    std::istringstream in(line);
    std::string text;
    std::vector<Move> moves;
    // Works on a position of its own, without a Match, so that the moves can later be handed to
    // playKnownMoves.
    MatchPosition position = matchRules::startingPosition();
    while (in >> text) {
        Move move{};
        int8_t promotion = text.size() == 5 ? kindOfLetter(text[4]) : 0;
        // legalMove fills in the move only for the position as it stands, so each move has to be
        // played before the next is looked up. At the first one refused the list ends short, and
        // the comparisons made with it then fail.
        if (!matchRules::legalMove(position, square(text.substr(0, 2)), square(text.substr(2, 2)),
                                   promotion, &move))
            break;
        matchRules::play(&position, move);
        moves.push_back(move);
    }
    return moves;
}

// The board alone does not settle what may be played next: the side to move, the four lost
// castling rights and the previous move, on which en passant depends, are compared as well.
bool samePosition(const MatchPosition& a, const MatchPosition& b) {
    return std::equal(a.board.squares, a.board.squares + 64, b.board.squares) && a.team == b.team &&
           a.castling.team1KingSideLost == b.castling.team1KingSideLost &&
           a.castling.team1QueenSideLost == b.castling.team1QueenSideLost &&
           a.castling.team2KingSideLost == b.castling.team2KingSideLost &&
           a.castling.team2QueenSideLost == b.castling.team2QueenSideLost &&
           a.previousMove.fromRow == b.previousMove.fromRow &&
           a.previousMove.fromCol == b.previousMove.fromCol &&
           a.previousMove.toRow == b.previousMove.toRow &&
           a.previousMove.toCol == b.previousMove.toCol;
}

// Leaves F1 and G1 empty with Team 1 to move and its king and rook unmoved, so castling on the
// king's side is open.
const char* const kItalian = "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6";
// Walks the pawn from a2 over a4, b5 and a6 to b7, taking three times. Team 1 is to move, and the
// pawn can promote by taking the rook on A8.
const char* const kPromotionRace = "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6";

struct TargetsCase {
    const char* line;
    const char* square;
    std::vector<const char*> targets;
};

class MatchTargets : public ::testing::TestWithParam<TargetsCase> {};

// Both lists are sorted because the order of the targets is no part of what is tested. Comparing
// whole lists also catches a target given twice.
TEST_P(MatchTargets, AreTheLegalMovesOfThePieceOnTheSquare) {
    const TargetsCase& c = GetParam();
    Match match;
    playLine(match, c.line);
    std::vector<int> expected;
    for (const char* name : c.targets) expected.push_back(square(name));
    std::vector<int> got = match.legalTargets(square(c.square));
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
}

// In the king's row E2 and F1 are plain steps and G1 is the castling. In the row with f8b4 the
// bishop checks along B4, C3, D2 and E1, so C3 is the pawn's one square. In the last row D6 is
// empty, but d7d5 has just passed over it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchTargets,
    ::testing::Values(TargetsCase{"", "E2", {"E3", "E4"}}, TargetsCase{"", "G1", {"F3", "H3"}},
                      // Not the side to move's piece; an empty square.
                      TargetsCase{"", "E7", {}}, TargetsCase{"", "E4", {}},
                      // The king may castle on the king side.
                      TargetsCase{kItalian, "E1", {"E2", "F1", "G1"}},
                      // In check, a pawn can only block; a pinned one cannot move; en passant.
                      TargetsCase{"e2e4 e7e5 g1f3 d7d6 f1b5", "C7", {"C6"}},
                      TargetsCase{"e2e4 e7e5 d2d4 f8b4", "C2", {"C3"}},
                      TargetsCase{"e2e4 a7a6 e4e5 d7d5", "E5", {"E6", "D6"}}));

struct OutcomeCase {
    const char* name;
    const char* line;  // played first
    const char* move;  // then this one
    // Holds the team's offset for a piece of Team 2, and 0 when nothing is taken. The moves under
    // test are all Team 1's, so promotedTo is a plain kind.
    int8_t captured;   // the piece taken
    const char* capturedOn;
    const char* rookFrom;  // a castling's rook, "" for none
    const char* rookTo;
    int8_t promotedTo;
    bool check;
    GameStatus status;
};

class MatchOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(MatchOutcome, SaysWhatTheMoveDid) {
    const OutcomeCase& c = GetParam();
    Match match;
    playLine(match, c.line);
    // A copy, taken before the move, since the piece that moved and the side to move are checked
    // against it afterwards.
    const MatchPosition before = match.position();
    PlayedMove out = playLine(match, c.move);
    ASSERT_TRUE(out.played);
    const std::string move = c.move;
    EXPECT_EQ(out.from, square(move.substr(0, 2)));
    EXPECT_EQ(out.to, square(move.substr(2, 2)));
    // The piece as it stood before the move: for a promotion this is the pawn, and promotedTo
    // tells what it became.
    EXPECT_EQ(out.movedPiece, before.board.squares[out.from]);
    EXPECT_EQ(out.captured, c.captured);
    EXPECT_EQ(out.capturedSquare, *c.capturedOn ? square(c.capturedOn) : -1);
    EXPECT_EQ(out.rookFrom, *c.rookFrom ? square(c.rookFrom) : -1);
    EXPECT_EQ(out.rookTo, *c.rookTo ? square(c.rookTo) : -1);
    EXPECT_EQ(out.promotedTo, c.promotedTo);
    EXPECT_EQ(out.check, c.check);
    EXPECT_EQ(out.status, c.status);
    // The board shows it: the moved piece (or what it became) on its target, the taken one gone.
    const int8_t landed = c.promotedTo != 0 ? c.promotedTo : out.movedPiece;
    EXPECT_EQ(match.position().board.squares[out.to], landed);
    EXPECT_EQ(match.position().board.squares[out.from], EMPTY_SQUARE);
    // Only en passant takes a piece away from the target square: e5d6 lands on D6 and must empty
    // D5. For other captures the square now holds the moved piece, which was checked above.
    if (*c.capturedOn && square(c.capturedOn) != out.to) {
        EXPECT_EQ(match.position().board.squares[square(c.capturedOn)], EMPTY_SQUARE);
    }
    if (*c.rookTo) {
        EXPECT_EQ(match.position().board.squares[square(c.rookTo)], ROOK);
    }
    EXPECT_NE(match.position().team, before.team);
}

// A mate reports check as well as its status: d1h5 does both. After c4f7 the king can take the
// bishop, so that check leaves the game in play.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, MatchOutcome,
    ::testing::Values(
        OutcomeCase{"Quiet", "", "e2e4", 0, "", "", "", 0, false, GameStatus::PLAYING},
        OutcomeCase{"Capture", "e2e4 d7d5", "e4d5", PAWN + TEAM_2_OFFSET, "D5", "", "", 0, false,
                    GameStatus::PLAYING},
        OutcomeCase{"EnPassant", "e2e4 a7a6 e4e5 d7d5", "e5d6", PAWN + TEAM_2_OFFSET, "D5", "", "",
                    0, false, GameStatus::PLAYING},
        OutcomeCase{"Castling", kItalian, "e1g1", 0, "", "H1", "F1", 0, false, GameStatus::PLAYING},
        OutcomeCase{"PromotionToAKnightTakingARook", kPromotionRace, "b7a8n", ROOK + TEAM_2_OFFSET,
                    "A8", "", "", KNIGHT, false, GameStatus::PLAYING},
        OutcomeCase{"PromotionToAQueen", kPromotionRace, "b7a8q", ROOK + TEAM_2_OFFSET, "A8", "",
                    "", QUEEN, false, GameStatus::PLAYING},
        OutcomeCase{"Check", "e2e4 f7f6 d2d4 g7g5", "d1h5", 0, "", "", "", 0, true,
                    GameStatus::CHECKMATE},
        OutcomeCase{"CheckNotMate", "e2e4 e7e5 f1c4 b8c6", "c4f7", PAWN + TEAM_2_OFFSET, "F7", "",
                    "", 0, true, GameStatus::PLAYING}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return info.param.name; });

TEST(MatchMove, ThatIsNotLegalChangesNothing) {
    Match match;
    const MatchPosition start = match.position();
    // The four refusals differ: a pawn's step that is too long, a piece of the side not to move,
    // castling through occupied squares, and an empty square. The first pair spells out its type
    // so that the bare braces after it can take the same one.
    for (auto [from, to] : {std::pair{"E2", "E5"}, {"E7", "E5"}, {"E1", "G1"}, {"A3", "A4"}}) {
        EXPECT_FALSE(match.play(square(from), square(to)).played) << from << to;
    }
    EXPECT_TRUE(samePosition(match.position(), start));
    EXPECT_EQ(match.plies(), 0);
    EXPECT_TRUE(match.record().moves.empty());
}

TEST(MatchUndo, TakesEveryKindOfMoveBackToTheStart) {
    Match match(MatchSetup{0, true, 5, 0});
    const MatchPosition start = match.position();
    // seen[n] is the position after n half-moves, with the start at 0. The line has 15 moves,
    // among them a capture, an en passant, a promotion to a rook and a castling by each side.
    std::vector<MatchPosition> seen = {start};
    for (const char* move : {"e2e4", "d7d5", "e4d5", "c7c5", "d5c6", "b8a6", "c6b7", "e7e6",
                             "b7a8r", "g8f6", "g1f3", "f8e7", "f1e2", "e8g8", "e1g1"}) {
        ASSERT_TRUE(playLine(match, move).played) << move;
        seen.push_back(match.position());
        // Runs the clock of the side now to move, so that undo has spent time to give back.
        match.elapse(1000);
    }
    // The kings castled and lost their rights; undo brings each position back in turn.
    EXPECT_TRUE(match.position().castling.team1KingSideLost);
    // Starts one short of the last position: 16 are stored, so the first undo must reach number
    // 14. The size is cast to int because the count has to pass below zero to end the loop.
    for (int ply = static_cast<int>(seen.size()) - 2; ply >= 0; --ply) {
        ASSERT_TRUE(match.undo());
        EXPECT_TRUE(samePosition(match.position(), seen[ply])) << "after undoing to ply " << ply;
        EXPECT_EQ(match.plies(), ply);
        // The start counts as a played position, so there is one more than there are moves.
        EXPECT_EQ(static_cast<int>(match.playedPositions().size()), ply + 1);
    }
    // With no move left, undo reports false and must leave the start as it is.
    EXPECT_FALSE(match.undo());
    EXPECT_TRUE(samePosition(match.position(), start));
    EXPECT_TRUE(match.record().moves.empty());
    // The clocks as they stood before the first move.
    EXPECT_EQ(match.clock().remainingMs(false), 5 * 60000);
    EXPECT_EQ(match.clock().remainingMs(true), 5 * 60000);
}

TEST(MatchUndo, OfAMateLetsTheGameGoOn) {
    Match match;
    playLine(match, "f2f3 e7e5 g2g4 d8h4");
    ASSERT_TRUE(match.result().over);
    ASSERT_TRUE(match.undo());
    EXPECT_FALSE(match.result().over);
    // A finished game offers no targets, so finding some for the queen shows that it is back on D8
    // and that the game runs again.
    EXPECT_FALSE(match.legalTargets(square("D8")).empty());
}

TEST(MatchClock, RunsForTheSideToMoveAndAddsTheIncrement) {
    Match match(MatchSetup{0, true, 1, 2000});
    EXPECT_TRUE(match.clock().runningFor(false));
    // White's clock runs from the start of the game, before a first move is made.
    match.elapse(10000);
    playLine(match, "e2e4");
    // 60 s less 10 s, plus the 2 s increment; now Black's time runs.
    EXPECT_EQ(match.clock().remainingMs(false), 52000);
    // The record keeps the mover's clock with the increment already added.
    EXPECT_EQ(match.record().moves.back().clockMs, 52000);
    EXPECT_TRUE(match.clock().runningFor(true));
    match.elapse(500);
    EXPECT_EQ(match.clock().remainingMs(true), 59500);
    EXPECT_EQ(match.clock().remainingMs(false), 52000);
    // Undo gives Black back the half second and White the time before its move.
    match.undo();
    // Undo goes back to the reading at the instant the move was made, not to when the thinking
    // began: White loses the 2 s increment again, but the 10 s it had used stay used, hence 50000.
    EXPECT_EQ(match.clock().remainingMs(true), 60000);
    EXPECT_EQ(match.clock().remainingMs(false), 50000);
    EXPECT_TRUE(match.clock().runningFor(false));
}

TEST(MatchClock, UntimedNeverRunsOut) {
    Match match;
    EXPECT_FALSE(match.clock().timed());
    // A whole day passes, and the LL suffix makes the product a 64-bit one. An untimed game
    // records -1 for the clock, which cannot be taken for a reading of zero.
    match.elapse(24 * 3600 * 1000LL);
    playLine(match, "e2e4");
    EXPECT_FALSE(match.result().over);
    EXPECT_EQ(match.record().moves.back().clockMs, -1);
}

// A side's clock ticked by a screen, running or not: never below zero, and zero is a flag fall.
TEST(MatchClock, TickedForOneSideStopsAtZero) {
    struct Case {
        int64_t reading, ms, after;
        bool atZero;
    };
    for (const Case& c :
         {Case{5000, 1000, 4000, false}, Case{1000, 1000, 0, true}, Case{400, 1000, 0, true},
          Case{0, 1000, 0, true}, Case{-60000, 1000, 0, true}}) {
        MatchClock clock(5 * 60000);
        clock.set(true, c.reading);
        // The return value says whether the clock stands at zero after the tick. With 400 ms left
        // a tick of 1000 would give -600, which is held at 0; a reading already below zero is
        // brought up to 0 as well.
        EXPECT_EQ(clock.elapseFor(true, c.ms), c.atZero) << c.reading;
        EXPECT_EQ(clock.remainingMs(true), c.after) << c.reading;
        // Ticking one side must leave the other's five minutes alone.
        EXPECT_EQ(clock.remainingMs(false), 5 * 60000) << c.reading;
    }
}

struct ResultCase {
    const char* name;
    const char* line;
    int64_t elapseMs;  // then this much time on the running clock
    // The winning team, or -1 for a draw.
    int winner;
    EndReason reason;
};

class MatchResults : public ::testing::TestWithParam<ResultCase> {};

TEST_P(MatchResults, EndTheGameWithTheirReason) {
    const ResultCase& c = GetParam();
    Match match(MatchSetup{0, true, 5, 0});
    playLine(match, c.line);
    // The time runs for whoever is to move after the line. With both kings able to be mated that
    // side loses: after e2e4 e7e5 it is Team 1, so Team 2 wins.
    if (c.elapseMs > 0) match.elapse(c.elapseMs);
    ASSERT_TRUE(match.result().over);
    EXPECT_EQ(match.result().winner, c.winner);
    EXPECT_EQ(match.result().reason, c.reason);
    // Over is over: no targets, no moves, no time running.
    EXPECT_TRUE(match.legalTargets(square("E2")).empty());
    EXPECT_FALSE(match.play(square("A2"), square("A3")).played);
    EXPECT_FALSE(match.clock().runningFor(false) || match.clock().runningFor(true));

    // The same moves known to be legal (a saved game checked as it was read) end the same way.
    Match known(MatchSetup{0, true, 5, 0});
    // Plays the same line by the second way into the model. Everything derived from the moves has
    // to agree: the result, the position, the keys and quiet counts of the positions played, and
    // the recorded moves.
    known.playKnownMoves(movesOfLine(c.line));
    // The clock gets the same time after the last move, or the endings by time would not be
    // reached.
    if (c.elapseMs > 0) known.elapse(c.elapseMs);
    EXPECT_EQ(known.result().winner, c.winner);
    EXPECT_EQ(known.result().reason, c.reason);
    EXPECT_TRUE(samePosition(known.position(), match.position()));
    ASSERT_EQ(known.playedPositions().size(), match.playedPositions().size());
    for (std::size_t i = 0; i < match.playedPositions().size(); ++i) {
        EXPECT_TRUE(known.playedPositions()[i].key == match.playedPositions()[i].key) << i;
        EXPECT_EQ(known.playedPositions()[i].quietPlies, match.playedPositions()[i].quietPlies)
            << i;
    }
    ASSERT_EQ(known.record().moves.size(), match.record().moves.size());
    for (std::size_t i = 0; i < match.record().moves.size(); ++i)
        EXPECT_EQ(known.record().moves[i].move, match.record().moves[i].move) << i;
    // And over is over there too.
    EXPECT_FALSE(known.play(square("A2"), square("A3")).played);
}

// The repetition ends at its eighth half-move, when the start position stands for the third time,
// after 0, 4 and 8. The fifty-move line is 100 half-moves by knights alone. The line for
// insufficient material ends as White's bare king takes the last pawn on c7, leaving Black a king
// and a knight. In the stalemate, Team 2 has no move and is not in check.
INSTANTIATE_TEST_SUITE_P(
    EveryEnd, MatchResults,
    ::testing::Values(
        ResultCase{"FoolsMate", "f2f3 e7e5 g2g4 d8h4", 0, TEAM_2, EndReason::Checkmate},
        ResultCase{"Stalemate",
                   "e2e3 a7a5 d1h5 a8a6 h5a5 h7h5 h2h4 a6h6 a5c7 f7f6 c7d7 e8f7 d7b7 d8d3 b7b8 "
                   "d3h7 b8c8 f7g6 c8e6",
                   0, -1, EndReason::Stalemate},
        ResultCase{"Repetition", "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", 0, -1,
                   EndReason::Repetition},
        ResultCase{"FlagFall", "e2e4 e7e5", 5 * 60000, TEAM_2, EndReason::Time},
        // Black's flag falls, but White's bare king cannot mate: a draw.
        ResultCase{"FlagFallAgainstTooLittle",
                   "g1h3 g8f6 h3g5 f6h5 g5f7 e8f7 b1a3 f7f6 a3b5 f6e6 b5a7 a8a7 a1b1 a7a2 h1g1 "
                   "a2b2 b1b2 e6f6 b2b7 c8b7 g1h1 b7g2 f1g2 d8e8 h1g1 f6g6 g2c6 g6f7 g1g7 h5g7 "
                   "c6d7 b8d7 c1b2 f7g6 b2g7 f8g7 d1c1 h8g8 e1d1 g7d4 c1b1 d4f2 b1b2 f2h4 b2h8 "
                   "g8h8 d1c1 e8c8 c1b2 h8e8 b2a3 d7e5 a3b2 c8g4 b2b1 g4e2 b1a2 e2h2 a2a1 h2d2 "
                   "a1b2 d2c2 b2c2",
                   5 * 60000, -1, EndReason::Time},
        ResultCase{"InsufficientMaterial",
                   "g1h3 g8f6 h3g5 f6h5 g5f7 e8f7 b1a3 f7f6 a3b5 f6e6 b5a7 a8a7 a1b1 a7a2 h1g1 "
                   "a2b2 b1b2 e6f6 b2b7 c8b7 g1h1 b7g2 f1g2 d8e8 h1g1 f6g6 g2c6 g6f7 g1g7 h5g7 "
                   "c6d7 b8d7 c1b2 f7g6 b2g7 f8g7 d1c1 h8g8 e1d1 g7d4 c1b1 d4f2 b1b2 f2h4 b2h8 "
                   "g8h8 d1c1 e8c8 c1b2 h8e8 b2a3 d7e5 a3b2 c8g4 b2b1 g4e2 b1a2 e2h2 a2a1 h2d2 "
                   "a1b2 d2c2 b2c2 h4e1 c2d1 g6f5 d1e1 e8f8 e1f2 f8d8 f2f1 e5f3 f1g2 f3d4 g2h3 "
                   "d8a8 h3h4 a8a1 h4h5 a1a4 h5h4 d4e2 h4h3 f5g5 h3h2 g5f5 h2h3 e2d4 h3h4 d4b3 "
                   "h4h5 f5e6 h5h6 b3a5 h6h7 e6e5 h7g6 a4a1 g6h7 a1a4 h7h8 a5b7 h8g7 a4e4 g7g8 "
                   "e4d4 g8f7 b7a5 f7e7 d4d7 e7d7 e5f5 d7c7",
                   0, -1, EndReason::InsufficientMaterial},
        ResultCase{"FiftyMoves",
                   "g1h3 b8c6 b1c3 c6b4 h3g5 g8h6 c3d5 b4a6 g5h3 h6g4 d5f4 g4f6 h3g1 a6b8 f4h3 "
                   "f6d5 g1f3 d5b6 h3f4 b8c6 f3g5 c6e5 g5e4 e5c6 f4d5 c6b4 d5c3 b4a6 c3b5 b6d5 "
                   "e4g3 a6c5 g3f5 d5b4 b5d4 c5e6 f5h4 e6g5 h4f3 g5e6 d4f5 e6d4 f3g1 d4b5 f5e3 "
                   "b4c6 e3f5 c6d4 g1f3 d4e6 f5e3 b5d4 f3g5 d4b5 g5f3 e6g5 e3c4 b5d6 c4e5 g5e4 "
                   "e5g4 e4g5 f3g1 d6f5 g1f3 f5d6 g4e5 g5e6 e5g4 d6c4 f3g5 e6c5 g5h3 c5a4 g4e3 "
                   "c4e5 h3g5 a4c5 e3g4 e5g6 g4e3 c5e6 g5f3 g6h4 f3g1 e6d4 e3f5 h4g6 f5e3 d4e6 "
                   "e3f5 e6g5 f5g3 g5e6 g3h5 e6c5 g1h3 c5e4 h3g1 g6e5",
                   0, -1, EndReason::FiftyMoves}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

// A whole game against the computer at each level, replayed from its record alone.
struct ReplayCase {
    int level;
    int timeLimitMinutes;
    bool humanWhite;
};

class MatchReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(MatchReplay, GivesTheSameMovesAndTheSameFinalPosition) {
    const ReplayCase& c = GetParam();
    do_srand48(c.level * 7919);
    Match match(MatchSetup{c.level, c.humanWhite, c.timeLimitMinutes, 1000});
    // The person plays the first legal move of a piece it picks in turn; the computer answers.
    const DeepLimits counted{0, 3000, 0};
    for (int turn = 0; turn < 12 && !match.result().over; ++turn) {
        if (!match.team2ToMove()) {
            bool moved = false;
            for (int from = 0; from < 64 && !moved; ++from) {
                // 37 is odd, so multiplying by it modulo 64 reaches all 64 squares once, in a
                // scattered order. The turn shifts the start: turn 2 tries 22, then 59, then 32.
                // The first square with targets is used, and the turn also picks among them.
                std::vector<int> targets = match.legalTargets((from * 37 + turn * 11) % 64);
                if (targets.empty()) continue;
                moved =
                    match.play((from * 37 + turn * 11) % 64, targets[turn % targets.size()]).played;
            }
            ASSERT_TRUE(moved);
            // The person's move has already passed the turn, so this time comes off the computer's
            // clock.
            match.elapse(1500);
        } else {
            ASSERT_TRUE(match.playComputerMove(counted).played);
        }
    }
    const MatchRecord record = match.record();
    for (std::size_t ply = 0; ply < record.moves.size(); ++ply) {
        const RecordedMove& m = record.moves[ply];
        // Team 1 is the person in these games, whatever colour it is shown in, and moves first;
        // the computer's replies fall on odd indexes.
        const bool computer = ply % 2 == 1;
        EXPECT_EQ(m.rng >= 0, computer && c.level <= 3) << ply;
        EXPECT_EQ(m.nodes >= 0, computer && c.level >= 4) << ply;
        EXPECT_EQ(m.clockMs >= 0, c.timeLimitMinutes > 0) << ply;
    }
    // The generator has moved on; the record alone must bring the computer's choices back.
    do_srand48(1);
    Match again;
    std::string error;
    ASSERT_TRUE(replayRecord(record, &again, &error)) << error << "\n" << recordJson(record);
    EXPECT_TRUE(samePosition(again.position(), match.position()));
    // Equal JSON covers what the position does not: the clocks, the moves as named and the result.
    EXPECT_EQ(recordJson(again.record()), recordJson(record));
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, MatchReplay,
                         ::testing::Values(ReplayCase{1, 0, true}, ReplayCase{2, 5, true},
                                           ReplayCase{3, 0, false}, ReplayCase{4, 15, true},
                                           ReplayCase{5, 0, false}));

TEST(MatchReplay, RefusesARecordWhoseComputerMoveTheSearchDoesNotPlay) {
    do_srand48(5);
    Match match(MatchSetup{2, true, 0, 0});
    playLine(match, "e2e4");
    // At level 2 the move rests on the generator's state kept in the record, which is how the
    // replay can tell that another move was not the computer's choice.
    ASSERT_TRUE(match.playComputerMove().played);
    MatchRecord record = match.record();
    // Another reply of Black's, claimed as the computer's.
    record.moves[1].move = record.moves[1].move == "a7a6" ? "h7h6" : "a7a6";
    Match again;
    std::string error;
    // Both substitutes are legal replies to e2e4, so the refusal comes from the search disagreeing
    // and not from the rules. The error counts half-moves from 1, which makes the computer's first
    // reply number 2.
    EXPECT_FALSE(replayRecord(record, &again, &error));
    EXPECT_NE(error.find("half-move 2"), std::string::npos) << error;
    // Too short to name two squares, so it has to be refused as text.
    record.moves[1].move = "e2";
    EXPECT_FALSE(replayRecord(record, &again, &error));
}

// A replay on another thread asks the computer again from what the record kept: it must choose
// the move it played, and leave the generator the game in play draws on as it was.
TEST(ComputerPlayerAgain, ChoosesTheRecordedMoveWithoutTouchingTheGenerator) {
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        do_srand48(level * 104729);
        Match match(MatchSetup{level, true, 0, 0});
        playLine(match, "e2e4 e7e5 g1f3");
        // The position and the positions played are copied before the computer moves, because
        // chooseAgain must be asked from where the original choice was made.
        const MatchPosition before = match.position();
        const std::vector<PlayedPosition> played = match.playedPositions();
        const PlayedMove inPlay = match.playComputerMove(DeepLimits{0, 2000, 0});
        ASSERT_TRUE(inPlay.played);
        const RecordedMove recorded = match.record().moves.back();

        // A different seed, so that a choice drawn from the shared generator and not from the
        // recorded state would show up as a difference.
        do_srand48(77);
        const uint64_t generator = matchRules::generatorState();
        // A level keeps either the state or the node count and leaves the other negative. The
        // negative one is passed as 0, since casting it to an unsigned type would make a huge
        // number.
        const ComputerChoice again = ComputerPlayer(level).chooseAgain(
            before, played, recorded.rng >= 0 ? static_cast<uint64_t>(recorded.rng) : 0,
            DeepLimits{0, recorded.nodes >= 0 ? static_cast<uint64_t>(recorded.nodes) : 0, 0});
        ASSERT_TRUE(again.found);
        EXPECT_EQ(again.move.piece, inPlay.move.piece);
        EXPECT_EQ(again.move.fromRow, inPlay.move.fromRow);
        EXPECT_EQ(again.move.fromCol, inPlay.move.fromCol);
        EXPECT_EQ(again.move.toRow, inPlay.move.toRow);
        EXPECT_EQ(again.move.toCol, inPlay.move.toCol);
        EXPECT_EQ(again.rng, recorded.rng);
        EXPECT_EQ(again.nodes, recorded.nodes);
        // The choice may use the recorded state, but the shared generator must end exactly where
        // it stood.
        EXPECT_EQ(matchRules::generatorState(), generator);
    }
}

TEST(MatchRecordJson, CarriesTheContractsFields) {
    Match match(MatchSetup{2, false, 5, 0});
    match.elapse(1000);
    playLine(match, "e2e4");
    Move hint{};
    // Asking for a hint between two moves must leave no mark on the record, as the expected text
    // shows.
    EXPECT_TRUE(match.hint(&hint));
    playLine(match, "e7e5");
    // Team 1 has 299000 ms left and is to move, so five minutes are more than enough for its flag
    // to fall.
    match.elapse(5 * 60000);
    // Team 1 was shown in black: its first rank is the eighth.
    EXPECT_EQ(recordJson(match.record()),
              "{\"level\":2,\"humanColor\":\"black\",\"timeLimitMinutes\":5,\"moves\":["
              "{\"move\":\"e7e5\",\"clockMs\":299000},{\"move\":\"e2e4\",\"clockMs\":300000}],"
              "\"result\":\"1-0\",\"reason\":\"time\"}");
}

}  // namespace
