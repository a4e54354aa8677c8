/*
 * Walks the tree of legal moves to a fixed depth and compares the number of leaves with published
 * totals, so a slip in generating, making or taking back a move shows as a wrong count. A position
 * is read from FEN, its castling rights are loaded into state shared by the rules code, and then
 * the counter runs on the board itself. The first test uses the counter that takes a promotion as
 * one queen move, the second the counters that take all four pieces.
 */
#include "rules/perft.h"

#include <cstring>

#include "rules/fast/perft.h"
#include "rules_helpers.h"

namespace {

class Perft : public RulesTest {};

}  // namespace

TEST_F(Perft, PublishedCounts) {
    struct Case {
        const char* fen;
        int depth;
        uint64_t leaves;
    };
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
    const char* kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";
    const char* endgame = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -";
    // No promotion occurs within these depths, so counting just the queen still gives the
    // published totals. Depth 0 counts the position itself as one leaf.
    const Case cases[] = {
        {start, 0, 1},      {start, 1, 20},    {start, 2, 400},     {start, 3, 8902},
        {start, 4, 197281}, {kiwipete, 1, 48}, {kiwipete, 2, 2039}, {kiwipete, 3, 97862},
        {endgame, 1, 14},   {endgame, 2, 191}, {endgame, 3, 2812},  {endgame, 4, 43238},
    };
    for (const Case& c : cases) {
        FenPosition p = fromFen(c.fen);
        // The rights are not part of the board, so without this the previous case's rights would
        // decide which castlings are generated.
        restoreCastlingRights(p.castling);
        Board before = p.board;
        EXPECT_EQ(perft(&p.board, p.team, &p.previousMove, c.depth), c.leaves)
            << c.fen << " depth " << c.depth;
        // The counter plays its moves on the caller's board, so all 64 squares must be back in
        // place afterwards.
        EXPECT_EQ(std::memcmp(p.board.squares, before.squares, 64), 0);
        EXPECT_TRUE(sameRights(saveCastlingRights(), p.castling));
    }
}

TEST_F(Perft, EveryPromotionCountedAsPublished) {
    struct Case {
        const char* fen;
        int depth;
        uint64_t leaves;
    };
    const Case cases[] = {
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4, 4085603},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
    };
    for (const Case& c : cases) {
        FenPosition p = fromFen(c.fen);
        restoreCastlingRights(p.castling);
        EXPECT_EQ(fastPerftAllPromotions(&p.board, p.team, &p.previousMove, c.depth), c.leaves)
            << c.fen << " depth " << c.depth;
    }
    // The plain counter agrees where it is quick enough to run, and both keep the queen-only
    // count without the option.
    FenPosition p = fromFen(cases[2].fen);
    restoreCastlingRights(p.castling);
    EXPECT_EQ(perftAllPromotions(&p.board, p.team, &p.previousMove, 3), 62379u);
    EXPECT_EQ(perft(&p.board, p.team, &p.previousMove, 2),
              fastPerft(&p.board, p.team, &p.previousMove, 2));
    // The d7 pawn can take on c8: one move for the plain counter, four for the other.
    EXPECT_LT(perft(&p.board, p.team, &p.previousMove, 2),
              perftAllPromotions(&p.board, p.team, &p.previousMove, 2));
}
