#include "position.h"

#include <cctype>
#include <cstring>

#include "state/game_data.h"

namespace {

int8_t codeOf(char letter) {
    const char* kinds = "PRNBQK";
    const char* found = std::strchr(kinds, std::toupper(static_cast<unsigned char>(letter)));
    if (letter == '.' || found == nullptr) return 0;
    int8_t code = static_cast<int8_t>(found - kinds + 1);
    return std::islower(static_cast<unsigned char>(letter)) ? code + TEAM_2_OFFSET : code;
}

}  // namespace

void placePosition(Board* board, const char* const rows[8]) {
    for (int line = 0; line < 8; ++line) {
        for (int column = 0; column < 8; ++column) {
            setPieceAt(board, 7 - line, column, codeOf(rows[line][column]));
        }
    }
}

void playMove(GameData* game, const std::string& from, const std::string& to, int promotion) {
    int team = teamSelector(game->getTurn());
    Move* move = newMove();
    if (from == "O-O" || from == "O-O-O") {
        int8_t mark = from == "O-O" ? KING_SIDE_MARK : QUEEN_SIDE_MARK;
        game->makeUndoPoint(CASTLING_FROM_MARK, CASTLING_FROM_MARK, mark, mark);
        *move = Move{static_cast<int8_t>(team == TEAM_1 ? KING : KING + TEAM_2_OFFSET),
                     CASTLING_FROM_MARK,
                     CASTLING_FROM_MARK,
                     mark,
                     mark,
                     0};
    } else {
        int fromRow = from[1] - '1', fromCol = from[0] - 'A';
        int toRow = to[1] - '1', toCol = to[0] - 'A';
        game->makeUndoPoint(fromRow, fromCol, toRow, toCol, promotion);
        *move = Move{getPieceAt(game->getChessBroad(), fromRow, fromCol),
                     static_cast<int8_t>(fromRow),
                     static_cast<int8_t>(fromCol),
                     static_cast<int8_t>(toRow),
                     static_cast<int8_t>(toCol),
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
    int mover = teamSelector(!game->getTurn());
    undoMoveOnBoard(game->getChessBroad(), *records.back(), mover);
    game->popBackUndo();
    game->setTurn(!game->getTurn());
    game->rebuildGameHistoryState();
}
