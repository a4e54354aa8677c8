// Random games through the game state: every one must save, resume and rewind exactly.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "rules/draws.h"
#include "rules/execute.h"
#include "rules/movegen.h"
#include "state/game_history.h"
#include "tests/support/game_moves.h"

namespace {

struct Snapshot {
    std::string board;
    CastlingRights rights;
    Move previous;
    // The game model holds the same game: as many half-moves, the same side to move and board.
    bool modelInStep;
};

std::string boardText(const Board* board) {
    return std::string(reinterpret_cast<const char*>(board->squares), 64);
}

Snapshot snapshot(const GameData* game) {
    const Match& model = game->match();
    const bool inStep = model.plies() == static_cast<int>(game->getVectorMoveUndo().size()) &&
                        model.team2ToMove() == game->getTurn() &&
                        boardText(&model.position().board) == boardText(game->getChessBroad());
    return {boardText(game->getChessBroad()), saveCastlingRights(), *game->getPrevMove(), inStep};
}

// The positions played so far, as the repetition and fifty-move rules read them.
std::vector<std::pair<PositionKey, int>> playedPositions(const GameData* game, size_t count) {
    std::vector<std::pair<PositionKey, int>> positions;
    for (const PlayedPosition& p : game->getPlayedPositions()) {
        if (positions.size() == count) break;
        positions.emplace_back(p.key, p.quietPlies);
    }
    return positions;
}

void expectSame(const Snapshot& want, const Snapshot& got, const std::string& where) {
    EXPECT_EQ(want.board, got.board) << where;
    EXPECT_EQ(want.rights.team1KingSideLost, got.rights.team1KingSideLost) << where;
    EXPECT_EQ(want.rights.team1QueenSideLost, got.rights.team1QueenSideLost) << where;
    EXPECT_EQ(want.rights.team2KingSideLost, got.rights.team2KingSideLost) << where;
    EXPECT_EQ(want.rights.team2QueenSideLost, got.rights.team2QueenSideLost) << where;
    EXPECT_EQ(want.previous.piece, got.previous.piece) << where;
    EXPECT_EQ(want.previous.fromRow, got.previous.fromRow) << where;
    EXPECT_EQ(want.previous.toCol, got.previous.toCol) << where;
    EXPECT_TRUE(want.modelInStep) << where;
    EXPECT_TRUE(got.modelInStep) << where;
}

class RandomGamesTest : public GameDataTest {
  protected:
    // Plays random legal moves as the screens do; returns a snapshot before every move and
    // one after the last. Counts the special moves seen.
    std::vector<Snapshot> playRandomGame(unsigned seed, int plies) {
        std::srand(seed);
        std::vector<Snapshot> states{snapshot(game)};
        for (int ply = 0; ply < plies; ++ply) {
            std::optional<Move> move = testsupport::randomLegalMove(game, std::rand);
            if (!move) break;
            noteSpecial(*move);
            testsupport::playAsTheScreensDo(game, *move);
            states.push_back(snapshot(game));
        }
        return states;
    }

    void noteSpecial(const Move& move) {
        const Board* board = game->getChessBroad();
        if (isCastlingMove(&move)) ++castlings;
        bool pawn = move.piece == PAWN || move.piece == PAWN + TEAM_2_OFFSET;
        if (pawn && move.fromCol != move.toCol && getPieceAt(board, move.toRow, move.toCol) == 0) {
            ++enPassants;
        }
        if (pawn && (move.toRow == 0 || move.toRow == 7)) ++promotions;
    }

    int castlings = 0, enPassants = 0, promotions = 0;
};

TEST_F(RandomGamesTest, SaveResumeAndRewindGiveBackEveryPosition) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        newGame(seed % 2 == 0 ? 2 : 3);
        std::vector<Snapshot> states = playRandomGame(seed, 160);
        std::string where = "seed " + std::to_string(seed);
        // A finished game is never saved (nor resumed): the last move is taken back first.
        if (game->matchDone()) {
            undoMove(game);
            states.pop_back();
        }
        bool turn = game->getTurn();
        size_t records = game->getVectorMoveUndo().size();
        // The start and one position a half-move, noted as the game went.
        std::vector<std::pair<PositionKey, int>> played = playedPositions(game, records + 2);
        ASSERT_EQ(played.size(), records + 1) << where;
        game->saveGame();

        newGame(seed % 2 == 0 ? 2 : 3);
        game->loadGame();
        ASSERT_EQ(records, game->getVectorMoveUndo().size()) << where << ": save not resumed";
        EXPECT_EQ(turn, game->getTurn()) << where;
        expectSame(states.back(), snapshot(game), where + " after resuming");
        // Rebuilt from the records, the positions are those noted while playing.
        EXPECT_TRUE(playedPositions(game, records + 2) == played) << where << " after resuming";

        for (size_t ply = records; ply > 0; --ply) {
            undoMove(game);
            std::string after = where + " undo to ply " + std::to_string(ply - 1);
            expectSame(states[ply - 1], snapshot(game), after);
            played.pop_back();
            EXPECT_TRUE(playedPositions(game, ply + 1) == played) << after;
        }
        EXPECT_FALSE(game->getTurn()) << where;
    }
    // The games must have exercised the special moves for the test to mean something.
    EXPECT_GT(castlings, 0);
    EXPECT_GT(enPassants, 0);
    EXPECT_GT(promotions, 0);
}

// Followed one record at a time, as the history follows a game, a game reads as when replayed
// whole: the same board before every record and the same notation, castlings, en passant and
// promotions included, and nothing from a record that is not well formed on.
TEST_F(RandomGamesTest, FollowedRecordByRecordAGameReadsAsReplayedWhole) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        newGame(2);
        playRandomGame(seed, 160);
        std::vector<MoveUndo*> records = game->getVectorMoveUndo();
        // A record broken halfway in every other game.
        MoveUndo broken{PAWN, 9, 0, 0, 3, 0, 0};
        if (seed % 2 == 0 && records.size() > 4) records[records.size() / 2] = &broken;
        std::vector<Board> boards = boardsOfRecords(records);
        std::vector<std::string> sans = sansOfRecords(records);
        // The caller's castling flags are left as they were.
        restoreCastlingRights(CastlingRights{true, false, false, true});
        RecordPosition position = startingRecordPosition();
        for (std::size_t ply = 0; ply < records.size(); ++ply) {
            std::string where = "seed " + std::to_string(seed) + " ply " + std::to_string(ply);
            EXPECT_EQ(position.playable, ply < boards.size()) << where;
            if (position.playable) {
                EXPECT_EQ(boardText(&position.board), boardText(&boards[ply])) << where;
            }
            EXPECT_EQ(sanOfRecordFrom(position, *records[ply], ply), sans[ply]) << where;
            position = recordPositionAfter(position, *records[ply], ply);
        }
        CastlingRights flags = saveCastlingRights();
        EXPECT_TRUE(flags.team1KingSideLost && !flags.team1QueenSideLost &&
                    !flags.team2KingSideLost && flags.team2QueenSideLost);
    }
    EXPECT_GT(castlings, 0);
    EXPECT_GT(enPassants, 0);
    EXPECT_GT(promotions, 0);
}

}  // namespace
