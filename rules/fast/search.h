// The computer's search, fast: alpha-beta with a transposition table over square sets, giving
// the same backed-up score and the same choice as the plain minimax, referenceBestMoveHelper
// (rules/reference_search.h). bestMoveHelper runs it for every search the game makes.
#pragma once

#include <cstdint>

#include "rules/board.h"
#include "rules/position.h"

// Deepest search the fast path takes; deeper ones (never asked for) fall back to the literal
// search.
constexpr int FAST_SEARCH_MAX_DEPTH = 32;

struct FastSearchResult {
    int32_t index;   // position in `moves` of the first move with the best backed-up score
    int32_t score;   // that score
    uint64_t nodes;  // positions reached by a legal move during the search
};

// moves: a non-empty list of the side to move's legal moves, as legalMoves gives them;
// 1 <= depth <= FAST_SEARCH_MAX_DEPTH; the board must pass fastSearchSupports. Changes nothing
// but this thread's table and node count.
FastSearchResult fastSearchMoves(const Position& position, int depth, const MoveSet* moves,
                                 int level);
// The same with team to move on board, with the process-wide castling-rights flags.
FastSearchResult fastSearchMoves(const Board* board, int team, int depth, const MoveSet* moves,
                                 const Move* previousMove, int level);

// Positions reached by a legal move in this thread's fast searches so far (the same measure as
// referenceNodesSearched); the difference over a call is that call's count.
uint64_t fastNodesSearched();
