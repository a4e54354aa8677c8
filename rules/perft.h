// Leaf count of the legal-move tree, the standard check of a move generator.
#pragma once

#include <cstdint>

#include "rules/board.h"
#include "rules/position.h"

// Plays every legal move to the given depth. Depth 0 gives 1. The generators list one move per
// promotion, a queen, as the game plays it.
uint64_t perft(const Position& position, int depth);
// The same with every promotion counted as four moves (queen, rook, bishop, knight), as the
// published counts are.
uint64_t perftAllPromotions(const Position& position, int depth);

// The same on a board with the process-wide castling-rights flags, which stay as they were.
uint64_t perft(const Board* board, int team, const Move* previousMove, int depth);
uint64_t perftAllPromotions(const Board* board, int team, const Move* previousMove, int depth);
