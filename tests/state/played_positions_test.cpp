/*
 * Plays move lists on a GameData and checks the record of positions behind the repetition and
 * fifty-move rules. Each ply adds one entry with a position key and a count of quiet plies, undo
 * removes it, and gameStatus judges the result. Saving stores the board and the undo text, from
 * which loadGame rebuilds the list. The later tests follow a promotion through that text, where
 * the chosen piece shares a character with the moved pawn.
 */
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "rules/execute.h"

namespace {

// "G1F3,G8F6" played one after the other.
void playMoves(GameData* game, const std::string& moves) {
    std::stringstream list(moves);
    // Each name is exactly four characters, two for the start square and two for the target, with
    // no spaces around the commas.
    for (std::string name; std::getline(list, name, ',');) {
        playMove(game, name.substr(0, 2), name.substr(2, 2));
    }
}

std::string boardText(const Board* board) {
    std::string text;
    // The shift by 33 turns small codes into printable characters: code 0 becomes '!'. loadGame
    // reads the board in this form.
    for (int8_t code : board->squares) text += static_cast<char>(code + 33);
    return text;
}

bool samePositions(const std::vector<PlayedPosition>& a, const std::vector<PlayedPosition>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(a[i].key == b[i].key) || a[i].quietPlies != b[i].quietPlies) return false;
    }
    return true;
}

// Two moves of four characters and a comma, so the second move starts at offset 5; the ply loop
// below relies on that.
const char* const kKnightsOut = "G1F3,G8F6";
const char* const kKnightsBack = "F3G1,F6G8";

class PlayedPositionsTest : public GameDataTest {
  protected:
    // Saves the game of the current mode and resumes it in a new game, as a restart does.
    void saveAndResume() {
        game->saveGame();
        // Read before DeleteThis, since the new game needs the mode and the old object is gone by
        // then.
        int mode = game->getGameMode();
        GameData::DeleteThis();
        newGame(mode);
        game->loadGame();
    }
};

}  // namespace

TEST_F(PlayedPositionsTest, KnightShuffleDrawsWhenTheStartStandsTheThirdTime) {
    EXPECT_EQ(game->gameStatus(), GameStatus::PLAYING);
    // The sequence that used to end on move 6.
    playMoves(game, "G1F3,G8F6,F3G1,F6G8,A2A3,A7A6,G1F3,G8F6,F3G1,F6G8,G1F3,G8F6");
    EXPECT_EQ(game->gameStatus(), GameStatus::PLAYING);

    game->init();
    for (int ply = 1; ply <= 8; ++ply) {
        // Plies 1 and 2 bring the knights out, 3 and 4 take them back, and so on. Ply 4 leaves
        // remainder 0 and is even, so it takes F6G8 from offset 5. The start therefore stands
        // again after plies 4 and 8, the third time counting the beginning.
        const char* pair = ply % 4 == 1 || ply % 4 == 2 ? kKnightsOut : kKnightsBack;
        std::string move = std::string(pair).substr(ply % 2 == 1 ? 0 : 5, 4);
        playMove(game, move.substr(0, 2), move.substr(2, 2));
        EXPECT_EQ(game->gameStatus(), ply == 8 ? GameStatus::REPETITION : GameStatus::PLAYING)
            << "after ply " << ply;
    }
    // The starting position is an entry too, so eight plies make nine.
    EXPECT_EQ(game->getPlayedPositions().size(), 9u);
}

TEST_F(PlayedPositionsTest, UndoTakesPositionsBackOut) {
    playMoves(game, std::string(kKnightsOut) + "," + kKnightsBack + "," + kKnightsOut + "," +
                        kKnightsBack);
    ASSERT_EQ(game->gameStatus(), GameStatus::REPETITION);
    undoMove(game);
    EXPECT_EQ(game->gameStatus(), GameStatus::PLAYING);
    EXPECT_EQ(game->getPlayedPositions().size(), 8u);
    playMoves(game, "F6G8");
    EXPECT_EQ(game->gameStatus(), GameStatus::REPETITION);
    EXPECT_EQ(game->getPlayedPositions().size(), 9u);
}

TEST_F(PlayedPositionsTest, ResumedGameRepeatsFromItsRebuiltPositions) {
    // Stops after six plies, two short of the draw. The draw at the end can only come about if the
    // positions played before the save were rebuilt.
    playMoves(game, std::string(kKnightsOut) + "," + kKnightsBack + "," + kKnightsOut);
    std::vector<PlayedPosition> before = game->getPlayedPositions();
    saveAndResume();
    EXPECT_TRUE(samePositions(game->getPlayedPositions(), before));
    playMoves(game, "F3G1");
    EXPECT_EQ(game->gameStatus(), GameStatus::PLAYING);
    playMoves(game, "F6G8");
    EXPECT_EQ(game->gameStatus(), GameStatus::REPETITION);
}

TEST_F(PlayedPositionsTest, FiftyMovesCountFromTheLastPawnMoveOrCapture) {
    // The count starts again at the capture on move 2 and at the pawn move.
    playMoves(game, "E2E4,D7D5,E4D5");
    EXPECT_EQ(game->getPlayedPositions().back().quietPlies, 0);
    playMoves(game, "G8F6,G1F3");
    EXPECT_EQ(game->getPlayedPositions().back().quietPlies, 2);
    saveAndResume();
    EXPECT_EQ(game->getPlayedPositions().back().quietPlies, 2);
    playMoves(game, "H7H6");
    EXPECT_EQ(game->getPlayedPositions().back().quietPlies, 0);
}

// The undo text of a game that ends 5.bxa8, written before a promotion piece could be chosen.
const char* const kQueenPromotionRecords =
    "\"!\"$!!'\"6%\"!$!\"%\"6'!6&!!%\"\"&!6(#9'\"!&!\"'\"9(\"8&#!'\"\"(!7";

TEST_F(PlayedPositionsTest, SavedGameOfTodayReadsAsAQueenPromotion) {
    Board board = boardOf("Q2qkbnr/2pppppp/2n5/8/8/8/1PPPPPPP/RNBQKBNR b KQk -");
    store().setBool("HAVE_SAVE_GAME", true);
    store().setString("SAVE_CHESS_BROAD", boardText(&board));
    store().setString("SAVE_MOVE_UNDO", kQueenPromotionRecords);
    // True means the second team is to move, matching the "b" in the position above.
    store().setBool("SAVE_TURN", true);
    game->loadGame();
    ASSERT_EQ(game->getVectorMoveUndo().size(), 9u);
    // A record without a promotion choice reads as 0, and such a pawn counts as a queen.
    EXPECT_EQ(game->getVectorMoveUndo().back()->promotion, 0);
    EXPECT_EQ(getPieceAt(game->getChessBroad(), 7, 0), QUEEN);
    // Written back unchanged.
    game->saveGame();
    EXPECT_EQ(store().getString("SAVE_MOVE_UNDO", ""), kQueenPromotionRecords);
    undoMove(game);
    // Rows and columns count from 0, so (6, 1) is b7 and (7, 0) is a8. Undo must bring back both
    // the pawn and the rook it captured.
    EXPECT_EQ(getPieceAt(game->getChessBroad(), 6, 1), PAWN);
    EXPECT_EQ(getPieceAt(game->getChessBroad(), 7, 0), ROOK + TEAM_2_OFFSET);
}

TEST_F(PlayedPositionsTest, KnightPromotionSurvivesSaveResumeAndUndo) {
    playMoves(game, "A2A4,B7B5,A4B5,A7A6,B5A6,C8B7,A6B7,B8C6");
    playMove(game, "B7", "A8", KNIGHT);
    EXPECT_EQ(getPieceAt(game->getChessBroad(), 7, 0), KNIGHT);
    saveAndResume();
    ASSERT_EQ(game->getVectorMoveUndo().size(), 9u);
    const MoveUndo* last = game->getVectorMoveUndo().back();
    // The record keeps the pawn as the moved piece and the knight separately; undo needs the pawn
    // to put back on b7.
    EXPECT_EQ(last->movedPiece, PAWN);
    EXPECT_EQ(last->promotion, KNIGHT);
    EXPECT_EQ(getPieceAt(game->getChessBroad(), 7, 0), KNIGHT);
    EXPECT_EQ(moveOfRecord(*last, TEAM_1).promotion, KNIGHT);
    undoMove(game);
    EXPECT_EQ(getPieceAt(game->getChessBroad(), 6, 1), PAWN);
    EXPECT_EQ(getPieceAt(game->getChessBroad(), 7, 0), ROOK + TEAM_2_OFFSET);
}

TEST_F(PlayedPositionsTest, PromotionTextFoldsIntoTheMovedPiece) {
    struct Case {
        MoveUndo record;
        char movedCharacter;
    };
    // Without a choice the third character is the plain pawn. Rook, knight and bishop give the
    // neighbours 'K', 'L' and 'M', and the second team's knight gives '`', 20 characters above
    // 'L'.
    const Case cases[] = {
        {MoveUndo{PAWN, 6, 1, 22, 7, 0, 0}, '"'},
        {MoveUndo{PAWN, 6, 1, 22, 7, 0, ROOK}, 'K'},
        {MoveUndo{PAWN, 6, 1, 0, 7, 1, KNIGHT}, 'L'},
        {MoveUndo{PAWN, 6, 1, 0, 7, 1, BISHOP}, 'M'},
        {MoveUndo{PAWN + TEAM_2_OFFSET, 1, 4, 0, 0, 4, KNIGHT}, '`'},
    };
    for (const Case& c : cases) {
        std::string text = GameData::convertMoveUndoToString(&c.record);
        EXPECT_EQ(text[2], c.movedCharacter);
        // The record is allocated for the caller, who has to delete it.
        MoveUndo* back = GameData::convertStringToMoveUndo(text);
        EXPECT_EQ(back->movedPiece, c.record.movedPiece);
        EXPECT_EQ(back->promotion, c.record.promotion);
        EXPECT_TRUE(isWellFormedRecord(*back));
        delete back;
    }
    // A promotion mark on a move that does not reach the last row is a damaged record.
    MoveUndo* damaged = GameData::convertStringToMoveUndo("$$L%%!");
    EXPECT_FALSE(isWellFormedRecord(*damaged));
    delete damaged;
}
