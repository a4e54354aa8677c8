// Leaf count of the legal-move tree on square sets: the same counts as perft, much faster.
#pragma once

#include <cstdint>

#include "rules/board.h"
#include "rules/position.h"

// Same result as perft; changes nothing. Boards that fastSearchSupports rejects are counted by
// perft itself.
uint64_t fastPerft(const Position& position, int depth);
uint64_t fastPerftAllPromotions(const Position& position, int depth);
// The same with the process-wide castling-rights flags.
uint64_t fastPerft(const Board* board, int team, const Move* previousMove, int depth);
// perftAllPromotions on square sets.
uint64_t fastPerftAllPromotions(const Board* board, int team, const Move* previousMove, int depth);
