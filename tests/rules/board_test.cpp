/*
 * Checks the board, move and move-set records and the text made from them. Squares are reached by
 * row and column or by one index, row times 8 plus column, and places off the board get a fixed
 * answer. A set owns the moves added to it, while one cut from another shares them, so the kind of
 * release matters. The printer tests capture standard output and compare whole texts, spaces
 * included.
 */
#include "rules/board.h"

#include <cstring>

#include "rules/print.h"
#include "rules_helpers.h"

TEST(BoardRecords, StartingPositionAndReadsOffTheBoard) {
    Board* board = buildNewBoard();
    EXPECT_EQ(totalPieces(board), 32);
    EXPECT_EQ(getPieceAt(board, 0, 3), QUEEN);
    EXPECT_EQ(getPieceAt(board, 0, 4), KING);
    EXPECT_EQ(getPieceAt(board, 7, 4), 26);
    EXPECT_EQ(getPieceAt(board, 63), 22);
    EXPECT_EQ(getPieceAt(board, 8, 0), -1);
    EXPECT_EQ(getPieceAt(board, 0, -1), -1);
    EXPECT_EQ(getPieceAt(board, 64), -1);
    EXPECT_EQ(getPieceAt(board, -1), -1);

    Board copy{};
    cloneBoard(board, &copy);
    EXPECT_EQ(std::memcmp(copy.squares, board->squares, 64), 0);
    // Written as (3,4) and read as 28, since 3 * 8 + 4 = 28. The board it was cloned from must
    // stay empty there.
    setPieceAt(&copy, 3, 4, PAWN);
    EXPECT_EQ(getPieceAt(&copy, 28), PAWN);
    EXPECT_EQ(getPieceAt(board, 28), 0);
    destroyBoard(board);
}

TEST(BoardRecords, TeamPredicates) {
    struct Case {
        int8_t code;
        bool team1;
        bool team2;
    };
    // Zero is no team, codes above 20 are team 2 and the others here team 1. That includes -1, the
    // answer for a place off the board, so bounds have to be checked before the team is asked.
    const Case cases[] = {{0, false, false}, {1, true, false},  {6, true, false}, {20, true, false},
                          {-1, true, false}, {21, false, true}, {26, false, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(isTeam_1(c.code), c.team1) << int(c.code);
        EXPECT_EQ(isTeam_2(c.code), c.team2) << int(c.code);
    }
}

TEST(BoardRecords, MoveSetGrowsByDoublingAndKeepsItsPointers) {
    MoveSet* set = newMoveSet();
    EXPECT_EQ(set->capacity, 100);
    EXPECT_EQ(set->count, 0);
    Move* first[100];
    for (int i = 0; i < 100; ++i) {
        addMove(set, PAWN, 1, i % 8, 2, i % 8, i);
        first[i] = getMove(set, i);
    }
    // The 101st move doubles 100 to 200, and the 201st doubles that to 400. A Move pointer may be
    // kept across this growth, because it stays the same.
    addMove(set, PAWN, 1, 0, 3, 0, 100);
    EXPECT_EQ(set->capacity, 200);
    EXPECT_EQ(set->count, 101);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(getMove(set, i), first[i]);
    for (int i = 101; i < 201; ++i) addMove(set, PAWN, 1, 0, 2, 0, i);
    EXPECT_EQ(set->capacity, 400);
    EXPECT_EQ(set->count, 201);
    EXPECT_EQ(getMove(set, 200)->score, 200);
    destroyMoveSet(set);
}

TEST(BoardRecords, SubMoveSetSharesMovesAndIsReleasedShallow) {
    MoveSet* set = newMoveSet();
    for (int i = 0; i < 5; ++i) addMove(set, KNIGHT, 0, 1, 2, i, i);
    // The arguments are the first index and the length: 1 and 3 share moves 1, 2 and 3. These
    // still belong to set, so sub is released shallow.
    MoveSet* sub = subMoveSet(set, 1, 3);
    EXPECT_EQ(sub->count, 3);
    EXPECT_EQ(sub->capacity, 3);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(getMove(sub, j), getMove(set, 1 + j));
    destroyMoveSetShallow(sub);
    EXPECT_EQ(getMove(set, 1)->score, 1);  // still owned by set; ASan flags a double release
    destroyMoveSet(set);

    MoveSet* empty = newMoveSet();
    MoveSet* none = subMoveSet(empty, 0, 0);
    // Doubling 0 would stay 0, so growth from nothing needs its own start. The added move belongs
    // to none, which is why the full release follows.
    addMove(none, PAWN, 1, 0, 2, 0, 7);  // a zero-capacity set still grows
    EXPECT_EQ(none->count, 1);
    destroyMoveSet(none);
    destroyMoveSet(empty);
}

TEST(BoardRecords, EmptyMoveAndClones) {
    Move* empty = newMove();
    EXPECT_EQ(empty->piece, 0);
    EXPECT_EQ(empty->fromRow, -1);
    EXPECT_EQ(empty->fromCol, -1);
    EXPECT_EQ(empty->toRow, -1);
    EXPECT_EQ(empty->toCol, -1);
    EXPECT_EQ(empty->score, 0);
    // An empty move has -1 in its square fields and a castling has -2 in its from fields, which
    // keeps the two apart.
    EXPECT_FALSE(isCastlingMove(empty));
    destroyMove(empty);

    Move castle{26, -2, -2, -4, -4, 1234};
    Move* copy = cloneMove(&castle);
    EXPECT_NE(copy, &castle);
    EXPECT_EQ(copy->piece, 26);
    EXPECT_EQ(copy->fromRow, -2);
    EXPECT_EQ(copy->fromCol, -2);
    EXPECT_EQ(copy->toRow, -4);
    EXPECT_EQ(copy->toCol, -4);
    EXPECT_EQ(copy->score, 1234);
    EXPECT_TRUE(isCastlingMove(copy));
    destroyMove(copy);
}

// The column gives the letter and the row plus one the digit: index 12 is row 1, column 4, so E2.
TEST(BoardRecords, SquareNames) {
    EXPECT_STREQ(positionString(0, 0), "A1");
    EXPECT_STREQ(positionString(1, 4), "E2");
    EXPECT_STREQ(positionString(3, 4), "E4");
    EXPECT_STREQ(positionString(7, 7), "H8");
    EXPECT_STREQ(positionString(8, 0), "INVALID LOCATION");
    EXPECT_STREQ(positionString(0, -1), "INVALID LOCATION");
    EXPECT_STREQ(positionString(-2, -2), "INVALID LOCATION");
    EXPECT_STREQ(positionString(12), "E2");
    EXPECT_STREQ(positionString(28), "E4");
    EXPECT_STREQ(positionString(63), "H8");
    EXPECT_STREQ(positionString(64), "INVALID LOCATION");
    EXPECT_STREQ(positionString(-1), "INVALID LOCATION");
}

TEST(Printers, PieceNames) {
    EXPECT_STREQ(toString(0), "EMPTY");
    EXPECT_STREQ(toString(1), "TEAM 1 PAWN");
    EXPECT_STREQ(toString(6), "TEAM 1 KING");
    EXPECT_STREQ(toString(23), "TEAM 2 KNIGHT");
    EXPECT_STREQ(toString(25), "TEAM 2 QUEEN");
    EXPECT_STREQ(toString(7), "");
    EXPECT_STREQ(toString(-1), "");
}

TEST(Printers, BoardLayout) {
    Board* board = buildNewBoard();
    setPieceAt(board, 3, 4, 9);  // outside the table: the cell prints nothing
    testing::internal::CaptureStdout();
    printBoard(board);
    // Rows come out from 7 down to 0. An empty square takes two spaces but code 9 takes none, so
    // the line for rank 4 is two characters short.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "8|2R|2N|2B|2Q|2K|2B|2N|2R|\n"
              "7|2P|2P|2P|2P|2P|2P|2P|2P|\n"
              "6|  |  |  |  |  |  |  |  |\n"
              "5|  |  |  |  |  |  |  |  |\n"
              "4|  |  |  |  ||  |  |  |\n"
              "3|  |  |  |  |  |  |  |  |\n"
              "2|1P|1P|1P|1P|1P|1P|1P|1P|\n"
              "1|1R|1N|1B|1Q|1K|1B|1N|1R|\n"
              "-|--|--|--|--|--|--|--|--|\n"
              " | A| B| C| D| E| F| G| H|\n");
    destroyBoard(board);
}

TEST(Printers, Moves) {
    // A castling is told by -2 in the from fields, its side by -3 for king side or -4 for queen
    // side, and its colour by the piece, 6 or 26.
    const Move moves[] = {{6, -2, -2, -3, -3, 0},  {6, -2, -2, -4, -4, 0}, {26, -2, -2, -3, -3, 0},
                          {26, -2, -2, -4, -4, 0}, {3, 0, 1, 2, 2, 0},     {0, -1, -1, -1, -1, 0}};
    testing::internal::CaptureStdout();
    for (const Move& move : moves) printMove(&move);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WHITE CASTLE KINGSIDE.\n"
              "WHITE CASTLE QUEENSIDE.\n"
              "BLACK CASTLE KINGSIDE.\n"
              "BLACK CASTLE QUEENSIDE.\n"
              "TEAM 1 KNIGHT at B1 to C3.\n"
              "EMPTY at INVALID LOCATION to INVALID LOCATION.\n");
}
