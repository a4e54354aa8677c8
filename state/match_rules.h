// The chess core as the game model calls it, on position values: nothing process-wide is read
// or written but the search's generator, which levels 1-3 share with the game in play.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/board.h"
#include "rules/deep/search.h"
#include "rules/draws.h"
#include "rules/execute.h"
#include "rules/position.h"
#include "rules/random.h"

// A position: the pieces, the side to move, the castling rights, and the move that led to it
// (which says whether an en-passant capture can be made).
using MatchPosition = Position;

namespace matchRules {

MatchPosition startingPosition();
// The squares (board indices) the side to move's piece on square can move to, each once, in the
// move generator's order; a castling is the king's step.
std::vector<int> legalTargets(const MatchPosition& position, int square);
// The legal move of the side to move from `from` to `to`, promotion a kind (0 for a queen).
bool legalMove(const MatchPosition& position, int from, int to, int8_t promotion, Move* move);
bool hasLegalMove(const MatchPosition& position);
// Plays a legal move on the position: the other side is to move after it.
MoveOutcome play(MatchPosition* position, const Move& move);
bool sideToMoveInCheck(const MatchPosition& position);
PlayedPosition firstPlayed(const MatchPosition& position);
PlayedPosition playedAfter(const PlayedPosition& last, const MatchPosition& before,
                           const MatchPosition& after, const Move& move);
GameStatus status(const MatchPosition& position, const std::vector<PlayedPosition>& played);

// The process-wide srand48 stream's 48-bit state, and setting it.
uint64_t generatorState();
void setGeneratorState(uint64_t state);
// Levels 1 to 3 (and the hint): the fixed-depth search's move, drawing on the process-wide
// stream as the game in play does.
bool fixedDepthMove(const MatchPosition& position, int level, Move* move);
// The same search drawing on a generator the caller owns; nothing process-wide is touched.
bool fixedDepthMove(const MatchPosition& position, int level, Rand48* random, Move* move);
// The deep search's root: the position, with the played positions since the last capture or
// pawn move (the last played position is the position itself).
DeepRoot deepRootOf(const MatchPosition& position, const std::vector<PlayedPosition>& played);
// Levels 4 and 5: the deep search from the position, with the game's played positions.
DeepResult deepMove(const MatchPosition& position, const std::vector<PlayedPosition>& played,
                    const DeepLimits& limits);

}  // namespace matchRules
