// The computer's search done literally: full-width minimax without pruning. The game plays
// with bestMove, which reaches referenceBestMoveHelper only for boards and depths the fast
// search does not take (see bestMoveHelper); tests and benchmarks check the fast search against
// referenceBestMove.
#pragma once

#include <cstdint>

#include "rules/board.h"
#include "rules/position.h"
#include "rules/random.h"
#include "rules/search.h"

// Same contract as searchMoves.
SearchResult referenceSearchMoves(const Position& position, int depth, const MoveSet* moves,
                                  int level, Rand48* random);

// Same contract as bestMove.
Move* referenceBestMove(const Board* board, int team, const Move* previousMove, int depth,
                        int level);
// Same contract as bestMoveHelper.
SearchResult* referenceBestMoveHelper(const Board* board, int team, int depth, const MoveSet* moves,
                                      const Move* previousMove, int level);

// Positions reached by a legal move in this thread's reference searches so far (each one
// generated and scored by getLegalMoves); the difference over a call is that call's count.
uint64_t referenceNodesSearched();
