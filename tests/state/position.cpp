/*
 * Bridges chess notation and the game state: boardOf turns a position text into a board, while
 * playMove and undoMove drive a GameData one half-move forward or back. Both flip the turn
 * themselves, so playMove reads the mover before the flip and undoMove works it out after it.
 */
#include "position.h"

#include "state/game_data.h"
#include "tests/support/positions.h"
#include "tests/support/squares.h"

Board boardOf(const std::string& fen) { return testsupport::fromFen(fen).board; }

void playMove(GameData* game, const std::string& from, const std::string& to, int promotion) {
    int team = teamSelector(game->getTurn());
    Move* move = newMove();
    if (from == "O-O" || from == "O-O-O") {
        // Castling has no real squares: the same from mark fills both from fields, and the side's
        // mark fills both to fields.
        int8_t mark = from == "O-O" ? KING_SIDE_MARK : QUEEN_SIDE_MARK;
        game->makeUndoPoint(CASTLING_FROM_MARK, CASTLING_FROM_MARK, mark, mark);
        *move = Move{static_cast<int8_t>(team == TEAM_1 ? KING : KING + TEAM_2_OFFSET),
                     CASTLING_FROM_MARK,
                     CASTLING_FROM_MARK,
                     mark,
                     mark,
                     0};
    } else {
        testsupport::Square a = testsupport::sq(from), b = testsupport::sq(to);
        // The undo point and the piece code are taken while the piece still stands on its from
        // square.
        game->makeUndoPoint(a.row, a.col, b.row, b.col, promotion);
        *move = Move{getPieceAt(game->getChessBroad(), a.row, a.col),
                     static_cast<int8_t>(a.row),
                     static_cast<int8_t>(a.col),
                     static_cast<int8_t>(b.row),
                     static_cast<int8_t>(b.col),
                     0,
                     static_cast<int8_t>(promotion)};
    }
    game->excuteHumanMove(move);
    game->enqueueMove();
    game->setTurn(!game->getTurn());
    game->notePosition();
}

void undoMove(GameData* game) {
    std::vector<MoveUndo*> records = game->getVectorMoveUndo();
    if (records.empty()) return;
    // The turn already belongs to the opponent, so the side that made the move is the opposite
    // one.
    int mover = teamSelector(!game->getTurn());
    undoMoveOnBoard(game->getChessBroad(), *records.back(), mover);
    game->popBackUndo();
    game->setTurn(!game->getTurn());
    game->rebuildGameHistoryState();
}
