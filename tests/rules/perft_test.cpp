#include "rules/perft.h"

#include <cstring>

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
    const Case cases[] = {
        {start, 0, 1},      {start, 1, 20},    {start, 2, 400},     {start, 3, 8902},
        {start, 4, 197281}, {kiwipete, 1, 48}, {kiwipete, 2, 2039}, {kiwipete, 3, 97862},
        {endgame, 1, 14},   {endgame, 2, 191}, {endgame, 3, 2812},  {endgame, 4, 43238},
    };
    for (const Case& c : cases) {
        FenPosition p = fromFen(c.fen);
        restoreCastlingRights(p.castling);
        Board before = p.board;
        EXPECT_EQ(perft(&p.board, p.team, &p.previousMove, c.depth), c.leaves)
            << c.fen << " depth " << c.depth;
        EXPECT_EQ(std::memcmp(p.board.squares, before.squares, 64), 0);
        EXPECT_TRUE(sameRights(saveCastlingRights(), p.castling));
    }
}
