/*
 * Prints boards and moves to standard output and names piece codes. The tables are indexed by
 * pieceKind minus 1, so their order must follow the piece constants. toString returns pointers to
 * constant text, which callers must not free.
 */
#include "rules/print.h"

#include <cstdio>

namespace {

const char* const TEAM_1_NAMES[6] = {"TEAM 1 PAWN",   "TEAM 1 ROOK",  "TEAM 1 KNIGHT",
                                     "TEAM 1 BISHOP", "TEAM 1 QUEEN", "TEAM 1 KING"};
const char* const TEAM_2_NAMES[6] = {"TEAM 2 PAWN",   "TEAM 2 ROOK",  "TEAM 2 KNIGHT",
                                     "TEAM 2 BISHOP", "TEAM 2 QUEEN", "TEAM 2 KING"};
const char PIECE_LETTERS[6] = {'P', 'R', 'N', 'B', 'Q', 'K'};

}  // namespace

const char* toString(int8_t code) {
    if (code == 0) return "EMPTY";
    int kind = pieceKind(code);
    // Without this test a nonzero code of no known kind would index the tables at -1.
    if (kind == 0) return "";
    return isTeam_2(code) ? TEAM_2_NAMES[kind - 1] : TEAM_1_NAMES[kind - 1];
}

void printBoard(const Board* board) {
    // Rows run downwards, so rank 1 ends up just above the column letters.
    for (int row = 7; row >= 0; --row) {
        std::printf("%d|", row + 1);
        for (int column = 0; column < 8; ++column) {
            int8_t code = getPieceAt(board, row, column);
            int kind = pieceKind(code);
            if (code == 0) {
                std::printf("  ");
            } else if (kind != 0) {
                std::printf("%c%c", code <= 20 ? '1' : '2', PIECE_LETTERS[kind - 1]);
            }
            std::printf("|");
        }
        std::printf("\n");
    }
    std::printf("-|--|--|--|--|--|--|--|--|\n");
    std::printf(" | A| B| C| D| E| F| G| H|\n");
}

void printMove(const Move* move) {
    if (isCastlingMove(move)) {
        // A castling holds a mark in toRow instead of a row, so it is told apart before
        // positionString is used.
        bool kingSide = move->toRow == KING_SIDE_MARK;
        if (isTeam_2(move->piece)) {
            std::printf(kingSide ? "BLACK CASTLE KINGSIDE.\n" : "BLACK CASTLE QUEENSIDE.\n");
        } else {
            std::printf(kingSide ? "WHITE CASTLE KINGSIDE.\n" : "WHITE CASTLE QUEENSIDE.\n");
        }
    } else {
        std::printf("%s at %s to %s.\n", toString(move->piece),
                    positionString(move->fromRow, move->fromCol),
                    positionString(move->toRow, move->toCol));
    }
    // Makes the move appear at once even when the output is buffered, as in a pipe.
    std::fflush(stdout);
}
