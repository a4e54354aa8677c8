#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

// The cast keeps codes above 127 positive; several expected codes lie below 33 and would not print
// as characters.
std::vector<int> codesOf(const std::string& text) {
    std::vector<int> codes;
    for (char c : text) codes.push_back(static_cast<unsigned char>(c));
    return codes;
}

std::vector<int> bytesOf(const MoveUndo& r) {
    return {r.movedPiece, r.fromRow, r.fromCol, r.capturedPiece, r.toRow, r.toCol};
}

// Each character is a value plus 33, in the order from row, from column, moved piece, to row, to
// column, captured piece. The pawn's 1, 4, 1, 3, 4, 0 thus becomes 34, 37, 34, 36, 37, 33, while
// the castling markers give codes below 33.
TEST(MoveUndoTextTest, RecordsAndTheirTexts) {
    struct Case {
        MoveUndo record;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {{1, 1, 4, 0, 3, 4}, {34, 37, 34, 36, 37, 33}},        // pawn E2 to E4
        {{-1, -2, -2, -1, -3, -3}, {31, 31, 32, 30, 30, 32}},  // castling king side
        {{-1, -2, -2, -1, -4, -4}, {31, 31, 32, 29, 29, 32}},  // castling queen side
        {{25, 3, 7, 2, 0, 7}, {36, 40, 58, 33, 40, 35}},       // queen takes a rook on H1
    };
    for (const Case& c : cases) {
        std::string text = GameData::convertMoveUndoToString(&c.record);
        EXPECT_EQ(c.codes, codesOf(text));
        MoveUndo* back = GameData::convertStringToMoveUndo(text);
        ASSERT_NE(nullptr, back);
        EXPECT_EQ(bytesOf(c.record), bytesOf(*back));
        // The caller owns the record that was read back.
        delete back;
    }
}

// The reader takes exactly the texts the writer produces: a record read is written back as the
// same six characters, and the rest is refused, among them the queen marks no game ever wrote
// (N and b in the moved piece's place: read as a queen promotion, written back as a plain pawn).
TEST(MoveUndoTextTest, ReadRecordsAreWrittenBackTheSame) {
    struct Case {
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"\"%\"$%!", true},            // pawn E2 to E4
        {"\x1f\x1f \x1e\x1e ", true},  // castling king side
        {"''\"((7", true},             // pawn G7 takes a rook on H8, a queen
        {"''K((7", true},              // the same, a rook
        {"\"%`!%!", true},             // Team 2's pawn E2 to E1, a knight
        {"''N((7", false},             // a queen mark of Team 1
        {"\"%b!%!", false},            // a queen mark of Team 2
        {"$$L%%!", false},             // a promotion mark short of the last row
        {"''K((", false},              // five characters
        {std::string("''\"((7", 6).substr(0, 5) + '\0', false},  // a NUL byte for the capture
        {"\"%\"$%!!", false},                                    // seven
    };
    for (const Case& c : cases) {
        MoveUndo record{};
        EXPECT_EQ(c.read, readRecordText(c.text, record)) << testing::PrintToString(c.text);
        if (c.read) {
            EXPECT_EQ(c.text, textOfRecord(record)) << testing::PrintToString(c.text);
        }
    }
}

TEST(MoveUndoTextTest, ShortTextGivesNoRecord) {
    EXPECT_EQ(nullptr, GameData::convertStringToMoveUndo("!!!!!"));
    EXPECT_EQ(nullptr, GameData::convertStringToMoveUndo(""));
}

TEST_F(GameDataTest, UndoPointHoldsBothSquaresBeforeTheMove) {
    playMove(game, "E2", "E4");
    playMove(game, "D7", "D5");
    // The undo point comes before the move, while D5 still holds the pawn, so 21 is recorded as
    // captured.
    game->makeUndoPoint(3, 4, 4, 3);  // E4 takes D5
    std::vector<MoveUndo*> records = game->getVectorMoveUndo();
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ((std::vector<int>{1, 1, 4, 0, 3, 4}), bytesOf(*records[0]));
    EXPECT_EQ((std::vector<int>{1, 3, 4, 21, 4, 3}), bytesOf(*records[2]));
    game->popBackUndo();
    game->popBackUndo();
    EXPECT_EQ(1u, game->getVectorMoveUndo().size());
    game->popBackUndo();
    game->popBackUndo();  // nothing left: does nothing
    EXPECT_TRUE(game->getVectorMoveUndo().empty());
}

// The markers are no squares, so both piece fields hold -1.
TEST_F(GameDataTest, CastlingUndoPointHoldsTheMarkers) {
    game->makeUndoPoint(-2, -2, -3, -3);
    EXPECT_EQ((std::vector<int>{-1, -2, -2, -1, -3, -3}), bytesOf(*game->getVectorMoveUndo()[0]));
}

// A castling record names no team, so the team is passed beside it. The en passant record has 0 as
// its captured piece because D6 was empty; the pawn's change of column tells that D5 has to be
// refilled.
TEST(UndoMoveOnBoardTest, PutsBackCastlingEnPassantAndPromotion) {
    struct Case {
        const char* before;  // FEN
        MoveUndo record;
        int team;
        const char* after;
        int8_t captured;  // what the move took off the board
    };
    const Case cases[] = {
        // Team 1 castled king side.
        {"r3k2r/8/8/8/8/8/8/R4RK1 b kq -",
         {-1, -2, -2, -1, -3, -3},
         TEAM_1,
         "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -",
         0},
        // Team 2 castled queen side.
        {"2kr3r/8/8/8/8/8/8/R3K2R w KQ -",
         {-1, -2, -2, -1, -4, -4},
         TEAM_2,
         "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -",
         0},
        // Team 1 pawn E5 took D5 en passant.
        {"4k3/8/3P4/8/8/8/8/4K3 b - -",
         {1, 4, 4, 0, 5, 3},
         TEAM_1,
         "4k3/8/8/3pP3/8/8/8/4K3 w - d6",
         PAWN + TEAM_2_OFFSET},
        // Team 2 pawn B2 promoted on A1 taking a rook.
        {"4k3/8/8/8/8/8/8/q3K3 w - -",
         {21, 1, 1, 2, 0, 0},
         TEAM_2,
         "4k3/8/8/8/8/8/1p6/R3K3 b - -",
         ROOK},
    };
    for (const Case& c : cases) {
        Board board = boardOf(c.before);
        Board expected = boardOf(c.after);
        EXPECT_EQ(capturedPieceOf(c.record), c.captured);
        undoMoveOnBoard(&board, c.record, c.team);
        // Only the squares are compared, not the other FEN fields.
        for (int i = 0; i < 64; ++i) EXPECT_EQ(expected.squares[i], board.squares[i]) << i;
    }
}

TEST(UndoMoveOnBoardTest, IgnoresARecordOffTheBoard) {
    Board* board = buildNewBoard();
    Board* start = buildNewBoard();
    // A start row of 8, a target row of -1, and a castling record whose two target markers
    // disagree.
    const MoveUndo damaged[] = {{1, 8, 0, 0, 3, 0}, {1, 1, 0, 0, -1, 0}, {-1, -2, -2, -1, -3, -4}};
    for (const MoveUndo& record : damaged) undoMoveOnBoard(board, record, TEAM_1);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(start->squares[i], board->squares[i]);
    destroyBoard(board);
    destroyBoard(start);
}

}  // namespace
