// The game in words: squares, pieces, moves of every kind in both colour choices, results.
#include "access/spoken.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Only the listed squares are filled; zero stands for an empty square. If a square is listed
// twice, the later piece stays. Names must be valid, since the index is used unchecked and a bad
// name gives -1.
Board boardWith(std::initializer_list<std::pair<int, int8_t>> pieces) {
    Board b;
    std::memset(b.squares, 0, sizeof(b.squares));
    for (auto& p : pieces) b.squares[p.first] = p.second;
    return b;
}

// Counts along the rows from a1: row times 8 plus column, so e4 is 3 * 8 + 4 = 28.
int sq(const char* name) { return spoken::squareIndex(name); }

struct MoveCase {
    const char* what;
    // The position once the move has been made, so the moved piece already stands on its target
    // square.
    Board after;
    // Piece, from row and column, captured piece, then to row and column, all from zero: 7, 6 is
    // g8 and 5, 5 is f6.
    MoveUndo record;
    bool team2Moved;
    // True calls the first team white; false swaps both colour names, while board and record stay
    // the same.
    bool humanColor;
    const char* words;
};

TEST(SpokenTest, MovesOfEveryKindInBothColourChoices) {
    const int8_t P = PAWN, N = KNIGHT, K = KING, T2 = TEAM_2_OFFSET;
    // Some moves show only indirectly. En passant records no captured piece, yet the pawn changes
    // column (e5 to d6). A promotion records a pawn while the board holds a queen on the target.
    // Castling comes either as marks with -1 for the pieces, or as a king moving two columns, 4 to
    // 2.
    const MoveCase cases[] = {
        {"knight",
         boardWith({{sq("f6"), N + T2}}),
         {N + T2, 7, 6, 0, 5, 5},
         true,
         true,
         "Black knight from g8 to f6"},
        {"the same with the player on black",
         boardWith({{sq("f6"), N + T2}}),
         {N + T2, 7, 6, 0, 5, 5},
         true,
         false,
         "White knight from g8 to f6"},
        {"capture",
         boardWith({{sq("f7"), QUEEN}}),
         {QUEEN, 4, 7, P + T2, 6, 5},
         false,
         true,
         "White queen from h5 to f7, takes black pawn"},
        {"en passant",
         boardWith({{sq("d6"), P}}),
         {P, 4, 4, 0, 5, 3},
         false,
         true,
         "White pawn from e5 to d6, takes black pawn en passant"},
        {"promotion",
         boardWith({{sq("e8"), QUEEN}}),
         {P, 6, 4, 0, 7, 4},
         false,
         true,
         "White pawn from e7 to e8, promoted to queen"},
        {"promotion with a capture",
         boardWith({{sq("a1"), QUEEN + T2}}),
         {P + T2, 1, 1, ROOK, 0, 0},
         true,
         true,
         "Black pawn from b2 to a1, takes white rook, promoted to queen"},
        {"castling record",
         boardWith({}),
         {-1, CASTLING_FROM_MARK, CASTLING_FROM_MARK, -1, KING_SIDE_MARK, KING_SIDE_MARK},
         true,
         true,
         "Black castles king side"},
        {"castling as a king's step",
         boardWith({{sq("c1"), K}}),
         {K, 0, 4, 0, 0, 2},
         false,
         true,
         "White castles queen side"},
    };
    for (const MoveCase& c : cases)
        EXPECT_EQ(spoken::moveWords(&c.after, c.record, c.team2Moved, c.humanColor), c.words)
            << c.what;
}

TEST(SpokenTest, SquaresAndResults) {
    Board b = boardWith({{sq("e4"), PAWN}, {sq("g8"), KNIGHT + TEAM_2_OFFSET}});
    EXPECT_EQ(spoken::squareLabel(&b, sq("e4"), true), "e4, white pawn");
    EXPECT_EQ(spoken::squareLabel(&b, sq("g8"), true), "g8, black knight");
    EXPECT_EQ(spoken::squareLabel(&b, sq("g8"), false), "g8, white knight");
    EXPECT_EQ(spoken::squareLabel(&b, sq("d8"), true), "d8, empty");
    EXPECT_EQ(sq("A1"), 0);
    EXPECT_EQ(sq("h8"), 63);
    // In turn: no name, a file past h, a rank past 8, no rank, and one character too many.
    for (const char* bad : {"", "i1", "a9", "a", "e44"}) EXPECT_EQ(sq(bad), -1) << bad;

    EXPECT_EQ(spoken::resultWords("White wins", ""), "Checkmate. White wins");
    // The wording is evened out too: "Black win." becomes "Black wins".
    EXPECT_EQ(spoken::resultWords("Black win.", ""), "Checkmate. Black wins");
    // A result that already names its cause gets no "Checkmate" in front.
    EXPECT_EQ(spoken::resultWords("Time over. Black wins", ""), "Time over. Black wins");
    EXPECT_EQ(spoken::resultWords("No Win.", "Stalemate"), "Stalemate. Draw");
    // The page's reason line, and against the computer who won.
    EXPECT_EQ(spoken::resultWords("White wins", "Checkmate"), "Checkmate. White wins");
    EXPECT_EQ(spoken::resultWords("Black wins", "Resigned"), "Resigned. Black wins");
    // The reason is split here: its cause goes before the result, the remaining sentence after it.
    EXPECT_EQ(spoken::resultWords("Black wins", "Checkmate. The computer won"),
              "Checkmate. Black wins. The computer won");
    EXPECT_EQ(spoken::resultWords("Time over. White wins", "On time. You won"),
              "Time over. White wins. On time. You won");
    EXPECT_EQ(spoken::resultWords("No Win.", "Draw agreed"), "Draw agreed. Draw");
}

}  // namespace
