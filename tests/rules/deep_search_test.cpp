// The "Expert" and "Master" player: it mates a bare king, honours repetitions and the fifty-move
// rule, plays only legal moves, and a search bounded by nodes repeats exactly however it is
// sliced.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "rules/attacks.h"
#include "rules/deep/evaluation.h"
#include "rules/deep/levels.h"
#include "rules/deep/search.h"
#include "rules/fast/position.h"
#include "rules/movegen.h"
#include "rules_helpers.h"

namespace {

// The assignment copies just the Position part that both types share. What DeepRoot adds keeps its
// default until a test sets it, such as the earlier keys.
DeepRoot rootOf(const FenPosition& p) {
    DeepRoot root;
    static_cast<Position&>(root) = p;
    return root;
}

DeepRoot rootOf(const std::string& fen) { return rootOf(fromFen(fen)); }

// Castling needs no special case: its marker stands in toRow, so the two wings still compare as
// different.
bool sameMove(const Move& a, const Move& b) {
    return a.piece == b.piece && a.fromRow == b.fromRow && a.fromCol == b.fromCol &&
           a.toRow == b.toRow && a.toCol == b.toCol;
}

// The move generator reads castling rights from state shared by the whole program, not from the
// board. They are therefore set from the root first and reset afterwards, or the next test would
// inherit them.
bool isLegal(const DeepRoot& root, const Move& move) {
    restoreCastlingRights(root.castling);
    MoveSet* legal = getLegalMoves(&root.board, root.team, &root.previousMove, 1);
    bool found = false;
    for (int i = 0; i < legal->count && !found; ++i) found = sameMove(*getMove(legal, i), move);
    destroyMoveSet(legal);
    resetCastlingRights();
    return found;
}

// Works on a copy, so the root can be used again. The previous move is handed over because an
// en-passant capture can only be recognised with it.
Board after(const DeepRoot& root, const Move& move) {
    Board board = root.board;
    restoreCastlingRights(root.castling);
    executeMove(&board, &move, &root.previousMove);
    resetCastlingRights();
    return board;
}

// A bound in nodes, unlike one in seconds, does not depend on the speed of the machine, so results
// can be compared exactly.
DeepLimits nodes(uint64_t count) {
    DeepLimits limits;
    limits.nodes = count;
    return limits;
}

// The centre lies between two rows and two columns, so distances are doubled to stay whole. D4
// gives 1 + 1 = 2 and a corner 7 + 7 = 14.
int centreDistance(int row, int column) { return std::abs(2 * column - 7) + std::abs(2 * row - 7); }

struct Ending {
    const char* name;
    const char* fen;  // Team 1 to move, with a queen or a rook against a bare king
};

struct MateCase {
    int level;
    Ending ending;
};

class DeepMate : public ::testing::TestWithParam<MateCase> {};

// The level plays Team 1 within its counted bound; the bare king keeps to the centre. The mate
// comes before the fifty-move rule could end the game (no capture or pawn move happens).
TEST_P(DeepMate, ConvertsBeforeTheFiftyMoveRule) {
    const MateCase& c = GetParam();
    FenPosition start = fromFen(c.ending.fen);
    Board board = start.board;
    Move previous = emptyMove();
    std::vector<uint64_t> keys;
    int team = TEAM_1;
    // A hundred half-moves are fifty moves by each side, the span of the fifty-move rule.
    for (int ply = 0; ply < 100; ++ply) {
        MoveSet* legal = getLegalMoves(&board, team, &previous, 1);
        // A side without a move ends the game. That must be Team 2, and in check, since the same
        // empty set without a check is a stalemate and throws the win away.
        if (legal->count == 0) {
            destroyMoveSet(legal);
            ASSERT_EQ(team, TEAM_2) << "no move for the winning side";
            EXPECT_TRUE(kingInCheck(&board, TEAM_2)) << "stalemate after " << ply << " plies";
            return;
        }
        Move chosen;
        if (team == TEAM_1) {
            destroyMoveSet(legal);
            DeepRoot root;
            root.board = board;
            root.previousMove = previous;
            // Each flag says that a right is lost, so all true means no castling, even where king
            // and rook stand on their home squares as in R3K3.
            root.castling = CastlingRights{true, true, true, true};
            root.quietHalfMoves = ply;
            // Holds the positions before this one. The current position is added only after the
            // choice, so the search does not take its own root for an earlier occurrence.
            root.earlierKeys = keys;
            DeepResult result = deepBestMove(root, deepCountedLimits(c.level));
            ASSERT_TRUE(result.found);
            chosen = result.move;
        } else {
            // The defender looks one move ahead and takes the legal move that ends nearest the
            // centre. On a tie the first in the list stays, which keeps the game repeatable.
            int best = 0;
            for (int i = 1; i < legal->count; ++i) {
                const Move* m = getMove(legal, i);
                const Move* b = getMove(legal, best);
                if (centreDistance(m->toRow, m->toCol) < centreDistance(b->toRow, b->toCol))
                    best = i;
            }
            // The move is copied out before the set that holds it is destroyed.
            chosen = *getMove(legal, best);
            destroyMoveSet(legal);
        }
        // The key describes the position before the move, with the side about to move and the move
        // that led there, so it must be taken before the board and `previous` change.
        keys.push_back(
            deepPositionKey(board, team, CastlingRights{true, true, true, true}, previous));
        executeMove(&board, &chosen, &previous);
        previous = chosen;
        team = opponentOf(team);
    }
    resetCastlingRights();
    FAIL() << "no mate within fifty moves";
}

const Ending ENDINGS[] = {
    {"QueenNearCorner", "8/8/8/3k4/8/8/8/K5Q1 w - - 0 1"},
    {"QueenOnTheEdge", "1Q6/8/8/8/4k3/8/8/7K w - - 0 1"},
    {"QueenBesideKing", "8/8/4k3/8/8/8/8/3QK3 w - - 0 1"},
    {"RookInTheCorner", "8/8/8/3k4/8/8/8/R3K3 w - - 0 1"},
    {"RookBehindKing", "8/8/8/8/4k3/8/8/6KR w - - 0 1"},
    {"RookFarFromKing", "7R/8/8/3k4/8/8/8/K7 w - - 0 1"},
};

// Pairs both levels with each of the six endings, which makes twelve games.
std::vector<MateCase> mateCases() {
    std::vector<MateCase> cases;
    for (int level : {EXPERT_LEVEL, MASTER_LEVEL})
        for (const Ending& e : ENDINGS) cases.push_back({level, e});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(BothLevels, DeepMate, ::testing::ValuesIn(mateCases()),
                         [](const ::testing::TestParamInfo<MateCase>& info) {
                             // Level and ending together keep the names unique, for example
                             // ExpertQueenNearCorner.
                             return std::string(info.param.level == EXPERT_LEVEL ? "Expert"
                                                                                 : "Master") +
                                    info.param.ending.name;
                         });

TEST(DeepSearch, TakesTheShortestMate) {
    // Qb8 mates at once; slower mates abound.
    DeepRoot root = rootOf("7k/8/6K1/8/8/8/8/1Q6 w - - 0 1");
    DeepResult result = deepBestMove(root, nodes(20000));
    ASSERT_TRUE(result.found);
    Board board = after(root, result.move);
    EXPECT_TRUE(kingInCheck(&board, TEAM_2));
    // Check with no legal reply is mate, so the test accepts the move by its effect instead of by
    // its squares.
    MoveSet* replies = getLegalMoves(&board, TEAM_2, &result.move, 1);
    EXPECT_EQ(replies->count, 0) << moveName(&result.move);
    destroyMoveSet(replies);
    // The mate falls one half-move from the root and costs one point. Later mates score lower,
    // which is why the shortest is preferred.
    EXPECT_EQ(result.score, DEEP_MATE_SCORE - 1);
}

TEST(DeepSearch, NoMoveWhenMatedOrStalemated) {
    // On G7 the queen gives check, covered by her king: mate. On F7 she gives none but takes G8,
    // G7 and H7 from the king: stalemate. Neither leaves a move to return.
    for (const char* fen : {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"}) {
        DeepResult result = deepBestMove(rootOf(fen), nodes(1000));
        EXPECT_FALSE(result.found) << fen;
    }
}

TEST(DeepSearch, ChoosesOnlyLegalMoves) {
    const char* fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",  // en passant
        "4k3/1P6/8/8/8/8/6p1/4K3 b - - 0 1",                              // promotion
        "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",                           // castling
    };
    for (const char* fen : fens) {
        DeepRoot root = rootOf(fen);
        // The small bound cuts the search off early, and even then it must have a legal move to
        // give.
        for (uint64_t bound : {1000u, 30000u}) {
            DeepResult result = deepBestMove(root, nodes(bound));
            ASSERT_TRUE(result.found) << fen;
            EXPECT_TRUE(isLegal(root, result.move)) << fen << ": " << moveName(&result.move);
        }
    }
}

TEST(DeepSearch, CountedSearchRepeatsHoweverItIsSliced) {
    DeepRoot root = rootOf("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
    DeepResult once = deepBestMove(root, nodes(40000));
    DeepResult again = deepBestMove(root, nodes(40000));
    EXPECT_TRUE(sameMove(once.move, again.move));
    EXPECT_EQ(once.nodes, again.nodes);
    EXPECT_EQ(once.score, again.score);

    auto sliced = [&root]() {
        DeepSearch search(root, nodes(40000));
        int slices = 1;
        while (!search.run(3000)) ++slices;
        // `run` returns true once the search is finished, so the loop counts the slices. More than
        // five shows that the work really was split up.
        EXPECT_GT(slices, 5);
        return search.result();
    };
    DeepResult first = sliced();
    DeepResult second = sliced();
    // The two sliced searches are compared with each other. Against the rules, the sliced move is
    // checked for legality only.
    EXPECT_TRUE(sameMove(first.move, second.move));
    EXPECT_EQ(first.nodes, second.nodes);
    EXPECT_TRUE(isLegal(root, first.move));
}

// Built on the frame loop, the search takes its table in its first run, on the thread that
// searches, and gives it back once the move is chosen.
TEST(DeepSearch, HoldsItsTableOnlyWhileItSearches) {
    DeepRoot root = rootOf("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
    DeepSearch search(root, nodes(20000));
    EXPECT_EQ(search.tableBytes(), 0u);
    // The search must still be unfinished here, because a finished one has already given its table
    // back and the next check would fail.
    ASSERT_FALSE(search.run(1500));
    EXPECT_GT(search.tableBytes(), 0u);
    while (!search.run(1500)) {
    }
    EXPECT_EQ(search.tableBytes(), 0u);
    // The result outlives the table and can be read after the memory is returned.
    DeepResult result = search.result();
    ASSERT_TRUE(result.found);
    EXPECT_TRUE(isLegal(root, result.move));
    // Also when there is nothing to search.
    DeepSearch forced(rootOf("7k/8/8/8/8/8/1r6/K7 w - - 0 1"), nodes(20000));
    // The king on A1 can only take the unprotected rook on B2, since the rook covers A2 and B1.
    // With a single legal move the first run finishes without needing a table.
    EXPECT_TRUE(forced.run(1500));
    EXPECT_EQ(forced.tableBytes(), 0u);
}

TEST(DeepSearch, StopsAtOnceWhenAsked) {
    DeepRoot root = rootOf("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    DeepLimits limits;
    // Ten minutes is far beyond the length of the test, so it is the call to stop that ends the
    // search.
    limits.seconds = 600;
    DeepSearch search(root, limits);
    std::thread worker([&search]() { search.run(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    search.stop();
    // The result is read only after the worker has ended, so the two threads do not use it at the
    // same time.
    worker.join();
    EXPECT_TRUE(search.done());
    DeepResult result = search.result();
    ASSERT_TRUE(result.found);
    EXPECT_TRUE(isLegal(root, result.move));
}

// The key includes castling rights, and a king or rook move may lose some. They are therefore
// saved after the move is made and before the shared state is reset. The opponent is then to move,
// with `move` as the previous move.
uint64_t keyAfter(const DeepRoot& root, const Move& move) {
    Board board = root.board;
    restoreCastlingRights(root.castling);
    executeMove(&board, &move, &root.previousMove);
    CastlingRights rights = saveCastlingRights();
    resetCastlingRights();
    return deepPositionKey(board, opponentOf(root.team), rights, move);
}

// The earlier positions of a game in which the position after `move` stood before.
void rememberPositionAfter(DeepRoot* root, const Move& move) {
    // The oldest key comes first, three half-moves before the root and so four before the position
    // after `move`. That distance is even, so the same side is to move in both. 1 and 2 merely
    // fill the places between, and three quiet half-moves say that nothing irreversible has
    // happened since.
    root->earlierKeys = {keyAfter(*root, move), 1, 2};
    root->quietHalfMoves = 3;
}

TEST(DeepSearch, AheadItAvoidsARepetition) {
    // A rook up: the level's choice, once its position has stood on the board, is avoided.
    DeepRoot root = rootOf("4k3/8/8/8/8/8/3R4/4K3 w - - 0 1");
    DeepResult fresh = deepBestMove(root, nodes(30000));
    ASSERT_TRUE(fresh.found);
    rememberPositionAfter(&root, fresh.move);
    DeepResult wary = deepBestMove(root, nodes(30000));
    ASSERT_TRUE(wary.found);
    EXPECT_FALSE(sameMove(fresh.move, wary.move)) << moveName(&fresh.move);
    // Avoiding the draw must not cost the rook: the other move still has to score as clearly
    // winning.
    EXPECT_GT(wary.score, 200);
}

TEST(DeepSearch, BehindItSeeksARepetition) {
    // A rook down: a king step back to a position of the game draws, and nothing else saves it.
    DeepRoot root = rootOf("4k3/8/8/8/8/r7/8/4K3 w - - 0 1");
    // Rows count from rank 1 and columns from file A, both starting at 0.
    Move back = moveOf(KING, 0, 4, 0, 5);  // E1F1
    ASSERT_TRUE(isLegal(root, back));
    DeepResult fresh = deepBestMove(root, nodes(30000));
    EXPECT_LT(fresh.score, -200);
    rememberPositionAfter(&root, back);
    DeepResult hopeful = deepBestMove(root, nodes(30000));
    EXPECT_TRUE(sameMove(hopeful.move, back)) << moveName(&hopeful.move);
    // Zero is the score of a draw, far better here than the -200 or worse that the same position
    // gave without a history.
    EXPECT_EQ(hopeful.score, 0);
}

TEST(DeepSearch, FiftyMoveRuleOnItsLastHalfMove) {
    // Ahead, only a pawn move keeps the game going; behind, every move draws.
    DeepRoot ahead = rootOf("8/8/8/4k3/8/8/4P3/R3K3 w - - 0 1");
    // One more quiet half-move makes 100 and a draw. A pawn move sets the count back, so it alone
    // keeps the extra rook worth anything.
    ahead.quietHalfMoves = 99;
    DeepResult push = deepBestMove(ahead, nodes(30000));
    EXPECT_EQ(push.move.piece, PAWN) << moveName(&push.move);
    EXPECT_GT(push.score, 200);

    DeepRoot behind = rootOf("r3k3/4p3/8/8/8/8/8/4K3 w - - 0 1");
    behind.quietHalfMoves = 99;
    EXPECT_EQ(deepBestMove(behind, nodes(30000)).score, 0);
    // The same position with a fresh count scores as lost again, which shows that the draw came
    // from the counter and not from the board.
    behind.quietHalfMoves = 0;
    EXPECT_LT(deepBestMove(behind, nodes(30000)).score, -200);
}

TEST(DeepSearch, DeadPositions) {
    struct Case {
        const char* fen;
        bool dead;
    };
    // Two bishops are dead only on squares of one colour, which the sum of column and row tells.
    // C1 gives 2 + 0 and F8 gives 5 + 7, both even, while G8 gives 6 + 7, which is odd. Two
    // knights are not dead, because a mate can be reached even if it cannot be forced.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/3NK3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/3BK3 w - - 0 1", true},
        {"4kb2/8/8/8/8/8/8/2B1K3 w - - 0 1", true},    // bishops on squares of one colour
        {"4k1b1/8/8/8/8/8/8/2B1K3 w - - 0 1", false},  // and of both colours
        {"4k3/8/8/8/8/8/8/2NNK3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", false},
    };
    for (const Case& c : cases) {
        FenPosition p = fromFen(c.fen);
        FastPosition position;
        loadFastPosition(&position, &p.board, FAST_TEAM_1, 0, &p.previousMove);
        // The search and the game's rules each have their own test for this and must agree, or the
        // search would misjudge when a game ends.
        EXPECT_EQ(deepInsufficientMaterial(position.sets), c.dead) << c.fen;
        EXPECT_EQ(isInsufficientMaterial(&p.board), c.dead) << c.fen;
    }
}

TEST(DeepSearch, KeysTellPositionsApart) {
    FenPosition p = fromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    uint64_t base = deepPositionKey(p.board, TEAM_1, p.castling, p.previousMove);
    EXPECT_EQ(base, deepPositionKey(p.board, TEAM_1, p.castling, p.previousMove));
    EXPECT_NE(base, deepPositionKey(p.board, TEAM_2, p.castling, p.previousMove));
    CastlingRights lost = p.castling;
    lost.team2QueenSideLost = true;
    EXPECT_NE(base, deepPositionKey(p.board, TEAM_1, lost, p.previousMove));

    // An en-passant capture that is possible makes another position; one that is not does not.
    FenPosition passing = fromFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    FenPosition plain = fromFen("4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1");
    EXPECT_NE(deepPositionKey(passing.board, TEAM_1, passing.castling, passing.previousMove),
              deepPositionKey(plain.board, TEAM_1, plain.castling, plain.previousMove));
    // The game's recorded positions give the same keys.
    for (const FenPosition* q : {&p, &passing, &plain}) {
        PositionKey recorded = positionKeyOf(&q->board, TEAM_1, q->castling, &q->previousMove);
        EXPECT_EQ(deepPositionKey(recorded),
                  deepPositionKey(q->board, TEAM_1, q->castling, q->previousMove));
    }
    // The pawn on E5 is not beside the one on A5, so the double step offers no capture. Were the
    // keys to differ, a later return to this position would not count as a repetition.
    FenPosition far = fromFen("4k3/8/8/p3P3/8/8/8/4K3 w - a6 0 1");
    FenPosition farPlain = fromFen("4k3/8/8/p3P3/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(deepPositionKey(far.board, TEAM_1, far.castling, far.previousMove),
              deepPositionKey(farPlain.board, TEAM_1, farPlain.castling, farPlain.previousMove));
}

}  // namespace

namespace {

TEST(DeepLevels, BoundsOfAMove) {
    struct Case {
        int level, clockSeconds;
        double seconds;
        int depth;
    };
    // A thirtieth of the clock applies when it is below the level's own time: 15 / 30 = 0.5 and 3
    // / 30 = 0.1, but 300 / 30 = 10 leaves Master at 0.9. An empty clock still gives 0.02 s, and a
    // negative one means no limit. A depth of 0 sets no bound on depth.
    const Case cases[] = {
        {EXPERT_LEVEL, -60, 0.25, 4}, {MASTER_LEVEL, -60, 0.9, 0},  // no time limit
        {MASTER_LEVEL, 300, 0.9, 0},                                // a long clock changes nothing
        {MASTER_LEVEL, 15, 0.5, 0},   {EXPERT_LEVEL, 3, 0.1, 4},    // a short one: a thirtieth
        {MASTER_LEVEL, 0, 0.02, 0},                                 // and never nothing
    };
    for (const Case& c : cases) {
        DeepLimits limits = deepTimedLimits(c.level, c.clockSeconds);
        EXPECT_DOUBLE_EQ(limits.seconds, c.seconds) << c.level << " " << c.clockSeconds;
        EXPECT_EQ(limits.depth, c.depth);
        EXPECT_EQ(limits.nodes, 0u);
    }
    // Where moves must repeat, nodes bound the search instead of time.
    for (int level : {EXPERT_LEVEL, MASTER_LEVEL}) {
        DeepLimits counted = deepCountedLimits(level);
        EXPECT_GT(counted.nodes, 0u);
        EXPECT_EQ(counted.seconds, 0);
    }
    // Master must be given more work than Expert where nodes are the bound.
    EXPECT_LT(deepCountedLimits(EXPERT_LEVEL).nodes, deepCountedLimits(MASTER_LEVEL).nodes);
}

}  // namespace
