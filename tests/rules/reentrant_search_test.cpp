// The searches on position values: every level and the hint gives two games searched on two
// threads at once exactly the moves each gets alone, the random pick repeats from a stored
// generator state, the deep search repeats its move from its node count, and the board forms
// over the process-wide flags and generator still play the moves they always played.
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "rules/deep/levels.h"
#include "rules/deep/search.h"
#include "rules/execute.h"
#include "rules/random.h"
#include "rules/search.h"
#include "rules/search_suite.h"
#include "rules_helpers.h"

namespace {

const char* const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
const char* const KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";

// One computer player: a level 1 to 5, or the hint (level 3 at the hint's depth).
struct Player {
    const char* name;
    int level;
    int depthArgument;  // of levels 1 to 3 and the hint
};

const Player PLAYERS[] = {
    {"Easy", 1, searchDepthOfLevel(1)}, {"Normal", 2, searchDepthOfLevel(2)},
    {"Hard", 3, searchDepthOfLevel(3)}, {"Hint", 3, 2},
    {"Expert", EXPERT_LEVEL, 0},        {"Master", MASTER_LEVEL, 0},
};

Move searched(const Player& player, const Position& position, Rand48* random) {
    Move move{};
    if (isDeepLevel(player.level)) {
        DeepRoot root;
        static_cast<Position&>(root) = position;
        DeepResult result = deepBestMove(root, deepCountedLimits(player.level));
        EXPECT_TRUE(result.found);
        return result.move;
    }
    int depth = searchDepthUsed(player.depthArgument, &position.board);
    EXPECT_TRUE(searchBestMove(position, depth, player.level, random, &move));
    return move;
}

// The player's moves for both sides from fen, space-separated.
std::string gamePlayed(const Player& player, const char* fen, long seed, int plies) {
    Position position = fromFen(fen);
    Rand48 random = rand48Seeded(seed);
    std::string moves;
    for (int ply = 0; ply < plies; ++ply) {
        Move move = searched(player, position, &random);
        moves += moveName(&move) + " ";
        playMove(&position, move);
    }
    return moves;
}

class EveryPlayer : public ::testing::TestWithParam<Player> {};

TEST_P(EveryPlayer, TwoGamesOnTwoThreadsGetTheMovesEachGetsAlone) {
    const Player& player = GetParam();
    int plies = isDeepLevel(player.level) ? 4 : 8;
    std::string aloneFirst = gamePlayed(player, START, 7, plies);
    std::string aloneSecond = gamePlayed(player, KIWIPETE, 8, plies);

    std::atomic<int> ready{0};
    auto together = [&](const char* fen, long seed, std::string* moves) {
        ++ready;
        while (ready.load() < 2) std::this_thread::yield();
        *moves = gamePlayed(player, fen, seed, plies);
    };
    std::string first, second;
    std::thread one(together, START, 7L, &first);
    std::thread two(together, KIWIPETE, 8L, &second);
    one.join();
    two.join();
    EXPECT_EQ(first, aloneFirst);
    EXPECT_EQ(second, aloneSecond);
}

// The board forms read the process-wide flags: a value with every castling allowed searches
// the same whatever they say, and leaves them alone.
TEST_P(EveryPlayer, ReadsNoProcessWideFlags) {
    const Player& player = GetParam();
    Position position = fromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    Rand48 random = rand48Seeded(3);
    resetCastlingRights();
    Move allowed = searched(player, position, &random);
    restoreCastlingRights(CastlingRights{true, true, true, true});
    random = rand48Seeded(3);
    Move lost = searched(player, position, &random);
    EXPECT_EQ(moveName(&lost), moveName(&allowed));
    EXPECT_TRUE(sameRights(saveCastlingRights(), CastlingRights{true, true, true, true}));
    resetCastlingRights();
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryPlayer, ::testing::ValuesIn(PLAYERS),
                         [](const ::testing::TestParamInfo<Player>& info) {
                             return std::string(info.param.name);
                         });

TEST(Rand48, GivesTheStreamOfLrand48AndResumesFromItsState) {
    for (long seed : {0L, 1L, 42L, -7L, 20270105L, (1L << 40) + 5}) {
        srand48(seed);
        Rand48 random = rand48Seeded(seed);
        for (int i = 0; i < 200; ++i) ASSERT_EQ(nextRand48(&random), lrand48()) << seed;
        EXPECT_EQ(random.state >> 48, 0u);
        Rand48 resumed = rand48At(random.state);
        for (int i = 0; i < 50; ++i) ASSERT_EQ(nextRand48(&resumed), nextRand48(&random));
    }
}

// In a fresh process (the death test's own), before anyone seeds it, the process-wide generator
// gives what lrand48 gives.
TEST(Rand48, UnseededTheProcessWideStreamIsLrand48s) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool same = true;
            for (int i = 0; i < 20; ++i) same = same && do_lrand48() == lrand48();
            std::exit(same ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Games played with the board forms after do_srand48(seed), as the game has always played
// them (depth 0 is the random pick alone), and the value forms with rand48Seeded(seed).
struct SeededGame {
    const char* fen;
    long seed;
    int depth;
    int level;
    const char* moves;
    long nextDraw;  // what the process-wide generator gives after the game
};

const SeededGame SEEDED_GAMES[] = {
    {START, 1, 0, 1, "A2A3 G7G5 B1C3 B8A6 A3A4 D7D5 C3D5 D8D5 E2E4 D5D2 ", 754215794},
    {START, 20270105, 0, 1, "A2A3 E7E5 H2H3 F8A3 A1A3 C7C6 A3A7 A8A7 D2D3 D8A5 ", 693818734},
    {START, -3, 0, 2, "G1H3 D7D5 H3G5 H7H6 G5F7 E8F7 D2D3 C8F5 E2E4 F5G4 ", 1568857800},
    {START, 1, 2, 2, "C2C3 C7C5 D1B3 D8A5 B3D5 A5A6 D2D3 A6A5 B2B4 A5A4 ", 89400484},
    {KIWIPETE, 1, 0, 1, "E2A6 B4C3 F3F6 C3D2 E1D2 E7B4 D2D1 B4E1 H1E1 G7F6 ", 754215794},
    {KIWIPETE, 20270105, 0, 3, "E5G6 F7G6 D5D6 E7D6 E4E5 D6D5 C3D5 A6E2 D5C7 E8D8 ", 693818734},
    {KIWIPETE, -3, 1, 1, "E2A6 B4C3 B2C3 H3G2 F3G2 E6D5 F2F4 D5E4 E5G6 H8H2 ", 1199200202},
    {KIWIPETE, -3, 2, 3, "E2A6 H3G2 H1G1 E7C5 D2E3 C5D6 E5F7 D6H2 G1G2 H2H1 ", 1199200202},
};

class SeededGames : public RulesTest, public ::testing::WithParamInterface<SeededGame> {};

TEST_P(SeededGames, BoardAndValueFormsPlayTheMovesTheyAlwaysPlayed) {
    const SeededGame& game = GetParam();
    FenPosition start = fromFen(game.fen);
    restoreCastlingRights(start.castling);
    do_srand48(game.seed);
    Board board = start.board;
    Move previous = start.previousMove;
    int team = start.team;
    std::string boardMoves;
    for (int ply = 0; ply < 10; ++ply) {
        Move* move = bestMove(&board, team, &previous, game.depth, game.level);
        ASSERT_NE(move, nullptr);
        boardMoves += moveName(move) + " ";
        executeMove(&board, move, &previous);
        previous = *move;
        destroyMove(move);
        team = opponentOf(team);
    }
    EXPECT_EQ(boardMoves, game.moves);
    EXPECT_EQ(do_lrand48(), game.nextDraw);

    Position position = start;
    Rand48 random = rand48Seeded(game.seed);
    std::string valueMoves;
    for (int ply = 0; ply < 10; ++ply) {
        Move move{};
        ASSERT_TRUE(searchBestMove(position, game.depth, game.level, &random, &move));
        valueMoves += moveName(&move) + " ";
        playMove(&position, move);
    }
    EXPECT_EQ(valueMoves, game.moves);
    EXPECT_EQ(nextRand48(&random), game.nextDraw);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeededGames, ::testing::ValuesIn(SEEDED_GAMES));

// A stored generator state replays the one move searched from it, wherever the game stands.
TEST(Rand48, AStoredStateRepeatsTheRandomPick) {
    Position position = fromFen(KIWIPETE);
    Rand48 random = rand48Seeded(11);
    for (int ply = 0; ply < 12; ++ply) {
        uint64_t stored = random.state;
        Move move{};
        ASSERT_TRUE(searchBestMove(position, 0, 2, &random, &move));
        Rand48 replayed = rand48At(stored);
        Move again{};
        ASSERT_TRUE(searchBestMove(position, 0, 2, &replayed, &again));
        EXPECT_EQ(moveName(&again), moveName(&move)) << ply;
        EXPECT_EQ(replayed.state, random.state);
        playMove(&position, move);
    }
}

// --- The deep search repeats its move from the nodes it reports.

DeepRoot deepRootOf(const char* fen) {
    DeepRoot root;
    static_cast<Position&>(root) = fromFen(fen);
    return root;
}

enum class Bound { Nodes, Time, NodeSlices, TimeSlices };

struct DeepCase {
    const char* name;
    Bound bound;
    int level;
    const char* fen;
};

// The search as the case bounds it; slices: how many runs it took.
DeepResult searchBounded(const DeepCase& c, int* slices) {
    DeepRoot root = deepRootOf(c.fen);
    DeepLimits limits = c.bound == Bound::Nodes || c.bound == Bound::NodeSlices
                            ? deepCountedLimits(c.level)
                            : deepTimedLimits(c.level, -1);
    if (c.bound == Bound::Nodes) limits.nodes = 7777;  // no multiple of anything
    if (c.bound == Bound::Time || c.bound == Bound::TimeSlices) limits.seconds = 0.1;
    DeepSearch search(root, limits);
    *slices = 1;
    switch (c.bound) {
        case Bound::Nodes:
        case Bound::Time:
            search.run();
            break;
        case Bound::NodeSlices:
            while (!search.run(1500)) ++*slices;
            break;
        case Bound::TimeSlices:
            while (!search.run(0, 0.0002)) ++*slices;
            break;
    }
    return search.result();
}

const DeepCase DEEP_CASES[] = {
    {"NodesExpert", Bound::Nodes, EXPERT_LEVEL, KIWIPETE},
    {"NodesMaster", Bound::Nodes, MASTER_LEVEL, START},
    {"TimeExpert", Bound::Time, EXPERT_LEVEL, KIWIPETE},
    {"TimeMaster", Bound::Time, MASTER_LEVEL,
     "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"},
    {"NodeSlicesExpert", Bound::NodeSlices, EXPERT_LEVEL, KIWIPETE},
    {"NodeSlicesMaster", Bound::NodeSlices, MASTER_LEVEL, START},
    {"TimeSlicesExpert", Bound::TimeSlices, EXPERT_LEVEL,
     "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"},
    {"TimeSlicesMaster", Bound::TimeSlices, MASTER_LEVEL, KIWIPETE},
};

class DeepReplay : public ::testing::TestWithParam<DeepCase> {};

TEST_P(DeepReplay, TheReportedNodeCountRepeatsTheMove) {
    const DeepCase& c = GetParam();
    int slices = 0;
    DeepResult original = searchBounded(c, &slices);
    ASSERT_TRUE(original.found);
    if (c.bound == Bound::Nodes) {
        EXPECT_LE(original.nodes, 7777u);
    }
    if (c.bound == Bound::NodeSlices || c.bound == Bound::TimeSlices) {
        EXPECT_GT(slices, 3);
    }
    // The node count alone: "Expert" also stops at its depth, and the replay stops there too,
    // at the first node of the next depth.
    DeepLimits replay;
    replay.nodes = original.nodes;
    DeepResult again = deepBestMove(deepRootOf(c.fen), replay);
    EXPECT_EQ(moveName(&again.move), moveName(&original.move));
    EXPECT_EQ(again.nodes, original.nodes);
    EXPECT_EQ(again.score, original.score);
}

INSTANTIATE_TEST_SUITE_P(Bounds, DeepReplay, ::testing::ValuesIn(DEEP_CASES),
                         [](const ::testing::TestParamInfo<DeepCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
