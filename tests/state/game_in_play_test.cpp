// The game in play makes its moves on the game model: what each kind of move did, the undo record
// the saved game keeps of it, the board shown, and taking every move back to the start.
#include <string>
#include <vector>

#include "game_fixture.h"
#include "state/game_history.h"
#include "tests/support/squares.h"

namespace {

using testsupport::sq;

int at(const char* name) { return sq(name).index(); }

std::string boardText(const Board& board) {
    return std::string(reinterpret_cast<const char*>(board.squares), 64);
}

// Plays "E2E4 E7E5 ..." as a person would, each on the model.
void playAll(GameData* game, const std::string& moves) {
    for (std::size_t i = 0; i + 4 <= moves.size(); i += 5) {
        PlayedMove played =
            game->playMove(at(moves.substr(i, 2).c_str()), at(moves.substr(i + 2, 2).c_str()));
        ASSERT_TRUE(played.played) << moves.substr(i, 4);
        game->setTurn(!game->getTurn());
    }
}

// The model, the board shown and the undo records tell the same game.
void expectInStep(const GameData* game, const std::string& where) {
    const Match& model = game->match();
    EXPECT_EQ(model.plies(), static_cast<int>(game->getVectorMoveUndo().size())) << where;
    EXPECT_EQ(model.team2ToMove(), game->getTurn()) << where;
    EXPECT_EQ(boardText(model.position().board), boardText(*game->getChessBroad())) << where;
    Board replayed;
    ASSERT_TRUE(replayUndoRecords(game->getVectorMoveUndo(), &replayed)) << where;
    EXPECT_EQ(boardText(replayed), boardText(*game->getChessBroad())) << where;
}

struct MoveCase {
    const char* what;
    const char* before;  // moves played first
    const char* from;
    const char* to;
    int promotion;
    bool played;
    int8_t captured;
    const char* capturedOn;  // "" for none
    const char* rookFrom;    // "" for none
    const char* rookTo;
    int8_t promotedTo;
    bool check;
    GameStatus status;
};

const MoveCase kMoves[] = {
    {"a pawn's double step", "", "E2", "E4", 0, true, 0, "", "", "", 0, false, GameStatus::PLAYING},
    {"a capture", "E2E4 D7D5", "E4", "D5", 0, true, PAWN + TEAM_2_OFFSET, "D5", "", "", 0, false,
     GameStatus::PLAYING},
    {"en passant", "E2E4 A7A6 E4E5 D7D5", "E5", "D6", 0, true, PAWN + TEAM_2_OFFSET, "D5", "", "",
     0, false, GameStatus::PLAYING},
    {"castling on the king's side", "E2E4 E7E5 G1F3 B8C6 F1C4 G8F6", "E1", "G1", 0, true, 0, "",
     "H1", "F1", 0, false, GameStatus::PLAYING},
    {"Team 2 castling on the queen's side", "D2D4 D7D5 C2C4 B8C6 B1C3 C8F5 C1F4 D8D7 E2E3", "E8",
     "C8", 0, true, 0, "", "A8", "D8", 0, false, GameStatus::PLAYING},
    {"a capture that promotes to the knight chosen", "B2B4 A7A5 B4A5 B8C6 A5A6 A8B8 A6A7 C6E5",
     "A7", "B8", KNIGHT, true, ROOK + TEAM_2_OFFSET, "B8", "", "", KNIGHT, false,
     GameStatus::PLAYING},
    {"a promotion to a queen by default", "B2B4 A7A5 B4A5 B8C6 A5A6 A8B8 A6A7 C6E5", "A7", "A8", 0,
     true, 0, "", "", "", QUEEN, false, GameStatus::PLAYING},
    {"a mate", "E2E4 E7E5 D1H5 B8C6 F1C4 G8F6", "H5", "F7", 0, true, PAWN + TEAM_2_OFFSET, "F7", "",
     "", 0, true, GameStatus::CHECKMATE},
    {"a move that is not legal", "E2E4 E7E5", "E4", "E5", 0, false, 0, "", "", "", 0, false,
     GameStatus::PLAYING},
    {"a piece of the side not to move", "E2E4", "D2", "D4", 0, false, 0, "", "", "", 0, false,
     GameStatus::PLAYING},
};

int squareOrNone(const char* name) { return name[0] == '\0' ? -1 : at(name); }

}  // namespace

TEST_F(GameDataTest, EachKindOfMoveIsPlayedOnTheModelAndTakenBackToTheStart) {
    for (const MoveCase& c : kMoves) {
        newGame(2);
        const Board start = *game->getChessBroad();
        playAll(game, c.before);
        const std::size_t recordsBefore = game->getVectorMoveUndo().size();
        const std::string boardBefore = boardText(*game->getChessBroad());

        PlayedMove played = game->playMove(at(c.from), at(c.to), c.promotion);
        EXPECT_EQ(played.played, c.played) << c.what;
        if (!c.played) {
            EXPECT_EQ(recordsBefore, game->getVectorMoveUndo().size()) << c.what;
            EXPECT_EQ(boardBefore, boardText(*game->getChessBroad())) << c.what;
            expectInStep(game, c.what);
            continue;
        }
        game->setTurn(!game->getTurn());
        EXPECT_EQ(played.from, at(c.from)) << c.what;
        EXPECT_EQ(played.to, at(c.to)) << c.what;
        EXPECT_EQ(played.captured, c.captured) << c.what;
        EXPECT_EQ(played.capturedSquare, squareOrNone(c.capturedOn)) << c.what;
        EXPECT_EQ(played.rookFrom, squareOrNone(c.rookFrom)) << c.what;
        EXPECT_EQ(played.rookTo, squareOrNone(c.rookTo)) << c.what;
        EXPECT_EQ(pieceKind(played.promotedTo), c.promotedTo) << c.what;
        EXPECT_EQ(played.check, c.check) << c.what;
        EXPECT_EQ(played.status, c.status) << c.what;
        EXPECT_EQ(game->gameStatus(), c.status) << c.what;
        // The undo record says the same move: a castling by its markers, the knight chosen.
        const MoveUndo& record = *game->getVectorMoveUndo().back();
        EXPECT_EQ(isCastlingRecord(record), c.rookFrom[0] != '\0') << c.what;
        EXPECT_EQ(record.promotion, c.promotedTo == KNIGHT ? KNIGHT : 0) << c.what;
        EXPECT_EQ(capturedPieceOf(record), c.captured) << c.what;
        expectInStep(game, c.what);

        MoveUndo taken;
        while (game->takeBackMove(&taken)) expectInStep(game, std::string(c.what) + ", undone");
        EXPECT_EQ(boardText(start), boardText(*game->getChessBroad())) << c.what;
        EXPECT_EQ(game->match().plies(), 0) << c.what;
        EXPECT_FALSE(game->getTurn()) << c.what;
    }
}

// A game resumed from the store holds the same model as the game that was saved, so the moves
// after it, en passant and castling included, are judged as in the game before.
TEST_F(GameDataTest, AResumedGameHoldsTheModelOfTheGameSaved) {
    playAll(game, "E2E4 A7A6 E4E5 H7H6 G1F3 H6H5 F1C4 D7D5");
    const std::vector<PlayedPosition> played = game->getPlayedPositions();
    game->saveGame();
    newGame(2);
    ASSERT_TRUE(game->loadGame());
    expectInStep(game, "resumed");
    ASSERT_EQ(game->getPlayedPositions().size(), played.size());
    for (std::size_t i = 0; i < played.size(); ++i)
        EXPECT_TRUE(game->getPlayedPositions()[i].key == played[i].key) << i;
    EXPECT_TRUE(game->playMove(at("E5"), at("D6")).played) << "en passant after resuming";
    game->setTurn(!game->getTurn());
    EXPECT_TRUE(game->playMove(at("G7"), at("G6")).played);
    game->setTurn(!game->getTurn());
    EXPECT_TRUE(game->playMove(at("E1"), at("G1")).played) << "castling after resuming";
    game->setTurn(!game->getTurn());
    expectInStep(game, "played on");
}

// The computer's move is played on the model as well, and the record that replays the game
// keeps what repeats its search.
TEST_F(GameDataTest, TheComputersMoveIsPlayedOnTheModelAndReplays) {
    newGame(3);
    playAll(game, "E2E4");
    ComputerChoice choice = game->chooseComputerMove();
    ASSERT_TRUE(choice.found);
    PlayedMove played = game->playComputerMove(choice);
    ASSERT_TRUE(played.played);
    game->setTurn(!game->getTurn());
    EXPECT_TRUE(isTeam_2(played.movedPiece));
    expectInStep(game, "after the computer's move");
    MatchRecord record = game->matchRecord();
    ASSERT_EQ(record.moves.size(), 2u);
    EXPECT_GE(record.moves[1].rng, 0);
    Match replayed;
    std::string error;
    ASSERT_TRUE(replayRecord(record, &replayed, &error)) << error;
    EXPECT_EQ(boardText(replayed.position().board), boardText(*game->getChessBroad()));
}
