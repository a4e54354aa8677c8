// The chess core as the game model calls it: every function takes the model's position value and
// leaves the core's process-wide castling flags as it found them. The one place the model meets
// those flags and the srand48 generator.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/board.h"
#include "rules/deep/search.h"
#include "rules/draws.h"
#include "rules/execute.h"

// A position: the pieces, the side to move, the castling rights, and the move that led to it
// (which says whether an en-passant capture can be made).
struct MatchPosition {
    Board board{};
    int team = TEAM_1;
    CastlingRights castling{false, false, false, false};
    Move previousMove{0, EMPTY_MOVE_MARK, EMPTY_MOVE_MARK, EMPTY_MOVE_MARK, EMPTY_MOVE_MARK, 0};
};

namespace matchRules {

MatchPosition startingPosition();
// The squares (board indices) the side to move's piece on square can move to, each once, in the
// move generator's order; a castling is the king's step.
std::vector<int> legalTargets(const MatchPosition& position, int square);
// The legal move of the side to move from `from` to `to`, promotion a kind (0 for a queen).
bool legalMove(const MatchPosition& position, int from, int to, int8_t promotion, Move* move);
bool hasLegalMove(const MatchPosition& position);
// The position after a legal move, the other side to move.
MatchPosition after(const MatchPosition& position, const Move& move);
bool sideToMoveInCheck(const MatchPosition& position);
PlayedPosition firstPlayed(const MatchPosition& position);
PlayedPosition playedAfter(const PlayedPosition& last, const MatchPosition& before,
                           const MatchPosition& after, const Move& move);
GameStatus status(const MatchPosition& position, const std::vector<PlayedPosition>& played);

// The srand48 generator's 48-bit state (read without changing it), and setting it.
uint64_t generatorState();
void setGeneratorState(uint64_t state);
// Levels 1 to 3 (and the hint): the fixed-depth search's move, drawing on the generator.
bool fixedDepthMove(const MatchPosition& position, int level, Move* move);
// The deep search's root: the position, with the played positions since the last capture or
// pawn move (the last played position is the position itself).
DeepRoot deepRootOf(const MatchPosition& position, const std::vector<PlayedPosition>& played);
// Levels 4 and 5: the deep search from the position, with the game's played positions.
DeepResult deepMove(const MatchPosition& position, const std::vector<PlayedPosition>& played,
                    const DeepLimits& limits);

}  // namespace matchRules
