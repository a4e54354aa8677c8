/*
 * Checks the move search: which move it picks, what score it backs up, and that it leaves the
 * position alone. bestMove goes from a position to a single move, while bestMoveHelper searches a
 * given list of moves and reports an index into that list with its score. Scores have one sign for
 * both sides: Team 1 wants them high and Team 2 low. At depth 0 the helper draws among near-best
 * moves with the shared random source, whereas deeper searches must give the same answer when
 * repeated.
 */
#include "rules/search.h"

#include <algorithm>
#include <cstring>

#include "rules/execute.h"
#include "rules/movegen.h"
#include "rules_helpers.h"

namespace {

class Search : public RulesTest {};

// A null move means that the side has no legal move, be it mate or stalemate, and becomes "none".
// Otherwise the caller owns the move and must release it, which is done after its name has been
// copied.
std::string bestName(const FenPosition& p, int depth, int level) {
    Move* move = bestMove(&p.board, p.team, &p.previousMove, depth, level);
    if (move == nullptr) return "none";
    std::string name = moveName(move);
    destroyMove(move);
    return name;
}

// The backed-up score of the whole list at depth.
int32_t searchScore(const FenPosition& p, int depth, int level) {
    MoveSet* moves = getLegalMoves(&p.board, p.team, &p.previousMove, level);
    // The score is copied out before the result and the move list are released, as both belong to
    // the caller.
    SearchResult* result = bestMoveHelper(&p.board, p.team, depth, moves, &p.previousMove, level);
    int32_t score = result->score;
    delete result;
    destroyMoveSet(moves);
    return score;
}

}  // namespace

TEST_F(Search, ChosenMoves) {
    struct Case {
        const char* name;
        const char* fen;
        int depth;
        const char* move;
    };
    // In the "only move" cases the c1 rook checks the king along the first rank and the b2 rook
    // covers a2 and b1, so taking on b2 is all that is left.
    const Case cases[] = {
        {"checkmated side", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -", 1, "none"},
        {"stalemated side", "7k/5Q2/6K1/8/8/8/8/8 b - -", 2, "none"},
        {"only move, depth 1", "k7/8/8/8/8/8/1r6/K1r5 w - -", 1, "A1B2"},
        {"only move, depth 3", "k7/8/8/8/8/8/1r6/K1r5 w - -", 3, "A1B2"},
        {"team 1 mates in one", "6k1/5ppp/8/8/8/8/8/R5K1 w - -", 1, "A1A8"},
        {"team 2 mates in one", "r5k1/8/8/8/8/8/5PPP/6K1 b - -", 1, "A8A1"},
        {"team 2 mates in one, deeper", "r5k1/8/8/8/8/8/5PPP/6K1 b - -", 2, "A8A1"},
    };
    for (const Case& c : cases) {
        FenPosition p = fromFen(c.fen);
        EXPECT_EQ(bestName(p, c.depth, 1), c.move) << c.name;
    }
}

TEST_F(Search, MateAndStalemateScores) {
    // The sign tells who wins, not whether the side to move does: 50000 when Team 1 mates, -50000
    // when Team 2 does.
    EXPECT_EQ(searchScore(fromFen("6k1/5ppp/8/8/8/8/8/R5K1 w - -"), 1, 1), 50000);
    EXPECT_EQ(searchScore(fromFen("r5k1/8/8/8/8/8/5PPP/6K1 b - -"), 1, 2), -50000);
    // The mate score is the same whatever the depth at which it is found.
    EXPECT_EQ(searchScore(fromFen("r5k1/8/8/8/8/8/5PPP/6K1 b - -"), 2, 2), -50000);

    // Qg6 would stalemate; searched alone it scores 0.
    FenPosition p = fromFen("7k/8/5K2/8/8/8/8/6Q1 w - -");
    MoveSet* moves = getLegalMoves(&p.board, p.team, &p.previousMove, 1);
    int stalemating = -1;
    for (int i = 0; i < moves->count; ++i) {
        if (moveName(getMove(moves, i)) == "G1G6") stalemating = i;
    }
    // Stops here if the move was not found, since -1 must not be used as a start index below.
    ASSERT_GE(stalemating, 0);
    MoveSet* alone = subMoveSet(moves, stalemating, 1);
    SearchResult* result = bestMoveHelper(&p.board, p.team, 1, alone, &p.previousMove, 1);
    // The stalemate counts as level although Team 1 is a queen ahead.
    EXPECT_EQ(result->score, 0);
    // The index counts within the list that was passed in, so it is 0 here wherever the move stood
    // in the full list.
    EXPECT_EQ(result->index, 0);
    delete result;
    // The sub-list borrows its moves from the full list, so just its shell is released; the moves
    // go with the full list on the next line.
    destroyMoveSetShallow(alone);
    destroyMoveSet(moves);
}

TEST_F(Search, TiesKeepTheFirstMoveAndRepeat) {
    // Every first move of the starting position at depth 1: the first best in generator order.
    FenPosition start = startingPosition();
    MoveSet* moves = getLegalMoves(&start.board, TEAM_1, &emptyMove(), 1);
    MoveSet* sub = subMoveSet(moves, 0, moves->count);
    SearchResult* result = bestMoveHelper(&start.board, TEAM_1, 1, sub, &emptyMove(), 1);
    // Works out by hand the score of each move that comes before the chosen one. Each must be
    // strictly worse: an equal one would mean that a tie went to the later move.
    for (int i = 0; i < result->index; ++i) {
        Board after = start.board;
        executeMove(&after, getMove(moves, i), &emptyMove());
        resetCastlingRights();
        MoveSet* replies = getLegalMoves(&after, TEAM_2, getMove(moves, i), 1);
        // Team 2 replies with the lowest score, so the minimum starts from the value that is worst
        // for it.
        int32_t worst = WORST_FOR_TEAM_2;
        for (int j = 0; j < replies->count; ++j)
            worst = std::min(worst, getMove(replies, j)->score);
        EXPECT_LT(worst, result->score) << moveName(getMove(moves, i));
        destroyMoveSet(replies);
    }
    delete result;
    destroyMoveSetShallow(sub);
    destroyMoveSet(moves);

    for (int level = 1; level <= 3; ++level) {
        // The random source is not seeded again between the two runs, so a difference would show
        // chance reaching the chosen move.
        std::string first = bestName(start, 2, level);
        EXPECT_EQ(bestName(start, 2, level), first);
    }
}

TEST_F(Search, LeavesBoardAndFlagsAsTheyWere) {
    // The last position has just two of the four rights, so putting back a default of all
    // castlings would be noticed.
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq -",
        "r3k2r/8/8/8/8/8/8/R3K2R w Kq -",
    };
    for (const char* fen : fens) {
        FenPosition p = fromFen(fen);
        restoreCastlingRights(p.castling);
        Board before = p.board;
        Move* move = bestMove(&p.board, p.team, &p.previousMove, 2, 2);
        ASSERT_NE(move, nullptr);
        destroyMove(move);
        EXPECT_EQ(std::memcmp(p.board.squares, before.squares, 64), 0) << fen;
        EXPECT_TRUE(sameRights(saveCastlingRights(), p.castling)) << fen;
    }
}

TEST_F(Search, LeafPicksAmongTheNearBestMoves) {
    MoveSet* moves = newMoveSet();
    const int32_t scores[] = {10, 45, 30, 50, 25, 31};
    // Six copies of one pawn step that differ in score alone, so the score is what decides the
    // pick.
    for (int32_t score : scores) addMove(moves, PAWN, 1, 0, 2, 0, score);
    Board* board = buildNewBoard();
    bool seen[6] = {};
    // A fixed seed makes the 200 draws repeat from run to run, so whether each candidate turns up
    // is not left to luck.
    do_srand48(42);
    for (int round = 0; round < 200; ++round) {
        SearchResult* result = bestMoveHelper(board, TEAM_1, 0, moves, &emptyMove(), 1);
        // The best score is reported even when the draw picks a move with a lower one.
        EXPECT_EQ(result->score, 50);
        seen[result->index] = true;
        delete result;
    }
    // Within 20 of 50: the scores 45, 30, 50 and 31.
    EXPECT_FALSE(seen[0]);
    // The limit is inclusive: 30 is exactly 20 below the best and still takes part, while 25 does
    // not.
    EXPECT_TRUE(seen[1] && seen[2] && seen[3] && seen[5]);
    EXPECT_FALSE(seen[4]);

    SearchResult* low = bestMoveHelper(board, TEAM_2, 0, moves, &emptyMove(), 1);
    EXPECT_EQ(low->score, 10);
    // For Team 2 the window runs upwards from the lowest score: 10, 25 and 30 are within 20 of it,
    // 31 is not.
    EXPECT_TRUE(low->index == 0 || low->index == 4 || low->index == 2);
    delete low;
    destroyBoard(board);
    destroyMoveSet(moves);
}

TEST(RandomSource, SeededSequenceRepeatsAndAbsoluteValue) {
    do_srand48(7);
    long a = do_lrand48(), b = do_lrand48();
    do_srand48(7);
    // The same seed must start the sequence over from its first number.
    EXPECT_EQ(do_lrand48(), a);
    EXPECT_EQ(do_lrand48(), b);
    EXPECT_GE(a, 0);
    EXPECT_EQ(compute_value2(-20), 20);
    EXPECT_EQ(compute_value2(20), 20);
    EXPECT_EQ(compute_value2(0), 0);
}
