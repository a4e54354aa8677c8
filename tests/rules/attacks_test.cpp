/*
 * Checks the attack rules on small boards built by hand: whether the piece on a square can be
 * taken, whether a team's king is in check, and whether a team could put a piece on a free square.
 * Squares are zero-based with row 0 on team 1's side, and a board is listed as row, column and
 * piece code. Codes 1 to 6 are team 1's pawn, rook, knight, bishop, queen and king; team 2's are
 * 20 higher, and 0 and 20 name the teams.
 */
#include "rules/attacks.h"

#include <cstring>

#include "rules_helpers.h"

namespace {

struct SafetyCase {
    const char* name;
    Board board;
    int row;
    int column;
    bool safe;
};

}  // namespace

TEST(Attacks, PieceSafety) {
    // Pawns attack one row forward only, up for team 1 and down for team 2: a 1 on (6,3) attacks
    // (7,4), but a 1 on (5,3) does not attack (4,4). In the last case the queen has a clear row to
    // (0,5), yet the answer is true, as an empty square belongs to neither team.
    const SafetyCase cases[] = {
        {"queen down the open file", boardWith({{0, 4, 6}, {7, 4, 25}}), 0, 4, false},
        {"own pawn blocks the file", boardWith({{0, 4, 6}, {1, 4, 1}, {7, 4, 25}}), 0, 4, true},
        {"team 2 pawn on (1,3)", boardWith({{0, 4, 6}, {1, 3, 21}}), 0, 4, false},
        {"team 2 pawn on (1,5)", boardWith({{0, 4, 6}, {1, 5, 21}}), 0, 4, false},
        {"team 2 pawn beside, not ahead", boardWith({{0, 4, 6}, {0, 3, 21}}), 0, 4, true},
        {"team 1 pawn on (6,3)", boardWith({{7, 4, 26}, {6, 3, 1}}), 7, 4, false},
        {"team 1 pawn beside, not ahead", boardWith({{7, 4, 26}, {7, 3, 1}}), 7, 4, true},
        {"team 1 pawn behind", boardWith({{4, 4, 26}, {5, 3, 1}}), 4, 4, true},
        {"enemy king one row away", boardWith({{3, 3, 6}, {4, 3, 26}}), 3, 3, false},
        {"enemy king one column away", boardWith({{3, 3, 6}, {3, 4, 26}}), 3, 3, false},
        {"enemy king diagonal", boardWith({{3, 3, 26}, {2, 2, 6}}), 3, 3, false},
        {"enemy king two away on a line", boardWith({{3, 3, 6}, {3, 5, 26}}), 3, 3, true},
        {"enemy king two away diagonal", boardWith({{3, 3, 6}, {5, 5, 26}}), 3, 3, true},
        {"rook behind an enemy knight", boardWith({{3, 0, 3}, {3, 1, 23}, {3, 2, 22}}), 3, 0, true},
        {"rook along a row", boardWith({{3, 0, 3}, {3, 6, 22}}), 3, 0, false},
        {"bishop along a diagonal", boardWith({{2, 2, 24}, {5, 5, 2}}), 5, 5, false},
        {"bishop does not move straight", boardWith({{2, 5, 24}, {5, 5, 2}}), 5, 5, true},
        {"rook does not move diagonally", boardWith({{2, 2, 22}, {5, 5, 2}}), 5, 5, true},
        {"team 2 knight from (r-1,c+2)", boardWith({{4, 4, 1}, {3, 6, 23}}), 4, 4, false},
        {"team 1 knight from (r-1,c+2)", boardWith({{4, 4, 21}, {3, 6, 3}}), 4, 4, false},
        {"own knight does not attack", boardWith({{4, 4, 1}, {3, 6, 3}}), 4, 4, true},
        {"team 1 queen attacks team 2", boardWith({{7, 7, 26}, {0, 0, 5}}), 7, 7, false},
        {"empty square under attack", boardWith({{0, 0, 25}}), 0, 5, true},
    };
    for (const SafetyCase& c : cases) {
        EXPECT_EQ(pieceSafe(&c.board, c.row, c.column), c.safe) << c.name;
    }
}

TEST(Attacks, KingInCheck) {
    Board* start = buildNewBoard();
    EXPECT_FALSE(kingInCheck(start, 0));
    EXPECT_FALSE(kingInCheck(start, 20));
    destroyBoard(start);

    Board checked = boardWith({{0, 4, 6}, {7, 4, 25}, {7, 0, 26}});
    EXPECT_TRUE(kingInCheck(&checked, 0));
    EXPECT_FALSE(kingInCheck(&checked, 20));
    Board team2Checked = boardWith({{0, 0, 6}, {7, 4, 26}, {6, 3, 1}});
    EXPECT_TRUE(kingInCheck(&team2Checked, 20));

    // Without a king the answer is false, even with an enemy queen on the board.
    Board noKing = boardWith({{7, 4, 25}});
    EXPECT_FALSE(kingInCheck(&noKing, 0));
}

TEST(Attacks, SpaceSafeLeavesTheBoardAsItWas) {
    Board board = boardWith({{0, 4, 6}, {0, 7, 2}, {7, 4, 26}, {7, 6, 22}});
    // Kept for the comparison at the end: a piece set down for a trial must be gone again, or
    // later searches would see it.
    Board before = board;
    EXPECT_TRUE(spaceSafe(&board, 0, 0, 5));
    EXPECT_FALSE(spaceSafe(&board, 0, 0, 6));  // the rook on the g-file sees it
    EXPECT_FALSE(spaceSafe(&board, 0, 0, 7));  // occupied, though not attacked
    EXPECT_FALSE(spaceSafe(&board, 0, 8, 0));
    EXPECT_FALSE(spaceSafe(&board, 0, 0, -1));
    EXPECT_TRUE(spaceSafe(&board, 20, 7, 5));
    EXPECT_FALSE(spaceSafe(&board, 20, 7, 7));  // the rook on (0,7) sees it
    EXPECT_EQ(std::memcmp(board.squares, before.squares, 64), 0);
}
