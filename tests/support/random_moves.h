// Random legal moves, drawn from a seeded number source so that every run plays the same games.
#pragma once

#include <optional>

#include "rules/board.h"
#include "rules/movegen.h"

namespace testsupport {

// One legal move of `team`: entry draw() % n of the generator's list of n moves, so `draw` is any
// source of non-negative numbers (a seeded std::mt19937, std::rand, a lambda). It is called only
// when there is a move; none when the side has no legal move.
template <typename Draw>
std::optional<Move> randomLegalMove(const Board* board, int team, const Move* previous,
                                    Draw&& draw) {
    MoveSet* moves = getLegalMoves(board, team, previous, 1);
    if (moves->count == 0) {
        destroyMoveSet(moves);
        return std::nullopt;
    }
    unsigned long long drawn = static_cast<unsigned long long>(draw());
    Move picked = *getMove(moves, static_cast<int>(drawn % static_cast<unsigned>(moves->count)));
    destroyMoveSet(moves);
    return picked;
}

}  // namespace testsupport
