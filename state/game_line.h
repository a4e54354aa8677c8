// What the deep search needs to know of the game before the position to move from: the keys of
// the earlier positions (for repetitions) and the half-moves since the last capture or pawn
// move (for the fifty-move rule), rebuilt from the undo records.
#pragma once

#include <vector>

#include "rules/deep/search.h"
#include "state/move_undo.h"

// The root for `team` to move on `board`. When the records do not lead to the board (a damaged
// saved game), the root knows no earlier positions.
DeepRoot deepRootOfGame(const std::vector<MoveUndo*>& records, const Board& board, int team,
                        const CastlingRights& castling, const Move& previousMove);
