// Moves played on the game state the way the play screens play them.
#pragma once

#include <optional>

#include "rules/board.h"
#include "state/game_data.h"
#include "tests/support/random_moves.h"

namespace testsupport {

// A random legal move of the side to move (see randomLegalMove on a board).
template <typename Draw>
std::optional<Move> randomLegalMove(const GameData* game, Draw&& draw) {
    return randomLegalMove(game->getChessBroad(), teamSelector(game->getTurn()),
                           game->getPrevMove(), draw);
}

// Plays `move` for the side to move as the screens do: undo point, move, queue, turn, and the
// position the game has reached.
inline void playAsTheScreensDo(GameData* game, const Move& move) {
    game->makeUndoPoint(move.fromRow, move.fromCol, move.toRow, move.toCol, move.promotion);
    game->excuteHumanMove(cloneMove(&move));
    game->enqueueMove();
    game->setTurn(!game->getTurn());
    game->notePosition();
}

}  // namespace testsupport
