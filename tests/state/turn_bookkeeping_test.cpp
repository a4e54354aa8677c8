/*
 * Checks what GameData keeps from one half-move to the next: the previous move, the ring of recent
 * moves, the undo records and the list of played positions. It also checks what is decided from
 * them, such as repetition and the end of the game. Moves go through playMove, which updates these
 * together, while tests that need a special position overwrite the board directly and then name
 * the side to move themselves. The search tests compare the game's answer with bestMove called at
 * known depths.
 */
#include <string>
#include <vector>

#include "game_fixture.h"
#include "rules/attacks.h"
#include "rules/deep/search.h"
#include "rules/search.h"

namespace {

std::vector<int> moveOf(const Move* m) {
    return {m->piece, m->fromRow, m->fromCol, m->toRow, m->toCol};
}

class TurnBookkeepingTest : public GameDataTest {};

TEST_F(TurnBookkeepingTest, HumanMoveBecomesThePreviousMoveAndEntersTheQueue) {
    playMove(game, "E2", "E4");
    EXPECT_EQ(1, getPieceAt(game->getChessBroad(), 3, 4));
    EXPECT_EQ((std::vector<int>{1, 1, 4, 3, 4}), moveOf(game->getPrevMove()));
    // The first move goes into slot 0, and the index then points to the next slot to fill.
    Move* queued = game->getMoveQueue()[0];
    ASSERT_NE(nullptr, queued);
    EXPECT_NE(game->getPrevMove(), queued);  // a copy of its own
    EXPECT_EQ(moveOf(game->getPrevMove()), moveOf(queued));
    EXPECT_EQ(1, game->getQueueIndex());
}

TEST_F(TurnBookkeepingTest, SetNewPreMoveKeepsACopy) {
    Move* move = newMove();
    *move = Move{21, 6, 4, 4, 4, 0};
    game->setNewPreMove(move);
    // Changing the caller's move afterwards must not reach the stored one, and the caller still
    // has to destroy its own.
    move->toRow = 5;
    EXPECT_EQ((std::vector<int>{21, 6, 4, 4, 4}), moveOf(game->getPrevMove()));
    destroyMove(move);
}

TEST_F(TurnBookkeepingTest, QueueIsARingOfTwenty) {
    const char* const shuffle[4][2] = {{"G1", "F3"}, {"G8", "F6"}, {"F3", "G1"}, {"F6", "G8"}};
    // Four half-moves bring both knights home, so 20 make five full rounds and Team 1 is to move
    // from the starting position again.
    for (int i = 0; i < 20; ++i) playMove(game, shuffle[i % 4][0], shuffle[i % 4][1]);
    EXPECT_EQ(1, game->getQueueFull());
    // The twentieth move fills the last slot, and the index wraps to 0.
    EXPECT_EQ(0, game->getQueueIndex());
    EXPECT_EQ((std::vector<int>{3, 0, 6, 2, 5}), moveOf(game->getMoveQueue()[0]));

    playMove(game, "B1", "C3");
    EXPECT_EQ(1, game->getQueueIndex());
    // The 21st move replaces the oldest one in slot 0, while slot 1 keeps G8 to F6 from the first
    // round.
    EXPECT_EQ((std::vector<int>{3, 0, 1, 2, 2}), moveOf(game->getMoveQueue()[0]));
    EXPECT_EQ((std::vector<int>{23, 7, 6, 5, 5}), moveOf(game->getMoveQueue()[1]));
}

TEST_F(TurnBookkeepingTest, BothSidesShufflingIsALoopAtTheThirdRepetition) {
    EXPECT_FALSE(game->moveLoopDetected());
    const char* const shuffle[4][2] = {{"G1", "F3"}, {"G8", "F6"}, {"F3", "G1"}, {"F6", "G8"}};
    // G1 to F3 falls on plies 1, 5 and 9, and G8 to F6 on plies 2, 6 and 10.
    for (int ply = 1; ply <= 12; ++ply) {
        playMove(game, shuffle[(ply - 1) % 4][0], shuffle[(ply - 1) % 4][1]);
        // At ply 9 only Team 1 has a move three times; at ply 10 the position with both
        // knights out stands for the third time.
        EXPECT_EQ(ply >= 10, game->moveLoopDetected()) << ply;
    }
}

TEST_F(TurnBookkeepingTest, OneSideShufflingWhileTheOtherAdvancesIsNoLoop) {
    const char* const team2Moves[8][2] = {{"A7", "A6"}, {"B7", "B6"}, {"C7", "C6"}, {"D7", "D6"},
                                          {"H7", "H6"}, {"G7", "G6"}, {"A6", "A5"}, {"B6", "B5"}};
    // Team 1 plays G1 to F3 four times, but a Team 2 pawn advances in every round, so no position
    // comes back.
    for (int round = 0; round < 8; ++round) {
        playMove(game, round % 2 == 0 ? "G1" : "F3", round % 2 == 0 ? "F3" : "G1");
        playMove(game, team2Moves[round][0], team2Moves[round][1]);
    }
    EXPECT_FALSE(game->moveLoopDetected());
}

TEST_F(TurnBookkeepingTest, LoopIsSeenAcrossTheWrappedRing) {
    const char* const opening[10][2] = {{"A2", "A3"}, {"A7", "A6"}, {"B2", "B3"}, {"B7", "B6"},
                                        {"C2", "C3"}, {"C7", "C6"}, {"D2", "D3"}, {"D7", "D6"},
                                        {"H2", "H3"}, {"H7", "H6"}};
    for (const auto& m : opening) playMove(game, m[0], m[1]);
    const char* const shuffle[4][2] = {{"G1", "F3"}, {"G8", "F6"}, {"F3", "G1"}, {"F6", "G8"}};
    // Ten opening moves and twelve shuffles make 22, two more than the ring holds. The shuffles
    // fill slots 10 to 19 and then 0 and 1, so the loop runs over the end.
    for (int ply = 0; ply < 12; ++ply) playMove(game, shuffle[ply % 4][0], shuffle[ply % 4][1]);
    EXPECT_EQ(1, game->getQueueFull());
    EXPECT_TRUE(game->moveLoopDetected());
}

TEST_F(TurnBookkeepingTest, MatchDoneAtMateAndStalemate) {
    EXPECT_FALSE(game->matchDone());

    for (const auto& m :
         {std::vector<std::string>{"F2", "F3"}, {"E7", "E5"}, {"G2", "G4"}, {"D8", "H4"}}) {
        playMove(game, m[0], m[1]);
    }
    EXPECT_TRUE(game->matchDone());
    EXPECT_TRUE(kingInCheck(game->getChessBroad(), TEAM_1));

    game->init();
    *game->getChessBroad() = boardOf("7k/5Q2/8/8/8/8/8/K7 b - -");
    // The board was replaced without a move being played, so the turn has to be set by hand. The
    // queen on F7 covers G8, G7 and H7 without attacking the king on H8: stalemate.
    game->setTurn(true);
    EXPECT_TRUE(game->matchDone());
    EXPECT_FALSE(kingInCheck(game->getChessBroad(), TEAM_2));
    game->setTurn(false);
    // The same board is not over when Team 1 is to move, since matchDone looks only at that side.
    EXPECT_FALSE(game->matchDone());
}

TEST_F(TurnBookkeepingTest, ComputerWithoutAMoveGetsNullAndRecordsNothing) {
    *game->getChessBroad() = boardOf("7k/5Q2/8/8/8/8/8/K7 b - -");
    // Callers must be ready for null, which is the answer when the side has no legal move.
    EXPECT_EQ(nullptr, game->getComputeMove(TEAM_2));
    EXPECT_TRUE(game->getVectorMoveUndo().empty());
    EXPECT_EQ(nullptr, game->getHint(TEAM_2, 2, 3));
}

TEST_F(TurnBookkeepingTest, ComputerMoveRecordsItsUndoPointBeforeTheMove) {
    *game->getChessBroad() = boardOf("4k3/8/8/8/8/8/q7/R3K3 b - -");
    Move* move = game->getComputeMove(TEAM_2);
    ASSERT_NE(nullptr, move);
    ASSERT_EQ(1u, game->getVectorMoveUndo().size());
    const MoveUndo& record = *game->getVectorMoveUndo()[0];
    EXPECT_EQ(move->fromRow, record.fromRow);
    EXPECT_EQ(move->toCol, record.toCol);
    // The from square still holds the moved piece: getComputeMove chooses and records the move but
    // leaves playing it to the caller.
    EXPECT_EQ(getPieceAt(game->getChessBroad(), move->fromRow, move->fromCol), record.movedPiece);
    EXPECT_EQ(getPieceAt(game->getChessBroad(), move->toRow, move->toCol), record.capturedPiece);
    destroyMove(move);
}

// Fixtures chosen so that the search's answer changes with the depth: each position is
// answered differently one level shallower, so the test sees which depth was used.
struct DepthCase {
    const char* what;
    const char* fen;  // null: the starting position
    int team, level;
    int depthUsed, depthNotUsed;
};

// Searches the present board again at both depths. The chosen move must match the first result and
// differ from the second, so call this before the board changes. The caller keeps ownership of the
// chosen move.
void expectSearchedAt(const GameData* game, const Move* chosen, const DepthCase& c) {
    Move* expected =
        bestMove(game->getChessBroad(), c.team, game->getPrevMove(), c.depthUsed, c.level);
    Move* other =
        bestMove(game->getChessBroad(), c.team, game->getPrevMove(), c.depthNotUsed, c.level);
    ASSERT_NE(nullptr, chosen) << c.what;
    EXPECT_EQ(moveOf(expected), moveOf(chosen)) << c.what;
    EXPECT_NE(moveOf(other), moveOf(chosen))
        << c.what << ": the fixture does not tell depths apart";
    destroyMove(expected);
    destroyMove(other);
}

TEST_F(TurnBookkeepingTest, HintSearchesDeeperWithFewerPieces) {
    const DepthCase cases[] = {
        {"32 pieces", nullptr, TEAM_1, 3, 2, 3},
        {"9 pieces", "4k3/6r1/5R2/4P3/1P2b3/2P5/4K3/1N6 w - -", TEAM_1, 3, 3, 2},
        {"7 pieces", "8/4k2N/8/2p5/5P1R/8/1P6/5K2 w - -", TEAM_1, 3, 4, 3},
    };
    for (const DepthCase& c : cases) {
        game->init();
        if (c.fen != nullptr) *game->getChessBroad() = boardOf(c.fen);
        // The arguments are the same for each case, yet the answers must match depth 2 with 32
        // pieces, 3 with 9 and 4 with 7.
        Move* hint = game->getHint(c.team, 2, 3);
        expectSearchedAt(game, hint, c);
        destroyMove(hint);
        EXPECT_TRUE(game->getVectorMoveUndo().empty()) << "a hint records nothing";
    }
}

TEST_F(TurnBookkeepingTest, ComputerAtLevelOneWithTenPiecesSearchesAtDepthTwo) {
    const DepthCase c = {"10 pieces", "r1bk4/p7/n3p3/2p5/3P4/4P3/2K5/8 b - -", TEAM_2, 1, 2, 1};
    *game->getChessBroad() = boardOf(c.fen);
    Move* chosen = game->getComputeMove(TEAM_2);
    // The chosen move has not been played, so these searches start from the board the computer
    // saw.
    expectSearchedAt(game, chosen, c);
    // The level-1 weights: the same depth with the level-3 weights answers otherwise.
    Move* level3 = bestMove(game->getChessBroad(), TEAM_2, game->getPrevMove(), 2, 3);
    EXPECT_NE(moveOf(level3), moveOf(chosen));
    destroyMove(level3);
    destroyMove(chosen);
}

}  // namespace

namespace {

// The deep levels start from the game's positions since the last pawn move or capture: those are
// the ones a repetition can bring back.
TEST_F(TurnBookkeepingTest, TheDeepRootCarriesThePositionsThatCanComeBack) {
    for (const char* move : {"E2E4", "E7E5", "G1F3", "G8F6", "F3G1"})
        playMove(game, std::string(move, 2), std::string(move + 2, 2));
    // The last pawn move was E7 to E5, and three knight moves followed, which gives the quiet
    // count of 3.
    DeepRoot root = game->deepRootFor(TEAM_2);
    EXPECT_EQ(root.team, TEAM_2);
    EXPECT_EQ(root.quietHalfMoves, 3);
    const std::vector<PlayedPosition>& played = game->getPlayedPositions();
    ASSERT_EQ(played.size(), 6u);
    ASSERT_EQ(root.earlierKeys.size(), 3u);
    // The six positions have indices 0 to 5. Index 2 is the one after E7 to E5, so the earlier
    // keys are 2, 3 and 4; index 5 is the root itself and is compared separately below.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(root.earlierKeys[i], deepPositionKey(played[2 + i].key)) << i;
    EXPECT_EQ(deepPositionKey(played.back().key),
              deepPositionKey(root.board, TEAM_2, root.castling, root.previousMove));
}

}  // namespace
