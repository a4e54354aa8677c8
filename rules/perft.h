// Leaf count of the legal-move tree, the standard check of a move generator.
#pragma once

#include <cstdint>

#include "rules/board.h"

// Plays every legal move to the given depth with executeMove, keeping the castling-rights
// flags of each node as they were. Depth 0 gives 1. Board and flags are unchanged afterwards.
// The generators list one move per promotion, a queen, as the game plays it.
uint64_t perft(const Board* board, int team, const Move* previousMove, int depth);
// The same with every promotion counted as four moves (queen, rook, bishop, knight), as the
// published counts are.
uint64_t perftAllPromotions(const Board* board, int team, const Move* previousMove, int depth);
