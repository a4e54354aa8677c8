// The replay gives the computer's moves as the game's own calls give them: levels 1-3 handed the
// generator state that srand48 seeding leaves (the record's "rng"; the fixed-depth searches draw
// on it only for ties among near-best moves), levels 4-5 from the node count the game's search
// reports.
#include <gtest/gtest.h>

#include <random>

#include "rules/deep/levels.h"
#include "rules/deep/search.h"
#include "rules/search.h"
#include "server/replay_rules.h"

namespace servertest {
namespace {

// The state srand48(seed) leaves: the seed's low 32 bits above 0x330E.
uint64_t stateOfSeed(long seed) {
    return (static_cast<uint64_t>(seed) & 0xffffffffu) << 16 | 0x330E;
}

TEST(Replay, FixedDepthMovesAreTheGamesOwn) {
    for (int level = 1; level <= 3; ++level) {
        std::mt19937 draw(static_cast<unsigned>(level));
        server::ReplayedGame game;
        // The game's side: a board with the process-wide castling flags, as GameData plays it.
        Board* board = buildNewBoard();
        Move* previous = newMove();
        resetCastlingRights();
        for (int ply = 0; ply < 40 && game.status() == GameStatus::PLAYING; ++ply) {
            std::vector<Move> moves = game.legalMoves();
            Move move = moves[draw() % moves.size()];
            if (game.teamToMove() == TEAM_2) {
                long seed = static_cast<long>(draw());
                do_srand48(seed);
                Move* chosen = bestMove(board, TEAM_2, previous,
                                        searchDepthUsed(searchDepthOfLevel(level), board), level);
                ASSERT_NE(chosen, nullptr);
                std::optional<Move> replayed = game.fixedDepthMove(level, stateOfSeed(seed));
                ASSERT_TRUE(replayed);
                EXPECT_TRUE(server::sameMove(*chosen, *replayed))
                    << "level " << level << " ply " << ply;
                move = *chosen;
                destroyMove(chosen);
            }
            executeMove(board, &move, previous);
            *previous = move;
            game.play(move);
        }
        destroyMove(previous);
        destroyBoard(board);
        resetCastlingRights();
    }
}

TEST(Replay, DeepMovesRepeatWithTheNodesTheirSearchCounted) {
    for (int level = 4; level <= 5; ++level) {
        std::mt19937 draw(static_cast<unsigned>(level));
        server::ReplayedGame game;
        for (int ply = 0; ply < 24 && game.status() == GameStatus::PLAYING; ++ply) {
            std::vector<Move> moves = game.legalMoves();
            Move move = moves[draw() % moves.size()];
            if (game.teamToMove() == TEAM_2) {
                std::optional<server::ReplayedGame::DeepMove> first =
                    game.deepMove(level, 1000 + draw() % 3000);
                ASSERT_TRUE(first);
                std::optional<server::ReplayedGame::DeepMove> again =
                    game.deepMove(level, first->nodes);
                ASSERT_TRUE(again);
                EXPECT_TRUE(server::sameMove(first->move, again->move))
                    << "level " << level << " ply " << ply;
                EXPECT_EQ(again->nodes, first->nodes);
                move = first->move;
            }
            game.play(move);
        }
    }
}

}  // namespace
}  // namespace servertest
