// The SAN reader (the move box, PGN games): any text in one of a few positions either names no
// single move or names a legal one, whose own SAN reads back as the same move. What the text
// fits (matchSan) names a kind of piece and squares that exist.
//
// Input: byte 0 picks the position (bit 7: ranks counted from Black's side, as when Black moves
// first), the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "rules/execute.h"
#include "rules/fen.h"
#include "rules/san.h"

namespace {

const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/pppq1ppp/2np1n2/2b1p1B1/2B1P1b1/2NP1N2/PPPQ1PPP/R3K2R w KQkq - 4 8",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "1n2k3/P6P/8/8/8/8/p6p/1N2K3 w - - 0 1",
    "1n2k3/P6P/8/8/8/8/p6p/1N2K3 b - - 0 1",
    "N3k2N/8/8/8/8/8/8/N3K2N w - - 0 1",
    "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",
};

bool sameSquares(const Move& a, const Move& b) {
    return a.fromRow == b.fromRow && a.fromCol == b.fromCol && a.toRow == b.toRow &&
           a.toCol == b.toCol;
}

bool sameMove(const Move& a, const Move& b) {
    return sameSquares(a, b) && promotionKind(&a) == promotionKind(&b);
}

// The legal moves list a promotion once; its piece is the mover's choice.
bool isLegal(const std::vector<Move>& legal, const Move& move) {
    for (const Move& m : legal)
        if (sameSquares(m, move)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    FenPosition p = startingPosition();
    std::string error;
    parseFen(kPositions[(data[0] & 0x7f) % (sizeof kPositions / sizeof *kPositions)], &p, &error);
    RankNames ranks = data[0] & 0x80 ? RankNames::Team1OnRank8 : RankNames::Team1OnRank1;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    CastlingRights before = saveCastlingRights();
    restoreCastlingRights(p.castling);

    SanMatches found = matchSan(&p.board, p.team, &p.previousMove, text, ranks);
    if (found.readable) {
        fuzzCheck(found.kind >= 0 && found.kind <= KING, "a piece kind");
        fuzzCheck(found.kind == 0 || (found.to >= 0 && found.to < 64), "a square on the board");
        fuzzCheck(found.promotion == 0 || (found.promotion >= ROOK && found.promotion <= QUEEN),
                  "a promotion piece");
    }
    std::vector<Move> legal = legalMovesOf(&p.board, p.team, &p.previousMove);
    Move move{};
    if (fromSan(&p.board, p.team, &p.previousMove, text, ranks, &move)) {
        fuzzCheck(isLegal(legal, move), "the move read is legal");
        std::string san = toSan(&p.board, p.team, &p.previousMove, move, ranks);
        Move again{};
        fuzzCheck(
            fromSan(&p.board, p.team, &p.previousMove, san, ranks, &again) && sameMove(again, move),
            "the move's own SAN reads back as the move");
    }
    if (fromCoordinates(&p.board, p.team, &p.previousMove, text, &move)) {
        fuzzCheck(isLegal(legal, move), "the move of the from-to form is legal");
    }
    restoreCastlingRights(before);
    return 0;
}
