// What taking back one undo record puts back on the board. A record names only the two squares
// of its move; an en-passant capture also took the passed pawn beside them, and a castling record
// carries markers, so its four squares come from the castling side and wing.
#pragma once

#include <cstdint>
#include <vector>

#include "state/move_undo.h"

namespace undoSquares {

struct SquareBefore {
    int index;    // board index
    int8_t code;  // what stood there before the move, 0 for empty
};

// A pawn that moved diagonally onto an empty square: it took the passed pawn beside it.
bool isEnPassantRecord(const MoveUndo& record);

// The piece that the record's move took off the board, 0 when none (also for a castling).
int8_t capturedPieceOf(const MoveUndo& record);

// Every square that the move changed, with its code before the move. team2Moved names the side
// that played it (needed for a castling record, which holds no piece codes).
std::vector<SquareBefore> squaresBefore(const MoveUndo& record, bool team2Moved);

}  // namespace undoSquares
