// The search that picks the computer's move and the hint: the choices of a full-width
// fixed-depth minimax (referenceBestMoveHelper), computed with pruning (rules/fast/search.h).
#pragma once

#include <cstdint>

#include "rules/board.h"
#include "rules/position.h"
#include "rules/random.h"

// Scores: Team 1 maximises, Team 2 minimises; a mate scores MATE_SCORE for the winner.
constexpr int32_t WORST_FOR_TEAM_1 = -2100000000;
constexpr int32_t WORST_FOR_TEAM_2 = 2100000000;
constexpr int32_t MATE_SCORE = 50000;
constexpr int32_t NEAR_BEST_WINDOW = 20;

// The depth the computer searches at a difficulty level: 1 at level 1, 2 above.
constexpr int searchDepthOfLevel(int level) { return level == 1 ? 1 : 2; }
// The depth a search asked for depthArgument runs at: one deeper with 8 to 10 pieces on the
// board, two deeper with 7 or fewer.
int searchDepthUsed(int depthArgument, const Board* board);

// What bestMoveHelper chose: the index in the searched list and its backed-up score.
struct SearchResult {
    int32_t index;
    int32_t score;
};

// --- On a position value: nothing shared between threads is read or written (each thread
// keeps its own table and node counts).

// The move the side to move plays at depth and level: fills chosen and returns true, or returns
// false when there is no legal move. The random pick among near-best moves (depth 0, and the
// leaves of the literal minimax) draws from `random`, which advances: searching the same
// position from the same state gives the same move.
bool searchBestMove(const Position& position, int depth, int level, Rand48* random, Move* chosen);
// moves: the side to move's non-empty, scored legal moves (legalMoves). Depth 0 is
// nearBestPick; boards the fast search turns away (fastSearchSupports: codes no game reaches,
// a second king) and depths above FAST_SEARCH_MAX_DEPTH get the plain minimax.
SearchResult searchMoves(const Position& position, int depth, const MoveSet* moves, int level,
                         Rand48* random);
// Depth 0: the best stored score, and a random pick among the moves within the near-best window.
SearchResult nearBestPick(int team, const MoveSet* moves, Rand48* random);

// --- The same on a board, with the process-wide castling-rights flags (execute.h) and the
// process-wide generator (do_srand48).

// A new move owned by the caller, or null when the team has no legal move.
// Leaves the board and the castling-rights flags as they were.
Move* bestMove(const Board* board, int team, const Move* previousMove, int depth, int level);
// moves: the team's non-empty, scored legal moves on board. The caller owns the result.
SearchResult* bestMoveHelper(const Board* board, int team, int depth, const MoveSet* moves,
                             const Move* previousMove, int level);
// bestMoveHelper's signature, shared by the literal search.
using SearchHelper = SearchResult* (*)(const Board* board, int team, int depth,
                                       const MoveSet* moves, const Move* previousMove, int level);
// What bestMove does once the team's legal moves are listed: the helper's pick among them (the
// first move when no score beats the worst one), or null when there are none. Consumes `list`.
Move* pickSearchedMove(MoveSet* list, const Board* board, int team, const Move* previousMove,
                       int depth, int level, SearchHelper helper);
SearchResult* nearBestResult(int team, const MoveSet* moves);

// The process-wide generator: the stream of srand48 and lrand48, kept apart from the C library's.
long do_lrand48();
void do_srand48(long seed);
// Its state, for code that hands the stream on to a search on a value and back.
Rand48 processRand48();
void setProcessRand48(const Rand48& random);
int32_t compute_value2(int32_t x);
