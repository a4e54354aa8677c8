/*
 * Checks what carrying out a move does to the board and to the castling flags, which are global
 * and not part of the board. The tests set up small positions, call executeMove with the move and
 * the one before it, then read back squares and flags. The earlier move matters for en passant.
 * Legality is not checked by executeMove, so a board may hold just the pieces that a rule needs.
 * Piece codes of team 2 are those of team 1 plus 20.
 */
#include "rules/execute.h"

#include <cstring>

#include "rules_helpers.h"

namespace {

// The order is team 1 king side, team 1 queen side, then the same for team 2; true means that the
// castling is lost.
CastlingRights rights(bool k1, bool q1, bool k2, bool q2) { return CastlingRights{k1, q1, k2, q2}; }

// Lists the piece codes from column 0 to 7, with 0 for an empty square, so one comparison covers
// the whole row and also catches a piece left behind.
std::string row(const Board* board, int r) {
    std::string text;
    for (int c = 0; c < 8; ++c)
        text += std::to_string(getPieceAt(board, r, c)) + (c < 7 ? "," : "");
    return text;
}

class ExecuteMove : public RulesTest {};

}  // namespace

// A double step leaves no trace in the flags; a later en-passant capture is recognised from the
// previous move that is passed in.
TEST_F(ExecuteMove, PawnDoubleStepSetsNoFlag) {
    Board* board = buildNewBoard();
    Move move = moveOf(1, 1, 4, 3, 4);
    executeMove(board, &move, &emptyMove());
    EXPECT_EQ(getPieceAt(board, 1, 4), 0);
    EXPECT_EQ(getPieceAt(board, 3, 4), 1);
    EXPECT_EQ(totalPieces(board), 32);
    EXPECT_TRUE(sameRights(saveCastlingRights(), rights(false, false, false, false)));
    destroyBoard(board);
}

TEST_F(ExecuteMove, FlagsSetByKingAndRookMoves) {
    struct Case {
        const char* name;
        Board board;
        Move move;
        CastlingRights after;
    };
    // A corner's flag is set whenever a move starts or ends there, whoever moves: a rook leaving,
    // a rook being captured, even a knight landing on the empty (0,0). A rook leaving (0,3)
    // changes nothing, and a king's move loses both wings.
    const Case cases[] = {
        {"team 1 king", boardWith({{0, 4, 6}}), moveOf(6, 0, 4, 1, 4),
         rights(true, true, false, false)},
        {"team 2 king", boardWith({{7, 4, 26}}), moveOf(26, 7, 4, 6, 5),
         rights(false, false, true, true)},
        {"rook from (0,7)", boardWith({{0, 7, 2}}), moveOf(2, 0, 7, 3, 7),
         rights(true, false, false, false)},
        {"rook from (0,0)", boardWith({{0, 0, 2}}), moveOf(2, 0, 0, 0, 1),
         rights(false, true, false, false)},
        {"rook from (0,3)", boardWith({{0, 3, 2}}), moveOf(2, 0, 3, 4, 3),
         rights(false, false, false, false)},
        {"team 2 rook from (7,0)", boardWith({{7, 0, 22}}), moveOf(22, 7, 0, 5, 0),
         rights(false, false, false, true)},
        {"team 2 rook from (7,7)", boardWith({{7, 7, 22}}), moveOf(22, 7, 7, 7, 6),
         rights(false, false, true, false)},
        {"capture of the rook on (0,7)", boardWith({{0, 7, 2}, {2, 5, 24}}), moveOf(24, 2, 5, 0, 7),
         rights(true, false, false, false)},
        {"capture of the rook on (7,0)", boardWith({{7, 0, 22}, {5, 2, 4}}), moveOf(4, 5, 2, 7, 0),
         rights(false, false, false, true)},
        {"knight lands on the empty (0,0)", boardWith({{1, 2, 23}}), moveOf(23, 1, 2, 0, 0),
         rights(false, true, false, false)},
    };
    for (const Case& c : cases) {
        // The flags outlive a single move, so without this reset each case would also show the
        // losses of the cases before it.
        resetCastlingRights();
        Board board = c.board;
        executeMove(&board, &c.move, &emptyMove());
        EXPECT_TRUE(sameRights(saveCastlingRights(), c.after)) << c.name;
    }
}

// Rights do not come back: the king stands on its first square again, yet both wings stay lost.
TEST_F(ExecuteMove, KingMovedBackKeepsItsFlags) {
    Board board = boardWith({{0, 4, 6}});
    Move away = moveOf(6, 0, 4, 1, 4);
    Move back = moveOf(6, 1, 4, 0, 4);
    executeMove(&board, &away, &emptyMove());
    executeMove(&board, &back, &away);
    EXPECT_EQ(getPieceAt(&board, 0, 4), 6);
    EXPECT_TRUE(sameRights(saveCastlingRights(), rights(true, true, false, false)));
}

TEST_F(ExecuteMove, CapturedRookStaysGoneWhenTheOtherRookReachesItsCorner) {
    Board board = boardWith({{0, 4, 6}, {0, 7, 2}, {0, 0, 2}, {2, 5, 24}});
    Move capture = moveOf(24, 2, 5, 0, 7);
    executeMove(&board, &capture, &emptyMove());
    Move rookTakesBack = moveOf(2, 0, 0, 0, 7);  // not a legal path; only the corner matters
    executeMove(&board, &rookTakesBack, &capture);
    EXPECT_EQ(getPieceAt(&board, 0, 7), 2);
    EXPECT_TRUE(team1KingSideCastlingLost);
    EXPECT_TRUE(team1QueenSideCastlingLost);  // it left (0,0)
}

TEST_F(ExecuteMove, Castling) {
    Board board = boardWith({{0, 0, 2}, {0, 4, 6}, {0, 7, 2}, {7, 0, 22}, {7, 4, 26}, {7, 7, 22}});
    // Castling is written with marks instead of coordinates: -2 as the origin, then -3 for the
    // king side or -4 for the queen side. The piece code decides the row, 6 for row 0 and 26 for
    // row 7.
    Move kingSide{6, -2, -2, -3, -3, 0};
    executeMove(&board, &kingSide, &emptyMove());
    EXPECT_EQ(row(&board, 0), "2,0,0,0,0,2,6,0");
    EXPECT_TRUE(sameRights(saveCastlingRights(), rights(true, true, false, false)));

    Move queenSide{26, -2, -2, -4, -4, 0};
    executeMove(&board, &queenSide, &kingSide);
    EXPECT_EQ(row(&board, 7), "0,0,26,22,0,0,0,22");
    // The flags were not reset in between, so team 1's losses are still there beside those of team
    // 2.
    EXPECT_TRUE(sameRights(saveCastlingRights(), rights(true, true, true, true)));
}

TEST_F(ExecuteMove, EnPassant) {
    const Move doubleStep = moveOf(21, 6, 3, 4, 3);
    struct Case {
        const char* name;
        Board board;
        Move move;
        Move previous;
        bool passedPawnTaken;
    };
    // The pawn that is taken does not stand where the capturer lands: moving to (5,3) must empty
    // (4,3). In the last case the pawn lands on (5,5) and takes the knight there, so the pawn on
    // (4,3) stays although it has just made a double step.
    const Case cases[] = {
        {"from the right", boardWith({{4, 3, 21}, {4, 4, 1}}), moveOf(1, 4, 4, 5, 3), doubleStep,
         true},
        {"from the left", boardWith({{4, 3, 21}, {4, 2, 1}}), moveOf(1, 4, 2, 5, 3), doubleStep,
         true},
        {"an ordinary capture elsewhere", boardWith({{4, 3, 21}, {4, 4, 1}, {5, 5, 23}}),
         moveOf(1, 4, 4, 5, 5), doubleStep, false},
    };
    for (const Case& c : cases) {
        Board board = c.board;
        executeMove(&board, &c.move, &c.previous);
        EXPECT_EQ(getPieceAt(&board, 4, 3), c.passedPawnTaken ? 0 : 21) << c.name;
        EXPECT_EQ(getPieceAt(&board, c.move.toRow, c.move.toCol), 1) << c.name;
    }

    // The mirrored case: team 2 moves towards row 0, so landing on (2,6) removes the pawn on
    // (3,6).
    Board team2 = boardWith({{3, 6, 1}, {3, 5, 21}});
    Move take = moveOf(21, 3, 5, 2, 6);
    Move previous = moveOf(1, 1, 6, 3, 6);
    executeMove(&team2, &take, &previous);
    EXPECT_EQ(getPieceAt(&team2, 3, 6), 0);
    EXPECT_EQ(getPieceAt(&team2, 2, 6), 21);
}

TEST_F(ExecuteMove, PromotionAlwaysToAQueen) {
    Board board = boardWith({{6, 0, 1}, {1, 7, 21}, {0, 6, 2}});
    Move up = moveOf(1, 6, 0, 7, 0);
    executeMove(&board, &up, &emptyMove());
    EXPECT_EQ(getPieceAt(&board, 7, 0), 5);
    Move down = moveOf(21, 1, 7, 0, 6);
    executeMove(&board, &down, &up);
    EXPECT_EQ(getPieceAt(&board, 0, 6), 25);
    // Three pieces became two, because the second pawn took the rook on (0,6) as it promoted.
    EXPECT_EQ(totalPieces(&board), 2);
}

TEST_F(ExecuteMove, MovesThePieceFoundOnTheBoard) {
    Board board = boardWith({{0, 1, 3}});
    // The move claims a 5, but a 3 stands on (0,1). The board decides, so the 3 arrives.
    Move mislabelled = moveOf(5, 0, 1, 2, 2);
    executeMove(&board, &mislabelled, &emptyMove());
    EXPECT_EQ(getPieceAt(&board, 2, 2), 3);
    EXPECT_EQ(getPieceAt(&board, 0, 1), 0);
}

TEST_F(ExecuteMove, OffBoardOrdinaryMoveChangesNothing) {
    Board* board = buildNewBoard();
    Board before = *board;
    // A row of 8 is just past the edge, and the last move has the castling origin -2 but a target
    // of -1, which names no wing. Neither the squares nor the flags may change.
    const Move moves[] = {emptyMove(), moveOf(1, 1, 0, 8, 0), moveOf(6, -2, -2, -1, -1)};
    for (const Move& move : moves) executeMove(board, &move, &emptyMove());
    EXPECT_EQ(std::memcmp(board->squares, before.squares, 64), 0);
    EXPECT_TRUE(sameRights(saveCastlingRights(), rights(false, false, false, false)));
    destroyBoard(board);
}
