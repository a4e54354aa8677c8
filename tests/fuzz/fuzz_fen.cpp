// The FEN reader: any text is refused with a reason or gives a position that
// the chess core can play from (legal moves listed and applied without fault).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rules/attacks.h"
#include "rules/execute.h"
#include "rules/fen.h"
#include "rules/movegen.h"

namespace {

int kingsOf(const Board& board, int8_t king) {
    int count = 0;
    for (int8_t code : board.squares) count += code == king;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    FenPosition position = startingPosition();
    std::string error;
    if (!parseFen(text, &position, &error)) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (kingsOf(position.board, KING) != 1 || kingsOf(position.board, KING + TEAM_2_OFFSET) != 1) {
        std::abort();
    }

    CastlingRights before = saveCastlingRights();
    restoreCastlingRights(position.castling);
    MoveSet* moves = getLegalMoves(&position.board, position.team, &position.previousMove, 1);
    for (int i = 0; i < moves->count; ++i) {
        Board after = position.board;
        executeMove(&after, getMove(moves, i), &position.previousMove);
        // A legal move never leaves the mover's own king attacked.
        if (kingInCheck(&after, static_cast<int8_t>(position.team))) std::abort();
    }
    destroyMoveSet(moves);
    restoreCastlingRights(before);
    return 0;
}
