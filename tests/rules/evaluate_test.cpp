/*
 * Fixes the exact scores of the three evaluation levels on small boards, where a few pieces make
 * each sum checkable by hand, and then on the full starting position. Positive scores favour team
 * 1 and negative ones team 2.
 */
#include "rules/evaluate.h"

#include "rules_helpers.h"

TEST(Evaluation, Examples) {
    struct Case {
        const char* name;
        Board board;
        int level;
        int32_t score;
    };
    const Board kings = boardWith({{0, 4, 6}, {7, 0, 26}});
    // At level 2 the queen on (3,3) counts 2000 alone, but 1000 once the bishop on (6,6) attacks
    // it along the diagonal; that bishop takes off another 350, leaving 650.
    const Case cases[] = {
        {"empty board", boardWith({}), 1, 0},
        {"two kings, level 1", kings, 1, 0},
        {"two kings, level 2", kings, 2, 0},
        {"two kings, level 3", kings, 3, 0},
        {"team 1 rook checks, level 1", boardWith({{0, 4, 6}, {7, 0, 26}, {1, 0, 2}}), 1,
         1000 + 500 + 16},
        {"team 2 rook checks, level 1", boardWith({{0, 4, 6}, {7, 0, 26}, {6, 4, 22}}), 1,
         -(1000 + 500 + 16)},
        {"safe queen, level 2", boardWith({{3, 3, 5}}), 2, 2000},
        {"attacked queen, level 2", boardWith({{3, 3, 5}, {6, 6, 24}}), 2, 1000 - 350},
        {"safe queen, level 1", boardWith({{3, 3, 5}}), 1, 516},
        {"attacked queen, level 1", boardWith({{3, 3, 5}, {4, 4, 21}}), 1, 500 - 100 - 12},
        {"pawn on row 6, level 3", boardWith({{6, 2, 1}}), 3, 236},
        {"team 2 pawn on row 1, level 3", boardWith({{1, 2, 21}}), 3, -236},
        {"level 1 safety bonuses", boardWith({{1, 0, 1}, {2, 2, 3}, {2, 5, 4}}), 1,
         (100 + 4 + 3) + (300 + 10) + (350 + 11)},
        {"level 3 weights", boardWith({{0, 0, 2}, {0, 7, 3}, {7, 3, 24}}), 3, 1020 + 640 - 666},
        {"level 2 king bonus", boardWith({{0, 4, 6}}), 2, 5000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evaluateBoard(&c.board, c.level), c.score) << c.name;
    }
}

// Both teams have the same pieces on mirrored squares, so each term must cancel; a rule applied to
// one team only would show here.
TEST(Evaluation, StartingPositionIsLevelAtEveryLevel) {
    Board* start = buildNewBoard();
    for (int level = 1; level <= 3; ++level) EXPECT_EQ(evaluateBoard(start, level), 0) << level;
    destroyBoard(start);
}
