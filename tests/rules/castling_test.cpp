/*
 * Pins down the square arithmetic of castling: where king and rook start and end for each team and
 * wing, how a king's two-column step is recognised as a wing, and how a castling move, which
 * stores marks instead of coordinates, turns back into real squares. Square indices are turned
 * into text such as E1G1, so that a failed comparison reads as chess.
 */
#include "rules/castling.h"

#include <initializer_list>
#include <string>

#include "rules_helpers.h"

namespace {

std::string names(std::initializer_list<int> squares) {
    std::string text;
    for (int square : squares) text += positionString(square);
    return text;
}

}  // namespace

TEST(Castling, SquaresOfBothWingsOfBothTeams) {
    using namespace castlingSquares;
    struct Case {
        bool team2;
        bool kingSide;
        const char* kingFromToRookFromTo;
    };
    const Case cases[] = {
        {false, true, "E1G1H1F1"},
        {false, false, "E1C1A1D1"},
        {true, true, "E8G8H8F8"},
        {true, false, "E8C8A8D8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names({kingFrom(c.team2), kingTo(c.team2, c.kingSide),
                         rookFrom(c.team2, c.kingSide), rookTo(c.team2, c.kingSide)}),
                  c.kingFromToRookFromTo);
    }
    // On the queen side the rook crosses a square the king does not: it goes from A1 to D1 while
    // the king goes from E1 to C1, so B1 lies on the rook's path alone.
    EXPECT_STREQ(positionString(rookPasses(false)), "B1");
    EXPECT_STREQ(positionString(rookPasses(true)), "B8");
}

TEST(Castling, AKingsTwoColumnStepFromItsSquareNamesTheWing) {
    using namespace castlingSquares;
    // An index is row * 8 + column, with A1 as 0: E8 is 7 * 8 + 4 = 60.
    const int E1 = 4, G1 = 6, C1 = 2, E8 = 60, G8 = 62, C8 = 58;
    EXPECT_EQ(wingOfKingStep(KING, E1, G1), KING_SIDE_MARK);
    EXPECT_EQ(wingOfKingStep(KING, E1, C1), QUEEN_SIDE_MARK);
    EXPECT_EQ(wingOfKingStep(KING + TEAM_2_OFFSET, E8, G8), KING_SIDE_MARK);
    EXPECT_EQ(wingOfKingStep(KING + TEAM_2_OFFSET, E8, C8), QUEEN_SIDE_MARK);
    // Another piece, another team's rank, another origin or a one-column step is no castling.
    EXPECT_EQ(wingOfKingStep(QUEEN, E1, G1), 0);
    EXPECT_EQ(wingOfKingStep(KING, E8, G8), 0);
    EXPECT_EQ(wingOfKingStep(KING + TEAM_2_OFFSET, E1, G1), 0);
    EXPECT_EQ(wingOfKingStep(KING, E1 + 8, G1 + 8), 0);
    EXPECT_EQ(wingOfKingStep(KING, E1, E1 + 1), 0);
}

TEST(Castling, MoveSquaresOfACastlingAreTheKingsStep) {
    using namespace castlingSquares;
    // The marks fill the row and column fields, so the move stores no real coordinates; the team
    // puts the answer on rank 8.
    Move queenSide{KING + TEAM_2_OFFSET, CASTLING_FROM_MARK, CASTLING_FROM_MARK,
                   QUEEN_SIDE_MARK,      QUEEN_SIDE_MARK,    0};
    MoveSquares squares = moveSquaresOf(queenSide, true);
    EXPECT_EQ(names({squares.from, squares.to}), "E8C8");
    Move knight = moveOf(KNIGHT, 0, 1, 2, 2);
    squares = moveSquaresOf(knight, false);
    EXPECT_EQ(names({squares.from, squares.to}), "B1C3");
}
